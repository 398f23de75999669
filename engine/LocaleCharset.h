#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace ovel::engine {

// The terminal's character set (LC_CTYPE's) against UTF-8, which the engine
// speaks. UTF-8 and plain ASCII locales pass bytes through untouched; any
// other set is converted with iconv, one converter per direction kept open.
class LocaleCharset
{
public:
    // charset: an iconv name as nl_langinfo(CODESET) gives it.
    explicit LocaleCharset(std::string charset = "UTF-8");
    ~LocaleCharset();
    LocaleCharset(const LocaleCharset &) = delete;
    LocaleCharset &operator=(const LocaleCharset &) = delete;

    // True when bytes pass through: text is UTF-8, or taken as such.
    bool passesThrough() const { return m_passThrough; }

    // Text in the locale's set as UTF-8; nullopt when it is not valid there.
    std::optional<std::string> toUtf8(std::string_view text) const;
    // UTF-8 text in the locale's set; nullopt when a character has no
    // counterpart there.
    std::optional<std::string> fromUtf8(std::string_view utf8) const;

private:
    static std::optional<std::string> convert(iconv_t converter, std::string_view text);

    bool m_passThrough = true;
    iconv_t m_toUtf8 = iconv_t(-1);
    iconv_t m_fromUtf8 = iconv_t(-1);
};

} // namespace ovel::engine
