// Feeds arbitrary bytes to the MIME cache checker. Any crash, hang or
// sanitizer report is a bug.

#include "mimecache/MimeCacheCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    (void)ovel::mime::CheckCache({data, size});
    return 0;
}
