#include "FileVersionInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString ownPath()
{
    return QFile::decodeName(QByteArray("/proc/self/exe"));
}

TEST(ReadFileVersionInfo, OwnExecutable)
{
    TFileVersionInfo info;
    info.Comments = QStringLiteral("left over");
    ReadFileVersionInfo(ownPath(), info);
    EXPECT_EQ(info.ProductName, QStringLiteral(OVEL_TEST_PRODUCT_NAME));
    EXPECT_EQ(info.FileVersion, QStringLiteral(OVEL_TEST_VERSION));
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

    ReadFileVersionInfo(QStringLiteral("/nonexistent/ovel/file.txt"), info);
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
    ReadFileVersionInfo(path, info);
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
    ReadFileVersionInfo(dir + QStringLiteral("/translations-x64.dll"), info);
    EXPECT_EQ(info.CompanyName, QStringLiteral("Fixture Works \u00a9 Ltd"));
    EXPECT_EQ(info.LegalCopyright, QStringLiteral("Copyright 2026 Fixture Works"));
    EXPECT_TRUE(info.PrivateBuild.isEmpty());
    EXPECT_TRUE(info.IsPreRelease);
    EXPECT_FALSE(info.ShellType.isEmpty());

    ReadFileVersionInfo(dir + QStringLiteral("/noversion-x86.exe"), info);
    EXPECT_FALSE(info.ShellType.isEmpty());
    EXPECT_TRUE(info.CompanyName.isEmpty() && info.FileType.isEmpty());
    EXPECT_FALSE(info.IsPreRelease);
}

} // namespace
