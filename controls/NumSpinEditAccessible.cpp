/*
 * Lets assistive technology read, select and edit the text of a TdpNumSpinEdit. The factory hands
 * out a TNumSpinEditAccessible for such a field, and interface_cast then offers the framework its
 * text and editable-text sides. The object keeps no copy of the text, caret or selection but asks
 * the field each time. Inserted and replacing text goes through TypeText and its filter, while
 * deletion acts on the line edit directly.
 */
#include "controls/NumSpinEditAccessible.h"

#include "ui/AccessibleFactory.h"
#include "controls/NumSpinEdit.h"

namespace {

// Asked with the object's most derived class name first, so a field of a
// derived class is caught here before the plain line edit's interface.
QAccessibleInterface *numSpinEditFactory(const QString &, QObject *object)
{
    if (auto *field = qobject_cast<TdpNumSpinEdit *>(object))
        return new TNumSpinEditAccessible(field);
    // Null lets Qt go on to its other factories for other kinds of object.
    return nullptr;
}

} // namespace

void installNumSpinEditAccessible()
{
    installAccessibleFactoryOnce<numSpinEditFactory>();
}

TNumSpinEditAccessible::TNumSpinEditAccessible(TdpNumSpinEdit *field)
    : QAccessibleWidget(field, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

TdpNumSpinEdit *TNumSpinEditAccessible::field() const
{
    // The cast needs no check because the constructor takes nothing but a TdpNumSpinEdit.
    return static_cast<TdpNumSpinEdit *>(widget());
}

QString TNumSpinEditAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Value)
        return field()->text();
    return QAccessibleWidget::text(t);
}

void TNumSpinEditAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    // The whole text is selected and typed over: "12a" set on a field showing "7" leaves "12".
    field()->TypeText(0, int(field()->text().size()), text);
}

QAccessible::State TNumSpinEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !field()->isReadOnly();
    state.readOnly = field()->isReadOnly();
    state.selectableText = true;
    return state;
}

void *TNumSpinEditAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // With several base classes each base has its own address, so the cast must name the exact
    // base before the pointer becomes void.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TNumSpinEditAccessible::addSelection(int startOffset, int endOffset)
{
    // A line edit has a single selection, so adding one replaces the current one.
    setSelection(0, startOffset, endOffset);
}

QString TNumSpinEditAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // One run of plain text: no attributes anywhere.
    *startOffset = 0;
    *endOffset = characterCount();
    // The offset just past the last character is accepted: with "12", offset 2 gives the run 0 to
    // 2, offset 3 gives -1 and -1.
    if (offset < 0 || offset > *endOffset)
        *startOffset = *endOffset = -1;
    return QString();
}

int TNumSpinEditAccessible::cursorPosition() const
{
    return field()->cursorPosition();
}

QRect TNumSpinEditAccessible::characterRect(int) const
{
    // The line edit keeps its text layout to itself.
    return QRect();
}

int TNumSpinEditAccessible::selectionCount() const
{
    return field()->hasSelectedText() ? 1 : 0;
}

int TNumSpinEditAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = field()->mapFromGlobal(point);
    if (!field()->rect().contains(local))
        return -1;
    return field()->cursorPositionAt(local);
}

void TNumSpinEditAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || !field()->hasSelectedText())
        return;
    *startOffset = field()->selectionStart();
    *endOffset = field()->selectionEnd();
}

QString TNumSpinEditAccessible::text(int startOffset, int endOffset) const
{
    // Without this test, start 3 and end 2 would pass mid() a length of -1, which means everything
    // up to the end.
    if (startOffset > endOffset)
        return QString();
    return field()->text().mid(startOffset, endOffset - startOffset);
}

void TNumSpinEditAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        field()->deselect();
}

void TNumSpinEditAccessible::setCursorPosition(int position)
{
    field()->setCursorPosition(position);
}

void TNumSpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // An end before the start gives a negative length, which QLineEdit selects backwards.
    field()->setSelection(startOffset, endOffset - startOffset);
}

int TNumSpinEditAccessible::characterCount() const
{
    return int(field()->text().size());
}

void TNumSpinEditAccessible::scrollToSubstring(int, int endIndex)
{
    // The line edit scrolls to keep its caret visible, so moving the caret brings the substring's
    // end into view.
    field()->setCursorPosition(endIndex);
}

void TNumSpinEditAccessible::deleteText(int startOffset, int endOffset)
{
    // An empty range must stop here, since del() without a selection removes the character after
    // the caret.
    if (field()->isReadOnly() || startOffset >= endOffset)
        return;
    field()->setSelection(startOffset, endOffset - startOffset);
    field()->del();
}

void TNumSpinEditAccessible::insertText(int offset, const QString &text)
{
    field()->TypeText(offset, offset, text);
}

void TNumSpinEditAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    field()->TypeText(startOffset, endOffset, text);
}
