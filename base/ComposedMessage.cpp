/*
 * Fills numbered patterns with their arguments and joins the results into the text a ComposedError
 * gives as what(), while the error keeps the uncomposed lines for translation.
 */
#include "base/ComposedMessage.h"

#include "base/Messages.h"

namespace ovel::base {

std::string composed(std::string_view pattern, const std::vector<std::string> &arguments)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // With one argument, "%1" gives n = 0 and is replaced; "%2" gives n = 1, fails the
            // test below and is copied as it stands.
            const auto n = std::size_t(pattern[i + 1] - '1');
            if (n < arguments.size()) {
                out += arguments[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::vector<std::string> composedTexts(const std::vector<ComposedMessage> &messages)
{
    std::vector<std::string> texts;
    texts.reserve(messages.size());
    for (const ComposedMessage &message : messages)
        texts.push_back(composed(message.pattern, message.arguments));
    return texts;
}

std::string joinedLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) {
        // Tests the text so far, so empty lines at the start add neither full stop nor line break.
        if (!text.empty())
            text = withFullStop(std::move(text)) + '\n';
        text += line;
    }
    return text;
}

ComposedError::ComposedError(ComposedMessage message)
    : ComposedError(std::vector<ComposedMessage>{std::move(message)})
{
}

// The base is built before m_lines, so the lines are composed while still whole and moved from
// only afterwards.
ComposedError::ComposedError(std::vector<ComposedMessage> lines)
    : std::runtime_error(joinedLines(composedTexts(lines))), m_lines(std::move(lines))
{
}

} // namespace ovel::base
