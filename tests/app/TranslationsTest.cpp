#include "app/StartUp.h"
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
    const QStringList swedish{
        QStringLiteral("&Arkiv"), QStringLiteral("A&lltid överst"), QStringLiteral("&Hjälp"),
        QStringLiteral("Skriv ett värde, eller släpp fil(er) för att räkna om enheten."),
        QStringLiteral("megabyte"), QStringLiteral("&Enheter"), QStringLiteral("&Decimala (1000, kB)"), QStringLiteral("Flyttalsspill."),
        QStringLiteral("Töm värdet"), QStringLiteral("1"),
    };
    const QStringList german{
        QStringLiteral("&Datei"), QStringLiteral("Immer im &Vordergrund"), QStringLiteral("&Hilfe"),
        QStringLiteral("Geben Sie einen Wert ein oder ziehen Sie Dateien hierher, um die Einheit umzurechnen."),
        QStringLiteral("Megabyte"), QStringLiteral("&Einheiten"), QStringLiteral("&Dezimal (1000, kB)"), QStringLiteral("Gleitkommaüberlauf."),
        QStringLiteral("Wert löschen"), QStringLiteral("0"),
    };
    // The status line for text that is no number names the locale's own
    // decimal separator, in the window's language.
    const auto englishWith = [&](const char *separator) {
        return english + QStringList{QStringLiteral("Not a number here; the decimal separator is \"%1\".")
                                         .arg(QLatin1String(separator))};
    };
    const auto germanWith = [&](const char *separator) {
        return german + QStringList{QStringLiteral("Keine Zahl; das Dezimaltrennzeichen ist hier „%1“.")
                                        .arg(QLatin1String(separator))};
    };
    const QStringList swedishWithNote = swedish + QStringList{QStringLiteral("Inget tal här; decimaltecknet är ”,”.")};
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
