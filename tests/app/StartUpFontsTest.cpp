#include "app/StartUp.h"
#include "controls/NumSpinEdit.h"
#include "ui/ErrorBox.h"
#include "ui/WindowsFonts.h"
#include "tests/ProgramFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QMenu>
#include <QMessageBox>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

// The forms make Tahoma 8 the application's font at start. The windows that
// take their font from the application rather than from a form keep the one
// the platform gave them: the error box and the value field's standard
// context menu. The listing's menu is the program's own, the window's
// commands among them, and looks as the window's right-click menu does.
// What the first frame does not show waits
// until it is up, and then looks as it always did.
class StartUpFontsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void contextMenusKeepThePlatformFont_data();
    void contextMenusKeepThePlatformFont();
    void errorBoxKeepsThePlatformFont();
    void boldTahomaComesAfterTheFirstFrame();
    void unitListIsBuiltWhenFirstOpened();

private:
    QFont menuFont, boxFont;
    bool boldBeforeShow = false;
    bool unitListBeforeOpen = true;
    ovel::test::ProgramFixture fixture;
};

void StartUpFontsTest::initTestCase()
{
    menuFont = QApplication::font("QMenu");
    boxFont = QApplication::font("QMessageBox");
    // Otherwise the test would show nothing: the form font must differ.
    QVERIFY(QFontInfo(menuFont).family() != QFontInfo(formFont()).family()
            || QFontInfo(menuFont).pointSizeF() != QFontInfo(formFont()).pointSizeF());

    prepareApplication();
    QVERIFY(fixture.writeSettings(ovel::test::LaterStart));
    TOvelProgram &program = fixture.build();
    boldBeforeShow = QFontDatabase::styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Bold"));
    program.show();
    QVERIFY(QTest::qWaitForWindowExposed(&program.frmMain));
    unitListBeforeOpen = program.frmOvel.cbDenomination->findChild<QAbstractItemView *>() != nullptr;
}

void StartUpFontsTest::cleanupTestCase()
{
    fixture.end();
}

void StartUpFontsTest::contextMenusKeepThePlatformFont_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("value field") << QStringLiteral("value");
    QTest::newRow("listing, the window's menu") << QStringLiteral("listing");
}

void StartUpFontsTest::contextMenusKeepThePlatformFont()
{
    QFETCH(QString, control);
    TOvelProgram &program = fixture.program();
    const QFont expected = control == QLatin1String("value") ? menuFont : program.frmMain.pabMain->font();
    QWidget *target = control == QLatin1String("value") ? static_cast<QWidget *>(program.frmOvel.nseValue)
                                                         : program.frmOvel.meResult->viewport();
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    const QFont shown = menu->font();
    menu->close();
    QCOMPARE(shown, expected);
}

void StartUpFontsTest::errorBoxKeepsThePlatformFont()
{
    QFont shown;
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = true;
        shown = box->font();
        box->done(0);
    });
    ovel::showErrorBox(QStringLiteral("Something went wrong"));
    QVERIFY(seen);
    QCOMPARE(shown, boxFont);
}

void StartUpFontsTest::boldTahomaComesAfterTheFirstFrame()
{
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")))
        QSKIP("Wine's bold Tahoma is not installed");
    QVERIFY(!boldBeforeShow);
    QTRY_VERIFY(QFontDatabase::styles(QStringLiteral("Tahoma")).contains(QStringLiteral("Bold")));
    QFont bold = formFont();
    bold.setBold(true);
    QCOMPARE(QFontInfo(bold).styleName(), QStringLiteral("Bold"));
}

void StartUpFontsTest::unitListIsBuiltWhenFirstOpened()
{
    QComboBox *units = fixture.program().frmOvel.cbDenomination;
    QVERIFY(!unitListBeforeOpen);
    QCOMPARE(QFontInfo(units->font()).family(), QFontInfo(formFont()).family());
    QCOMPARE(units->font().pointSizeF(), formFont().pointSizeF());
    units->showPopup();
    QAbstractItemView *list = units->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    QCOMPARE(QFontInfo(list->font()).family(), QFontInfo(formFont()).family());
    QCOMPARE(list->font().pointSizeF(), formFont().pointSizeF());
    units->hidePopup();
}

QTEST_MAIN(StartUpFontsTest)
#include "StartUpFontsTest.moc"
