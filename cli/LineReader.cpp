/*
 * Cuts the bytes of a file descriptor into lines inside one buffer. next() searches the unread
 * bytes for a newline and calls fill() for more while there is none. Once a line has outgrown
 * MaxLine, it hands over what has come, and m_inLongLine sends the following calls to nextPiece()
 * until the line's end. fill() moves the unread bytes to the front, which is why a view handed out
 * earlier does not outlive the next call.
 */
#include "cli/LineReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace ovel::cli {

namespace {

// Room for the longest line kept, its newline, and a block read after it.
constexpr std::size_t BufferSize = 2 * LineReader::MaxLine;

} // namespace

LineReader::LineReader(int fd) : m_fd(fd), m_buffer(new char[BufferSize]) {}

bool LineReader::fill()
{
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    for (;;) {
        // The size asked for is above zero: next() comes here with at most MaxLine unread bytes
        // and nextPiece() with none, so at least MaxLine bytes are free. A result of 0 therefore
        // means the end of the input, not a full buffer.
        const ssize_t n = ::read(m_fd, m_buffer.get() + m_end, BufferSize - m_end);
        if (n > 0) {
            m_end += std::size_t(n);
            return true;
        }
        if (n == 0) {
            m_eof = true;
            return true;
        }
        if (errno != EINTR)
            return false;
    }
}

LineReader::Result LineReader::next(std::string_view &line)
{
    if (m_inLongLine)
        return nextPiece(line);
    std::size_t searched = m_begin;
    for (;;) {
        const char *start = m_buffer.get() + m_begin;
        const auto *newline = static_cast<const char *>(
            std::memchr(m_buffer.get() + searched, '\n', m_end - searched));
        if (newline != nullptr || m_eof) {
            if (newline == nullptr && m_begin == m_end)
                return Result::End;
            const std::size_t length = newline != nullptr ? std::size_t(newline - start) : m_end - m_begin;
            m_begin += newline != nullptr ? length + 1 : length;
            line = std::string_view(start, length);
            return length > MaxLine ? Result::LongLast : Result::Line;
        }
        if (m_end - m_begin > MaxLine) {
            // Too long to keep: what has come goes out, the rest follows.
            m_inLongLine = true;
            line = std::string_view(start, m_end - m_begin);
            m_begin = m_end;
            return Result::LongPiece;
        }
        const std::size_t alreadySearched = m_end - m_begin;
        if (!fill())
            return Result::Error;
        // fill() may have moved the unread bytes, so the place is counted from the new m_begin:
        // with 100 unread bytes that began at 500, the search goes on at 100, not at 600.
        searched = m_begin + alreadySearched;
    }
}

LineReader::Result LineReader::nextPiece(std::string_view &piece)
{
    if (m_begin == m_end && !m_eof && !fill())
        return Result::Error;
    const char *start = m_buffer.get() + m_begin;
    const auto *newline = static_cast<const char *>(std::memchr(start, '\n', m_end - m_begin));
    const std::size_t length = newline != nullptr ? std::size_t(newline - start) : m_end - m_begin;
    piece = std::string_view(start, length);
    m_begin += length;
    if (newline == nullptr && !m_eof)
        return Result::LongPiece;
    if (newline != nullptr)
        ++m_begin;
    m_inLongLine = false;
    return Result::LongLast;
}

} // namespace ovel::cli
