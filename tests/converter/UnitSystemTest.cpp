/*
 * Drives the whole program through its unit-system choice and checks what the window shows and
 * what the settings file holds afterwards. Each test writes a settings file, builds and shows the
 * program, types a value, picks a system by a menu route and then reads the selector, the field,
 * the listing and the status text. The settings must be written before the program is built, and
 * ending the program is what saves them in the tests that read the file after a run. Expected
 * texts come either from literal values in the data tables or from the engine's own tables and
 * listing function.
 */
#include "app/SessionEnd.h"
#include "app/StartUp.h"
#include "controls/NumSpinEdit.h"
#include "tests/ProgramFixture.h"
#include "tests/WindowPointer.h"
#include "tests/WindowWait.h"
#include "tests/ProgramTestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include <optional>

using ovel::engine::UnitSystem;
using ovel::test::WindowWait;

// The data tables carry UnitSystem as a column type, so it goes through Qt's metatype system. The
// macro has to stand at global scope, ahead of the first addColumn and QFETCH with this type.
Q_DECLARE_METATYPE(UnitSystem)

namespace {

// Gives the listing as rows. Splitting an empty string would give one empty row, so an empty
// listing is turned into an empty list, which callers test with isEmpty().
QStringList listingLines(const TfrmOvel &form)
{
    const QString text = form.meResult->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Walks to the unit with the arrow keys, as a user would, so the selector's change handling runs
// at each step on the way. The index has to exist in the box: past the last entry the Down key
// changes nothing and the first loop would not end.
void chooseUnit(QComboBox *box, int index)
{
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// A string_view need not end in a zero byte, so the length is handed over explicitly.
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A later start's settings with a unit system saved.
QByteArray laterStartIn(UnitSystem system)
{
    return ovel::test::LaterStart + "Units=" + ovel::engine::systemName(system).data() + "\r\n";
}

// A click on a menu's item where it shows, through the menu's own window.
void clickItem(QMenu *menu, QAction *item)
{
    // The menu's window handle and its item geometry are used next, so the popup has to be on
    // screen first. A failed QVERIFY in a helper leaves only the helper; the calling test is
    // marked failed but runs on.
    QVERIFY(QTest::qWaitForWindowExposed(menu, WindowWait));
    const QPoint at = menu->actionGeometry(item).center();
    // The pointer moves to the item before the press, as a real mouse does, so the menu has
    // already seen it there when the click arrives.
    QTest::mouseMove(menu->windowHandle(), at);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, at);
}

} // namespace

// The choice between binary, IEC and decimal units, as a person makes it:
// through the File menu and the right-click menu, by mouse and by keys; what
// the window then shows and what the settings file keeps.
class UnitSystemTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menusOfferEverySystem();
    void chosenThroughTheMenus_data();
    void chosenThroughTheMenus();
    void switchTakesTheQuantityOver_data();
    void switchTakesTheQuantityOver();
    void switchingThereAndBackGivesTheValueBack_data();
    void switchingThereAndBackGivesTheValueBack();
    void nothingToTakeOverStaysAsItIs_data();
    void nothingToTakeOverStaysAsItIs();
    void overflowThereChangesNothing_data();
    void overflowThereChangesNothing();
    void dropListsInTheChosenSystem();
    void savedChoiceIsRead_data();
    void savedChoiceIsRead();
    void choiceSurvivesARestart();
    void choiceIsSavedAsItChanges();
    void copyWithoutUnitsKeepsTheKey();
    void longestRowsShowWhole_data();
    void longestRowsShowWhole();

private:
    std::optional<ovel::test::ProgramFixture> fixture;

    const QStringList &boxes() const { return fixture->errorBoxes(); }
    void startUp()
    {
        // Waits for the window to be active, not merely exposed, because the tests go on to send
        // keys such as F10 and the Menu key to it.
        fixture->build().show();
        QVERIFY(QTest::qWaitForWindowActive(&host(), WindowWait));
    }
    TfrmOvel &form() { return fixture->program().frmOvel; }
    TfrmMain &host() { return fixture->program().frmMain; }
    // The enumerator's value is the index into the form's actions, so the two have to stay in the
    // same order.
    QAction *item(UnitSystem system) { return form().actUnits[std::size_t(system)]; }
    void type(const QString &keys) { QTest::keyClicks(form().nseValue, keys); }

    // The ways to a system: "file mouse", "file keys", "context mouse" (a
    // right click on the panel's bare part), "context keys" (the Menu key).
    void choose(const QString &route, UnitSystem system);
    // Everything on show names the system: selector, listing, menu check.
    void verifyShown(UnitSystem system);
};

// Runs before every test and every data row, so no row sees the settings or the window of another.
// Error boxes are recorded here, which is what lets boxes() report them. Tests that need other
// settings write over this file before they call startUp().
void UnitSystemTest::init()
{
    fixture.emplace(ovel::test::ErrorBoxes::Recorded);
    QVERIFY(fixture->writeSettings(ovel::test::LaterStart));
}

void UnitSystemTest::cleanup()
{
    fixture.reset();
}

// Opens the top menu by the given route, goes through the Units submenu and returns once the
// popups have closed. The route is read by its two ends: "keys" at the end selects the keyboard,
// and a start other than "file" means the right-click menu.
void UnitSystemTest::choose(const QString &route, UnitSystem system)
{
    const bool keys = route.endsWith(QLatin1String("keys"));
    QMenu *menu = nullptr;
    if (route.startsWith(QLatin1String("file"))) {
        menu = host().miFile;
        if (keys) {
            QTest::keyClick(host().windowHandle(), Qt::Key_F10);
        } else {
            // The item's rectangle is in the menu bar's coordinates while the click goes to the
            // host's window, hence the mapping.
            const QPoint at = host().mbMain->actionGeometry(menu->menuAction()).center();
            QTest::mouseClick(host().windowHandle(), Qt::LeftButton, {}, host().mbMain->mapTo(&host(), at));
        }
    } else {
        menu = host().pabMain;
        if (keys)
            QTest::keyClick(host().windowHandle(), Qt::Key_Menu);
        else
            QTest::mouseClick(host().windowHandle(), Qt::RightButton, {},
                              form().pnInput->mapTo(&host(), QPoint(160, 35)));
    }
    // Menus open through the event loop, so this waits for the popup. It also checks that the
    // route led to the expected menu and not another. The cast gives both sides the same type,
    // which the macro requires.
    QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(menu));
    QVERIFY(QTest::qWaitForWindowExposed(menu, WindowWait));
    if (keys) {
        // The accelerators: U opens the submenu, the system's letter chooses.
        QTest::keyClick(menu, Qt::Key_U);
        // The letter must not be sent before the submenu is the active popup.
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(form().miUnits));
        // These letters are the accelerators in the submenu's texts, "&Binary", "&IEC" and
        // "&Decimal"; a change to those texts has to be followed here.
        const Qt::Key letter = system == UnitSystem::Binary ? Qt::Key_B
                               : system == UnitSystem::Iec  ? Qt::Key_I
                                                            : Qt::Key_D;
        QTest::keyClick(form().miUnits, letter);
    } else {
        clickItem(menu, form().miUnits->menuAction());
        QTRY_VERIFY(form().miUnits->isVisible());
        clickItem(form().miUnits, item(system));
    }
    // An open popup takes keys and clicks away from the window, so the caller may go on only when
    // the submenu and its parent are both gone.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

// Compares the stored preference, the check marks, the selector's texts and the listing's row ends
// with the engine's table for the system. It can be called at any time after the start, with or
// without a value in the field.
void UnitSystemTest::verifyShown(UnitSystem system)
{
    QCOMPARE(form().PrefsUnitSystem(), system);
    // Going through all systems shows that the chosen one is checked and also that the others are
    // not.
    for (UnitSystem other : ovel::engine::UnitSystems)
        QCOMPARE(item(other)->isChecked(), other == system);
    const auto &units = ovel::engine::unitsOf(system);
    QCOMPARE(form().cbDenomination->count(), ovel::engine::UnitCount);
    for (int i = 0; i < ovel::engine::UnitCount; ++i)
        QCOMPARE(form().cbDenomination->itemText(i), fromUtf8(units[std::size_t(i)].selectorText));
    const QStringList lines = listingLines(form());
    // No value means no listing, which is a valid state here. Tests that expect rows have to check
    // for them themselves, or this function passes without looking at any.
    if (lines.isEmpty())
        return;
    QCOMPARE(lines.size(), ovel::engine::UnitCount);
    for (int i = 0; i < ovel::engine::UnitCount; ++i) {
        const bool marked = i == form().cbDenomination->currentIndex();
        // A row ends in two blanks, the label and three more characters: " < " on the row of the
        // unit chosen in the selector, three blanks on the others. Both endings are equally long.
        const QString end = fromUtf8(units[std::size_t(i)].label) + (marked ? QStringLiteral(" < ") : QStringLiteral("   "));
        QVERIFY2(lines[i].endsWith(QStringLiteral("  ") + end), qPrintable(lines[i]));
    }
}

void UnitSystemTest::menusOfferEverySystem()
{
    startUp();
    // Collects a menu's texts with their accelerators and writes a separator as "-", so one
    // comparison covers wording, order and grouping.
    const auto texts = [](const QMenu *menu) {
        QStringList list;
        for (const QAction *a : menu->actions())
            list << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return list;
    };
    QCOMPARE(texts(host().miFile), (QStringList{"Options", "&Slim", "S&tay On Top", "&Units", "-", "E&xit"}));
    QCOMPARE(texts(host().pabMain),
             (QStringList{"&About...", "-", "Options", "Slim", "Stay On Top", "&Units", "-", "E&xit"}));
    // The File menu and the right-click menu both lead to this one submenu, so its entries are
    // checked once.
    QCOMPARE(texts(form().miUnits),
             (QStringList{"&Binary (1024, KB)", "&IEC (1024, KiB)", "&Decimal (1000, kB)"}));

    // A screen reader meets the submenu by its name and three radio
    // buttons, one of them checked.
    form().miUnits->popup(host().mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(form().miUnits, WindowWait));
    QAccessibleInterface *submenu = QAccessible::queryAccessibleInterface(form().miUnits);
    QVERIFY(submenu);
    QCOMPARE(submenu->childCount(), 3);
    const QStringList names{"Binary (1024, KB)", "IEC (1024, KiB)", "Decimal (1000, kB)"};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *entry = submenu->child(i);
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::RadioButton);
        // The accessible names come without the ampersands that mark the accelerators in the
        // action texts.
        QCOMPARE(entry->text(QAccessible::Name), names[i]);
        QVERIFY(entry->state().checkable);
        // This start has no system saved, so the first entry, binary, is the checked one.
        QCOMPARE(bool(entry->state().checked), i == 0);
    }
    form().miUnits->hide();
    QAccessibleInterface *fileItem = QAccessible::queryAccessibleInterface(host().miFile);
    QVERIFY(fileItem);
    // The File menu's children are searched by name, so this check does not depend on where the
    // item stands.
    bool named = false;
    for (int i = 0; i < fileItem->childCount(); ++i)
        named |= fileItem->child(i)->text(QAccessible::Name) == QLatin1String("Units");
    QVERIFY(named);
}

void UnitSystemTest::chosenThroughTheMenus_data()
{
    QTest::addColumn<QByteArray>("saved"); // the settings file at start
    QTest::addColumn<QString>("route");
    QTest::addColumn<UnitSystem>("system");

    const QByteArray normal = "[Main]\r\nSlim=0\r\n", slim = "[Main]\r\nSlim=1\r\n";
    QTest::newRow("File menu, mouse, decimal") << normal << "file mouse" << UnitSystem::Decimal;
    QTest::newRow("File menu, keys, IEC") << normal << "file keys" << UnitSystem::Iec;
    QTest::newRow("right-click menu, mouse, decimal") << normal << "context mouse" << UnitSystem::Decimal;
    QTest::newRow("right-click menu, Menu key, IEC") << normal << "context keys" << UnitSystem::Iec;
    QTest::newRow("slim, right-click menu, mouse, IEC") << slim << "context mouse" << UnitSystem::Iec;
    QTest::newRow("slim, F10, decimal") << slim << "file keys" << UnitSystem::Decimal;
    QTest::newRow("back to binary by keys") << QByteArray(normal + "Units=decimal\r\n") << "file keys"
                                            << UnitSystem::Binary;
    QTest::newRow("back to binary by mouse") << QByteArray(slim + "Units=iec\r\n") << "context mouse"
                                             << UnitSystem::Binary;
}

void UnitSystemTest::chosenThroughTheMenus()
{
    QFETCH(QByteArray, saved);
    QFETCH(QString, route);
    QFETCH(UnitSystem, system);
    // Replaces the file init() wrote; it has to happen before startUp(), which reads it.
    QVERIFY(fixture->writeSettings(saved));
    startUp();
    // F10 in slim mode, with no menu bar, opens the right-click menu.
    if (route == QLatin1String("file keys") && host().PrefsSlim())
        route = QStringLiteral("context keys");
    chooseUnit(form().cbDenomination, 9);
    type(QStringLiteral("3"));
    const UnitSystem before = form().PrefsUnitSystem();
    // Guards the table: a row that starts in the system it then chooses would pass without any
    // switch having taken place.
    QVERIFY(before != system);

    choose(route, system);
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
    verifyShown(system);
    QCOMPARE(form().cbDenomination->currentIndex(), 9);
    // verifyShown() accepts an empty listing, so this makes sure the typed value still has its
    // rows after the switch.
    QCOMPARE(listingLines(form()).size(), ovel::engine::UnitCount);
}

void UnitSystemTest::switchTakesTheQuantityOver_data()
{
    QTest::addColumn<UnitSystem>("from");
    QTest::addColumn<UnitSystem>("to");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field"); // the field's text after the switch
    QTest::addColumn<QString>("status");

    // The field gets the exact quotient and the status text a rounded one: 500 × 10^9 / 2^30 is
    // 465.6612873077392578125, which the status shows with fifteen significant digits as
    // 465.661287307739. Dividing by a power of two always gives a decimal that ends, so the field
    // can hold it in full.
    QTest::newRow("500 GB (SI) in binary gigabytes")
        << UnitSystem::Decimal << UnitSystem::Binary << 10 << "500" << "465.6612873077392578125"
        << "500 GB (SI) = 465.661287307739 GB";
    QTest::newRow("500 GB (SI) in gibibytes")
        << UnitSystem::Decimal << UnitSystem::Iec << 10 << "500" << "465.6612873077392578125"
        << "500 GB (SI) = 465.661287307739 GiB";
    QTest::newRow("1.5 GiB in decimal gigabytes")
        << UnitSystem::Iec << UnitSystem::Decimal << 10 << "1.5" << "1.610612736" << "1.5 GiB = 1.610612736 GB (SI)";
    // The factor depends on the unit's step: one step is 1000 / 1024 = 0.9765625, while the
    // exabyte in the next row is six steps up, 10^18 / 2^60.
    QTest::newRow("one decimal kilobit in binary kilobits")
        << UnitSystem::Decimal << UnitSystem::Binary << 1 << "1" << "0.9765625" << "1 kbit (SI) = 0.9765625 Kb";
    QTest::newRow("one decimal exabyte in exbibytes")
        << UnitSystem::Decimal << UnitSystem::Iec << 13 << "1" << "0.867361737988403547205962240695953369140625"
        << "1 EB (SI) = 0.867361737988404 EiB";
    QTest::newRow("negative terabits")
        << UnitSystem::Binary << UnitSystem::Decimal << 4 << "-2" << "-2.199023255552" << "-2 Tb = -2.199023255552 Tbit (SI)";
    // The same quantity under another name keeps the text as typed.
    QTest::newRow("binary megabytes are mebibytes")
        << UnitSystem::Binary << UnitSystem::Iec << 9 << "0500" << "0500" << "500 MB = 500 MiB";
    // The status text writes the number in its plain form, so "1E3" appears there as 1000 and
    // "0500" above as 500, while the field keeps the user's spelling.
    QTest::newRow("a byte is a byte everywhere")
        << UnitSystem::Decimal << UnitSystem::Binary << 7 << "1E3" << "1E3" << "1000 B = 1000 B";
}

void UnitSystemTest::switchTakesTheQuantityOver()
{
    QFETCH(UnitSystem, from);
    QFETCH(UnitSystem, to);
    QFETCH(int, unit);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, status);
    // Binary is what a start without the key gives, so only the other two need it in the file.
    if (from != UnitSystem::Binary)
        QVERIFY(fixture->writeSettings(laterStartIn(from)));
    startUp();
    QCOMPARE(form().PrefsUnitSystem(), from);
    chooseUnit(form().cbDenomination, unit);
    type(typed);
    // Taken after typing, since the switch replaces it with the conversion; the last check
    // compares with it.
    const QString usual = host().StatusText();

    choose(QStringLiteral("file mouse"), to);
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
    QCOMPARE(form().nseValue->text(), field);
    QCOMPARE(form().cbDenomination->currentIndex(), unit);
    QCOMPARE(host().StatusText(), status);
    verifyShown(to);
    // The listing is the one the field's new text gives in the new system.
    QStringList expected;
    // The expected rows are computed from the field's new text, not from the quantity first typed.
    // A field that showed one value while the listing was worked out from another would be caught
    // here.
    for (const std::string &line : ovel::engine::listing(field.toStdString(), to, unit, true, form().Separators()))
        expected << QString::fromStdString(line);
    QCOMPARE(listingLines(form()), expected);

    // The next edit brings the usual status text back.
    type(QStringLiteral("1"));
    QCOMPARE(host().StatusText(), usual);
}

// Each row pairs decimal with one of the 1024-based systems, because the test requires the text to
// change on the way out. Binary with IEC would leave it as typed. For example, 500 binary
// gigabytes become 536.870912 decimal ones, and 0.001 IEC exabits become 0.001152921504606846976.
void UnitSystemTest::switchingThereAndBackGivesTheValueBack_data()
{
    QTest::addColumn<UnitSystem>("home");
    QTest::addColumn<UnitSystem>("away");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");

    QTest::newRow("500 decimal gigabytes, via binary") << UnitSystem::Decimal << UnitSystem::Binary << 10 << "500";
    QTest::newRow("500 decimal gigabytes, via IEC") << UnitSystem::Decimal << UnitSystem::Iec << 10 << "500";
    QTest::newRow("1.5 binary megabits, via decimal") << UnitSystem::Binary << UnitSystem::Decimal << 2 << "1.5";
    QTest::newRow("123456.789 decimal petabytes") << UnitSystem::Decimal << UnitSystem::Binary << 12 << "123456.789";
    QTest::newRow("0.001 IEC exabits") << UnitSystem::Iec << UnitSystem::Decimal << 6 << "0.001";
    QTest::newRow("4.7 decimal gigabytes, a DVD") << UnitSystem::Decimal << UnitSystem::Iec << 10 << "4.7";
    QTest::newRow("-8 binary kilobytes") << UnitSystem::Binary << UnitSystem::Decimal << 8 << "-8";
    QTest::newRow("500 binary gigabytes, via decimal") << UnitSystem::Binary << UnitSystem::Decimal << 10 << "500";
}

void UnitSystemTest::switchingThereAndBackGivesTheValueBack()
{
    QFETCH(UnitSystem, home);
    QFETCH(UnitSystem, away);
    QFETCH(int, unit);
    QFETCH(QString, typed);
    if (home != UnitSystem::Binary)
        QVERIFY(fixture->writeSettings(laterStartIn(home)));
    startUp();
    chooseUnit(form().cbDenomination, unit);
    type(typed);
    const QStringList listing = listingLines(form());

    // The third system, where home's step is 1024, is the same quantity
    // under other names: the way through it ends at the same value too.
    const UnitSystem third = home == UnitSystem::Binary ? UnitSystem::Iec
                             : home == UnitSystem::Iec  ? UnitSystem::Binary
                                                        : UnitSystem::Decimal;
    // Later rounds start from the text the earlier one brought back, so a small error in a
    // conversion would add up and show.
    for (int round = 0; round < 3; ++round) {
        choose(QStringLiteral("context keys"), away);
        QVERIFY(form().nseValue->text() != typed);
        // From a decimal home the third system is decimal itself, so this step already leads home.
        // From binary the way is decimal, IEC, binary, and from IEC it is decimal, binary, IEC;
        // the last leg is the step below.
        choose(QStringLiteral("context keys"), third == away ? home : third);
        if (third != away && third != home)
            choose(QStringLiteral("context keys"), home);
        QCOMPARE(form().nseValue->text(), typed);
        QCOMPARE(listingLines(form()), listing);
    }
    QVERIFY(boxes().isEmpty());
}

void UnitSystemTest::nothingToTakeOverStaysAsItIs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
    QTest::newRow("zero with decimals") << "0.000";
    // The field accepts a lone point as a start of typing, but it has no value to convert.
    QTest::newRow("no number") << ".";
}

void UnitSystemTest::nothingToTakeOverStaysAsItIs()
{
    QFETCH(QString, typed);
    startUp();
    chooseUnit(form().cbDenomination, 10);
    type(typed);
    choose(QStringLiteral("file keys"), UnitSystem::Decimal);
    QCOMPARE(form().nseValue->text(), typed);
    // Zero gives no rows, just as an empty field does, so the checks in verifyShown() below cover
    // the menus and the selector only.
    QVERIFY(listingLines(form()).isEmpty());
    // With no quantity to convert, the status text names the chosen system in place of an
    // equation.
    QCOMPARE(host().StatusText(), QStringLiteral("Units: Decimal (1000, kB)"));
    verifyShown(UnitSystem::Decimal);
    QVERIFY(boxes().isEmpty());
}

void UnitSystemTest::overflowThereChangesNothing_data()
{
    // The largest value is about 1.1897E4932. In the first row 1E4932 binary kilobits are
    // 1.024E4932 decimal ones, which still fits, but the bit row would need 1.024E4935. In the
    // second, 1.18E4932 binary exabytes times 1.1529 is about 1.36E4932, too large for the field
    // itself.
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("typed");
    // Already beyond the range in the bit row: its listing overflowed once
    // when it was typed.
    QTest::newRow("listing beyond the range there") << 1 << "1E4932";
    // The quantity itself lies beyond the range in decimal exabytes.
    QTest::newRow("value beyond the range there") << 13 << "1.18E4932";
}

void UnitSystemTest::overflowThereChangesNothing()
{
    QFETCH(int, unit);
    QFETCH(QString, typed);
    startUp();
    chooseUnit(form().cbDenomination, unit);
    type(typed);
    // Only the last character takes the value over the limit: "1E493" still fits. So typing
    // reports one overflow, and the count below can tell the switch's own report from it.
    QCOMPARE(boxes().size(), 1);
    const QString status = host().StatusText();

    choose(QStringLiteral("file mouse"), UnitSystem::Decimal);
    QCOMPARE(boxes().size(), 2);
    QCOMPARE(boxes().last(), QStringLiteral("Pelmar Ovel|Floating point overflow."));
    QCOMPARE(form().nseValue->text(), typed);
    QCOMPARE(form().cbDenomination->currentIndex(), unit);
    QCOMPARE(host().StatusText(), status);
    // The refused system must not stay checked in the menu or leave its names in the selector.
    verifyShown(UnitSystem::Binary);
    // The refused choice must not leave a preference behind with the host either.
    QVERIFY(host().ToolPrefs().empty());
}

void UnitSystemTest::dropListsInTheChosenSystem()
{
    // The inner block closes the file, so its 1500 bytes are on disk before the drop reads its
    // size.
    const QString path = fixture->filePath(QStringLiteral("k.bin"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(QByteArray(1500, 'x')), 1500);
    }
    QVERIFY(fixture->writeSettings("[Main]\r\nSlim=0\r\nUnits=decimal\r\n"));
    startUp();
    chooseUnit(form().cbDenomination, 10);
    type(QStringLiteral("2"));
    choose(QStringLiteral("file keys"), UnitSystem::Iec);
    // The switch leaves its conversion in the status text. This makes sure it is there, so that
    // the check after the drop really sees it replaced.
    QVERIFY(host().StatusText().contains(QLatin1String("GiB")));

    const QPoint at = form().meResult->mapTo(&host(), form().meResult->rect().center());
    QVERIFY(ovel::test::dropFiles(&host(), at, {path}));
    QCOMPARE(form().nseValue->text(), QStringLiteral("1500"));
    QCOMPARE(form().cbDenomination->currentIndex(), ovel::engine::ByteUnit);
    QCOMPARE(host().StatusText(), QStringLiteral("Enter a value, or drop file(s) to convert denomination."));
    verifyShown(UnitSystem::Iec);
    // Row 8 is the kibibyte: 1500 / 1024 = 1.4648, written with two decimals. value() gives an
    // empty string for a missing row, so a short listing fails the comparison instead of stopping
    // the program.
    QCOMPARE(listingLines(form()).value(8), QStringLiteral("1.46  Kibibyte   KiB   "));
}

void UnitSystemTest::savedChoiceIsRead_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<UnitSystem>("system");
    QTest::addColumn<QByteArray>("keptLine"); // still in the file after the end, as it was

    // An empty keptLine is contained in any file, so for this row the first check passes by itself
    // and the test's last one, that no such key was written, does the work.
    QTest::newRow("no key") << QByteArray("[Main]\r\nSlim=0\r\n") << UnitSystem::Binary << QByteArray();
    QTest::newRow("decimal") << QByteArray("[Main]\r\nUnits=decimal\r\n") << UnitSystem::Decimal
                             << QByteArray("Units=decimal");
    QTest::newRow("iec") << QByteArray("[Main]\r\nUnits=iec\r\n") << UnitSystem::Iec << QByteArray("Units=iec");
    QTest::newRow("binary") << QByteArray("[Main]\r\nUnits=binary\r\n") << UnitSystem::Binary
                            << QByteArray("Units=binary");
    // The key is found whatever its case and keeps its spelling, while the value is written back
    // in the program's own form: " Decimal " turns into "decimal".
    QTest::newRow("key and value in other cases") << QByteArray("[main]\r\nUNITS= Decimal \r\n") << UnitSystem::Decimal
                                                  << QByteArray("UNITS=decimal");
    // The window falls back to binary, but the file keeps the name it does not know.
    QTest::newRow("unknown name stays for the copy that wrote it")
        << QByteArray("[Main]\r\nUnits=hexadecimal\r\n") << UnitSystem::Binary << QByteArray("Units=hexadecimal");
    // The line end belongs to the expected bytes: "Units=" alone would also match a line that had
    // been given a value.
    QTest::newRow("empty value") << QByteArray("[Main]\r\nUnits=\r\n") << UnitSystem::Binary << QByteArray("Units=\r\n");
    QTest::newRow("another section's key is not ours")
        << QByteArray("[Main]\r\nSlim=0\r\n[Other]\r\nUnits=decimal\r\n") << UnitSystem::Binary
        << QByteArray("[Other]\r\nUnits=decimal\r\n");
    QTest::newRow("foreign keys stay")
        << QByteArray("; mine\r\n[Main]\r\nColour=blue\r\nUnits=iec\r\nZoom=2\r\n") << UnitSystem::Iec
        << QByteArray("; mine\r\n[Main]\r\nColour=blue\r\nUnits=iec\r\nZoom=2\r\n");
}

void UnitSystemTest::savedChoiceIsRead()
{
    QFETCH(QByteArray, saved);
    QFETCH(UnitSystem, system);
    QFETCH(QByteArray, keptLine);
    QVERIFY(fixture->writeSettings(saved));
    startUp();
    verifyShown(system);
    // Ending the program makes it save, so the file is read only after this.
    fixture->end();
    const QByteArray after = fixture->settings();
    QVERIFY2(after.contains(keptLine), after.constData());
    // The host writes its four keys even where the file at the start had none of them.
    QVERIFY2(after.contains("Slim=0") && after.contains("StayOnTop=0") && after.contains("Left=") &&
                 after.contains("Top="),
             after.constData());
    // Nothing chosen, nothing known: no key written where there was none.
    if (keptLine.isEmpty())
        QVERIFY2(!after.toLower().contains("units"), after.constData());
}

void UnitSystemTest::choiceSurvivesARestart()
{
    startUp();
    // Read once for all three rounds: the later starts have to put the window back in the same
    // place, or the Left and Top expected below would no longer match.
    const QPoint place = host().pos();
    // The first start is in binary, so each choice in this order is a real change. The last one
    // shows that binary, once chosen, is written out and not left to the default.
    for (UnitSystem system : {UnitSystem::Decimal, UnitSystem::Iec, UnitSystem::Binary}) {
        choose(QStringLiteral("context mouse"), system);
        fixture->end();
        // One save of all: the host's four keys, then the choice.
        const QByteArray saved = fixture->settings();
        const QByteArray expected = "[Main]\r\nSlim=0\r\nStayOnTop=0\r\nLeft=" + QByteArray::number(place.x()) +
                                    "\r\nTop=" + QByteArray::number(place.y()) + "\r\nUnits=" +
                                    ovel::engine::systemName(system).data() + "\r\n";
        // The whole file is compared, so a second Units line or a changed order of keys fails as
        // well.
        QCOMPARE(saved, expected);

        startUp();
        verifyShown(system);
    }
}

void UnitSystemTest::choiceIsSavedAsItChanges()
{
    // The program's own start watches the end of the session, which saves
    // as the choice changes.
    startUp();
    // Without this object nothing would save before the end, and the checks below would fail for a
    // less obvious reason.
    QVERIFY(fixture->program().sessionEnd);
    choose(QStringLiteral("file mouse"), UnitSystem::Decimal);
    // Read while the program is still running, with no end() before it. The line ends on both
    // sides make this match a complete line.
    QVERIFY2(fixture->settings().contains("\r\nUnits=decimal\r\n"), fixture->settings().constData());
    choose(QStringLiteral("file keys"), UnitSystem::Binary);
    QVERIFY2(fixture->settings().contains("\r\nUnits=binary\r\n"), fixture->settings().constData());
}

// A copy of the program from before the unit systems knows only the host's
// four keys: it reads them from a file that has the choice too, and its own
// save leaves the choice where it is.
void UnitSystemTest::copyWithoutUnitsKeepsTheKey()
{
    // The choice stands between the host's keys on purpose, so that a save which moved it or
    // dropped it would show in the comparison at the end.
    QVERIFY(fixture->writeSettings("[Main]\r\nSlim=1\r\nStayOnTop=1\r\nUnits=decimal\r\nLeft=30\r\nTop=40\r\n"));
    {
        // The host window alone, without the converter's form, reads the settings as it is built
        // and saves them as it is destroyed at the end of this block.
        TfrmMain olderCopy(fixture->executable());
        QVERIFY(olderCopy.PrefsSlim());
        QVERIFY(olderCopy.PrefsStayOnTop());
        QCOMPARE(olderCopy.pos(), QPoint(30, 40));
        // A new place gives the save something to change: Left and Top must take the new numbers
        // while the line before them stays.
        olderCopy.move(50, 60);
    }
    QCOMPARE(fixture->settings(),
             QByteArray("[Main]\r\nSlim=1\r\nStayOnTop=1\r\nUnits=decimal\r\nLeft=50\r\nTop=60\r\n"));
}

void UnitSystemTest::longestRowsShowWhole_data()
{
    QTest::addColumn<UnitSystem>("system");
    QTest::addColumn<bool>("slim");
    for (UnitSystem system : ovel::engine::UnitSystems)
        for (bool slim : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(fromUtf8(ovel::engine::systemName(system)),
                                                                 slim ? QStringLiteral(", slim") : QString())))
                << system << slim;
}

// Values at the rows' width limits: the widest number the fixed format
// writes (eighteen grouped digits, two decimals and a sign), the sizes at
// which the longest labels first ran out of room (125 and 999 of each
// unit), and the largest quantity there is. Every row shows whole, its
// number and its unit, with nothing to scroll: in the fixed format where
// the row has room for it, else in the general format, which writes the
// same number in fewer characters.
void UnitSystemTest::longestRowsShowWhole()
{
    QFETCH(UnitSystem, system);
    QFETCH(bool, slim);
    QVERIFY(fixture->writeSettings(QByteArray("[Main]\r\nSlim=") + (slim ? "1" : "0") + "\r\nUnits=" +
                                   ovel::engine::systemName(system).data() + "\r\n"));
    startUp();
    // The room for a row depends on the window's width, so the width is pinned before the rows are
    // measured.
    QCOMPARE(host().width(), 355);
    const ovel::engine::Separators separators = form().Separators();
    struct Case
    {
        QString value;
        int unit; // -1: every unit
    };
    // The last value is the largest in bits, so it is tried in the bit unit alone; in any larger
    // unit its bit row would overflow. The others run through every unit.
    const Case cases[] = {{QStringLiteral("-999999999999999999"), -1},
                          {QStringLiteral("999999999999999999"), -1},
                          {QStringLiteral("125"), -1},
                          {QStringLiteral("999"), -1},
                          {QStringLiteral("1.18973149535723176E4932"), 0}};
    for (const Case &c : cases) {
        for (int unit = 0; unit < ovel::engine::UnitCount; ++unit) {
            if (c.unit >= 0 && unit != c.unit)
                continue;
            chooseUnit(form().cbDenomination, unit);
            // The unit is changed first and the old value cleared after it, so the new text is
            // typed into an empty field.
            form().nseValue->clear();
            // Typed as this locale writes it.
            const QString value = QString(c.value).replace(QLatin1Char('.'), fromUtf8(separators.decimal));
            type(value);
            const QString where = QStringLiteral("%1 of unit %2").arg(value).arg(unit);
            const QStringList lines = listingLines(form());
            QCOMPARE(lines.size(), ovel::engine::UnitCount);
            // The engine supplies both forms of the listing, and the choice between them is made
            // for each row separately, so one listing may mix the two.
            const auto fixed = ovel::engine::listing(value.toStdString(), system, unit, true, separators);
            const auto general = ovel::engine::listing(value.toStdString(), system, unit, false, separators);
            const QFontMetrics metrics(form().meResult->font());
            const int room = form().meResult->viewport()->width();
            for (int row = 0; row < ovel::engine::UnitCount; ++row) {
                const QString wide = fromUtf8(fixed[std::size_t(row)]);
                // Repeats the form's decision by measuring the fixed text in the listing's own
                // font against the width of its viewport.
                const QString shown = metrics.horizontalAdvance(wide) <= room ? wide : fromUtf8(general[std::size_t(row)]);
                QVERIFY2(lines[row] == shown, qPrintable(where + QStringLiteral(", row %1: ").arg(row) + lines[row]));
                // The comparison above also accepts the general form, whose width has not been
                // measured yet; this makes sure that it fits too.
                QVERIFY2(metrics.horizontalAdvance(lines[row]) <= room,
                         qPrintable(where + QStringLiteral(", row %1 is cut: ").arg(row) + lines[row]));
            }
            QVERIFY2(!form().meResult->horizontalScrollBar()->isVisible(), qPrintable(where));
        }
    }
    // None of these values, the largest included, may have raised an overflow on the way.
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
}

OVEL_PROGRAM_TEST_MAIN(UnitSystemTest)
#include "UnitSystemTest.moc"
