#pragma once

#include <cstddef>
#include <string_view>

// Words as people type them on a line: parted by blanks and tabs, a count
// written in decimal digits. Inline, as readers call them once a character
// on every line of a long input.
namespace ovel::base {

// What parts words and surrounds values: blanks and tabs. Tested by hand
// rather than with find_first_of, which costs a library call a character.
constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The first position from `from` on whose character is (or is not) a blank;
// the text's size when there is none.
constexpr std::size_t findBlank(std::string_view text, std::size_t from, bool blank = true)
{
    if (!blank) {
        while (from < text.size() && isBlank(text[from]))
            ++from;
        return from;
    }
    // Most bytes lie above the blank in the code: one comparison passes them.
    while (from < text.size() && (static_cast<unsigned char>(text[from]) > ' ' || !isBlank(text[from])))
        ++from;
    return from;
}

// The text without blanks or tabs around it, nor the CR a CRLF line ends in.
constexpr std::string_view trimmed(std::string_view text)
{
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == '\r')
        --end;
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    const std::size_t begin = findBlank(text.substr(0, end), 0, false);
    return text.substr(begin, end - begin);
}

// Whether the text is one or more decimal digits and nothing else.
constexpr bool isAllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace ovel::base
