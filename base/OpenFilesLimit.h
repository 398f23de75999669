#pragma once

#include <cstdint>
#include <optional>

// How many files the process may hold open at once. No Qt.
namespace ovel::base {

// The open files a desktop program of ours needs, with room to spare: the
// display connection, the event loop's wake-ups, the accessibility bus, the
// fonts and plug-ins it opens, and a save's four descriptors. Below it the
// toolkit and the libraries under it fail in ways nobody can read (an abort
// in GLib, a blank error box, a save that cannot open its folder).
inline constexpr std::uint64_t OpenFilesNeeded = 64;

// Makes sure that needed files may be open at once, raising the soft limit
// as far as needed (never further, so that programs started from here
// inherit what the user set) where the hard limit allows. Returns nothing
// when they may, the soft limit in force when the hard limit is below
// needed or cannot be read. Never throws.
std::optional<std::uint64_t> ensureOpenFiles(std::uint64_t needed);

} // namespace ovel::base
