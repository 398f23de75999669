#include "shell/MainForm.h"
#include "ui/ErrorBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The host of an installed copy keeps its settings per user, and one run from
// any other folder keeps them beside its executable. The copies here are laid
// out in a temporary folder the way an install lays them out.
class InstalledSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void installedCopyKeepsSettingsPerUser_data();
    void installedCopyKeepsSettingsPerUser();
    void removedPackageStillSavesPerUser();
    void unpackedCopyKeepsSettingsBeside();
    void unpackedCopyWhoseFolderIsGoneSaysSo();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QStringList boxes;
    QByteArray savedXdg;
    QByteArray savedHome;

    QString path(const QString &relative) const { return dir->filePath(relative); }
    void touch(const QString &relative)
    {
        QVERIFY(QDir(dir->path()).mkpath(QFileInfo(path(relative)).path()));
        QFile f(path(relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // One run of the host: it reads the settings, shows slim mode at a
    // place, and writes them back as it closes. Gives the settings file.
    QString run(const QString &executable, bool *slimAtStart)
    {
        auto host = std::make_unique<TfrmMain>(executable);
        const QString file = host->SettingsFile();
        *slimAtStart = host->PrefsSlim();
        host->setPrefsSlim(true);
        host->move(30, 40);
        host.reset();
        return file;
    }
};

void InstalledSettingsTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    savedXdg = qgetenv("XDG_CONFIG_HOME");
    savedHome = qgetenv("HOME");
    boxes.clear();
    ovel::setErrorBoxRecorder([this](const QString &, const QString &text) { boxes << text; });
}

void InstalledSettingsTest::cleanup()
{
    ovel::setErrorBoxRecorder({});
    qputenv("XDG_CONFIG_HOME", savedXdg);
    qputenv("HOME", savedHome);
}

void InstalledSettingsTest::installedCopyKeepsSettingsPerUser_data()
{
    QTest::addColumn<QString>("xdgConfigHome"); // relative to the temporary folder; empty: unset
    QTest::addColumn<QString>("expected");

    QTest::newRow("XDG_CONFIG_HOME") << QStringLiteral("cfg") << QStringLiteral("cfg/PelmarOvel/PelmarOvel.ini");
    QTest::newRow("default under HOME") << QString()
                                        << QStringLiteral("home/.config/PelmarOvel/PelmarOvel.ini");
}

void InstalledSettingsTest::installedCopyKeepsSettingsPerUser()
{
    QFETCH(QString, xdgConfigHome);
    QFETCH(QString, expected);

    touch(QStringLiteral("usr/bin/PelmarOvel"));
    touch(QStringLiteral(OVEL_INSTALLED_DESKTOP_ENTRY));
    qputenv("HOME", QFile::encodeName(path(QStringLiteral("home"))));
    if (xdgConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(xdgConfigHome)));

    const QString exe = path(QStringLiteral("usr/bin/PelmarOvel"));
    bool slim = true;
    QCOMPARE(run(exe, &slim), path(expected));
    QVERIFY(!slim);
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(readAll(path(expected)), QByteArray("[Main]\r\nSlim=1\r\nStayOnTop=0\r\nLeft=30\r\nTop=40\r\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("usr/bin/PelmarOvel.ini"))));
    QCOMPARE(QFileInfo(QFileInfo(path(expected)).path()).permissions() & 0x0077, QFileDevice::Permissions());

    // The next start reads what the first one kept.
    run(exe, &slim);
    QVERIFY(slim);
}

// A package removed while its program runs takes the desktop entry away;
// the program still saves to the per-user file it read, not beside itself.
void InstalledSettingsTest::removedPackageStillSavesPerUser()
{
    touch(QStringLiteral("usr/bin/PelmarOvel"));
    touch(QStringLiteral(OVEL_INSTALLED_DESKTOP_ENTRY));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("cfg"))));
    auto host = std::make_unique<TfrmMain>(path(QStringLiteral("usr/bin/PelmarOvel")));
    host->move(30, 40);
    QVERIFY(QFile::remove(path(QStringLiteral(OVEL_INSTALLED_DESKTOP_ENTRY))));
    host.reset();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QCOMPARE(readAll(path(QStringLiteral("cfg/PelmarOvel/PelmarOvel.ini"))),
             QByteArray("[Main]\r\nSlim=0\r\nStayOnTop=0\r\nLeft=30\r\nTop=40\r\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("usr/bin/PelmarOvel.ini"))));
}

void InstalledSettingsTest::unpackedCopyKeepsSettingsBeside()
{
    touch(QStringLiteral("unpacked/PelmarOvel"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("cfg"))));
    bool slim = true;
    QCOMPARE(run(path(QStringLiteral("unpacked/PelmarOvel")), &slim), path(QStringLiteral("unpacked/PelmarOvel.ini")));
    QVERIFY(!slim);
    QVERIFY(boxes.isEmpty());
    QCOMPARE(readAll(path(QStringLiteral("unpacked/PelmarOvel.ini"))),
             QByteArray("[Main]\r\nSlim=1\r\nStayOnTop=0\r\nLeft=30\r\nTop=40\r\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("cfg"))));
}

// The folder of a copy that was deleted while it ran is not made again for
// a lone settings file; the exit says the file could not be written.
void InstalledSettingsTest::unpackedCopyWhoseFolderIsGoneSaysSo()
{
    touch(QStringLiteral("unpacked/PelmarOvel"));
    auto host = std::make_unique<TfrmMain>(path(QStringLiteral("unpacked/PelmarOvel")));
    QVERIFY(QDir(path(QStringLiteral("unpacked"))).removeRecursively());
    host.reset();
    QCOMPARE(boxes, QStringList{QStringLiteral("Unable to write to ") + path(QStringLiteral("unpacked/PelmarOvel.ini."))});
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("unpacked"))));
}

QTEST_MAIN(InstalledSettingsTest)
#include "InstalledSettingsTest.moc"
