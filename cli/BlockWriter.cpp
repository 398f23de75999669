#include "cli/BlockWriter.h"

#include <cerrno>

namespace ovel::cli {

BlockWriter::BlockWriter(std::FILE *out) : m_out(out)
{
    m_buffer.reserve(BlockSize + BlockSize / 4);
}

void BlockWriter::handOver()
{
    const std::size_t size = m_buffer.size();
    if (size != 0 && fwrite_unlocked(m_buffer.data(), 1, size, m_out) != size)
        throw WriteFailed{errno != 0 ? errno : EIO};
    m_buffer.clear();
}

void BlockWriter::flush()
{
    handOver();
    if (std::fflush(m_out) != 0 || std::ferror(m_out))
        throw WriteFailed{errno != 0 ? errno : EIO};
}

} // namespace ovel::cli
