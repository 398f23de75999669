/*
 * Opens one iconv converter per direction up front and runs text through it in convert(), unless
 * the bytes can stay as they are. A converter keeps state between calls, so although the methods
 * are const, two threads must not convert in the same direction through one object at once.
 */
#include "engine/LocaleCharset.h"

#include "base/Utf8.h"

#include <cerrno>

namespace ovel::engine {

LocaleCharset::LocaleCharset(std::string charset)
{
    // The C locale's set is ASCII; its users' bytes are most often UTF-8,
    // and no conversion from ASCII could keep them.
    m_passThrough = charset == "UTF-8" || charset == "ANSI_X3.4-1968" || charset.empty();
    if (m_passThrough)
        return;
    // A set iconv does not know leaves iconv_t(-1) here without an error; convert() then answers
    // nullopt, while ASCII text still passes.
    m_toUtf8 = iconv_open("UTF-8", charset.c_str());
    m_fromUtf8 = iconv_open(charset.c_str(), "UTF-8");
}

LocaleCharset::~LocaleCharset()
{
    if (m_toUtf8 != iconv_t(-1))
        iconv_close(m_toUtf8);
    if (m_fromUtf8 != iconv_t(-1))
        iconv_close(m_fromUtf8);
}

std::optional<std::string> LocaleCharset::toUtf8(std::string_view text) const
{
    if (m_passThrough || base::isAscii(text))
        return std::string(text);
    return convert(m_toUtf8, text);
}

std::optional<std::string> LocaleCharset::fromUtf8(std::string_view utf8) const
{
    if (m_passThrough || base::isAscii(utf8))
        return std::string(utf8);
    return convert(m_fromUtf8, utf8);
}

std::optional<std::string> LocaleCharset::convert(iconv_t converter, std::string_view text)
{
    if (converter == iconv_t(-1))
        return std::nullopt;
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // a fresh start
    std::string out;
    char buffer[512];
    char *in = const_cast<char *>(text.data());
    std::size_t inLeft = text.size();
    // Two phases: the input first, then a call without input that writes any closing shift
    // sequence a stateful set needs.
    for (bool flushing = false;;) {
        char *next = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = flushing ? iconv(converter, nullptr, nullptr, &next, &room)
                                          : iconv(converter, &in, &inLeft, &next, &room);
        out.append(buffer, std::size_t(next - buffer));
        if (done == std::size_t(-1)) {
            // The buffer is full, but its bytes are already in out and iconv has moved in and
            // inLeft on, so the same phase resumes.
            if (errno == E2BIG)
                continue;
            return std::nullopt;
        }
        if (flushing)
            return out;
        flushing = true;
    }
}

} // namespace ovel::engine
