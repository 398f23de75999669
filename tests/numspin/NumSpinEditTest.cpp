/*
 * Drives a TdpNumSpinEdit through key, mouse, clipboard, drag and accessibility events and checks
 * the text, focus and change notifications that come out. Qt Test calls init() before each test
 * function or data row and cleanup() after it, so each starts with a fresh window holding a
 * container, the field and a second line edit to move focus to. The OnChange handler set in init()
 * appends its sender to a shared list, which tests clear after their own setup and then compare.
 * Tests with a _data() partner run once per row, and the expected text in a row is what is left
 * after the field has filtered the input.
 */
#include "controls/NumSpinEdit.h"
#include "tests/WindowPointer.h"
#include "tests/WindowWait.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <stdexcept>

using ovel::test::WindowWait;

namespace {

// Key tokens of the filter table beside ordinary characters.
constexpr QChar Backspace = u'\b';
// The values only have to differ from each other and from the characters the rows type, as press()
// turns each one back into a real key. Being single characters, they can be joined with ordinary
// text in one key string.
constexpr QChar Return = u'\r';
constexpr QChar Escape = u'\x1b';
constexpr QChar CtrlV = u'\x16';
constexpr QChar ShiftInsert = u'\x12';
constexpr QChar CtrlA = u'\x01';
constexpr QChar Home = u'\x02';
constexpr QChar Delete = u'\x7f';

// Sends one element of a filter row to the widget: a token as its key with modifiers, an ASCII
// character as itself, and anything else as a hand-made event pair.
void press(QWidget *w, QChar key)
{
    // Tokens are matched first because they all lie below 0x80 and would otherwise be sent as
    // plain characters by the branch below. A new token needs both a constant above and a case
    // here.
    switch (key.unicode()) {
    case u'\b': QTest::keyClick(w, Qt::Key_Backspace); return;
    case u'\r': QTest::keyClick(w, Qt::Key_Return); return;
    case u'\x1b': QTest::keyClick(w, Qt::Key_Escape); return;
    case u'\x16': QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); return;
    case u'\x12': QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); return;
    case u'\x01': QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); return;
    case u'\x02': QTest::keyClick(w, Qt::Key_Home); return;
    case u'\x7f': QTest::keyClick(w, Qt::Key_Delete); return;
    }
    if (key.unicode() < 0x80) {
        QTest::keyClick(w, char(key.unicode()));
        return;
    }
    // Characters QTest cannot spell go as the key events a keyboard layout sends.
    QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    // The key code is 0, so the character travels only as the event's text. sendEvent() delivers
    // at once and does not take ownership, which is why both events can live on the stack.
    QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

} // namespace

class NumSpinEditTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and again before each data row, so no row sees text or
    // options left by the one before.
    void init();
    void cleanup();

    void filter_data();
    void filter();
    void newFieldIsLaidOutAndReadsZero();
    void selectsAllOnEnter();
    void zeroIfEmptyOnExit();
    void linkedUpDownWritesTheField();
    void placeUpDownEndsTheLink();
    void assignedKeyPressReplacesTheFilter();
    void contextMenuOffersFilteredPaste();
    void focusBackFromAPopupOrWindowKeepsTheCaret_data();
    void focusBackFromAPopupOrWindowKeepsTheCaret();
    void assistiveTextIsTyped_data();
    void assistiveTextIsTyped();
    void captionLabelTakesNoClicks();
    void handlerErrorsAreShownNotThrown();
    void destructorFreesCompanions();
    void pastedTextIsTyped_data();
    void pastedTextIsTyped();
    void draggedFilesAreLeftToTheWindow();

private:
    // Owns the container and the second line edit through Qt's parent links. The field hangs below
    // the container, so it must be deleted before this is reset, or already be set to null.
    std::unique_ptr<QWidget> window;
    QWidget *container = nullptr;
    // A test that deletes the field itself must set this to null, because cleanup() deletes it
    // again.
    TdpNumSpinEdit *field = nullptr;
    QLineEdit *other = nullptr;
    // Senders passed to OnChange, in call order. A null entry comes from a click on the up-down
    // buttons, a non-null one from the field's own text change.
    QList<QObject *> changes;

    // Focus may arrive only after events have been processed, so the check polls instead of
    // testing once.
    void focusField()
    {
        field->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(field->hasFocus());
    }
};

// Builds the window anew and leaves it active, since keyboard focus can only be held in an active
// window.
void NumSpinEditTest::init()
{
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    container = new QWidget(window.get());
    // The container has no layout, so the field keeps whatever position and size it gives itself.
    // The space must hold the field with its buttons: placeUpDownEndsTheLink() reaches 130 + 15 =
    // 145 across and 4 + 25 = 29 down.
    container->setMinimumSize(200, 30);
    other = new QLineEdit(window.get());
    layout->addWidget(container);
    layout->addWidget(other);
    field = new TdpNumSpinEdit(container);
    // The test object is the same for all rows, so the list still holds the previous row's senders
    // until it is emptied.
    changes.clear();
    // Set after construction, so nothing the constructor does is recorded.
    field->OnChange = [this](QObject *sender) { changes.append(sender); };
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get(), WindowWait));
}

void NumSpinEditTest::cleanup()
{
    // handlerErrorsAreShownNotThrown() installs a recorder that refers to a local list. Removing
    // it here, where cleanup also runs after a failed check, keeps it from being called once that
    // list is gone.
    ovel::setErrorBoxRecorder({});
    // Must come before the window is reset: the window would delete the field as a descendant, and
    // this pointer would then be deleted a second time. A null pointer is fine here.
    delete field;
    window.reset();
}

// Each row gives the three options, the text set beforehand, the keys typed at its end and the
// text that must remain.
void NumSpinEditTest::filter_data()
{
    QTest::addColumn<bool>("comma");
    QTest::addColumn<bool>("point");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    const QString none;
    QTest::newRow("second full stop dropped") << true << true << true << none << "1.5.2" << "1.52";
    QTest::newRow("minus only at the start") << true << true << true << none << "1-2" << "12";
    QTest::newRow("minus typed at the start") << true << true << true << "12" << QString(Home) + "-" << "-12";
    // The minus after the e is refused because it is not at the start, so five typed characters
    // leave "-1e5".
    QTest::newRow("one minus, even for an exponent") << true << true << true << none << "-1e-5" << "-1e5";
    // Small and capital e are counted apart: "1e5" still takes one E, while the next row shows
    // that it refuses another e.
    QTest::newRow("E beside e") << true << true << true << "1e5" << "E" << "1e5E";
    QTest::newRow("second e dropped") << true << true << true << "1e5" << "e" << "1e5";
    QTest::newRow("comma and point together") << true << true << false << none << "1,000.5" << "1,000.5";
    // With all three options off, the comma, point and minus drop out of "1,2.3-4e5E" and the
    // digits, e and E stay.
    QTest::newRow("defaults keep digits and E") << false << false << false << none << "1,2.3-4e5E" << "1234e5E";
    QTest::newRow("only the allowed separator") << false << true << false << none << "1,5.5" << "15.5";
    QTest::newRow("letters, blanks and signs") << true << true << true << none << "a b+x*/" << "";
    // An Arabic-Indic three and a full-width two are digits to Unicode but not to the filter. They
    // take the event pair path in press().
    QTest::newRow("other digits") << false << false << false << none << QString::fromUtf8("1٣２") << "1";
    QTest::newRow("backspace") << false << false << false << none << QString("12") + Backspace + "3" << "13";
    QTest::newRow("delete still edits") << false << false << false << "123" << QString(Home) + Delete << "23";
    QTest::newRow("return and escape") << false << false << false << "5" << QString(Return) + Escape << "5";
    // The clipboard holds a letter, a 7 and the Ctrl+V control character. Only the 7 is added to
    // the "1", and the control character must neither appear nor start another paste.
    QTest::newRow("ctrl+v pastes, filtered") << false << false << false << "1" << QString(CtrlV) << "17";
    QTest::newRow("shift+insert pastes, filtered") << false << false << false << "1" << QString(ShiftInsert)
                                                   << "17";
    // The filter looks at the text as it is before the selection is replaced. The selected "1.5"
    // still contains a point, so the typed one is refused and nothing is replaced.
    QTest::newRow("replaced selection counts") << true << true << true << "1.5" << QString(CtrlA) + "." << "1.5";
    // The selection begins at position 0, which counts as the start, so the minus is accepted and
    // replaces "12".
    QTest::newRow("minus over a selection from 0") << true << true << true << "12" << QString(CtrlA) + "-" << "-";
    QTest::newRow("ten characters at most") << false << false << false << none << "123456789012" << "1234567890";
}

void NumSpinEditTest::filter()
{
    QFETCH(bool, comma);
    QFETCH(bool, point);
    QFETCH(bool, negative);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, expected);

    // Pasted text is typed through the filter: only the 7 gets in.
    QGuiApplication::clipboard()->setText(QStringLiteral("a7\x16"));
    // The options must be set before typing, because they decide on each key as it arrives.
    field->setAllowDecComma(comma);
    field->setAllowDecPoint(point);
    field->setAllowNegValue(negative);
    focusField();
    // Set after focusing, since entering the field can select its text and the first key would
    // then replace it. setText() leaves the cursor at the end with nothing selected, so keys are
    // appended unless the row moves first.
    field->setText(start);
    for (QChar key : keys)
        press(field, key);
    QCOMPARE(field->text(), expected);
}

void NumSpinEditTest::newFieldIsLaidOutAndReadsZero()
{
    QCOMPARE(field->text(), QStringLiteral("0"));
    QCOMPARE(field->size(), QSize(121, 21));
    QCOMPARE(field->maxLength(), 10);
    QVERIFY(field->alignment() & Qt::AlignRight);
    QVERIFY(!field->AllowDecComma() && !field->AllowDecPoint() && !field->AllowNegValue());
    QCOMPARE(field->parentWidget(), container);
    // The buttons and the caption are siblings of the field, not its children, so Qt does not
    // delete them with the field. destructorFreesCompanions() checks that the field does it.
    QCOMPARE(field->UD->parentWidget(), container);
    QCOMPARE(field->Title->parentWidget(), container);
    QVERIFY(field->Title->text().isEmpty());
    QVERIFY(!field->Title->autoFillBackground());
    QVERIFY(field->upDownLinked());
    QVERIFY(field->acceptDrops()); // for text; files go to the window
    // A parent is required: without one the constructor throws instead of making a top-level
    // field.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, TdpNumSpinEdit(nullptr));
}

void NumSpinEditTest::selectsAllOnEnter()
{
    // Text set from code is not filtered. The point stays although typed points are refused by
    // default.
    field->setText(QStringLiteral("12.5"));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // The focus must arrive by keyboard from another control, because that is an entry that
    // selects everything.
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), QStringLiteral("12.5"));

    // Typing over the selection replaces it.
    QTest::keyClick(field, '7');
    QCOMPARE(field->text(), QStringLiteral("7"));
}

void NumSpinEditTest::zeroIfEmptyOnExit()
{
    focusField();
    field->clear();
    // Clearing the field is itself a text change, so the list is emptied to leave only what
    // leaving the field causes.
    changes.clear();
    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("0"));
    // Putting in the zero counts as one change, with the field as sender.
    QCOMPARE(changes, QList<QObject *>{field});

    // A field with text keeps it.
    focusField();
    field->setText(QStringLiteral("42"));
    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("42"));
}

void NumSpinEditTest::linkedUpDownWritesTheField()
{
    // The buttons sit flush against the field's right edge, 15 pixels wide and as tall as the
    // field.
    QCOMPARE(field->UD->geometry(), QRect(field->x() + field->width(), field->y(), 15, field->height()));
    ovel::test::click(field->UD->upButton());
    ovel::test::click(field->UD->upButton());
    QCOMPARE(field->text(), QStringLiteral("2"));
    // The field changes, then the click reaches the change handler without sender.
    QCOMPARE(changes, (QList<QObject *>{field, nullptr, field, nullptr}));

    focusField();
    field->setText(QStringLiteral("50"));
    // The step starts from the text now in the field, not from the value the earlier clicks
    // reached: after 2 and then a set "50", Up gives 51.
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("51"));
    field->setText(QStringLiteral("100"));
    QTest::keyClick(field, Qt::Key_Up);
    // The linked range ends at 100 and, below, at 0. A step past either end leaves the text alone
    // and does not wrap.
    QCOMPARE(field->text(), QStringLiteral("100"));
    field->setText(QStringLiteral("0"));
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("0"));
}

void NumSpinEditTest::placeUpDownEndsTheLink()
{
    field->move(30, 4);
    field->resize(100, 25);
    // Moves the buttons to the field's new edge, 30 + 100 = 130, and at the same time cuts the
    // link between them and the text.
    field->PlaceUpDown();
    QVERIFY(!field->upDownLinked());
    QCOMPARE(field->UD->geometry(), QRect(130, 4, 15, 25));

    field->setText(QStringLiteral("5"));
    changes.clear();
    ovel::test::click(field->UD->upButton());
    ovel::test::click(field->UD->downButton());
    QCOMPARE(field->text(), QStringLiteral("5"));
    // Without the link a click still calls the change handler with a null sender, but no entry for
    // the field precedes it because the text stays "5".
    QCOMPARE(changes, (QList<QObject *>{nullptr, nullptr}));

    focusField();
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("5"));
}

void NumSpinEditTest::assignedKeyPressReplacesTheFilter()
{
    // The key is passed by reference, so the handler can swap it: "a" goes in as "9". The plus is
    // left as it is and gets in, which shows that the built-in filter no longer runs once a
    // handler is assigned.
    field->OnKeyPress = [](QObject *, QChar &key) {
        if (key == u'a')
            key = u'9';
    };
    focusField();
    field->clear();
    QTest::keyClicks(field, "a+");
    QCOMPARE(field->text(), QStringLiteral("9+"));
}

void NumSpinEditTest::contextMenuOffersFilteredPaste()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("abc12"));
    field->clear();
    focusField();
    ovel::test::click(field, Qt::RightButton);
    QMenu *menu = nullptr;
    // The assignment sits inside the condition so that each poll looks for the popup again until
    // the menu is open.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QAction *paste = nullptr;
    QAction *copy = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == QStringLiteral("&Paste"))
            paste = action;
        if (action->text() == QStringLiteral("&Copy"))
            copy = action;
    }
    QVERIFY(paste && copy);
    QVERIFY(paste->isEnabled());
    // Nothing is selected in the empty field, so there is nothing to copy.
    QVERIFY(!copy->isEnabled());
    // Chosen from the keyboard, as a user without a pointer would.
    QTest::keyClick(menu, Qt::Key_P);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(field->text(), QStringLiteral("12"));

    // Nothing to paste: the item is there but greyed.
    QGuiApplication::clipboard()->clear();
    ovel::test::click(field, Qt::RightButton);
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    bool greyed = false;
    for (QAction *action : menu->actions())
        greyed |= action->text() == QStringLiteral("&Paste") && !action->isEnabled();
    QVERIFY(greyed);
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void NumSpinEditTest::focusBackFromAPopupOrWindowKeepsTheCaret_data()
{
    // Names the branch the test takes. "menu" and "window" are matched by name, and any other
    // value goes to the second control.
    QTest::addColumn<QString>("away");
    QTest::addColumn<QString>("expected"); // after typing 9 back in the field
    // The caret stands after "15", so a 9 typed there gives "15936". Had the return selected
    // everything, as it does in the last row, the text would be just "9".
    QTest::newRow("own menu closed with Escape") << "menu" << "15936";
    QTest::newRow("another window and back") << "window" << "15936";
    QTest::newRow("another control and back") << "control" << "9";
}

void NumSpinEditTest::focusBackFromAPopupOrWindowKeepsTheCaret()
{
    QFETCH(QString, away);
    QFETCH(QString, expected);
    field->setText(QStringLiteral("1536"));
    focusField();
    // Also drops any selection made on entry, which the next check confirms.
    field->setCursorPosition(2);
    QVERIFY(!field->hasSelectedText());

    QWidget *top = window.get();
    // Declared outside the branches so that the second window still exists when focus is checked
    // and the 9 is typed.
    std::unique_ptr<QWidget> elsewhere;
    if (away == QLatin1String("menu")) {
        // A right click where the user makes it, hit-tested by the window.
        const QPoint at = field->mapTo(top, QPoint(field->width() - 20, field->height() / 2));
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, at);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    } else if (away == QLatin1String("window")) {
        elsewhere = std::make_unique<QLineEdit>();
        elsewhere->show();
        elsewhere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(elsewhere.get(), WindowWait));
        // Waits for the focus to be really gone. Otherwise the check after the branches could pass
        // before the field had left and come back.
        QTRY_VERIFY(!field->hasFocus());
        top->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(top, WindowWait));
    } else {
        other->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(other->hasFocus());
        QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, '9');
    QCOMPARE(field->text(), expected);
}

// Insert rows use only the start position, value rows neither position. Positions count characters
// from 0, with the end not included.
void NumSpinEditTest::assistiveTextIsTyped_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("allowAll"); // comma, point and minus allowed
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");

    QTest::newRow("insert drops letters and signs") << "insert" << true << "" << 0 << 0 << "x-y" << "-";
    QTest::newRow("insert keeps number characters") << "insert" << false << "12" << 1 << 1 << "a3b" << "132";
    QTest::newRow("insert minus away from the start") << "insert" << true << "12" << 1 << 1 << "-" << "12";
    QTest::newRow("insert a second point") << "insert" << true << "1.5" << 3 << 3 << ".2" << "1.52";
    QTest::newRow("insert refused options") << "insert" << false << "7" << 1 << 1 << ",.-5" << "75";
    QTest::newRow("insert past the maximum length") << "insert" << false << "" << 0 << 0 << "123456789012"
                                                    << "1234567890";
    // Position 40 in a two-character text is taken as 2, so the 3 is appended.
    QTest::newRow("insert beyond the end is clamped") << "insert" << false << "12" << 40 << 40 << "3" << "123";
    // The 2 replaces the whole range and takes the old point with it, so the new point is accepted
    // afterwards.
    QTest::newRow("replace types over the range") << "replace" << true << "1.5" << 0 << 3 << "2.5" << "2.5";
    // Here the point comes first, while "1.5" is still in place, and is refused. The 5 then
    // replaces the range.
    QTest::newRow("replaced text counts for the first key") << "replace" << true << "1.5" << 0 << 3 << ".5"
                                                            << "5";
    QTest::newRow("replace part") << "replace" << true << "1e5" << 1 << 2 << "E" << "1E5";
    QTest::newRow("set value") << "value" << false << "7" << 0 << 0 << "3.14e0" << "314e0";
    QTest::newRow("set value with a comma") << "value" << true << "7" << 0 << 0 << "-1,5,5" << "-1,55";
    // Removing the first two characters of "-1.5" leaves ".5". Deleting only takes text away, so
    // the result is not checked as typed input.
    QTest::newRow("delete is an editing key") << "delete" << true << "-1.5" << 0 << 2 << "" << ".5";
}

void NumSpinEditTest::assistiveTextIsTyped()
{
    QFETCH(QString, route);
    QFETCH(bool, allowAll);
    QFETCH(QString, before);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, text);
    QFETCH(QString, after);
    field->setAllowDecComma(allowAll);
    field->setAllowDecPoint(allowAll);
    field->setAllowNegValue(allowAll);
    field->setText(before);
    // Setting the starting text may already have called the handler, so the list is emptied before
    // the route runs.
    changes.clear();

    // What a screen reader reaches through the platform's accessibility bridge.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(field);
    QVERIFY(face);
    QCOMPARE(face->text(QAccessible::Value), before);
    QAccessibleEditableTextInterface *editable = face->editableTextInterface();
    QVERIFY(editable);
    QVERIFY(face->textInterface());
    QVERIFY(face->state().editable);
    if (route == QLatin1String("insert"))
        editable->insertText(start, text);
    else if (route == QLatin1String("replace"))
        editable->replaceText(start, end, text);
    else if (route == QLatin1String("delete"))
        editable->deleteText(start, end);
    else
        face->setText(QAccessible::Value, text);
    QCOMPARE(field->text(), after);
    QCOMPARE(face->text(QAccessible::Value), after);
    QCOMPARE(face->textInterface()->characterCount(), int(after.size()));
    // Each accepted change is heard, as typing is.
    QCOMPARE(changes.isEmpty(), after == before);
}

void NumSpinEditTest::captionLabelTakesNoClicks()
{
    // The caption keeps its default place, over the field's left part.
    QVERIFY(field->Title->geometry().intersects(field->geometry()));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    // Five pixels in from the left edge, where the caption lies over the field.
    const QPoint at = field->mapTo(window.get(), QPoint(5, field->height() / 2));
    // The hit test has to pass through the caption and find the field. The click below goes to the
    // window, so Qt chooses the target the same way.
    QCOMPARE(window->childAt(at), static_cast<QWidget *>(field));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(field->hasFocus());
}

void NumSpinEditTest::handlerErrorsAreShownNotThrown()
{
    QStringList shown;
    // Takes the message in place of an error box. It refers to the local list, so it may not
    // outlive this function; cleanup() removes it.
    ovel::setErrorBoxRecorder([&](const QString &, const QString &text) { shown << text; });
    field->OnChange = [](QObject *) { throw std::runtime_error("Floating point overflow"); };
    focusField();
    QTest::keyClick(field, '5');
    // One key gives exactly one message, with a full stop added to the exception's text. The
    // exception must stop inside the field, as Qt does not support exceptions thrown through its
    // event delivery.
    QCOMPARE(shown, QStringList{QStringLiteral("Floating point overflow.")});
}

void NumSpinEditTest::destructorFreesCompanions()
{
    // A QPointer turns null when its object is destroyed, so these show whether the companions
    // went with the field.
    QPointer<TUpDown> ud = field->UD;
    QPointer<QLabel> title = field->Title;
    delete field;
    // Keeps cleanup() from deleting the field a second time.
    field = nullptr;
    QVERIFY(ud.isNull());
    QVERIFY(title.isNull());

    // Destroying the container first takes the field and its companions along.
    auto *owner = new QWidget;
    auto *second = new TdpNumSpinEdit(owner);
    QPointer<TdpNumSpinEdit> guard = second;
    // In this order the parent is deleting its children while the field's destructor runs, so a
    // companion may already be gone and must not be freed twice.
    delete owner;
    QVERIFY(guard.isNull());
}

void NumSpinEditTest::pastedTextIsTyped_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text"); // on the clipboard, or dragged
    QTest::addColumn<QString>("after");

    QTest::newRow("ctrl+v into an empty field") << "ctrl+v" << "" << "1536" << "1536";
    QTest::newRow("ctrl+v keeps number characters") << "ctrl+v" << "" << "abc12" << "12";
    // "1.5" already has a point, so the one in ".25" is dropped and the digits are appended,
    // giving "1.525".
    QTest::newRow("ctrl+v a second point") << "ctrl+v" << "1.5" << ".25" << "1.525";
    // Eight characters are there and ten are allowed, so only the 9 and the 0 of "9012" fit.
    QTest::newRow("ctrl+v past the maximum length") << "ctrl+v" << "12345678" << "9012" << "1234567890";
    QTest::newRow("ctrl+v a minus not at the start") << "ctrl+v" << "5" << "-3" << "53";
    QTest::newRow("ctrl+v over the whole text") << "select+ctrl+v" << "1.5" << "2.5" << "2.5";
    QTest::newRow("shift+insert keeps number characters") << "shift+insert" << "" << "x1,5 kB" << "1,5";
    QTest::newRow("middle button pastes the selection") << "middle" << "" << "abc12" << "12";
    QTest::newRow("dropped text") << "drop" << "" << " 1.5.2 " << "1.52";
    QTest::newRow("dropped text beside text") << "drop" << "7" << "x1" << "71";
}

void NumSpinEditTest::pastedTextIsTyped()
{
    QFETCH(QString, route);
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The middle button pastes the X11 selection, which is separate from the clipboard, so the row
    // is skipped where the platform has none.
    const bool selection = route == QLatin1String("middle");
    if (selection && !clipboard->supportsSelection())
        QSKIP("This platform has no X11 selection to paste.");

    field->setAllowDecComma(true);
    field->setAllowDecPoint(true);
    field->setAllowNegValue(true);
    focusField();
    field->setText(before);
    clipboard->setText(text, selection ? QClipboard::Selection : QClipboard::Clipboard);
    // Polls until the text can be read back, so that the paste does not run against older
    // contents.
    QTRY_COMPARE(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard), text);
    changes.clear();

    QWindow *top = window->windowHandle();
    // Three pixels from the right edge, so that a drop lands after the existing text, as the row
    // from "7" to "71" needs.
    const QPoint inside = ovel::test::inWindow(field, QPoint(field->width() - 3, field->height() / 2));
    if (route == QLatin1String("ctrl+v")) {
        // Keys go to the window, not straight to the field, so they pass through Qt's own delivery
        // to the widget with focus.
        QTest::keyClick(top, Qt::Key_V, Qt::ControlModifier);
    } else if (route == QLatin1String("select+ctrl+v")) {
        QTest::keyClick(top, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(top, Qt::Key_V, Qt::ControlModifier);
    } else if (route == QLatin1String("shift+insert")) {
        QTest::keyClick(top, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (route == QLatin1String("middle")) {
        QTest::mouseClick(top, Qt::MiddleButton, {}, inside);
    } else {
        // A drag from another program, dropped at the field's right end.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(inside, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        // The enter event has to come before the drop, because Qt picks the widget under the drag
        // from it.
        QApplication::sendEvent(top, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(inside, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(top, &drop);
        QVERIFY(drop.isAccepted());
        // The source offers both copy and move. Copy must be chosen, since a move would let the
        // source remove its own text.
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    }
    QCOMPARE(field->text(), after);
    QCOMPARE(changes.isEmpty(), after == before);
}

void NumSpinEditTest::draggedFilesAreLeftToTheWindow()
{
    // A window that takes file drops, as the host does, behind the field.
    class DropWindow : public QWidget
    {
    public:
        QList<QUrl> dropped;

    protected:
        void dragEnterEvent(QDragEnterEvent *event) override
        {
            // Only drags that carry URLs are taken, so an accepted enter event below means the
            // file list was recognised.
            event->setAccepted(event->mimeData()->hasUrls());
        }
        void dropEvent(QDropEvent *event) override
        {
            dropped = event->mimeData()->urls();
            event->acceptProposedAction();
        }
    };
    DropWindow host;
    host.setAcceptDrops(true);
    auto *layout = new QVBoxLayout(&host);
    auto *box = new QWidget(&host);
    box->setMinimumSize(200, 30);
    layout->addWidget(box);
    auto *onHost = new TdpNumSpinEdit(box);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host, WindowWait));

    // A file manager offers the names as text beside the URLs.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.bin"))});
    data.setText(QStringLiteral("/tmp/a.bin"));
    const QPoint at = ovel::test::inWindow(onHost);
    // Confirms that the field is what lies under the pointer, so the drag meets it first and the
    // window gets the files only because the field passes them on.
    QCOMPARE(host.childAt(at), static_cast<QWidget *>(onHost));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host.windowHandle(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(host.windowHandle(), &drop);
    QCOMPARE(host.dropped, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.bin"))});
    QCOMPARE(onHost->text(), QStringLiteral("0"));
    // Deleted while its container still exists, as in cleanup(). Deleting it also takes it out of
    // the container's children, so the host does not delete it again.
    delete onHost;
}

// Supplies main() with a QApplication, which widgets need. The generated file is included below
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(NumSpinEditTest)
#include "NumSpinEditTest.moc"
