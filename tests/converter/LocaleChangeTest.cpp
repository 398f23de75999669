#include "controls/NumSpinEdit.h"
#include "app/StartUp.h"
#include "tests/ProgramFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <clocale>
#include <optional>

namespace {

// The user changing their regional settings while the program runs: the C
// library's numeric settings, which desktop settings panels set.
bool setNumericSettings(const char *locale)
{
    return std::setlocale(LC_NUMERIC, locale) != nullptr;
}

// The listing's first line as it stands: the raw text, since the plain
// text turns no-break spaces into blanks.
QString firstLine(const TfrmOvel &form)
{
    QString text = form.meResult->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.section(QLatin1Char('\n'), 0, 0);
}

void announceLocaleChange()
{
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

} // namespace

class LocaleChangeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void separatorsFollowTheSettings_data();
    void separatorsFollowTheSettings();

private:
    std::optional<ovel::test::ProgramFixture> fixture;

    void startUp()
    {
        TOvelProgram &program = fixture->build();
        program.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frmMain));
    }
};

void LocaleChangeTest::initTestCase()
{
    // The locales the test switches between, built with the tests.
    qputenv("LOCPATH", OVEL_TEST_LOCALES);
    prepareApplication();
}

void LocaleChangeTest::init()
{
    fixture.emplace();
    // An empty settings file: a later start with nothing saved.
    QVERIFY(fixture->writeSettings(QByteArray()));
}

void LocaleChangeTest::cleanup()
{
    fixture.reset();
    std::setlocale(LC_NUMERIC, "C");
    announceLocaleChange();
}

void LocaleChangeTest::separatorsFollowTheSettings_data()
{
    // The numeric settings, the separators the program takes from them, a
    // value typed in megabytes and the listing's first line under these
    // settings and under the C locale's (a full stop, no grouping).
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("decimalTaken");
    QTest::addColumn<QString>("thousandsTaken");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("bitsInC");

    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QStringLiteral(",") << QStringLiteral(".")
                            << QStringLiteral("1,5") << QStringLiteral("12.582.912,00  Bit        b   ")
                            << QString(); // "1,5" is no number in C
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << QStringLiteral(".") << QStringLiteral(",")
                             << QStringLiteral("2") << QStringLiteral("16,777,216.00  Bit        b   ")
                             << QStringLiteral("16777216.00  Bit        b   ");
    QTest::newRow("narrow no-break space")
        << QByteArray("sv_SE.UTF-8") << QStringLiteral(",") << QStringLiteral("\u202f") << QStringLiteral("2")
        << QStringLiteral("16\u202f777\u202f216,00  Bit        b   ") << QStringLiteral("16777216.00  Bit        b   ");
    QTest::newRow("Latin-1 numbers")
        << QByteArray("fr_FR.ISO-8859-1") << QStringLiteral(",") << QStringLiteral("\u00a0") << QStringLiteral("2")
        << QStringLiteral("16\u00a0777\u00a0216,00  Bit        b   ") << QStringLiteral("16777216.00  Bit        b   ");
    QTest::newRow("same for both drops grouping")
        << QByteArray("xx_SAME.UTF-8") << QStringLiteral(",") << QString() << QStringLiteral("1,5")
        << QStringLiteral("12582912,00  Bit        b   ") << QString();
}

void LocaleChangeTest::separatorsFollowTheSettings()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, decimalTaken);
    QFETCH(QString, thousandsTaken);
    QFETCH(QString, typed);
    QFETCH(QString, bits);
    QFETCH(QString, bitsInC);

    // At start the program takes the settings in force.
    QVERIFY2(setNumericSettings(locale.constData()), locale.constData());
    startUp();
    TfrmOvel &form = fixture->program().frmOvel;
    QCOMPARE(form.Separators().decimal, decimalTaken.toStdString());
    QCOMPARE(form.Separators().thousands, thousandsTaken.toStdString());
    while (form.cbDenomination->currentIndex() < 9)
        QTest::keyClick(form.cbDenomination, Qt::Key_Down);
    QTest::keyClicks(form.nseValue, typed);
    QCOMPARE(firstLine(form), bits);

    // Retyping the last character recalculates with the same text.
    const auto recalculate = [&] {
        QTest::keyClick(form.nseValue, Qt::Key_Backspace);
        QTest::keyClicks(form.nseValue, typed.right(1));
        QCOMPARE(form.nseValue->text(), typed);
    };

    // The user goes back to the C settings: nothing changes until the
    // system announces it.
    QVERIFY(setNumericSettings("C"));
    recalculate();
    QCOMPARE(firstLine(form), bits);

    // Announced: the separators are read again, the listing already shown
    // stays, and the next calculation uses them.
    announceLocaleChange();
    QCOMPARE(form.Separators().decimal, std::string("."));
    QCOMPARE(form.Separators().thousands, std::string());
    QCOMPARE(firstLine(form), bits);
    recalculate();
    QCOMPARE(firstLine(form), bitsInC);

    // And back again.
    QVERIFY(setNumericSettings(locale.constData()));
    announceLocaleChange();
    recalculate();
    QCOMPARE(firstLine(form), bits);
}

QTEST_MAIN(LocaleChangeTest)
#include "LocaleChangeTest.moc"
