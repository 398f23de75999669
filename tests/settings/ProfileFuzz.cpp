// Feeds arbitrary bytes to the settings reader and writer and checks that a
// written key reads back, that another section's key stays as it was, that
// writing is idempotent, that a save of four keys leaves each of them read
// back and that a UTF-16 text stays UTF-16. Every input is
// also tried as UTF-16 (behind a byte-order mark) and with CR alone ending
// its lines, so those readings are always exercised.
#include "settings/ProfileFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(std::string_view text)
{
    using namespace ovel::profile;
    for (std::string_view key : {"Slim", "StayOnTop", "Left", "Top"})
        if (const auto value = findValue(text, "Main", key))
            (void)parseInt(*value);
    (void)parseInt(text);

    const auto before = findValue(text, "Other", "Top");
    const std::string written = withValue(text, "main", "top", "-123");
    if (findValue(written, "Main", "Top") != "-123")
        std::abort();
    if (findValue(written, "Other", "Top") != before)
        std::abort();
    // Writing the same value again changes nothing.
    if (withValue(written, "MAIN", "TOP", "-123") != written)
        std::abort();
    // A whole save: all four keys read back as written.
    const KeyValue save[] = {{"Slim", "1"}, {"StayOnTop", "0"}, {"Left", "-7"}, {"Top", "2147483647"}};
    const std::string saved = withValues(text, "Main", save);
    for (const KeyValue &entry : save)
        if (findValue(saved, "Main", entry.key) != entry.value)
            std::abort();
    if (findValue(saved, "Other", "Top") != before)
        std::abort();
    const bool utf16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                            (text[0] == '\xFE' && text[1] == '\xFF'));
    if (utf16 && (written.compare(0, 2, text.substr(0, 2)) != 0 || written.size() % 2 != text.size() % 2))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    check(text);
    check("\xFF\xFE" + std::string(text));
    std::string crOnly(text);
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    check(crOnly);
    return 0;
}
