#include "app/StartUp.h"
#include "base/ComposedMessage.h"
#include "controls/NumSpinEdit.h"
#include "ui/ErrorBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <stdexcept>

namespace {

// The child's part: starts the program as PelmarOvel does (a later start) in
// the locale it was given, and prints one text of each kind, a line each.
int printTexts(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("PelmarOvel.ini")));
    if (!folder.isValid() || !ini.open(QIODevice::WriteOnly) || ini.write("[Main]\r\nSlim=0\r\n") < 0)
        return 1;
    ini.close();
    prepareApplication();
    QString error;
    ovel::setErrorBoxRecorder([&](const QString &, const QString &text) { error = text; });
    TOvelProgram program(folder.filePath(QStringLiteral("PelmarOvel")));
    ovel::guarded([] { throw std::overflow_error("Floating point overflow"); });
    const QString usual = program.frmMain.StatusText();
    // No number in any locale: the status line says which separator this one reads.
    program.frmOvel.nseValue->setText(QStringLiteral("x"));
    const QString notANumber = program.frmMain.StatusText();
    // A message made of parts is translated as a whole, its path kept.
    QString composedError;
    ovel::setErrorBoxRecorder([&](const QString &, const QString &text) { composedError = text; });
    ovel::guarded([] { throw ovel::base::ComposedError(ovel::base::ComposedMessage{"Unable to write to %1", {"/home/\u00e5/PelmarOvel.ini"}}); });
    // The field's own edit menu, as a right-click opens it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), program.frmOvel.nseValue->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(program.frmOvel.nseValue, &click);
    const QMenu *editMenu = program.frmOvel.nseValue->findChild<QMenu *>();
    const QString firstEditItem = editMenu ? editMenu->actions().value(0)->text() : QString();
    const QStringList texts{
        program.frmMain.miFile->title(),
        program.frmMain.actStayOnTop->text(),
        program.frmMain.miHelp->title(),
        usual,
        program.frmOvel.cbDenomination->itemText(9),
        program.frmOvel.miUnits->title(),
        program.frmOvel.actUnits[2]->text(),
        error,
        program.frmOvel.btClear->accessibleName(),
        QString::number(program.frmMain.aboutLanguage()),
        notANumber,
        composedError,
        firstEditItem,
        program.frmMain.actExit->shortcut().toString(QKeySequence::NativeText),
    };
    std::fputs(texts.join(QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

} // namespace

// The window speaks the user's language where it has a catalogue for it,
// and English, byte for byte the source texts, everywhere else.
class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void windowTexts_data();
    void windowTexts();
};

void TranslationsTest::windowTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("expected");

    const QStringList english{
        QStringLiteral("&File"), QStringLiteral("S&tay On Top"), QStringLiteral("&Help"),
        QStringLiteral("Enter a value, or drop file(s) to convert denomination."),
        QStringLiteral("megabyte"), QStringLiteral("&Units"), QStringLiteral("&Decimal (1000, kB)"), QStringLiteral("Floating point overflow."),
        QStringLiteral("Clear value"), QStringLiteral("0"),
    };
    const QStringList englishAfterNote{QStringLiteral("Unable to write to /home/\u00e5/PelmarOvel.ini."),
                                       QStringLiteral("&Undo"), QStringLiteral("Ctrl+Q")};
    const QStringList swedish{
        QStringLiteral("&Arkiv"), QStringLiteral("A&lltid överst"), QStringLiteral("&Hjälp"),
        QStringLiteral("Skriv ett värde, eller släpp fil(er) för att räkna om storleken."),
        QStringLiteral("megabyte"), QStringLiteral("&Enheter"), QStringLiteral("&Decimala (1000, kB)"), QStringLiteral("Flyttalsspill."),
        QStringLiteral("Töm värdet"), QStringLiteral("1"),
    };
    const QStringList german{
        QStringLiteral("&Datei"), QStringLiteral("Immer im &Vordergrund"), QStringLiteral("&Hilfe"),
        QStringLiteral("Wert eingeben oder Dateien ablegen, um die Größe umzurechnen."),
        QStringLiteral("Megabyte"), QStringLiteral("&Einheiten"), QStringLiteral("&Dezimal (1000, kB)"), QStringLiteral("Gleitkommaüberlauf."),
        QStringLiteral("Wert löschen"), QStringLiteral("2"),
    };
    // The status line for text that is no number names the locale's own
    // decimal separator, in the window's language.
    const auto englishWith = [&](const char *separator) {
        return english + QStringList{QStringLiteral("Not a number here; the decimal separator is \"%1\".")
                                         .arg(QLatin1String(separator))} + englishAfterNote;
    };
    const auto germanWith = [&](const char *separator) {
        return german + QStringList{QStringLiteral("Keine Zahl; das Dezimaltrennzeichen ist hier „%1“.")
                                        .arg(QLatin1String(separator)),
                                    QStringLiteral("In /home/\u00e5/PelmarOvel.ini kann nicht geschrieben werden."),
                                    QStringLiteral("&Rückgängig"), QStringLiteral("Strg+Q")};
    };
    const QStringList swedishWithNote = swedish + QStringList{QStringLiteral("Inget tal här; decimaltecknet är ”,”."),
                                                              QStringLiteral("Kan inte skriva till /home/\u00e5/PelmarOvel.ini."),
                                                              QStringLiteral("&Ångra"), QStringLiteral("Ctrl+Q")};
    QTest::newRow("Swedish") << QString() << QStringLiteral("sv_SE.UTF-8") << swedishWithNote;
    QTest::newRow("German") << QString() << QStringLiteral("de_DE.UTF-8") << germanWith(",");
    QTest::newRow("GermanOfSwitzerland") << QString() << QStringLiteral("de_CH.UTF-8") << germanWith(".");
    QTest::newRow("C") << QString() << QStringLiteral("C") << englishWith(".");
    QTest::newRow("CUtf8") << QString() << QStringLiteral("C.UTF-8") << englishWith(".");
    QTest::newRow("English") << QString() << QStringLiteral("en_US.UTF-8") << englishWith(".");
    QTest::newRow("NoCatalogueFrench") << QString() << QStringLiteral("fr_FR.UTF-8") << englishWith(".");
    // LANGUAGE lists the preferences, as GNU programs read it.
    QTest::newRow("LanguageListFirstSwedish") << QStringLiteral("sv:de") << QStringLiteral("de_DE.UTF-8") << swedishWithNote;
    QTest::newRow("LanguageListEnglishFirst") << QStringLiteral("en:de") << QStringLiteral("de_DE.UTF-8") << englishWith(",");
}

void TranslationsTest::windowTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    if (!language.isEmpty())
        env.insert(QStringLiteral("LANGUAGE"), language);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-texts")});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList texts = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(texts, expected);
}

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--print-texts") == 0)
        return printTexts(argc, argv);
    QCoreApplication app(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TranslationsTest.moc"
