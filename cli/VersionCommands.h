#pragma once

// `ovel --version` and `ovel --version-info PATH`. Qt-free: the tool starts
// without loading Qt; the file type name comes from a module opened only
// for --version-info.

#include <optional>
#include <string>

namespace ovel::cli {

// What `ovel --version` prints, as GNU tools word it: "ovel (<ProductName>)
// <ProductVersion>" and the LegalCopyright line, from the version record
// compiled into the running program, so it needs neither its own file nor
// /proc. Never fails.
std::string ownVersionText();

// One "Field: value" line per field of the version record of path, in
// declaration order, flags as true/false, texts in UTF-8 with what a
// terminal would act on escaped (see printable()). A folder, a pipe or a
// device is described from its metadata only and never opened; a path with
// no version resource gives empty fields. nullopt, with `problem` saying why
// in openFailureMessage()'s words, when the path cannot be looked up or a
// regular file cannot be opened. "/proc/self/exe" names the running
// program: where /proc is not mounted, its compiled-in record answers.
std::optional<std::string> versionInfoText(const std::string &path, std::string &problem);

} // namespace ovel::cli
