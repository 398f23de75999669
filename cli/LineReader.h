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
    // Lines longer than this many bytes are not kept whole: they come in
    // pieces, so that they can be passed on byte for byte all the same.
    static constexpr std::size_t MaxLine = 64 * 1024;

    explicit LineReader(int fd);

    enum class Result { Line, LongPiece, LongLast, End, Error };

    // The next line without its "\n" (the last line may lack one). A line
    // longer than MaxLine comes as LongPiece results, each a piece of at
    // most 2 x MaxLine bytes as it arrived, then LongLast with its last piece
    // (which may be empty, and may be the only one); together they are the
    // line without its "\n". Error means a failed read (errno tells), End
    // the end of the input. The view lives until the next call.
    Result next(std::string_view &line);

private:
    bool fill();
    Result nextPiece(std::string_view &piece);

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0; // the unread part is [m_begin, m_end)
    std::size_t m_end = 0;
    bool m_eof = false;
    bool m_inLongLine = false; // pieces of a long line have been handed over
};

} // namespace ovel::cli
