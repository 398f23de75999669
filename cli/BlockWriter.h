#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace ovel::cli {

// The first failed write to the output, with the system's errno.
struct WriteFailed
{
    int error;
};

// Output gathered in one buffer and handed to a stream in blocks of at least
// BlockSize bytes: a call into the stream for every few bytes of a line cost
// more than the line's conversion. A text of a block or more (a piece of a
// long line) goes to the stream as it is, after what was gathered before
// it, so that memory stays about one block. A failed hand-over throws
// WriteFailed, so that a write error is seen no later than the stream's own
// buffering would see it.
class BlockWriter
{
public:
    static constexpr std::size_t BlockSize = 64 * 1024;

    explicit BlockWriter(std::FILE *out);

    // Appends text, and hands the buffer over once it holds a block.
    void write(std::string_view text)
    {
        if (text.size() >= BlockSize) {
            writeThrough(text);
            return;
        }
        m_buffer.append(text);
        if (m_buffer.size() >= BlockSize)
            handOver();
    }

    // The buffer, to build a line in that may be taken back: what is
    // appended stays until the next write() or flush(); resize() to a size
    // it had takes back what came after.
    std::string &pending() { return m_buffer; }

    // Everything written so far handed to the stream, and the stream
    // flushed.
    void flush();

private:
    void handOver();
    void writeThrough(std::string_view text);

    std::FILE *m_out;
    std::string m_buffer;
};

} // namespace ovel::cli
