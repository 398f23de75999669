#include "engine/NumericLocale.h"

#include "base/Utf8.h"
#include "engine/LocaleCharset.h"

#include <algorithm>
#include <array>
#include <clocale>

#include <langinfo.h>
#include <locale.h>

namespace ovel::engine {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

// Characters that change what a reader or a terminal makes of the text around
// them without showing: Unicode's format characters (category Cf).
constexpr std::array<Range, 21> FormatCharacters{{
    {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD},
    {0x070F, 0x070F}, {0x0890, 0x0891}, {0x08E2, 0x08E2}, {0x180E, 0x180E},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x2066, 0x206F},
    {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

// White space that breaks a line or a field. The no-break spaces (U+00A0,
// U+2007, U+202F) are left out: locales group digits with them.
constexpr std::array<Range, 7> BreakingSpaces{{
    {0x0020, 0x0020}, {0x1680, 0x1680}, {0x2000, 0x2006}, {0x2008, 0x200A},
    {0x2028, 0x2029}, {0x205F, 0x205F}, {0x3000, 0x3000},
}};

template <std::size_t N>
bool within(const std::array<Range, N> &ranges, char32_t c)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [c](const Range &r) { return c >= r.first && c <= r.last; });
}

} // namespace

bool isFormatCharacter(char32_t c)
{
    return within(FormatCharacters, c);
}

std::string_view separatorProblem(std::string_view utf8)
{
    if (utf8.empty())
        return "it is empty";
    if (!base::isOneCharacter(utf8))
        return "it is not one character";
    const char32_t c = base::codePointOf(utf8);
    if (c >= '0' && c <= '9')
        return "it is a digit";
    if (c == '+' || c == '-' || c == 0x2212)
        return "it is a sign";
    if (c == 'E' || c == 'e')
        return "it marks the exponent";
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return "it is a control character";
    if (within(BreakingSpaces, c))
        return "it is white space";
    if (isFormatCharacter(c))
        return "it is an invisible format character";
    return {};
}

std::string separatorPairProblem(const Separators &separators)
{
    if (const std::string_view problem = separatorProblem(separators.decimal); !problem.empty())
        return "the decimal separator cannot be used: " + std::string(problem);
    if (separators.thousands.empty())
        return {};
    if (const std::string_view problem = separatorProblem(separators.thousands); !problem.empty())
        return "the thousands separator cannot be used: " + std::string(problem);
    if (separators.decimal == separators.thousands)
        return "the decimal and thousands separators are the same";
    return {};
}

Separators separatorsFromSettings(std::string_view decimal, std::string_view thousands)
{
    std::string decimalTaken = separatorFromSetting(decimal, ".");
    if (!separatorProblem(decimalTaken).empty())
        decimalTaken.assign(1, '.');
    Separators separators{std::move(decimalTaken), separatorFromSetting(thousands, ",")};
    // A number grouped with its own decimal separator could be read two ways.
    if (!separators.thousands.empty()
        && (!separatorProblem(separators.thousands).empty() || separators.thousands == separators.decimal))
        separators.thousands.clear();
    return separators;
}

Separators numericSeparators()
{
    std::string decimal = nl_langinfo(RADIXCHAR);
    std::string thousands = nl_langinfo(THOUSEP);
    if (!base::isAscii(decimal) || !base::isAscii(thousands)) {
        // The settings are in the numeric locale's own character set, which
        // need not be the one LC_CTYPE names.
        std::string charset = "UTF-8";
        if (const locale_t numeric = newlocale(LC_CTYPE_MASK, std::setlocale(LC_NUMERIC, nullptr), locale_t(0))) {
            charset = nl_langinfo_l(CODESET, numeric);
            freelocale(numeric);
        }
        // A setting that does not convert cannot be read: it falls back.
        const LocaleCharset numericCharset(charset);
        decimal = numericCharset.toUtf8(decimal).value_or(".");
        thousands = numericCharset.toUtf8(thousands).value_or(",");
    }
    return separatorsFromSettings(decimal, thousands);
}

} // namespace ovel::engine
