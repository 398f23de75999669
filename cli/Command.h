#pragma once

#include "engine/Engine.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The `ovel` command without its process: arguments, an input descriptor and
// output streams in, exit status out, so that main() only finds the locale
// and the streams.
namespace ovel::cli {

enum ExitStatus { Success = 0, Failure = 1, UsageError = 2 };

// What the command takes from its process's locale.
struct Environment
{
    engine::Separators separators; // the numeric locale's, UTF-8
    std::string charset = "UTF-8"; // LC_CTYPE's set: arguments and input come in it, output goes out in it
    bool outputIsTerminal = false; // flush after every input line
};

// Runs the command line (arguments after the program name). Values come from
// the arguments, or one per line from `input` when none is given; listings
// and number texts go to `out`, messages (each starting with "ovel: ") to
// `err`. Returns the exit status: 0, 1 when something failed (a value that
// is not a number, overflow, a file that cannot be measured, an input line
// in error), 2 on a usage error. The first write to `out` that fails ends
// the run at once with "ovel: write error: <reason>" and 1.
int run(const std::vector<std::string_view> &arguments, const Environment &environment, int input,
        std::FILE *out, std::FILE *err);

// `ovel --help`'s text: every form of the command, with examples.
std::string helpText();

// A unit as a UNIT names it: a row of one system.
struct UnitChoice
{
    engine::UnitSystem system = engine::UnitSystem::Binary;
    int unit = -1; // 0..13, -1 for none
};

// The unit a UNIT argument names, for a listing in system `listed`: unit -1
// when it names none. An IEC name or symbol (kibibyte, KiB, Mibit) is an IEC
// unit in every mode; any other name or symbol (kilobyte, KB, Mb, and the SI
// spellings kB, kb, kbit .. Ebit) steps by 1000 when the listing is decimal
// (--si) and by 1024 otherwise; an index 0..13 is a row of `listed`.
UnitChoice unitFromArgument(std::string_view argument,
                            engine::UnitSystem listed = engine::UnitSystem::Binary);

struct Quantity
{
    long double number = 0; // the value, parsed
    int unit = engine::ByteUnit; // byte unless named
    engine::UnitSystem system = engine::UnitSystem::Binary; // the unit's, as unitFromArgument reads it
};

// A VALUE with or without a unit glued to its end ("1.5GB", "10Gb",
// "3kilobyte"; symbols are case-sensitive, indices cannot be glued): the
// parsed value and the unit. A text that parses whole stays a value in
// bytes. Blanks and tabs around the text and a trailing CR are allowed.
// nullopt when no reading parses; beyondRange then tells whether a reading
// was a well-formed number too large to hold.
// Unit names read as unitFromArgument reads them for a listing in `listed`.
std::optional<Quantity> quantityFromText(std::string_view text, std::string_view decimalSeparator,
                                         bool &beyondRange,
                                         engine::UnitSystem listed = engine::UnitSystem::Binary);

} // namespace ovel::cli
