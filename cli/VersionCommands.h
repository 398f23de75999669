#pragma once

// `ovel --version` and `ovel --version-info PATH`. Qt-free: the tool starts
// without loading Qt; the file type name comes from a module opened only
// for --version-info.

#include <iosfwd>
#include <string>

// Prints the FileVersion of the running executable's own version resource.
// Returns 0, or 1 with a message on err when it cannot be read.
int printOwnVersion(std::ostream &out, std::ostream &err);

// The same for the executable at exePath, with errors to err.
int printExecutableVersion(const std::string &exePath, std::ostream &out, std::ostream &err);

// Prints one "Field: value" line per field of the version record of path, in
// declaration order, flags as true/false, texts in UTF-8 with what a terminal
// would act on escaped (see printable()). Returns 0 even when the file is
// missing: the record is then empty.
int printVersionInfo(const std::string &path, std::ostream &out);
