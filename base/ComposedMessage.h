#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Messages made of an English pattern and the arguments that fill it ("%1",
// "%2" ...), kept apart so that a window can translate the pattern first
// and put the arguments in after; code without Qt composes them in English.
namespace ovel::base {

struct ComposedMessage
{
    std::string_view pattern; // static text, with OVEL_TRANSLATABLE in context "Errors"
    std::vector<std::string> arguments;
};

// The pattern with each "%N" (N = 1..9) replaced by argument N; a "%N"
// without an argument, and any other "%", stay as they are. An argument's
// own text is never read for "%" again.
std::string composed(std::string_view pattern, const std::vector<std::string> &arguments);

// Each message composed, in English, in order.
std::vector<std::string> composedTexts(const std::vector<ComposedMessage> &messages);

// The lines of a message box or of `ovel`'s report, one a line, every line
// but the last ending in a full stop (withFullStop), so that a box that
// adds the last one shows them alike.
std::string joinedLines(const std::vector<std::string> &lines);

// A failure that says what went wrong in one or more composed lines.
// what() is the English text: the lines composed and joined.
class ComposedError : public std::runtime_error
{
public:
    explicit ComposedError(ComposedMessage message);
    explicit ComposedError(std::vector<ComposedMessage> lines);
    const std::vector<ComposedMessage> &lines() const { return m_lines; }

private:
    std::vector<ComposedMessage> m_lines;
};

} // namespace ovel::base
