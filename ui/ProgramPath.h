#pragma once

#include <filesystem>

// The running program's executable as bytes: the kernel's name for it
// (base::ownExecutable), or, where /proc is not mounted, the toolkit's idea
// of it. Needs the QCoreApplication for that second answer.
std::filesystem::path runningProgramPath();
