// Any value text, unit, format and separators: the engine must neither crash
// nor hang, and what it lists must be well formed.
#include "engine/Engine.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using namespace ovel::engine;

const Separators SeparatorChoices[] = {
    {".", ","}, {",", "."}, {",", ""}, {"\u066B", "\u202F"},
    {".", "\u00A0"}, {"", ""}, {"e", " "}, {"\u00E9", "-"},
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool endsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int unit = (data[0] & 0x0F) % UnitCount;
    const bool fixed = (data[0] & 0x10) != 0;
    const Separators &separators = SeparatorChoices[data[0] >> 5];
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

    const std::string setting = separatorFromSetting(text, "F");
    check(setting == text || setting == "F");

    const std::optional<long double> value = parseValue(text, separators.decimal);
    std::vector<std::string> lines;
    try {
        lines = listing(text, UnitSystem::Binary, unit, fixed, separators);
    } catch (const std::overflow_error &) {
        check(value.has_value() && *value != 0);
        return 0;
    }
    check(lines.empty() == (!value || *value == 0));
    if (lines.empty())
        return 0;
    check(lines.size() == UnitCount);
    for (int r = 0; r < UnitCount; ++r) {
        const std::string tail = "  " + std::string(Units[std::size_t(r)].label) + (r == unit ? " < " : "   ");
        check(endsWith(lines[std::size_t(r)], tail));
    }

    // The same value listed from and in the other systems, chosen by the
    // input's length: the labels of the listed system, "<" on the rows that
    // are the entered unit, and each row as rowText gives it.
    const UnitSystem from = UnitSystems[size % 9 / 3];
    const UnitSystem to = UnitSystems[size % 3];
    try {
        const std::vector<std::string> other = listing(*value, from, unit, to, fixed, separators);
        check(other.size() == UnitCount);
        for (int r = 0; r < UnitCount; ++r) {
            const std::string label(unitsOf(to)[std::size_t(r)].label);
            const std::string tail = "  " + label + (sameUnit(from, unit, to, r) ? " < " : "   ");
            check(other[std::size_t(r)] == rowText(*value, from, unit, to, r, fixed, separators) + tail);
        }
        check(from != to || other[std::size_t(unit)].ends_with(" < "));
    } catch (const std::overflow_error &) {
        check(from != UnitSystem::Binary || to != UnitSystem::Binary);
    }

    // The general text of the entered value reads back as that value to 15
    // significant digits (values below the normal range print as 0).
    if (separators.decimal == "." || separators.decimal == "\u066B") {
        const long double x = *value;
        const std::optional<long double> back = parseValue(generalText(x, separators), separators.decimal);
        if (!back) {
            check(std::fabs(x) > 1.18e4932L); // rounded up beyond the range
        } else if (std::fabs(x) >= LDBL_MIN * 1e15L) {
            check(std::fabs(*back - x) <= std::fabs(x) * 1e-14L);
        }
    }
    return 0;
}
