/*
 * Checks that ReadFileVersionInfo fills a TFileVersionInfo from a file and leaves nothing in it
 * from an earlier read. The first tests read the running program, a missing path, a text file and
 * PE images. FileKind then runs the lookup in a thread with a time limit, on pipes, devices and
 * other files that could make a reader wait. UserMimeCache writes a MIME folder with a sound or
 * damaged cache and runs the lookup in a child process, whose exit code tells whether the type was
 * named.
 */
#include "fileinfo/FileVersionInfo.h"

#include "tests/version/MimeCacheBuilder.h"
#include "tests/TestNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QMimeDatabase>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using ovel::test::PrintTo;

std::filesystem::path pathOf(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// On Linux this link leads to the running executable, so the test can compare what it reads with
// the values the build passed in as macros.
std::filesystem::path ownPath()
{
    return "/proc/self/exe";
}

TEST(ReadFileVersionInfo, OwnExecutable)
{
    TFileVersionInfo info;
    // A value from before the read, which must be gone after it: the test expects Comments to be
    // empty in this executable.
    info.Comments = QStringLiteral("left over");
    ReadFileVersionInfo(ownPath(), info);
    EXPECT_EQ(info.ProductName, QStringLiteral(OVEL_TEST_PRODUCT_NAME));
    EXPECT_EQ(info.FileVersion, QStringLiteral(OVEL_TEST_FILE_VERSION));
    EXPECT_EQ(info.ProductVersion, QStringLiteral(OVEL_TEST_PRODUCT_VERSION));
    EXPECT_EQ(info.LegalCopyright, QStringLiteral(OVEL_TEST_COPYRIGHT));
    EXPECT_EQ(info.InternalName, QStringLiteral("fileversioninfo_test"));
    EXPECT_EQ(info.FileType, QStringLiteral("Application"));
    EXPECT_TRUE(info.Comments.isEmpty());
    EXPECT_FALSE(info.IsPreRelease || info.IsDebug);
    EXPECT_FALSE(info.ShellType.isEmpty());
    EXPECT_LE(info.ShellType.size(), 80);
}

TEST(ReadFileVersionInfo, MissingPathClearsEverything)
{
    TFileVersionInfo info;
    // The fields are listed by address so that one loop can fill them and another check them. A
    // field added to the struct is covered here only once it is added to these lists.
    QString *texts[] = {&info.ShellType, &info.CompanyName, &info.FileDescription, &info.FileVersion,
                        &info.InternalName, &info.LegalCopyright, &info.LegalTrademarks, &info.OriginalFilename,
                        &info.ProductName, &info.ProductVersion, &info.Comments, &info.SpecialBuild,
                        &info.PrivateBuild, &info.FileType};
    bool *flags[] = {&info.IsDebug, &info.IsPreRelease, &info.IsSpecialBuild, &info.IsPrivateBuild, &info.IsPatched,
                     &info.IsInfoInferred};
    for (QString *text : texts)
        *text = QStringLiteral("left over");
    for (bool *flag : flags)
        *flag = true;

    ReadFileVersionInfo("/nonexistent/ovel/file.txt", info);
    for (QString *text : texts)
        EXPECT_TRUE(text->isEmpty()) << text->toStdString();
    for (bool *flag : flags)
        EXPECT_FALSE(*flag);
}

TEST(ReadFileVersionInfo, FileWithoutVersionHasOnlyItsTypeName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name outside ASCII, so the path's encoding is exercised too.
    const QString path = dir.filePath(QStringLiteral("notes \u00e5\u00e4\u00f6.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Plain words, no version here.\n");
    file.close();

    TFileVersionInfo info;
    ReadFileVersionInfo(pathOf(path), info);
    // This is the MIME database's English description of text/plain, not the MIME name itself.
    EXPECT_EQ(info.ShellType, QStringLiteral("plain text document"));
    EXPECT_TRUE(info.ProductName.isEmpty() && info.FileVersion.isEmpty() && info.FileType.isEmpty());
    EXPECT_FALSE(info.IsDebug || info.IsPreRelease);
}

TEST(ReadFileVersionInfo, PeImages)
{
    const QString dir = QStringLiteral(OVEL_PE_FIXTURE_DIR);
    if (dir.isEmpty())
        GTEST_SKIP() << "x86_64-w64-mingw32-windres was not found when configuring";
    TFileVersionInfo info;
    ReadFileVersionInfo(pathOf(dir + QStringLiteral("/translations-x64.dll")), info);
    EXPECT_EQ(info.CompanyName, QStringLiteral("Fixture Works \u00a9 Ltd"));
    EXPECT_EQ(info.LegalCopyright, QStringLiteral("Copyright 2026 Fixture Works"));
    EXPECT_TRUE(info.PrivateBuild.isEmpty());
    EXPECT_TRUE(info.IsPreRelease);
    EXPECT_FALSE(info.ShellType.isEmpty());

    // The same info is used again on purpose: the company name and the pre-release flag from the
    // first image must not survive the read of one without version data.
    ReadFileVersionInfo(pathOf(dir + QStringLiteral("/noversion-x86.exe")), info);
    EXPECT_FALSE(info.ShellType.isEmpty());
    EXPECT_TRUE(info.CompanyName.isEmpty() && info.FileType.isEmpty());
    EXPECT_FALSE(info.IsPreRelease);
}

// Files the type lookup must not read, or must find by their bytes: each is
// named from what the file system says of it, promptly.
struct KindCase
{
    const char *name;
    // Gets the test's temporary folder, creates the file there if the case needs one, and returns
    // the path to look up. Cases for system files ignore the folder.
    std::function<std::filesystem::path(const std::filesystem::path &folder)> make;
    const char *type; // the MIME type whose description is expected
};



class FileKind : public testing::TestWithParam<KindCase>
{
};

TEST_P(FileKind, IsNamedWithoutWaiting)
{
    const KindCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = c.make(pathOf(dir.path()));
    // In a thread of Qt's own, which Qt cleans up after.
    QString shellType;
    // A thread of its own lets the test stop waiting after ten seconds instead of hanging with the
    // lookup. The lambda writes shellType by reference, so shellType is declared before the thread
    // object and outlives it.
    std::unique_ptr<QThread> lookup(QThread::create([&] {
        TFileVersionInfo info;
        ReadFileVersionInfo(path, info);
        shellType = info.ShellType;
    }));
    lookup->start();
    const bool finished = lookup->wait(QDeadlineTimer(std::chrono::seconds(10)));
    // Release a reader stuck on the pipe, so that the test can end and report.
    for (int i = 0; !finished && i < 100; ++i) {
        // Opening a pipe for writing without blocking fails while nobody reads it, and succeeds
        // once a reader waits, which lets that reader's open return. Closing at once gives it end
        // of file. The loop repeats this, for up to 100 waits of 100 ms, because the reader may
        // open the pipe again.
        if (const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
        if (lookup->wait(QDeadlineTimer(std::chrono::milliseconds(100))))
            break;
    }
    EXPECT_TRUE(finished) << "the type lookup waited on the file";
    // The expected text is asked of the MIME database rather than written out, so it follows the
    // machine's language and database. It is cut to 80 characters, the limit ShellType keeps.
    EXPECT_EQ(shellType, QMimeDatabase().mimeTypeForName(QLatin1String(c.type)).comment().left(80));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileKind,
    testing::Values(
        KindCase{"NamedPipeWithoutWriter",
                 [](const std::filesystem::path &folder) {
                     // The name ends in .txt, yet the expected type is that of a pipe: the kind of
                     // file must win over the extension.
                     const auto pipe = folder / "pipe.txt";
                     EXPECT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
                     return pipe;
                 },
                 "inode/fifo"},
        // A kernel file says it is empty and may hold data, or wait for it.
        KindCase{"KernelFileThatSaysItIsEmpty", [](const std::filesystem::path &) { return std::filesystem::path("/proc/self/status"); },
                 "application/x-zerosize"},
        KindCase{"EmptyFile",
                 [](const std::filesystem::path &folder) {
                     const auto file = folder / "empty";
                     // Creates the file and closes it with nothing written. The braces matter:
                     // with round brackets this would declare a variable called file.
                     std::ofstream{file};
                     return file;
                 },
                 "application/x-zerosize"},
        KindCase{"Folder", [](const std::filesystem::path &folder) { return folder; }, "inode/directory"},
        KindCase{"Device", [](const std::filesystem::path &) { return std::filesystem::path("/dev/null"); },
                 "inode/chardevice"},
        // A name that is not UTF-8 is found by its bytes and read.
        KindCase{"NameNotInUtf8",
                 [](const std::filesystem::path &folder) {
                     // The byte E9 would start a longer sequence in UTF-8, and none follows, so
                     // the name is invalid there. It has no extension either, which leaves the
                     // contents to give the type.
                     const auto file = folder / "caf\xE9";
                     std::ofstream(file) << "Plain words, no version here.\n";
                     return file;
                 },
                 "text/plain"}),
    ovel::test::RowName());

// --- the shared MIME database's cache ---------------------------------------

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // On failure this returns from the helper only, and the caller goes on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Copies the bytes, so the result stays valid after a temporary cache passed in is gone.
QByteArray bytesOf(const mtest::Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
}

// The user's MIME folder with the probe type's definition beside a cache.
void writeUserMimeFolder(const QString &home, const QByteArray &cache)
{
    writeFile(home + QStringLiteral("/mime/mime.cache"), cache);
    writeFile(home + QStringLiteral("/mime/types"), QByteArray(mtest::ProbeType) + "\n");
    // The cache format holds no descriptions, so the comment to be shown has to come from this XML
    // file. The type's name contains a slash, which puts the file in a subfolder that writeFile
    // creates.
    writeFile(home + QStringLiteral("/mime/") + QLatin1String(mtest::ProbeType) + QStringLiteral(".xml"),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<mime-type xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\" type=\"")
                  + mtest::ProbeType + "\">\n  <comment>" + mtest::ProbeComment + "</comment>\n</mime-type>\n");
}

struct CacheCase
{
    const char *name;
    // Called when the test runs. An empty result means that the cache could not be had, and the
    // test is skipped.
    std::function<QByteArray()> cache;
    const char *fileName;
    QByteArray contents;
    const char *shellType;
};

class UserMimeCache : public testing::TestWithParam<CacheCase>
{
};

// Builds a fresh sound cache for each call and lets damage change it in place, using the positions
// in its at member, so no row sees another's damage.
QByteArray probeCacheWith(std::function<void(mtest::Cache &)> damage)
{
    mtest::Cache cache = mtest::probeCache();
    damage(cache);
    return bytesOf(cache.bytes);
}

// Writes the highest byte first, the order the MIME cache format uses: the value 1 at position 100
// becomes 0, 0, 0, 1 in bytes 100 to 103. The position plus 3 must lie inside the bytes.
void set32(mtest::Bytes &bytes, std::uint32_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::uint32_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// The type lookup runs in a process of its own, started afresh, so that a
// crash is seen as one and Qt's database starts from this folder.
TEST_P(UserMimeCache, NamesTheTypeWithoutCrashing)
{
    // In this style the child starts the program again and runs this test from the top up to
    // EXPECT_EXIT, so it makes a temporary folder and cache of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CacheCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray cache = c.cache();
    if (cache.isEmpty())
        GTEST_SKIP() << "the system's MIME cache is not installed";
    writeUserMimeFolder(dir.filePath(QStringLiteral("home")), cache);
    const QString file = dir.filePath(QLatin1String(c.fileName));
    writeFile(file, c.contents);

    // The environment is set before the child's first lookup, since Qt's database takes its
    // folders from it. A wrong name exits with 1 and a crash ends by a signal, so both fail the
    // check. The name goes to stderr to appear in the failure report. _Exit runs no destructors,
    // which is why the folder is removed by hand.
    EXPECT_EXIT(
        {
            qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
            qunsetenv("QT_NO_MIME_CACHE");
            TFileVersionInfo info;
            ReadFileVersionInfo(pathOf(file), info);
            std::fprintf(stderr, "ShellType: %s\n", info.ShellType.toUtf8().constData());
            const bool named = info.ShellType == QLatin1String(c.shellType);
            dir.remove(); // this process's own copy of the folder
            std::_Exit(named ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Caches, UserMimeCache,
    testing::Values(
        CacheCase{"SoundCacheNamesItsType", [] { return bytesOf(mtest::probeCache().bytes); }, "sample.ovelprobe",
                  "plain words\n", mtest::ProbeComment},
        CacheCase{"SoundCacheNamesByMagic", [] { return bytesOf(mtest::probeCache().bytes); }, "sample",
                  QByteArray(mtest::ProbeMagic) + " words\n", mtest::ProbeComment},
        CacheCase{"WildListOffsets",
                  [] {
                      return probeCacheWith([](mtest::Cache &c) {
                          // Each position gets 2139062143, which stays positive as a signed 32-bit
                          // number too. The lookup must still name the text file.
                          for (const char *list : {"alias", "parent", "literal", "tree", "glob", "magic"})
                              set32(c.bytes, c.at[list], 0x7F7F7F7F);
                      });
                  },
                  "notes.txt", "plain words\n", "plain text document"},
        CacheCase{"MatchletItsOwnChild",
                  [] {
                      return probeCacheWith([](mtest::Cache &c) {
                          // In the cache format a matchlet has its number of children at byte 24
                          // and the offset of the first at byte 28. The child gets one child, the
                          // outer matchlet, so following children would never end. The contents
                          // begin with the magic bytes so that the lookup gets that far.
                          set32(c.bytes, c.at["childMatchlet"] + 24, 1);
                          set32(c.bytes, c.at["childMatchlet"] + 28, c.at["matchlet"]);
                      });
                  },
                  "sample", QByteArray(mtest::ProbeMagic) + " words\n", "plain text document"},
        CacheCase{"TruncatedSystemCache",
                  [] {
                      // The first 3000 bytes keep the header, whose offsets can then point past
                      // the cut.
                      QFile system(QStringLiteral("/usr/share/mime/mime.cache"));
                      return system.open(QIODevice::ReadOnly) ? system.read(3000) : QByteArray();
                  },
                  "notes.txt", "plain words\n", "plain text document"}),
    ovel::test::RowName());

} // namespace
