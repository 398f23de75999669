#pragma once

#include "versioninfo/VersionResource.h"

#include <QString>

#include <filesystem>

// What a file says about itself: its type name and its version resource.
// A struct of its own, so that a window can name it before it needs it.
struct TFileVersionInfo : ovel::version::VersionFields<QString>
{
};

// Clears info, then fills it as far as the file at path (bytes, any
// encoding) allows. Never throws for a missing, unreadable or malformed
// file: those fields simply stay empty.
void ReadFileVersionInfo(const std::filesystem::path &path, TFileVersionInfo &info);
