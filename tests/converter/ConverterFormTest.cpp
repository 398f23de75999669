/*
 * Drives the converter program through its real windows and compares what a user would see: field
 * text, listing lines, status text, error boxes, menus and saved settings. Before each test init()
 * makes a new fixture and writes settings that keep the About dialog closed; the test then calls
 * startUp(), or builds and shows the program itself, and cleanup() destroys the fixture. Input
 * goes in mostly as key, mouse and drop events, and results are read back from the widgets. A test
 * that needs other settings changes the file before the program is built.
 */
#include "about/AboutForm.h"
#include "controls/NumSpinEdit.h"
#include "app/StartUp.h"
#include "tests/ProgramFixture.h"
#include "tests/WindowPointer.h"
#include "tests/WindowWait.h"
#include "tests/ProgramTestMain.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

#include <sys/stat.h>

using ovel::test::WindowWait;

namespace {

// A failed check here marks the test as failed but returns from this helper only, so the caller
// carries on with a missing or short file.
void writeFile(const QString &path, qint64 size)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(QByteArray(size, 'x')), size);
}

// The listing as its lines; none while it is empty.
QStringList listingLines(const TfrmOvel &form)
{
    const QString text = form.meResult->toPlainText();
    // Splitting an empty text would give one empty line, not none, so that case is answered apart;
    // the tests use isEmpty() to tell that nothing is listed.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Chooses a unit with the arrow keys, as a user does in the closed list.
void chooseUnit(QComboBox *box, int index)
{
    // At most one of the two loops runs, one key press per step: from 0 to 9 it sends nine Down
    // keys, and every unit in between is current for a moment. The index must exist in the box, or
    // the loop would never end.
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

// Closes the About dialog as a user does: once it is up, with its Close button.
void closeAbout(TqvAboutForm *about)
{
    // If the dialog does not become active in time, this returns before the click and the dialog
    // stays open.
    QVERIFY(QTest::qWaitForWindowActive(about, WindowWait));
    ovel::test::click(about->btClose);
}

// The tool rectangle's pixels where glyph shows up opaque, or a null point.
QPoint findGlyph(const QImage &shot, const QRect &area, const QImage &glyph)
{
    // The bounds keep the glyph wholly inside the area. QRect's bottom() is top() + height() - 1,
    // hence the + 1: in an area 22 pixels high from y = 0, a glyph of 16 is tried at y = 0 to 6.
    for (int y = area.top(); y + glyph.height() <= area.bottom() + 1; ++y) {
        for (int x = area.left(); x + glyph.width() <= area.right() + 1; ++x) {
            bool all = true;
            for (int gy = 0; all && gy < glyph.height(); ++gy)
                for (int gx = 0; all && gx < glyph.width(); ++gx) {
                    const QRgb g = glyph.pixel(gx, gy);
                    // Only fully opaque glyph pixels are compared, because translucent ones are
                    // blended with whatever the menu draws behind them. The mask drops the alpha
                    // byte and leaves red, green and blue.
                    if (qAlpha(g) == 255 && (shot.pixel(x + gx, y + gy) & 0xffffff) != (g & 0xffffff))
                        all = false;
                }
            if (all)
                return QPoint(x, y);
        }
    }
    return QPoint();
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. A slot
// whose name ends in _data fills a table for the slot named without that ending, which then runs
// once per row, each time with a new fixture. State for a test therefore belongs in the fixture or
// in local variables.
class ConverterFormTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void menuGlyphsFromTheFirstDisplay();
    void firstStartShowsAboutBeforeTheHost();
    void aboutCommandShowsEnglish();
    void exitShortcutEndsTheLoopAndSaves();
    void typingListsEveryUnit_data();
    void typingListsEveryUnit();
    void unitChangeAloneMovesTheMarker();
    void fixedFormatLabelAndBoxToggleTheFormat();
    void doubleClickOnTheLabelIsOneClick();
    void clearEmptiesFieldAndListing();
    void dropSumsTheFiles_data();
    void dropSumsTheFiles();
    void dropThatCannotBeReadChangesNothing_data();
    void dropThatCannotBeReadChangesNothing();
    void dropSumsFilesWhoseNamesAreNotUtf8();
    void filesDroppedOnTheFieldAreSummed();
    void pastedValueIsListed();
    void keyboardOpensTheMenus_data();
    void keyboardOpensTheMenus();
    void listingShowsFocus();
    void screenReaderWalkNamesEveryControl_data();
    void screenReaderWalkNamesEveryControl();
    void clicksReachTheControlUnderThePointer_data();
    void clicksReachTheControlUnderThePointer();
    void selectorLeftEdgeFollowsSlimMode_data();
    void selectorLeftEdgeFollowsSlimMode();
    void overflowLeavesAnEmptyListing_data();
    void overflowLeavesAnEmptyListing();
    void statusSaysWhyTheListingIsEmpty_data();
    void statusSaysWhyTheListingIsEmpty();
    void resultsAreTakenWhole();

private:
    // Optional, because one test object serves all the tests while each of them needs a fresh
    // program. The helpers below use it without a check, so they are valid only between init() and
    // cleanup().
    std::optional<ovel::test::ProgramFixture> fixture;

    // Call this before the program is built, since the mode is expected to be in force right after
    // the start. A settings file also makes the start a later one, whichever mode it holds.
    bool writeSettings(bool slim)
    {
        return fixture->writeSettings(slim ? "[Main]\r\nSlim=1\r\n" : "[Main]\r\nSlim=0\r\n");
    }
    // Each entry is a box's title and message joined by a bar, as in "Pelmar Ovel|Floating point
    // overflow."
    const QStringList &boxes() const { return fixture->errorBoxes(); }
    // The program's start: host, converter, show, focus; then waits until
    // the window system has shown the host and made it active.
    void startUp()
    {
        fixture->build().show();
        QVERIFY(QTest::qWaitForWindowActive(&host(), WindowWait));
    }
    // Both reach into the program that the fixture has built, so they are for use after startUp()
    // or fixture->build().
    TfrmOvel &form() { return fixture->program().frmOvel; }
    TfrmMain &host() { return fixture->program().frmMain; }
    // A click where the user makes it: at a point of the host window, on
    // whatever lies there.
    void clickAt(QWidget *widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // The event goes to the native window, not to the widget, so Qt does its own search for
        // the control under the point. The widget must lie inside the host, or mapTo() has no
        // meaning.
        QTest::mouseClick(host().windowHandle(), button, {}, widget->mapTo(&host(), at));
    }
    void type(const QString &keys)
    {
        // The keys go straight to the value field, whatever has the focus, and one at a time. The
        // form therefore handles every text on the way: "12" is first seen as "1".
        QTest::keyClicks(form().nseValue, keys);
    }
    // Drops land on the listing, where a user lets go of them.
    QPoint dropPoint() { return form().meResult->mapTo(&host(), form().meResult->rect().center()); }
    bool drop(const QStringList &paths) { return ovel::test::dropFiles(&host(), dropPoint(), paths); }
    // For tests that choose the exact bytes of the dropped data, which a list of paths cannot
    // express.
    bool drop(const QMimeData &data) { return ovel::test::drop(&host(), dropPoint(), data); }
};

void ConverterFormTest::init()
{
    // Recorded error boxes are what boxes() returns; with a new fixture for each test, none are
    // left over from the one before.
    fixture.emplace(ovel::test::ErrorBoxes::Recorded);
    // A later start: the About dialog stays closed unless a test removes this.
    QVERIFY(writeSettings(false));
}

void ConverterFormTest::cleanup()
{
    // The test object lives on through all the tests, so the fixture has to be ended here and not
    // left to the object's destructor.
    fixture.reset();
}

void ConverterFormTest::startUpState()
{
    // A zero timer fires in the first event loop that runs, so the flag stays false only if
    // build() returns without having run one.
    bool loopRan = false;
    QTimer::singleShot(0, this, [&] { loopRan = true; });
    fixture->build();
    // No dialog with its own event loop came up while the forms were built.
    QVERIFY(!loopRan);
    QVERIFY(!host().AboutForm->isVisible());

    QCOMPARE(form().nseValue->text(), QString());
    QVERIFY(listingLines(form()).isEmpty());
    QCOMPARE(form().nseValue->parentWidget(), form().pnTop);
    QVERIFY(!form().nseValue->UD->isVisible());
    QCOMPARE(host().ToolPanel(), form().pnlMain);
    QCOMPARE(host().windowTitle(), QStringLiteral("Pelmar Ovel"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Pelmar Ovel"));
    QCOMPARE(host().TitleCaption(), QStringLiteral("Ovel - Tamrisk"));
    QCOMPARE(host().StatusText(), QStringLiteral("Enter a value, or drop file(s) to convert denomination."));
    QVERIFY(host().AllowFileDrop());

    // A unit's index in the box is also its row in the listing, which later tests count on: 0 is
    // bit, 1 kilobit, 7 byte, 8 kilobyte, 9 megabyte and 13 exabyte.
    QCOMPARE(form().cbDenomination->count(), 14);
    QCOMPARE(form().cbDenomination->currentText(), QStringLiteral("bit"));
    QCOMPARE(form().cbDenomination->itemText(13), QStringLiteral("exabyte"));
    QVERIFY(form().cxFixDec->isChecked());
    QCOMPARE(form().lbFixDec->text(), QStringLiteral("Fixed Format"));
    QCOMPARE(form().lbFixDec->pos(), QPoint(22, 27));
    // From x = 5 and 15 pixels wide, the box ends at 19, short of the label at 22. The two do not
    // overlap, so a click on one cannot land on the other.
    QCOMPARE(form().cxFixDec->geometry().topLeft(), QPoint(5, 25));
    QCOMPARE(form().cxFixDec->width(), 15);
    QCOMPARE(form().cbDenomination->y(), 22);

    // What a screen reader announces for the five controls.
    const QList<QPair<QWidget *, QString>> named = {{form().nseValue, QStringLiteral("Value")},
                                                    {form().btClear, QStringLiteral("Clear value")},
                                                    {form().cbDenomination, QStringLiteral("Unit")},
                                                    {form().cxFixDec, QStringLiteral("Fixed Format")},
                                                    {form().meResult, QStringLiteral("Conversions")}};
    for (const auto &[widget, name] : named) {
        QCOMPARE(widget->accessibleName(), name);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(face);
        // Qt's combo box on Unix names itself after its current item; a
        // screen reader there reads the label it is labelled by.
        if (widget == form().cbDenomination) {
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("bit"));
            const auto labels = face->relations(QAccessible::Label);
            // Exactly one label, so a screen reader has a single name to announce for the
            // selector.
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.front().first->text(QAccessible::Name), name);
            continue;
        }
        QCOMPARE(face->text(QAccessible::Name), name);
    }

    // The checks above are about the built but unshown windows. From here on the focus matters,
    // and that needs the window shown and active.
    fixture->program().show();
    QVERIFY(QTest::qWaitForWindowActive(&host(), WindowWait));
    // The label that names the unit selector is never seen.
    QVERIFY(!form().lbUnit->isVisible());
    QCOMPARE(QApplication::focusWidget(), form().nseValue);
    QCOMPARE(form().nseValue->text(), QString());
    QVERIFY(listingLines(form()).isEmpty());

    // The Tab key goes through the panel in this order: unit, format box,
    // value, "C", listing.
    const QList<QWidget *> order = {form().cbDenomination, form().cxFixDec, form().nseValue, form().btClear,
                                    form().meResult};
    // The walk starts on the first control of the list, and each Tab key is sent to the control
    // that should have the focus. The Tab from the listing is sent too, but where it leads is not
    // checked.
    form().cbDenomination->setFocus(Qt::TabFocusReason);
    for (QWidget *expected : order) {
        QCOMPARE(QApplication::focusWidget(), expected);
        QTest::keyClick(expected, Qt::Key_Tab);
    }
}

void ConverterFormTest::menuGlyphsFromTheFirstDisplay()
{
    startUp();
    const struct
    {
        QMenu *menu;
        QAction *action;
        int glyph;
    } items[] = {{host().miHelp, host().actHelp, TqvVCForm::HelpGlyph},
                 {host().miFile, host().actExit, TqvVCForm::ExitGlyph},
                 {host().miHelp, host().actAbout, TqvVCForm::AboutGlyph}};
    // The Help menu is opened twice, for its Help and its About item, so each glyph is searched
    // for in a picture of its own.
    for (const auto &item : items) {
        item.menu->popup(host().mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(item.menu, WindowWait));
        // The picture must be taken before the menu is hidden. Both images are brought to ARGB32,
        // where colours are not multiplied by alpha, so findGlyph() compares plain colour values.
        const QImage shot = item.menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        item.menu->hide();

        // A disabled item (Help, for now) shows its glyph the way the style
        // greys it out; the others show the glyph itself.
        const QIcon::Mode mode = item.action->isEnabled() ? QIcon::Normal : QIcon::Disabled;
        // The glyph is drawn at 16 x 16 with a device pixel ratio of 1, so its pixels match those
        // of the picture one to one on an unscaled display.
        const QImage glyph = QIcon(host().qvVCForm->ImageList[item.glyph])
                                 .pixmap(QSize(16, 16), 1.0, mode)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        // Only the item's own row is searched, so the glyph of a neighbouring item cannot stand in
        // for a missing one.
        const QRect row = item.menu->actionGeometry(item.action);
        QVERIFY2(!findGlyph(shot, row, glyph).isNull(), qPrintable(item.action->text()));
    }
}

void ConverterFormTest::firstStartShowsAboutBeforeTheHost()
{
    // init() has written a settings file, and with that file this would count as a later start.
    QVERIFY(QFile::remove(fixture->settingsPath()));

    struct Seen
    {
        bool dialog = false, english = false, paymentPage = false, hostHidden = false;
    };
    // The first round starts without a settings file, the second with the one that the first
    // round's end() has left.
    for (int start = 1; start <= 2; ++start) {
        // The timer below holds a reference to this variable, so it must have fired before the
        // round is over; the processEvents() call at the bottom sees to that when nothing else
        // did.
        Seen seen;
        fixture->build();
        // Building the windows shows nothing yet.
        QVERIFY(!QApplication::activeModalWidget());
        // Armed before show(), because on a first start show() returns only after the dialog has
        // been closed. The timer fires inside the dialog's own event loop, notes what it finds and
        // closes the dialog so that the start can go on.
        QTimer::singleShot(0, this, [&] {
            auto *about = qobject_cast<TqvAboutForm *>(QApplication::activeModalWidget());
            // On the second start there is no dialog: the timer then fires in a later wait, and
            // seen keeps its false values.
            if (!about)
                return;
            // The findings are kept in flags and checked after show(). A failing QVERIFY here
            // would leave the function before closeAbout(), and the modal dialog would stay open.
            seen.dialog = true;
            seen.english = about->Language() == 0 && about->windowTitle() == QStringLiteral("About ");
            seen.paymentPage = about->pcAbout->currentWidget() == about->tsPayment;
            auto *host = qobject_cast<TfrmMain *>(about->parentWidget());
            seen.hostHidden = host && !host->isVisible();
            closeAbout(about);
        });
        fixture->program().show();
        if (start == 1) {
            QVERIFY(seen.dialog);
            QVERIFY(seen.english);
            QVERIFY(seen.paymentPage);
            QVERIFY(seen.hostHidden);
            QVERIFY(!host().AboutForm->isVisible());
        } else {
            // The settings written at the first end make this a later start.
            QVERIFY(!seen.dialog);
            QVERIFY(!QApplication::activeModalWidget());
        }
        QVERIFY(QTest::qWaitForWindowActive(&host(), WindowWait));
        QCOMPARE(QApplication::focusWidget(), form().nseValue);
        fixture->end();
        QCOMPARE(QFile::exists(fixture->settingsPath()), true);
        QCoreApplication::processEvents(); // lets a timer that found no dialog go
    }
}

// The About command has to show the dialog in English, which is language 0, and on its payment
// page, whatever state the dialog was left in.
void ConverterFormTest::aboutCommandShowsEnglish()
{
    startUp();
    TqvAboutForm *about = host().AboutForm;
    // The dialog is put into language 1 and on the credits page before the command, so a reset
    // that does not happen shows up. The 0 in the middle covers a dialog that is English already,
    // and the second 1 shows that the reset works again.
    for (int language : {1, 0, 1}) {
        about->setLanguage(language);
        about->pcAbout->setCurrentWidget(about->tsCredits);
        QString title;
        bool paymentPage = false;
        // Queued before the command is triggered, because trigger() returns only when the dialog
        // has been closed.
        QTimer::singleShot(0, this, [&] {
            if (QApplication::activeModalWidget() != about)
                return;
            title = about->windowTitle();
            paymentPage = about->pcAbout->currentWidget() == about->tsPayment;
            closeAbout(about);
        });
        host().actAbout->trigger();
        // The title stays empty if the timer did not find this dialog as the modal one, so this
        // comparison also proves that the dialog came up. The blank at the end belongs to the
        // expected title.
        QCOMPARE(title, QStringLiteral("About "));
        QCOMPARE(about->Language(), 0);
        QVERIFY(paymentPage);
        QVERIFY(!about->isVisible());
    }
    // The converter's links and credits are in place from the first showing.
    QCOMPARE(about->HomePageTXT(), QStringLiteral("www.example.com/pelmar-ovel"));
    QCOMPARE(about->URLHomePage(), QStringLiteral("http://www.example.com/pelmar-ovel"));
    QCOMPARE(about->MailTo(), QStringLiteral("mailto:pelmar.ovel@example.com?subject=Pelmar Ovel"));
    // In the link the address is percent-encoded: %2e is the full stop and %40 the at sign.
    QVERIFY(about->URLPayment().contains(QStringLiteral("pelmar%2eovel%40example%2ecom")));
    QCOMPARE(about->lbCredits->count(), 1);
    QVERIFY(about->lbCredits->selectedItems().isEmpty());
}

void ConverterFormTest::exitShortcutEndsTheLoopAndSaves()
{
    QVERIFY(QFile::remove(fixture->settingsPath()));
    // With the settings file removed this is a first start, and startUp() would wait in the About
    // dialog unless a timer closed it from within the dialog's event loop.
    QTimer::singleShot(0, this, [] {
        if (auto *about = qobject_cast<TqvAboutForm *>(QApplication::activeModalWidget()))
            closeAbout(about);
    });
    startUp();
    QVERIFY(!QFile::exists(fixture->settingsPath()));
    // A position of the test's own choosing, looked for in the saved settings as Left=140 and
    // Top=120.
    host().move(140, 120);

    bool stillOpen = false;
    // Queued so that the key arrives while exec() is running; the loop it has to end does not
    // exist before that.
    QTimer::singleShot(0, this, [this] { QTest::keyClick(form().nseValue, Qt::Key_Q, Qt::ControlModifier); });
    // Should Ctrl+Q fail to close the window, this ends the loop instead.
    QTimer::singleShot(20000, this, [&] {
        stillOpen = true;
        QCoreApplication::quit();
    });
    // The emergency quit() makes exec() return 0 as well, so only stillOpen tells whether the
    // shortcut closed the window.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!stillOpen);
    QVERIFY(!host().isVisible());
    // Closing the window writes nothing yet; the settings are saved when the program ends, in
    // fixture->end() below.
    QVERIFY(!QFile::exists(fixture->settingsPath()));

    fixture->end();
    const QString saved = QString::fromUtf8(fixture->settings());
    QVERIFY2(saved.contains(QStringLiteral("[Main]")), qPrintable(saved));
    QVERIFY(saved.contains(QStringLiteral("Slim=0")));
    QVERIFY(saved.contains(QStringLiteral("Left=140")));
    QVERIFY(saved.contains(QStringLiteral("Top=120")));
}

// Each row checks one line of the same listing; the test itself types the value and chooses the
// unit.
void ConverterFormTest::typingListsEveryUnit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");
    // Two megabytes, in the separators of this test run (see the check on
    // Separators() in the test).
    QTest::newRow("bit") << 0 << QStringLiteral("16,777,216.00  Bit        b   ");
    // 2 MB are 2 x 1024 x 1024 = 2,097,152 bytes and, times 8, 16,777,216 bits. Divided by 1024,
    // that makes 16,384 kilobits.
    QTest::newRow("kilobit") << 1 << QStringLiteral("16,384.00  Kilobit   Kb   ");
    QTest::newRow("byte") << 7 << QStringLiteral("2,097,152.00  Byte       B   ");
    QTest::newRow("kilobyte") << 8 << QStringLiteral("2,048.00  Kilobyte  KB   ");
    // The chosen unit's line ends in " < " where the others end in three blanks, so the marker
    // does not change a line's length.
    QTest::newRow("megabyte") << 9 << QStringLiteral("2.00  Megabyte  MB < ");
    // 2 / 1024 is about 0.00195, which two decimals show as 0.00.
    QTest::newRow("gigabyte") << 10 << QStringLiteral("0.00  Gigabyte  GB   ");
}

void ConverterFormTest::typingListsEveryUnit()
{
    QFETCH(int, row);
    QFETCH(QString, line);
    startUp();
    // The test runs with English numeric settings (see its CMake entry),
    // and that is what gives these lines their comma and full stop.
    QCOMPARE(form().Separators().decimal, std::string("."));
    QCOMPARE(form().Separators().thousands, std::string(","));

    chooseUnit(form().cbDenomination, 9);
    QCOMPARE(form().cbDenomination->currentText(), QStringLiteral("megabyte"));
    // Without a value, a change of unit lists nothing.
    QVERIFY(listingLines(form()).isEmpty());
    type(QStringLiteral("2"));
    QCOMPARE(form().nseValue->text(), QStringLiteral("2"));
    const QStringList lines = listingLines(form());
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines[row], line);
    // Counted over the whole listing, so a second marker is noticed whichever row this run looks
    // at.
    QCOMPARE(lines.filter(QStringLiteral(" < ")).size(), 1);
}

void ConverterFormTest::unitChangeAloneMovesTheMarker()
{
    startUp();
    chooseUnit(form().cbDenomination, 9);
    type(QStringLiteral("2"));
    QCOMPARE(listingLines(form())[9], QStringLiteral("2.00  Megabyte  MB < "));

    // Kilobyte: the same text now means 2 KB.
    chooseUnit(form().cbDenomination, 8);
    QStringList lines = listingLines(form());
    QCOMPARE(lines.size(), 14);
    // 2 KB are 2 x 1024 = 2,048 bytes and 2 / 1024 = 0.00195 megabytes, which rounds to 0.00. The
    // marker has to leave row 9 when it appears in row 8.
    QCOMPARE(lines[8], QStringLiteral("2.00  Kilobyte  KB < "));
    QCOMPARE(lines[7], QStringLiteral("2,048.00  Byte       B   "));
    QCOMPARE(lines[9], QStringLiteral("0.00  Megabyte  MB   "));

    // And with the mouse, through the open list.
    form().cbDenomination->showPopup();
    QAbstractItemView *view = form().cbDenomination->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window(), WindowWait));
    const QModelIndex bit = view->model()->index(0, 0);
    // The first item may be scrolled out of sight after a choice further down, and visualRect()
    // gives a position in the visible viewport, where the click has to fall.
    view->scrollTo(bit);
    ovel::test::click(view->viewport(), Qt::LeftButton, view->visualRect(bit).center());
    QCOMPARE(form().cbDenomination->currentIndex(), 0);
    lines = listingLines(form());
    QCOMPARE(lines[0], QStringLiteral("2.00  Bit        b < "));
    // 2 bits / 8 = 0.25 bytes. The field still holds the "2" typed at the start, so only the unit
    // has changed the listing.
    QCOMPARE(lines[7], QStringLiteral("0.25  Byte       B   "));
    QCOMPARE(form().nseValue->text(), QStringLiteral("2"));
}

void ConverterFormTest::fixedFormatLabelAndBoxToggleTheFormat()
{
    startUp();
    chooseUnit(form().cbDenomination, 9);
    type(QStringLiteral("2"));
    // Kept as the reference: every even number of toggles must bring back exactly these lines.
    const QStringList fixed = listingLines(form());
    QCOMPARE(fixed[0], QStringLiteral("16,777,216.00  Bit        b   "));

    ovel::test::click(form().lbFixDec);
    QVERIFY(!form().cxFixDec->isChecked());
    QStringList general = listingLines(form());
    QCOMPARE(general.size(), 14);
    QCOMPARE(general[0], QStringLiteral("16777216  Bit        b   "));
    QCOMPARE(general[9], QStringLiteral("2  Megabyte  MB < "));
    // The general format writes 2 / 1024 with all its digits, where the fixed format rounds it to
    // 0.00, and it leaves out the thousands separators, as row 0 shows.
    QCOMPARE(general[10], QStringLiteral("0.001953125  Gigabyte  GB   "));

    ovel::test::click(form().lbFixDec);
    QVERIFY(form().cxFixDec->isChecked());
    QCOMPARE(listingLines(form()), fixed);

    // The box itself, cut to its square, does the same.
    ovel::test::click(form().cxFixDec, Qt::LeftButton, QPoint(7, form().cxFixDec->height() / 2));
    QVERIFY(!form().cxFixDec->isChecked());
    QCOMPARE(listingLines(form()), general);
    QTest::keyClick(form().cxFixDec, Qt::Key_Space);
    QVERIFY(form().cxFixDec->isChecked());
    QCOMPARE(listingLines(form()), fixed);
}

void ConverterFormTest::doubleClickOnTheLabelIsOneClick()
{
    startUp();
    type(QStringLiteral("2"));
    const QStringList fixed = listingLines(form());
    QLabel *label = form().lbFixDec;
    const QPointF at = QRectF(label->rect()).center();
    // The events a real double click brings: the second press is followed
    // by a double-click event before its release.
    const auto send = [&](QEvent::Type type) {
        // buttons() lists what is still held down after the event, so a release names the left
        // button as its cause but has none held. A press and a double-click event report it as
        // held.
        QMouseEvent event(type, at, label->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &event);
    };
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        send(type);
    // The whole double click must count as one toggle. If its second half toggled too, the box
    // would be checked again and the listing would be back in the fixed format.
    QVERIFY(!form().cxFixDec->isChecked());
    QVERIFY(listingLines(form()) != fixed);

    // The next single click counts again.
    ovel::test::click(label);
    QVERIFY(form().cxFixDec->isChecked());
    QCOMPARE(listingLines(form()), fixed);
}

void ConverterFormTest::clearEmptiesFieldAndListing()
{
    startUp();
    type(QStringLiteral("12"));
    QCOMPARE(listingLines(form()).size(), 14);
    // The focus is moved off the field first, so that its return can only come from the click on
    // "C".
    form().cbDenomination->setFocus();
    QVERIFY(!form().nseValue->hasFocus());

    clickAt(form().btClear, form().btClear->rect().center());
    QCOMPARE(form().nseValue->text(), QString());
    QVERIFY(listingLines(form()).isEmpty());
    QVERIFY(form().nseValue->hasFocus());

    // Again on the empty field: nothing to empty, the focus still comes back.
    form().cbDenomination->setFocus();
    clickAt(form().btClear, form().btClear->rect().center());
    QCOMPARE(form().nseValue->text(), QString());
    QVERIFY(form().nseValue->hasFocus());
    // Neither the emptied field nor the second click on "C" may raise an error box.
    QVERIFY(boxes().isEmpty());
}

void ConverterFormTest::dropSumsTheFiles_data()
{
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<QString>("before"); // the field's text before the drop
    QTest::addColumn<int>("unitBefore");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("rows"); // "row=line" checks of the final listing
    QTest::addColumn<int>("listings");     // listings written by the drop

    // The total is listed once, in bytes.
    QTest::newRow("1000 + 24 bytes")
        << QList<qint64>{1000, 24} << QString() << 0 << QStringLiteral("1024")
        << QStringList{QStringLiteral("7=1,024.00  Byte       B < "), QStringLiteral("8=1.00  Kilobyte  KB   ")} << 1;
    // A total of zero is written into the field as "0" and the unit still becomes byte, but there
    // is no listing: rows is empty and the count is 0.
    QTest::newRow("zero bytes") << QList<qint64>{0} << QStringLiteral("5") << 9 << QStringLiteral("0") << QStringList()
                                << 0;
    // The field's text is "1024" before and after, so only the unit changes, from megabyte to
    // byte. The listing must still be written, and just once.
    QTest::newRow("total equal to the field") << QList<qint64>{1000, 24} << QStringLiteral("1024") << 9
                                              << QStringLiteral("1024")
                                              << QStringList{QStringLiteral("7=1,024.00  Byte       B < ")} << 1;
}

void ConverterFormTest::dropSumsTheFiles()
{
    QFETCH(QList<qint64>, sizes);
    QFETCH(QString, before);
    QFETCH(int, unitBefore);
    QFETCH(QString, after);
    QFETCH(QStringList, rows);
    QFETCH(int, listings);

    QStringList paths;
    for (qint64 size : sizes) {
        // The number is taken before the path is added, so the files are file0.bin, file1.bin and
        // so on.
        paths << fixture->filePath(QStringLiteral("file%1.bin").arg(paths.size()));
        writeFile(paths.last(), size);
    }
    startUp();
    chooseUnit(form().cbDenomination, unitBefore);
    type(before);

    QList<QStringList> written;
    // Connected after the unit and the value are entered, so that only the drop's own changes are
    // counted. The signal also comes when the listing is emptied, and those states are skipped.
    connect(form().meResult, &QTextEdit::textChanged, this, [&] {
        if (!form().meResult->toPlainText().isEmpty())
            written << listingLines(form());
    });
    QVERIFY(drop(paths));
    // The handler refers to a local list, while both ends of the connection outlive this function;
    // left connected, a later change of the listing would write to a list that is gone.
    disconnect(form().meResult, nullptr, this, nullptr);

    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
    QCOMPARE(form().nseValue->text(), after);
    QCOMPARE(form().cbDenomination->currentIndex(), ovel::engine::ByteUnit);
    const QStringList lines = listingLines(form());
    // An empty rows column is itself a check: it demands an empty listing.
    QCOMPARE(lines.isEmpty(), rows.isEmpty());
    for (const QString &check : rows) {
        // The split is at the first "=": "7=1,024.00  Byte       B < " gives row 7 and the rest as
        // its line. value() below answers an empty text for a row that is not there, so a short
        // listing fails the comparison and does not end the program.
        const int row = check.section(QLatin1Char('='), 0, 0).toInt();
        QCOMPARE(lines.value(row), check.section(QLatin1Char('='), 1));
    }
    QCOMPARE(written.size(), listings);
    if (!written.isEmpty())
        QCOMPARE(written.last(), lines);
}

void ConverterFormTest::dropThatCannotBeReadChangesNothing_data()
{
    QTest::addColumn<QStringList>("bad");     // name=kind, relative to the test folder: folder, fifo or missing
    QTest::addColumn<QStringList>("reasons"); // what the box says of each

    // The expected reasons come from strerror(), so they follow the C library's wording in the
    // locale of the test run.
    const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("folder") << QStringList{QStringLiteral("a folder=folder")}
                            << QStringList{QString::fromLocal8Bit(std::strerror(EISDIR))};
    // Refused by its type: opening a pipe would wait for a writer.
    QTest::newRow("named pipe") << QStringList{QStringLiteral("pipe=fifo")} << QStringList{QStringLiteral("Is a named pipe")};
    QTest::newRow("removed before the drop") << QStringList{QStringLiteral("gone.bin=missing")} << QStringList{missing};
    // With several bad paths every one is reported, in the order of the drop, and not just the
    // first.
    QTest::newRow("every bad path, a line each")
        << QStringList{QStringLiteral("gone.bin=missing"), QStringLiteral("pipe=fifo")}
        << QStringList{missing, QStringLiteral("Is a named pipe")};
}

void ConverterFormTest::dropThatCannotBeReadChangesNothing()
{
    QFETCH(QStringList, bad);
    QFETCH(QStringList, reasons);

    const QString good = fixture->filePath(QStringLiteral("good.bin"));
    writeFile(good, 100);
    QStringList dropped{good};
    QStringList lines;
    // Builds the drop and the expected message side by side, so the lines are in the order in
    // which the bad paths are dropped.
    for (qsizetype i = 0; i < bad.size(); ++i) {
        const QString badPath = fixture->filePath(bad[i].section(QLatin1Char('='), 0, 0));
        const QString kind = bad[i].section(QLatin1Char('='), 1);
        // The kind "missing" creates nothing, so its path is dropped without a file behind it.
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(fixture->path()).mkdir(bad[i].section(QLatin1Char('='), 0, 0)));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(badPath).constData(), 0600), 0);
        // A readable file stands before and after every bad one. If the readable ones were summed
        // all the same, a single bad path would leave 2 x 100 = 200 in the field instead of the
        // "5" typed below.
        dropped << badPath << good;
        lines << QStringLiteral("Cannot open file \"%1\". %2.").arg(badPath, reasons[i]);
    }

    startUp();
    chooseUnit(form().cbDenomination, 9);
    type(QStringLiteral("5"));
    const QStringList listing = listingLines(form());
    QCOMPARE(listing.size(), 14);

    QVERIFY(drop(dropped));
    // One box for the whole drop, with a line for each bad path; a box per file would make this
    // list longer.
    QCOMPARE(boxes(), QStringList{QStringLiteral("Pelmar Ovel|") + lines.join(QLatin1Char('\n'))});
    QCOMPARE(form().nseValue->text(), QStringLiteral("5"));
    QCOMPARE(form().cbDenomination->currentIndex(), 9);
    QCOMPARE(listingLines(form()), listing);
}

// Names in Latin-1 reach the drop as percent-encoded bytes; the files they
// name are summed, as ovel --files sums them.
void ConverterFormTest::dropSumsFilesWhoseNamesAreNotUtf8()
{
    // The names are handled as std::filesystem::path, which on Unix keeps the bytes as they are. A
    // QString holds Unicode text and could lose bytes that are not valid UTF-8.
    const std::filesystem::path folder = QFile::encodeName(fixture->path()).toStdString();
    const std::filesystem::path names[] = {folder / "caf\xe9.bin", folder / "\xff\xfe.bin"};
    std::ofstream(names[0], std::ios::binary) << std::string(1000, 'x');
    std::ofstream(names[1], std::ios::binary) << std::string(24, 'y');
    // The folder's path is percent-encoded as well, with its slashes kept. In a text/uri-list each
    // entry ends in a carriage return and a line feed.
    const QByteArray base = "file://" + QUrl::toPercentEncoding(fixture->path(), "/");
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), base + "/caf%E9.bin\r\n" + base + "/%FF%FE.bin\r\n");

    startUp();
    QVERIFY(drop(data));
    for (const auto &name : names)
        std::filesystem::remove(name); // QTemporaryDir cannot remove these names
    QVERIFY2(boxes().isEmpty(), qPrintable(boxes().join(QLatin1Char('\n'))));
    // 1000 + 24 = 1024, so both files were found under their exact bytes.
    QCOMPARE(form().nseValue->text(), QStringLiteral("1024"));
    QCOMPARE(form().cbDenomination->currentIndex(), ovel::engine::ByteUnit);
}

void ConverterFormTest::clicksReachTheControlUnderThePointer_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("x"); // in the control, at half its height
    QTest::newRow("C") << "C" << 10;
    // Three points across the field show whether a neighbouring control covers a part of it.
    QTest::newRow("value field, left edge") << "value" << 3;
    QTest::newRow("value field, left part") << "value" << 60;
    QTest::newRow("value field, middle") << "value" << 150;
}

void ConverterFormTest::clicksReachTheControlUnderThePointer()
{
    QFETCH(QString, control);
    QFETCH(int, x);
    startUp();
    type(QStringLiteral("42"));
    // Starting from the unit selector, the focus on the value field at the end must come from the
    // click.
    form().cbDenomination->setFocus();
    QTRY_VERIFY(form().cbDenomination->hasFocus());

    // The two controls are of different classes, so one branch is cast to give the conditional
    // expression the common type QWidget *.
    QWidget *target = control == QLatin1String("C") ? static_cast<QWidget *>(form().btClear) : form().nseValue;
    const QPoint at(x, target->height() / 2);
    // Checked before the click, so that a covering control is reported as such and not as a click
    // without effect.
    QCOMPARE(host().childAt(target->mapTo(&host(), at)), target);
    clickAt(target, at);
    // The same check serves both targets, because "C" hands the focus to the value field.
    QTRY_VERIFY(form().nseValue->hasFocus());
    // "C" empties the field; a click in the field keeps its text.
    QCOMPARE(form().nseValue->text(), control == QLatin1String("C") ? QString() : QStringLiteral("42"));
}

void ConverterFormTest::selectorLeftEdgeFollowsSlimMode_data()
{
    QTest::addColumn<bool>("startSlim");
    QTest::newRow("normal at start") << false;
    QTest::newRow("slim at start") << true;
}

void ConverterFormTest::selectorLeftEdgeFollowsSlimMode()
{
    QFETCH(bool, startSlim);
    QVERIFY(writeSettings(startSlim));
    startUp();
    QCOMPARE(host().PrefsSlim(), startSlim);
    // Slim mode puts the selector 6 pixels further to the right, at 226 instead of 220.
    QCOMPARE(form().cbDenomination->x(), startSlim ? 226 : 220);

    // Both ways, by the property and by the menu item.
    for (bool slim : {!startSlim, startSlim, !startSlim}) {
        // The command toggles, so it is triggered only when the mode differs from the wanted one.
        // Starting from normal, the rounds ask for slim, normal and slim, and each needs one
        // trigger.
        if (host().PrefsSlim() != slim)
            host().actSlim->trigger();
        QCOMPARE(host().PrefsSlim(), slim);
        QCOMPARE(form().cbDenomination->x(), slim ? 226 : 220);
        // The property is switched away and back, which leaves the mode where the menu command put
        // it. The position is read at once after each call, so the move must not wait for the
        // event loop.
        host().setPrefsSlim(!slim);
        QCOMPARE(form().cbDenomination->x(), slim ? 220 : 226);
        host().setPrefsSlim(slim);
        QCOMPARE(form().cbDenomination->x(), slim ? 226 : 220);
    }
    // The selector keeps its size and its row.
    QCOMPARE(form().cbDenomination->geometry().size(), QSize(129, 21));
    QCOMPARE(form().cbDenomination->y(), 22);
}

void ConverterFormTest::overflowLeavesAnEmptyListing_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("fixed");

    // 1E4932 still fits the extended type, whose largest value is about 1.19E4932, but as kilobits
    // it is 1.024E4935 bits, which does not. The row after it checks the negative side in the
    // general format.
    QTest::newRow("1E4932 kilobit") << QStringLiteral("1E4932") << 1 << true;
    QTest::newRow("-1E4932 kilobit, general") << QStringLiteral("-1E4932") << 1 << false;
    // An exabyte is 2^63 or about 9.22E18 bits, so this value comes to about 1.84E4932 bits, just
    // above the limit of 1.19E4932.
    QTest::newRow("2E4913 exabyte") << QStringLiteral("2E4913") << 13 << true;
}

void ConverterFormTest::overflowLeavesAnEmptyListing()
{
    QFETCH(QString, value);
    QFETCH(int, unit);
    QFETCH(bool, fixed);

    startUp();
    chooseUnit(form().cbDenomination, unit);
    if (!fixed)
        ovel::test::click(form().lbFixDec);
    // All keys but the last come first: "1E493" is still listed without an error box, so the box
    // below can be laid to the one key that makes it "1E4932".
    type(value.chopped(1));
    QCOMPARE(listingLines(form()).size(), 14);
    QVERIFY(boxes().isEmpty());

    type(value.right(1));
    QCOMPARE(boxes(), QStringList{QStringLiteral("Pelmar Ovel|Floating point overflow.")});
    QVERIFY(listingLines(form()).isEmpty());
    // The overflow empties the listing only. Text, unit and format stay as the user left them, so
    // the value can be corrected.
    QCOMPARE(form().nseValue->text(), value);
    QCOMPARE(form().cbDenomination->currentIndex(), unit);
    QCOMPARE(form().cxFixDec->isChecked(), fixed);

    // The field stays usable: one key back, and the listing returns.
    QTest::keyClick(form().nseValue, Qt::Key_Backspace);
    QCOMPARE(listingLines(form()).size(), 14);
    // The box recorded before is still in the list; a count of 1 means that the correction brought
    // no second one.
    QCOMPARE(boxes().size(), 1);
}

void ConverterFormTest::statusSaysWhyTheListingIsEmpty_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("status");

    const QString notANumber = QStringLiteral("Not a number here; the decimal separator is \".\".");
    QTest::newRow("German decimal comma") << QStringLiteral("1,5") << notANumber;
    // The field does not take the thousands separators that the listing writes.
    QTest::newRow("grouped as the listing writes it") << QStringLiteral("1,572,864.00") << notANumber;
    // The value is 1E4999 and the next row's 1E4933, both above the largest extended value of
    // about 1.19E4932. Here the typed number itself is out of range, whereas in the overflow test
    // it can be read and only its conversion fails.
    QTest::newRow("exponent too long to read") << QStringLiteral("0.0001e5003")
                                               << QStringLiteral("The number is out of range.");
    QTest::newRow("beyond the extended range") << QStringLiteral("1e4933")
                                               << QStringLiteral("The number is out of range.");
}

void ConverterFormTest::statusSaysWhyTheListingIsEmpty()
{
    QFETCH(QString, value);
    QFETCH(QString, status);
    const QString usual = QStringLiteral("Enter a value, or drop file(s) to convert denomination.");
    startUp();
    type(value);
    QVERIFY(listingLines(form()).isEmpty());
    QCOMPARE(host().StatusText(), status);
    // Text that cannot be read is reported in the status text alone; the error box is for a
    // conversion that overflows.
    QVERIFY(boxes().isEmpty());

    // The next value brings the listing and the usual text back.
    ovel::test::click(form().btClear);
    // The usual text is back as soon as the field is empty, before a new value is typed.
    QCOMPARE(host().StatusText(), usual);
    type(QStringLiteral("2"));
    QCOMPARE(listingLines(form()).size(), 14);
    QCOMPARE(host().StatusText(), usual);
}

// A row's number taken as a user takes it: by double-click, by Ctrl+C, and
// by the listing's right-click menu, into the clipboard and, where there is
// one, the X primary selection.
void ConverterFormTest::resultsAreTakenWhole()
{
    startUp();
    // In bytes this is 1,572,864 / 8 = 196,608, the number expected from row 7 below.
    type(QStringLiteral("1572864")); // bits
    QTextEdit *listing = form().meResult;
    QClipboard *clipboard = QApplication::clipboard();
    const auto taken = [clipboard](const QString &text) {
        return clipboard->text() == text &&
               (!clipboard->supportsSelection() || clipboard->text(QClipboard::Selection) == text);
    };
    // A point within a row's number, as the listing lays it out.
    const auto inNumber = [listing](int row) {
        // Three characters into row 0 the caret stands in "1,5|72,864.00", between two separators.
        // cursorRect() answers in the viewport's coordinates, which is why the mouse events are
        // sent to the viewport.
        QTextCursor at(listing->document()->findBlockByNumber(row));
        at.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        return listing->cursorRect(at).center();
    };

    QTest::mouseDClick(listing->viewport(), Qt::LeftButton, {}, inNumber(0));
    // The selection has to run across the commas and the full stop and end before the unit's name.
    QCOMPARE(listing->textCursor().selectedText(), QStringLiteral("1,572,864.00"));
    if (clipboard->supportsSelection())
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("1,572,864.00"));
    QTest::keyClick(listing, Qt::Key_C, Qt::ControlModifier);
    // Retried, because clipboard contents can pass through the window system and need not be there
    // at once.
    QTRY_VERIFY(taken(QStringLiteral("1,572,864.00")));

    // Nothing selected: the caret's row.
    listing->setTextCursor(QTextCursor(listing->document()->findBlockByNumber(7)));
    QTest::keyClick(listing, Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY(taken(QStringLiteral("196,608.00")));

    // The menu of the row under the pointer.
    const struct
    {
        // The key that picks the command in the menu: "c" copies the number as listed, "g" the
        // number without its thousands separators, "l" the whole listing.
        QString mnemonic;
        QString text;
    } commands[] = {{QStringLiteral("c"), QStringLiteral("1,572,864.00")},
                    {QStringLiteral("g"), QStringLiteral("1572864.00")},
                    {QStringLiteral("l"), listingLines(form()).join(QLatin1Char('\n'))}};
    for (const auto &command : commands) {
        // Before the first round the caret is in row 7 and the pointer in row 0, so the copied
        // number shows which of the two the menu goes by.
        clickAt(listing->viewport(), inNumber(0), Qt::RightButton);
        QMenu *menu = nullptr;
        // The assignment is part of the retried expression, so menu is set as soon as the popup is
        // open. The extra parentheses keep it a single macro argument that is meant as an
        // assignment.
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QTest::keyClicks(menu, command.mnemonic);
        // The menu must be gone before the next round, or that round would find this one still
        // open.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        if (command.mnemonic != QLatin1String("l")) {
            QTRY_VERIFY2(taken(command.text), qPrintable(clipboard->text()));
            continue;
        }
        // The whole listing, its columns kept: every line as long as the longest.
        QTRY_VERIFY(clipboard->text().count(QLatin1Char('\n')) == 13);
        // 14 rows joined by 13 line breaks, with none after the last, so the split gives exactly
        // the rows.
        const QStringList copied = clipboard->text().split(QLatin1Char('\n'));
        for (qsizetype row = 0; row < copied.size(); ++row) {
            QCOMPARE(copied[row].size(), copied[0].size());
            // The copied lines are padded to a common width and the listing's are not, so the
            // blanks at both ends are left out of the comparison.
            QCOMPARE(copied[row].trimmed(), listingLines(form())[row].trimmed());
        }
    }
}

void ConverterFormTest::filesDroppedOnTheFieldAreSummed()
{
    const QString path = fixture->filePath(QStringLiteral("k.bin"));
    writeFile(path, 2048);
    startUp();
    type(QStringLiteral("5"));

    // Dropped where the user lets go: over the value field, through the
    // window, with the names as text beside the URLs as file managers send.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // A text field may take dropped text as input of its own. With the path offered as text too,
    // the test shows that the files are summed and the path is not inserted.
    data.setText(path);
    const QPoint at = form().nseValue->mapTo(&host(), form().nseValue->rect().center());
    // A drop follows a drag that has entered the window and been accepted, so both events are
    // sent, in this order and to the same point.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host().windowHandle(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host().windowHandle(), &dropped);
    QVERIFY(dropped.isAccepted());
    QCOMPARE(host().DroppedFiles(), QStringList{path});
    // The total replaces the "5" typed before; it is not appended to it.
    QCOMPARE(form().nseValue->text(), QStringLiteral("2048"));
}

void ConverterFormTest::pastedValueIsListed()
{
    startUp();
    QGuiApplication::clipboard()->setText(QStringLiteral("1536"));
    form().nseValue->setFocus();
    QTRY_VERIFY(form().nseValue->hasFocus());
    // Sent to the window and not to the field, so the keys take the way of real ones, through
    // shortcuts and focus. Delete has nothing to remove here and must leave the field empty.
    QTest::keyClick(host().windowHandle(), Qt::Key_Delete);
    QCOMPARE(form().nseValue->text(), QString());
    QTest::keyClick(host().windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form().nseValue->text(), QStringLiteral("1536"));
    QVERIFY(!form().meResult->toPlainText().isEmpty());
}

void ConverterFormTest::keyboardOpensTheMenus_data()
{
    QTest::addColumn<bool>("slim");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("menu"); // "file" or "context"

    // The columns hold keys and modifiers as int; the test turns them back into Qt's types when it
    // sends them.
    const int none = Qt::NoModifier;
    QTest::newRow("F10 opens File") << false << int(Qt::Key_F10) << none << "file";
    QTest::newRow("slim: F10 opens the context menu") << true << int(Qt::Key_F10) << none << "context";
    QTest::newRow("Shift+F10") << false << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "context";
    QTest::newRow("slim: Shift+F10") << true << int(Qt::Key_F10) << int(Qt::ShiftModifier) << "context";
    QTest::newRow("Menu key") << false << int(Qt::Key_Menu) << none << "context";
    QTest::newRow("slim: Menu key") << true << int(Qt::Key_Menu) << none << "context";
}

void ConverterFormTest::keyboardOpensTheMenus()
{
    QFETCH(bool, slim);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    QVERIFY(writeSettings(slim));
    startUp();
    QCOMPARE(host().PrefsSlim(), slim);
    QMenu *expected = menu == QLatin1String("file") ? host().miFile : host().pabMain;

    // From every control the Tab key reaches.
    QList<QWidget *> controls;
    // The focus chain is a ring, so the walk ends when it comes back to a control already in the
    // list. Hidden and disabled widgets, those the Tab key skips and those of other windows are
    // passed over.
    for (QWidget *w = form().nseValue; !controls.contains(w); w = w->nextInFocusChain())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == &host())
            controls << w;
    QVERIFY2(controls.size() >= 5, qPrintable(QString::number(controls.size())));
    for (QWidget *control : controls) {
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        // The key goes to the window, so the focused control gets it first, as with a real key
        // press.
        QTest::keyClick(host().windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QWidget *open = nullptr;
        QTRY_VERIFY2((open = QApplication::activePopupWidget()), qPrintable(control->objectName()));
        // The listing's own menu: its Copy commands, then all of the window's.
        auto *listingMenu = form().meResult->findChild<QMenu *>(QStringLiteral("pmListing"));
        // The listing is the one control with a context menu of its own; F10 for the File menu
        // works there as it does everywhere else.
        const bool listing = menu == QLatin1String("context") && control == form().meResult;
        QVERIFY2(open == (listing ? listingMenu : expected),
                 qPrintable(control->objectName() + QLatin1Char(' ') + open->objectName()));
        if (listing) {
            // The listing's menu must offer the window's commands as well, so nothing is out of
            // reach while the focus is there.
            for (QAction *command : expected->actions())
                QVERIFY(listingMenu->actions().contains(command));
        }
        // Only one menu opened, and Escape gives the focus back.
        QTest::keyClick(open, Qt::Key_Escape);
        if (menu == QLatin1String("file") && QApplication::activePopupWidget() == nullptr)
            QTest::keyClick(host().windowHandle(), Qt::Key_Escape); // leaves the menu bar
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_VERIFY2(control->hasFocus(), qPrintable(control->objectName()));
    }
    // The menu works from the keyboard: Slim from the context menu, by its
    // accelerator-less caption's arrow keys, switches the mode back.
    if (menu == QLatin1String("context")) {
        QTest::keyClick(host().windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(host().pabMain));
        // Makes the item current directly, so the test does not depend on its place in the menu;
        // Return then carries it out.
        host().pabMain->setActiveAction(host().pabSlim);
        QTest::keyClick(host().pabMain, Qt::Key_Return);
        QTRY_COMPARE(host().PrefsSlim(), !slim);
    }
}

void ConverterFormTest::listingShowsFocus()
{
    startUp();
    // A value is needed, as an empty listing would leave no text for the selection below.
    type(QStringLiteral("1"));
    form().meResult->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(form().meResult->hasFocus());
    // Read-only, yet with a caret to show the focus, and text the keyboard selects.
    QVERIFY(form().meResult->isReadOnly());
    QVERIFY(form().meResult->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // Ctrl+Shift+End extends the selection from the caret to the end of the text.
    QTest::keyClick(host().windowHandle(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(form().meResult->textCursor().hasSelection());
}

void ConverterFormTest::screenReaderWalkNamesEveryControl_data()
{
    QTest::addColumn<bool>("slim");
    QTest::newRow("full") << false;
    QTest::newRow("slim") << true;
}

void ConverterFormTest::screenReaderWalkNamesEveryControl()
{
    QFETCH(bool, slim);
    QVERIFY(writeSettings(slim));
    startUp();

    // The window is a frame that carries its title, as Orca announces it.
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&host());
    QVERIFY(root);
    QCOMPARE(root->role(), QAccessible::Window);
    QCOMPARE(root->text(QAccessible::Name), host().windowTitle());

    // Walk the tree as a screen reader does, from the window down.
    QList<QAccessibleInterface *> pending{root};
    QStringList names;
    bool caption = false;
    QAccessibleInterface *close = nullptr;
    while (!pending.isEmpty()) {
        // Taken from the front while children are added at the back, so the tree is walked level
        // by level.
        QAccessibleInterface *face = pending.takeFirst();
        // The children are queued before the visibility check, so visible ones below an invisible
        // element are still visited.
        for (int i = 0; i < face->childCount(); ++i)
            if (QAccessibleInterface *child = face->child(i))
                pending << child;
        if (face->state().invisible)
            continue;
        const QAccessible::Role role = face->role();
        const QString name = face->text(QAccessible::Name);
        // One match anywhere in the tree is enough. The last condition keeps an empty caption from
        // matching a text without a name.
        caption |= role == QAccessible::StaticText && name == host().TitleCaption() && !name.isEmpty();
        if (role == QAccessible::Button && name == QStringLiteral("Close"))
            close = face;
        // The roles a user can act on; elements with other roles may go without a name.
        const bool control = role == QAccessible::Button || role == QAccessible::PushButton ||
                             role == QAccessible::CheckBox || role == QAccessible::ComboBox ||
                             role == QAccessible::EditableText || role == QAccessible::Link ||
                             role == QAccessible::MenuItem;
        if (!control)
            continue;
        // A name made of blanks counts as none. The message gives the role and the names found
        // before, which helps to place the control in the window.
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(QStringLiteral("unnamed control, role %1, after %2")
                                                           .arg(int(role))
                                                           .arg(names.join(QLatin1Char(',')))));
        names << name;
    }
    QVERIFY2(caption, "the title band's caption");
    QVERIFY2(names.size() >= 4, qPrintable(names.join(QLatin1Char(','))));
    // The slim close button is a button that its press action works.
    QCOMPARE(close != nullptr, slim);
    // The button is there in slim mode only, so the full window's run ends with the check above.
    if (close) {
        QVERIFY(close->actionInterface());
        // Pressed through the accessibility interface, without a mouse or key event, as assistive
        // software does it. The window may close a little later, hence the retried check.
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!host().isVisible());
    }
}

// The class with Q_OBJECT is defined in this source and not in a header, so the code that moc
// generates for it is included here, after the class.
OVEL_PROGRAM_TEST_MAIN(ConverterFormTest)
#include "ConverterFormTest.moc"
