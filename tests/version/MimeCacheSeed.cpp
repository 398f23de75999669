// Writes the tests' small sound MIME cache to the path given, as a seed for
// the cache checker's fuzz target.

#include "tests/version/MimeCacheBuilder.h"

#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const mtest::Bytes bytes = mtest::probeCache().bytes;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
