#pragma once

#include "app/StartUp.h"
#include "ui/ErrorBox.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace ovel::test {

// A later start's settings: the window in its full mode. Any settings file
// at all spares a test the About dialog that a first start shows.
inline const QByteArray LaterStart = QByteArrayLiteral("[Main]\r\nSlim=0\r\n");

enum class ErrorBoxes
{
    Shown,    // modal, as the program shows them: where none is expected, or a test looks at one
    Recorded, // in errorBoxes(), so that no box waits for a click
};

// The whole program run in-process from a temporary folder of its own, as
// from an unpacked copy: its executable's path lies in the folder and its
// settings file beside it, written by the test as a user's copy would hold
// it. One program at a time. The folder and what the program left in it go
// when the fixture does, the program first, so that its save at the end
// still finds the folder. Build it where the folder should start (a member
// for a whole suite, an optional emplaced in init() for each test).
class ProgramFixture
{
public:
    explicit ProgramFixture(ErrorBoxes boxes = ErrorBoxes::Shown) : recording(boxes == ErrorBoxes::Recorded)
    {
        if (recording)
            setErrorBoxRecorder([this](const QString &caption, const QString &text) {
                recorded << caption + QLatin1Char('|') + text;
            });
    }

    ~ProgramFixture()
    {
        end();
        if (recording)
            setErrorBoxRecorder({});
    }

    ProgramFixture(const ProgramFixture &) = delete;
    ProgramFixture &operator=(const ProgramFixture &) = delete;

    // False when the folder could not be made; then nothing is written.
    bool isValid() const { return folder.isValid(); }
    QString path() const { return folder.path(); }
    QString filePath(const QString &name) const { return folder.filePath(name); }
    QString executable() const { return filePath(QStringLiteral("PelmarOvel")); }
    QString settingsPath() const { return filePath(QStringLiteral("PelmarOvel.ini")); }

    // Replaces the settings file with exactly these bytes (an empty file
    // for none). False when any of it could not be written.
    bool writeSettings(const QByteArray &text) const
    {
        QFile file(settingsPath());
        return isValid() && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size()
               && file.flush();
    }

    // The settings file's bytes; empty when there is none.
    QByteArray settings() const
    {
        QFile file(settingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Builds the program as main does, after ending the one before: it reads
    // the settings, and shows nothing until the test calls show().
    TOvelProgram &build()
    {
        end();
        running = std::make_unique<TOvelProgram>(executable());
        return *running;
    }

    // The program built last; only between build() and end().
    TOvelProgram &program() { return *running; }

    // Ends the program, which saves its settings as it does at exit.
    // Nothing happens when none runs.
    void end() { running.reset(); }

    // The error boxes since the fixture was made, each as "caption|text";
    // none unless they are recorded.
    const QStringList &errorBoxes() const { return recorded; }

private:
    QTemporaryDir folder;
    std::unique_ptr<TOvelProgram> running;
    QStringList recorded;
    bool recording;
};

} // namespace ovel::test
