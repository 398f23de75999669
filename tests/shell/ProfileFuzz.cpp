// Feeds arbitrary bytes to the settings reader and writer and checks that a
// written key reads back, that another section's key stays as it was, and
// that writing is idempotent.
#include "ProfileFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ovel::profile;
    const std::string_view text(reinterpret_cast<const char *>(data), size);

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
    return 0;
}
