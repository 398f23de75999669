#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace ovel::cli {

// Lines from a file descriptor, read in blocks into one fixed buffer, so
// that memory stays the same whatever the input's length. A line is handed
// over as soon as its end has arrived, so a line typed or piped in slowly is
// answered at once.
class LineReader
{
public:
    // Lines longer than this many bytes are reported, not kept.
    static constexpr std::size_t MaxLine = 64 * 1024;

    explicit LineReader(int fd);

    enum class Result { Line, TooLong, End, Error };

    // The next line without its "\n" (the last line may lack one). TooLong
    // means a line longer than MaxLine was skipped whole; Error a failed
    // read (errno tells), End the end of the input. The view lives until
    // the next call.
    Result next(std::string_view &line);

private:
    bool fill();

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0; // the unread part is [m_begin, m_end)
    std::size_t m_end = 0;
    bool m_eof = false;
};

} // namespace ovel::cli
