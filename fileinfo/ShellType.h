#pragma once

#include <QString>

#include <filesystem>

// The file's type name as the desktop shows it: the description of its MIME
// type from the shared MIME database, in the user's language, at most 80
// characters. Empty for a path that does not exist. The path is bytes, as
// the file system has them, in whatever encoding.
// - A folder, device, pipe or socket, and an empty file, are named from what
//   the file system says of them alone: nothing is read from them, so a
//   kernel interface such as /proc/kmsg (empty to stat, endless to read)
//   cannot hold the lookup.
// - Of any other file at most the first 16 KiB are read, without waiting.
// A damaged MIME cache cannot crash it: Qt is then sent to the XML
// definitions instead.
QString ShellTypeName(const std::filesystem::path &path);
