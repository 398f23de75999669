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
// more than the line's conversion. Memory stays about one block, and the
// longest line written with write(). A failed hand-over throws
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
        m_buffer.append(text);
        if (m_buffer.size() >= BlockSize)
            handOver();
    }

    // One byte, such as a line's end: appended in place, where a text goes
    // through a library call.
    void write(char c)
    {
        m_buffer.push_back(c);
        if (m_buffer.size() >= BlockSize)
            handOver();
    }

    // A long text (a piece of a long line) handed to the stream as it is,
    // after what was gathered before it, rather than copied in.
    void writeThrough(std::string_view text);

    // The buffer, to build a line in that may be taken back: what is
    // appended stays until the next write() or flush(); resize() to a size
    // it had takes back what came after.
    std::string &pending() { return m_buffer; }

    // Everything written so far handed to the stream, and the stream
    // flushed.
    void flush();

private:
    void handOver();

    std::FILE *m_out;
    std::string m_buffer;
};

} // namespace ovel::cli
