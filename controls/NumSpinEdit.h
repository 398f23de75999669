#pragma once

#include "ui/ErrorBox.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <functional>

class QToolButton;

// A small up-down control: two arrow buttons that step a position within
// Min..Max. While it has an Associate it works like a buddy link: a step
// starts from the number in the associate's text and writes the new position
// back into it.
class TUpDown : public QWidget
{
    Q_OBJECT

public:
    enum TUDBtnType { btNext, btPrev };

    explicit TUpDown(QWidget *parent);

    int Position() const { return m_position; }
    void setPosition(int position);
    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Increment() const { return m_increment; }

    QLineEdit *Associate() const { return m_associate; }
    void setAssociate(QLineEdit *associate);

    // One step as a click on an arrow makes it, Click included.
    void step(TUDBtnType button);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    // After every arrow click (and every step made from the associate's
    // Up/Down keys), once the position has moved.
    void Click(TUpDown::TUDBtnType button);

private:
    QToolButton *m_up;
    QToolButton *m_down;
    QLineEdit *m_associate = nullptr;
    int m_position = 0;
    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
};

// A single-line field for typing a number, with an up-down and a caption
// label as companions. Only digits, "E", "e", backspace and, as the options
// allow, "," "." and "-" can be typed. Text that arrives any other way (Ctrl+V,
// Shift+Insert, the middle button, the context menu's Paste, text dropped on
// the field, assistive technology) is typed through the same filter, so
// "abc12" pastes as "12". Dragged files are left to the window behind.
//
// Usage: create it with its container (which becomes owner and parent of the
// field, UD and Title), set the options, then either keep UD linked or call
// PlaceUpDown(). Set OnChange to hear about text changes: it is called with
// the field as sender on every change of the text (typed or set in code; a
// text set to what it already is changes nothing), and with no sender after
// each click on UD's arrows. Handlers run inside ovel::guarded, so an error
// they raise is shown in the error box and goes no further.
//
// The field must be destroyed before its container: its destructor frees UD
// and Title, which live in the container.
class TdpNumSpinEdit : public QLineEdit
{
    Q_OBJECT

public:
    using TKeyPressEvent = std::function<void(QObject *sender, QChar &key)>;

    // owner must be a container widget; throws std::invalid_argument if null.
    explicit TdpNumSpinEdit(QWidget *owner);
    ~TdpNumSpinEdit() override;

    TUpDown *UD;
    QLabel *Title;

    bool AllowDecComma() const { return m_allowDecComma; }
    void setAllowDecComma(bool allow) { m_allowDecComma = allow; }
    bool AllowDecPoint() const { return m_allowDecPoint; }
    void setAllowDecPoint(bool allow) { m_allowDecPoint = allow; }
    bool AllowNegValue() const { return m_allowNegValue; }
    void setAllowNegValue(bool allow) { m_allowNegValue = allow; }

    // Ends the link with UD for good and puts UD just right of the field,
    // 15 pixels wide and as tall as the field.
    void PlaceUpDown();
    bool upDownLinked() const { return UD->Associate() == this; }

    // The field's events. The first three start out as the field's own
    // behaviour below; assigning one replaces that behaviour.
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnChange;

    // Discards (sets to the null character) what may not be typed here.
    void FilterKey(QObject *sender, QChar &key);
    void SelectAllOnEnter(QObject *sender);
    void ZeroIfEmptyOnExit(QObject *sender);
    void UpDownClick(TUpDown::TUDBtnType button);

    // Puts text in place of the characters start..end-1 as if it were typed
    // there key by key: each character goes through OnKeyPress (the filter)
    // like a keystroke, and a refused one is dropped. The road for text that
    // does not come from the keyboard, such as a screen reader's insertion.
    // Offsets outside the text are clamped to it.
    void TypeText(int start, int end, const QString &text);
    // Types the clipboard's text (or the X11 selection's) over the selection
    // or at the caret, through TypeText. Nothing when the system has no such
    // clipboard.
    void PasteText(QClipboard::Mode mode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The typed character after OnKeyPress, or the null character when it
    // is refused (an error in the handler refuses it too).
    QChar filtered(QChar typed);

    bool m_allowDecComma = false;
    bool m_allowDecPoint = false;
    bool m_allowNegValue = false;
};
