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
    bool skipping = false; // inside a line that is too long
    std::size_t searched = m_begin;
    for (;;) {
        const char *start = m_buffer.get() + m_begin;
        const auto *newline = static_cast<const char *>(
            std::memchr(m_buffer.get() + searched, '\n', m_end - searched));
        if (newline != nullptr) {
            const std::size_t length = std::size_t(newline - start);
            m_begin += length + 1;
            if (skipping || length > MaxLine)
                return Result::TooLong;
            line = std::string_view(start, length);
            return Result::Line;
        }
        if (m_eof) {
            if (m_begin == m_end && !skipping)
                return Result::End;
            const std::size_t length = m_end - m_begin;
            m_begin = m_end;
            if (skipping || length > MaxLine)
                return Result::TooLong;
            line = std::string_view(start, length);
            return Result::Line;
        }
        if (m_end - m_begin > MaxLine) {
            // Too long to keep: drop what has come, look for its end.
            skipping = true;
            m_begin = m_end;
        }
        const std::size_t alreadySearched = m_end - m_begin;
        if (!fill())
            return Result::Error;
        searched = m_begin + alreadySearched;
    }
}

} // namespace ovel::cli
