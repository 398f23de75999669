#include "base/ComposedMessage.h"

#include "base/Messages.h"

namespace ovel::base {

namespace {

std::string composedLines(const std::vector<ComposedMessage> &lines)
{
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const ComposedMessage &line : lines)
        texts.push_back(composed(line.pattern, line.arguments));
    return joinedLines(texts);
}

} // namespace

std::string composed(std::string_view pattern, const std::vector<std::string> &arguments)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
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

std::string joinedLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) {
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

ComposedError::ComposedError(std::vector<ComposedMessage> lines)
    : std::runtime_error(composedLines(lines)), m_lines(std::move(lines))
{
}

} // namespace ovel::base
