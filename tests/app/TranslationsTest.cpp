#include "app/StartUp.h"
#include "base/ComposedMessage.h"
#include "controls/NumSpinEdit.h"
#include "ui/ErrorBox.h"
#include "tests/ProgramFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QtTest>

#include <cstdio>
#include <stdexcept>

namespace {

// The texts that a reader cannot see whole in window: a label or a button
// narrower than its text, a control that reaches past the window's edge, a
// menu bar title pushed out of the bar. One line each, naming the control.
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    const QRect inside = window->rect();
    const auto outside = [&](const QWidget *w) {
        return !inside.contains(QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    };
    QStringList labelTexts;
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap())
            continue;
        labelTexts << label->text();
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        if (needed > label->contentsRect().width() || outside(label)) {
            const QString name = label->objectName().isEmpty()
                                     ? QLatin1String(label->parentWidget()->metaObject()->className())
                                     : label->objectName();
            cut << QStringLiteral("%1: %2").arg(name, label->text());
        }
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool box = qobject_cast<const QCheckBox *>(button) != nullptr;
        // A box cut to its square shows its caption in a label beside it.
        if (box && labelTexts.contains(button->text()))
            continue;
        const QRect room = button->style()->subElementRect(
            box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        const int needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        if (needed > room.width() || outside(button))
            cut << QStringLiteral("%1: %2").arg(button->objectName(), button->text());
    }
    for (const QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        if (!bar->isVisibleTo(window))
            continue;
        for (QAction *action : bar->actions())
            if (!bar->rect().contains(bar->actionGeometry(action)))
                cut << QStringLiteral("menu bar: %1").arg(action->text());
    }
    return cut;
}

// The child's part for the fit: starts the program as a user does, at the
// default size, and prints every text it cannot show whole, with each text
// the status bar can hold in turn.
int printCutTexts(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ovel::test::ProgramFixture fixture;
    if (!fixture.isValid())
        return 1;
    prepareApplication();
    TOvelProgram &program = fixture.build();
    program.frmMain.show();
    if (!QTest::qWaitForWindowExposed(&program.frmMain))
        return 1;
    QStringList cut = cutTexts(&program.frmMain);
    // Each note the status bar can show, as the user reaches it.
    for (const char *value : {"x", "1e99999", "Z"}) {
        program.frmOvel.nseValue->setText(QLatin1String(value));
        cut << cutTexts(&program.frmMain);
    }
    program.frmOvel.nseValue->setText(QString());
    cut << cutTexts(&program.frmMain);
    cut.removeDuplicates();
    std::fputs(cut.join(QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

// The child's part: starts the program as PelmarOvel does (a later start) in
// the locale it was given, and prints one text of each kind, a line each.
int printTexts(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ovel::test::ProgramFixture fixture;
    if (!fixture.writeSettings(ovel::test::LaterStart))
        return 1;
    prepareApplication();
    QString error;
    ovel::setErrorBoxRecorder([&](const QString &, const QString &text) { error = text; });
    TOvelProgram &program = fixture.build();
    ovel::guarded([] { throw std::overflow_error("Floating point overflow"); });
    const QString usual = program.frmMain.StatusText();
    // No number in any locale: the status line says which separator this one reads.
    program.frmOvel.nseValue->setText(QStringLiteral("x"));
    const QString notANumber = program.frmMain.StatusText();
    // A message made of parts is translated as a whole, its path kept.
    QString composedError;
    ovel::setErrorBoxRecorder([&](const QString &, const QString &text) { composedError = text; });
    ovel::guarded([] {
        throw ovel::base::ComposedError(ovel::base::ComposedMessage{"Unable to write to %1", {"/home/\u00e5/PelmarOvel.ini"}});
    });
    // The field's own edit menu, as a right-click opens it.
    const QPoint at(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, program.frmOvel.nseValue->mapToGlobal(at));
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
        program.frmOvel.cxFixDec->toolTip(),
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
    void textsShowWhole_data();
    void textsShowWhole();

private:
    static QString childOutput(const QString &option, const QString &lang, const QString &language,
                               const QString &scale = QStringLiteral("1"));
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
                                       QStringLiteral("&Undo"), QStringLiteral("Ctrl+Q"),
                                       QStringLiteral("Two decimals and grouped digits; off: up to 15 significant digits")};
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
                                    QStringLiteral("&Rückgängig"), QStringLiteral("Strg+Q"),
                                    QStringLiteral("Zwei Nachkommastellen mit Tausendertrennung; aus: bis zu 15 gültige Ziffern")};
    };
    const QStringList swedishWithNote = swedish + QStringList{QStringLiteral("Inget tal här; decimaltecknet är ”,”."),
                                                              QStringLiteral("Kan inte skriva till /home/\u00e5/PelmarOvel.ini."),
                                                              QStringLiteral("&Ångra"), QStringLiteral("Ctrl+Q"),
                                                              QStringLiteral("Två decimaler och grupperade siffror; av: upp till 15 värdesiffror")};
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

// What this test's child part prints, run with that option in a locale
// given by LANG (and LANGUAGE, where given) on the offscreen platform.
QString TranslationsTest::childOutput(const QString &option, const QString &lang, const QString &language,
                                      const QString &scale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    if (!language.isEmpty())
        env.insert(QStringLiteral("LANGUAGE"), language);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);

    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {option});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("the child part %1 failed").arg(option)), __FILE__, __LINE__);
    return QString::fromUtf8(child.readAllStandardOutput());
}

void TranslationsTest::windowTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, lang);
    QFETCH(QStringList, expected);
    const QString texts = childOutput(QStringLiteral("--print-texts"), lang, language);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(texts.split(QLatin1Char('\n')), expected);
}

// Every label, button, menu title and status note, whole at the default
// size, in each language and at twice the scale.
void TranslationsTest::textsShowWhole_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("scale");
    for (const char *lang : {"en_US.UTF-8", "sv_SE.UTF-8", "de_DE.UTF-8"})
        for (const char *scale : {"1", "2"})
            QTest::addRow("%s at %s", lang, scale) << QString::fromLatin1(lang) << QString::fromLatin1(scale);
}

void TranslationsTest::textsShowWhole()
{
    QFETCH(QString, lang);
    QFETCH(QString, scale);
    QCOMPARE(childOutput(QStringLiteral("--print-cut-texts"), lang, QString(), scale), QString());
}

int main(int argc, char *argv[])
{
    if (argc == 2 && qstrcmp(argv[1], "--print-texts") == 0)
        return printTexts(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--print-cut-texts") == 0)
        return printCutTexts(argc, argv);
    QCoreApplication app(argc, argv);
    TranslationsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TranslationsTest.moc"
