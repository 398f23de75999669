/*
 * Builds the command's whole help as one string. helpText() joins fixed passages with a table of
 * units that it draws from the engine's three unit tables, then adds the examples, the exit
 * statuses and the contact lines. Names and symbols in the table thus follow the engine, while the
 * prose around it is typed out and has to be kept in step by hand. Nothing is printed here and no
 * state is kept: the caller gets the text and chooses the stream.
 */
#include "cli/HelpText.h"

#include "base/Contact.h"
#include "base/Product.h"
#include "engine/Engine.h"

namespace ovel::cli {

namespace {

using engine::UnitCount;
using engine::Units;

// The examples of the help, run as they stand by the tests: a line "  $ "
// is a command, the lines under it what it prints in the C locale (none: a
// listing too long to show).
constexpr std::string_view Examples =
    "Examples (output as in the C locale):\n"
    "  $ ovel 1536 KB\n"
    "  $ ovel --general 1.5GB\n"
    "  $ ovel --to=MB 1536 KB\n"
    "  1.50\n"
    "  $ ovel --to MB 1536KB\n"
    "  1.50\n"
    "  $ ovel --general --to=b 10Gb\n"
    "  10737418240\n"
    "  $ ovel --to=B 3kilobyte\n"
    "  3072.00\n"
    "  $ ovel --decimal-separator=, --to=KB 1,5MB\n"
    "  1536,00\n"
    "  $ printf '1.5GB\\n10 Gb\\n' | ovel --to=MB\n"
    "  1536.00\n"
    "  1280.00\n"
    "  $ printf 'size name\\n1572864 a.iso\\n' | ovel --header --to=MB --field=1\n"
    "  size name\n"
    "  1.50 a.iso\n"
    "  $ printf 'disk.img 1536 KB\\n' | ovel --to=MB --field=2\n"
    "  disk.img 1.50 MB\n"
    "  $ printf '512\\tx\\n1048576\\ty\\n' | ovel --to=KB --field=1 --padding=8\n"
    "      0.50\tx\n"
    "   1024.00\ty\n"
    "  $ printf 'a.iso,1536 KB\\r\\n' | ovel --to=MB --field=2 --delimiter=, | od -c\n"
    "  0000000   a   .   i   s   o   ,   1   .   5   0  \\r  \\n\n"
    "  0000014\n"
    "  $ ovel --si --to=MB 1.5GB\n"
    "  1500.00\n"
    "  $ ovel --si --to=GiB 500GB\n"
    "  465.66\n"
    "  $ ovel --to=KiB 1MB\n"
    "  1024.00\n"
    "  $ ovel --to=MB 1536 KiB\n"
    "  1.50\n"
    "  $ ovel --iec 1.5GB\n"
    "  $ ovel --files --to=B -- /etc/passwd\n";

} // namespace

// Appends the passages strictly from top to bottom to one local string, so the order of the
// statements is the order on the screen. Each call builds the text anew and hands it over by
// value.
std::string helpText()
{
    // This passage ends with the heading of the unit table, whose columns are 8, 10, 8, 10 and 12
    // characters wide, with the SI symbol last. The cell() calls below repeat these widths, so a
    // heading and its width have to change together. The count "fourteen" is plain text too and
    // does not follow UnitCount.
    std::string text =
        "Usage: ovel [OPTION...] [--] VALUE [UNIT]\n"
        "       ovel [OPTION...] [--] VALUEUNIT\n"
        "       ovel [OPTION...]                 (values from standard input)\n"
        "       ovel [OPTION...] --files [--] PATH...\n"
        "       ovel --version-info [--] PATH\n"
        "       ovel --help | -h | --version\n"
        "\n"
        "Lists a quantity of data in all fourteen units, bit to exabyte (each prefix\n"
        "step is 1024, a byte is eight bits), one line per unit, with \"<\" marking the\n"
        "unit that was given. Lines are right-aligned as in Pelmar Ovel's window.\n"
        "With --si the listing counts in steps of 1000 under the SI names (kilobyte\n"
        "(SI), kB .. EB), with --iec in steps of 1024 under the IEC names (kibibyte,\n"
        "KiB .. EiB). A given unit with no namesake in the listed system, such as a\n"
        "KiB listed with --si, marks no line.\n"
        "\n"
        "VALUE is read like the window's value field: an optional sign, digits with\n"
        "the decimal separator, an optional exponent (1.5E3); blanks or tabs around\n"
        "it and a CR at its end are ignored. Whole digits may be grouped in threes\n"
        "by the thousands separator, as the listings write them (2,097,152.00). An\n"
        "argument of \"-\" and a letter is an option; \"-\" and a digit or \".\"\n"
        "starts a negative value. A value that is zero lists nothing.\n"
        "\n"
        "UNIT is a name, a symbol (case-sensitive: Mb is megabit, MB megabyte) or an\n"
        "index; the default is byte. A name or symbol may be glued to the VALUE, as\n"
        "in 1.5GB, 10Gb, 3kilobyte or 2KiB. The IEC names and symbols always step by\n"
        "1024; all others step by 1000 with --si and by 1024 without it. An index\n"
        "is a row of the listed system.\n"
        "\n"
        "  index name      symbol  IEC name  IEC symbol  SI symbol\n";
    // One line per unit, with the loop counter printed as the index that a user may give as UNIT.
    // The three tables are read at the same row, so each needs at least UnitCount entries, in the
    // same order of units, for a line to describe one unit throughout.
    for (int i = 0; i < UnitCount; ++i) {
        // Writes one left-aligned column straight into the text, which it holds by reference. The
        // view is used only during the call, so a temporary string, such as the one made for the
        // index, is a valid argument.
        const auto cell = [&text](std::string_view word, std::size_t width) {
            text += word;
            // A word as wide as its column or wider still gets one blank, so that it never runs
            // into the next one. The test also keeps the unsigned subtraction from wrapping around
            // to a huge count. Widths are counted in bytes, which match the columns on the screen
            // for ASCII text.
            text.append(width > word.size() ? width - word.size() : 1, ' ');
        };
        const std::size_t row = std::size_t(i);
        // The two leading blanks belong to the cell: index 0 takes three characters and five
        // blanks of padding, index 10 takes four and four, and the name starts in the same column
        // for both.
        cell("  " + std::to_string(i), 8);
        cell(Units[row].selectorText, 10);
        cell(engine::unitSymbol(Units[row]), 8);
        cell(engine::IecUnits[row].selectorText, 10);
        cell(engine::unitSymbol(engine::IecUnits[row]), 12);
        // The last column is added without cell(), so no line ends in padding blanks.
        text += engine::unitSymbol(engine::DecimalUnits[row]);
        // Row 1 alone shows a second spelling, "kb", after its SI symbol. The other rows just end
        // the line.
        text += i == 1 ? ", kb\n" : "\n";
    }
    // Descriptions start after 27 characters, and their continuation lines are indented by as many
    // blanks. The longest entry, "--thousands-separator=C", fills 25 of them with its indent and
    // so leaves two blanks; a longer one would need every description moved.
    text +=
        "\n"
        "With no VALUE, values are read from standard input, one a line, each\n"
        "VALUE [UNIT] or glued; listings are parted by a blank line, and a blank\n"
        "line lists nothing. A line that cannot be read is reported with its number\n"
        "on standard error and the rest goes on.\n"
        "\n"
        "Options (anywhere before \"--\", which ends them). A long option may be\n"
        "shortened to any prefix that names it alone; its value follows \"=\" or\n"
        "comes as the next argument:\n"
        "  --fixed                  grouped numbers with two decimals (the default)\n"
        "  --general                at most 15 significant digits, no grouping\n"
        "  --si                     list in SI units, steps of 1000 (kB .. EB); every\n"
        "                           unit but the IEC ones then steps by 1000 too\n"
        "  --iec                    list in IEC units, steps of 1024 (KiB .. EiB)\n"
        "  --to=UNIT                print only that unit's number text (zero too),\n"
        "                           one line per value; a blank line or one in\n"
        "                           error gives an empty line\n"
        "  --field=FIELDS           with --to, on standard input: convert these\n"
        "                           fields of each line (from 1: N, a list 1,3, a\n"
        "                           range 2-3, -2, 2- or -, for all) and keep the\n"
        "                           rest of the line as it is; a unit in the next\n"
        "                           field is the value's, and both become the\n"
        "                           result and UNIT; a line whose field is not a\n"
        "                           number, or a line longer than 64 KiB, is kept\n"
        "                           whole and reported\n"
        "  --delimiter=X            fields are parted by the character X (default:\n"
        "                           runs of blanks and tabs)\n"
        "  --padding=N              with --to, pad each number to N characters,\n"
        "                           aligned right, or left for a negative N; as in\n"
        "                           numfmt, a padded number fills its whole field\n"
        "                           (after one blank where blanks part fields)\n"
        "  --header[=N]             copy the first N lines (default 1) unchanged\n"
        "  --decimal-separator=C    the decimal separator (default: the locale's;\n"
        "                           the locale's grouping goes if it is the same)\n"
        "  --thousands-separator=C  the grouping separator (default: the locale's);\n"
        "                           empty for no grouping. Neither may be a digit, a\n"
        "                           sign, E or e, white space, a control or format\n"
        "                           character, nor the other one. The locale's\n"
        "                           grouping also goes if it is the --delimiter\n"
        "  --line-buffered          write each result at once (the default when the\n"
        "                           output is a terminal)\n"
        "  --files PATH...          list the total size of the regular files, in\n"
        "                           bytes; folders, pipes, sockets and devices are\n"
        "                           refused without being opened\n"
        "  -h, --help               show this help and exit\n"
        "  --version                print the version and exit\n"
        "  --version-info PATH      print the version record of any file, one\n"
        "                           \"Field: value\" line per field\n"
        "\n";
    // The examples go in unchanged, directly under the options. In their commands a doubled
    // backslash shows as the single one the shell's printf needs, while "\t" in an expected output
    // is a real tab. The figures can be checked by hand: 10 Gb is 10 * 1024 / 8 = 1280 MB, and the
    // twelve bytes passed to od end at octal offset 14.
    text += Examples;
    // These statuses put the values of ExitStatus in cli/Command.h into words, so a change to
    // either has to reach the other.
    text +=
        "\n"
        "Exit status: 0 when everything asked for was printed (a zero value lists\n"
        "nothing); 1 when a VALUE or an input line is not a number, on overflow,\n"
        "when a PATH cannot be measured or read, or when the output cannot be\n"
        "written (the run ends at the first failed write); 2 on a usage error\n"
        "(such as --si with --iec).\n";
    // The std::string made from the constant is what lets + join it to the literals on both sides.
    text += "\nReport bugs to: " + std::string(contact::EMail) + "\n";
    text += std::string(base::ProductName) + " home page: <" + contact::homePageUrl() + ">\n";
    return text;
}

} // namespace ovel::cli
