/*
 * Checks ReadOnlyFile against real files, folders, links and pipes made in a temporary folder. The
 * tests write known bytes through writeFile, open the path, and compare what readAll and readAt
 * hand back with what was written. Two outcomes are kept apart throughout: a read past the end
 * succeeds with zero bytes, while a read of something that did not open fails. An observer passed
 * to readAt counts the reads and can shorten the file between opening and reading.
 */
#include "base/FileRead.h"

#include "tests/cli/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

using ovel::base::ReadOnlyFile;

namespace {

std::filesystem::path writeFile(const TempFolder &folder, const std::string &name, const std::string &bytes)
{
    const std::filesystem::path path = std::filesystem::path(folder.path()) / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string patterned(std::size_t size)
{
    std::string bytes(size, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256
    // is 1792 + 1, which is 1 as a char. A piece that is read twice or put in the wrong place
    // therefore shows.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

TEST(ReadOnlyFile, ReadsAWholeFileInPieces)
{
    TempFolder folder;
    const std::string bytes = patterned(200 * 1024 + 3); // more than one piece
    const ReadOnlyFile file(writeFile(folder, "data", bytes));
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.error(), 0);
    EXPECT_TRUE(file.isRegular());
    EXPECT_EQ(file.status().st_size, off_t(bytes.size()));
    EXPECT_EQ(file.readAll(bytes.size()), bytes);
    // The limit is inclusive: the exact size passes above, and one byte less gives nothing rather
    // than a shortened text.
    EXPECT_EQ(file.readAll(bytes.size() - 1), std::nullopt);
    EXPECT_EQ(ReadOnlyFile(writeFile(folder, "empty", "")).readAll(0), std::string());
}

// A sparse file of a terabyte costs no more than the limit.
TEST(ReadOnlyFile, HugeSparseFileStopsAtTheLimit)
{
    TempFolder folder;
    const std::filesystem::path path = writeFile(folder, "sparse", "x");
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);
    const ReadOnlyFile file(path);
    ASSERT_TRUE(file.isRegular());
    EXPECT_EQ(file.readAll(1 << 20), std::nullopt);
}

struct OpenCase
{
    const char *name;
    // Runs inside the test, since the folder that holds the path exists only then.
    std::function<std::filesystem::path(const TempFolder &)> make;
    int error;    // of the open, 0 when it opens
    bool regular; // when it opens
    friend void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }
};

class OpeningOddPaths : public testing::TestWithParam<OpenCase>
{
};

TEST_P(OpeningOddPaths, NeitherHangsNorReadsWhatIsNoFile)
{
    TempFolder folder;
    const OpenCase &c = GetParam();
    const ReadOnlyFile file(c.make(folder));
    EXPECT_EQ(file.error(), c.error);
    EXPECT_EQ(file.isOpen(), c.error == 0);
    EXPECT_EQ(file.isRegular(), c.regular);
    // Holds both for paths that failed to open and for those that opened but are no regular file,
    // such as the folder and the pipe.
    if (!c.regular) {
        EXPECT_EQ(file.readAll(1 << 20), std::nullopt);
    }
}

// In NulInside the file "a" does exist, so a path cut at its NUL would open it instead of giving
// EINVAL.
INSTANTIATE_TEST_SUITE_P(
    Paths, OpeningOddPaths,
    testing::Values(
        OpenCase{"Missing", [](const TempFolder &f) { return std::filesystem::path(f.path()) / "none"; }, ENOENT,
                 false},
        OpenCase{"InsideAFile",
                 [](const TempFolder &f) { return writeFile(f, "plain", "x") / "below"; }, ENOTDIR, false},
        OpenCase{"NulInside",
                 [](const TempFolder &f) { return std::filesystem::path(writeFile(f, "a", "x").string() + '\0' + "b"); },
                 EINVAL, false},
        OpenCase{"Folder", [](const TempFolder &f) { return std::filesystem::path(f.path()); }, 0, false},
        OpenCase{"PipeWithoutWriter",
                 [](const TempFolder &f) {
                     const std::filesystem::path fifo = std::filesystem::path(f.path()) / "fifo";
                     // EXPECT rather than ASSERT, because ASSERT returns without a value and this
                     // lambda must return a path.
                     EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
                     return fifo;
                 },
                 0, false},
        OpenCase{"LinkToAFile",
                 [](const TempFolder &f) {
                     const std::filesystem::path link = std::filesystem::path(f.path()) / "link";
                     std::filesystem::create_symlink(writeFile(f, "target", "x"), link);
                     return link;
                 },
                 0, true},
        OpenCase{"NotUtf8Name", [](const TempFolder &f) { return writeFile(f, "\xFF\xFE name", "x"); }, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Counts what readAt does and cuts the file short before a chosen read.
class CuttingObserver final : public ovel::base::ReadObserver
{
public:
    CuttingObserver(std::filesystem::path path, int cutBefore) : m_path(std::move(path)), m_cutBefore(cutBefore) {}
    void beforeRead() override
    {
        // Compares the count before raising it, so 0 cuts ahead of the first read and -1 never
        // cuts.
        if (reads++ == m_cutBefore) {
            EXPECT_EQ(::truncate(m_path.c_str(), 0), 0);
        }
    }
    void afterRead(std::size_t bytes) override { bytesRead += bytes; }

    int reads = 0;
    std::size_t bytesRead = 0;

private:
    std::filesystem::path m_path;
    int m_cutBefore;
};

TEST(ReadOnlyFile, ReadAtGivesWhatIsThere)
{
    TempFolder folder;
    const std::filesystem::path path = writeFile(folder, "data", "0123456789");
    const ReadOnlyFile file(path);
    std::vector<unsigned char> buffer(8, '-');

    CuttingObserver counting(path, -1);
    ReadOnlyFile::Read read = file.readAt(6, buffer, &counting);
    EXPECT_EQ(read.bytes, 4u);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "6789");
    EXPECT_EQ(counting.reads, 2); // the second read finds the end
    EXPECT_EQ(counting.bytesRead, 4u);

    read = file.readAt(10, buffer);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_FALSE(read.failed);
    // Adding the buffer's 8 bytes to this offset would wrap round to 5, inside the ten-byte file,
    // so bytes read here would betray an overflow.
    read = file.readAt(std::numeric_limits<std::uint64_t>::max() - 2, buffer);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_FALSE(read.failed);

    // Cut to nothing before the first read: nothing, and no signal.
    CuttingObserver cutting(path, 0);
    // Kept last, since the cut empties the file the earlier reads depend on.
    read = file.readAt(0, buffer, &cutting);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_FALSE(read.failed);
}

TEST(ReadOnlyFile, ReadsFailOnAFileNotOpen)
{
    const ReadOnlyFile file("/nonexistent/ovel/file");
    std::vector<unsigned char> buffer(4);
    EXPECT_TRUE(file.readAt(0, buffer).failed);
    EXPECT_EQ(file.readAll(100), std::nullopt);
}

} // namespace
