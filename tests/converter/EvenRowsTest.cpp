#include "converter/OvelForm.h"
#include "controls/NumSpinEdit.h"
#include "app/StartUp.h"
#include "tests/ProgramFixture.h"
#include "tests/ProgramTestMain.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include <clocale>

// The listing's rows stand at one pitch whatever characters they hold, such
// as a thousands separator the listing's face lacks.
class EvenRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void rowsAreEvenlySpaced();

private:
    ovel::test::ProgramFixture fixture;

    // Where each row of the listing stands, for a value typed in gigabytes
    // under the given numeric settings.
    QList<int> rowTops(const char *locale, const QString &typed);
};

void EvenRowsTest::initTestCase()
{
    // An empty settings file: a later start with nothing saved.
    QVERIFY(fixture.writeSettings(QByteArray()));
}

void EvenRowsTest::cleanup()
{
    fixture.end();
    std::setlocale(LC_NUMERIC, "C");
}

QList<int> EvenRowsTest::rowTops(const char *locale, const QString &typed)
{
    if (!std::setlocale(LC_NUMERIC, locale))
        return {};
    TOvelProgram &program = fixture.build();
    program.show();
    if (!QTest::qWaitForWindowExposed(&program.frmMain))
        return {};
    TfrmOvel &form = program.frmOvel;
    form.cxFixDec->setChecked(true);
    while (form.cbDenomination->currentIndex() < 12)
        QTest::keyClick(form.cbDenomination, Qt::Key_Down);
    QTest::keyClicks(form.nseValue, typed);

    QList<int> tops;
    QTextEdit *listing = form.meResult;
    QAbstractTextDocumentLayout *layout = listing->document()->documentLayout();
    for (QTextBlock row = listing->document()->begin(); row.isValid(); row = row.next()) {
        // Where the row's text sits: the baseline of its one line.
        const QTextLine line = row.layout()->lineAt(0);
        if (!line.isValid())
            return {};
        tops.append(qRound(layout->blockBoundingRect(row).top() + line.y() + line.ascent()));
    }
    return tops;
}

void EvenRowsTest::rowsAreEvenlySpaced()
{
    // Large enough for every row above bits to group its thousands.
    const QString typed = QStringLiteral("1000");
    const QList<int> inC = rowTops("C", typed);
    QCOMPARE(inC.size(), 14);
    fixture.end();

    const QList<int> narrow = rowTops("sv_SE.UTF-8", typed);
    QCOMPARE(narrow.size(), 14);
    QVERIFY2(fixture.program().frmOvel.meResult->document()->toRawText().contains(QChar(0x202f)),
             "the listing groups its thousands with a narrow no-break space");

    const int pitch = inC.at(1) - inC.at(0);
    QVERIFY(pitch > 0);
    for (int row = 1; row < inC.size(); ++row) {
        QCOMPARE(inC.at(row) - inC.at(row - 1), pitch);
        QCOMPARE(narrow.at(row) - narrow.at(row - 1), pitch);
    }
    QCOMPARE(narrow.first(), inC.first());
}

OVEL_PROGRAM_TEST_MAIN(EvenRowsTest)
#include "EvenRowsTest.moc"
