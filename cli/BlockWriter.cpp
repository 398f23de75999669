/*
 * Passes gathered output to a stdio stream in order, turning a short write or failed flush into
 * WriteFailed.
 */
#include "cli/BlockWriter.h"

#include <cerrno>

namespace ovel::cli {

BlockWriter::BlockWriter(std::FILE *out) : m_out(out)
{
    m_buffer.reserve(BlockSize + BlockSize / 4);
}

namespace {

void put(std::string_view text, std::FILE *out)
{
    if (!text.empty() && fwrite_unlocked(text.data(), 1, text.size(), out) != text.size())
        throw WriteFailed{errno != 0 ? errno : EIO};
}

} // namespace

void BlockWriter::handOver()
{
    put(m_buffer, m_out);
    m_buffer.clear();
}

void BlockWriter::writeThrough(std::string_view text)
{
    // What was gathered came first, so it must leave first.
    handOver();
    put(text, m_out);
}

void BlockWriter::flush()
{
    handOver();
    // ferror() also catches an earlier failure that this fflush() does not report.
    if (std::fflush(m_out) != 0 || std::ferror(m_out))
        throw WriteFailed{errno != 0 ? errno : EIO};
}

} // namespace ovel::cli
