#pragma once

#include <QAccessibleWidget>

class TdpNumSpinEdit;

// What assistive technology (a screen reader, on Linux through AT-SPI) sees
// of a TdpNumSpinEdit: an editable text whose every edit goes through the
// field's typing rules (TdpNumSpinEdit::TypeText), so no text reaches the
// field unfiltered by this road either. Installed for every field by
// installNumSpinEditAccessible().
class TNumSpinEditAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface
{
public:
    explicit TNumSpinEditAccessible(TdpNumSpinEdit *field);

    QString text(QAccessible::Text t) const override;
    // The value is typed in place of the whole text; other texts are the widget's.
    void setText(QAccessible::Text t, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // Text, caret and selection, in characters of the field's text.
    void addSelection(int startOffset, int endOffset) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
    int cursorPosition() const override;
    // Not known outside the line edit: always an empty rectangle.
    QRect characterRect(int offset) const override;
    int selectionCount() const override;
    int offsetAtPoint(const QPoint &point) const override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    QString text(int startOffset, int endOffset) const override;
    void removeSelection(int selectionIndex) override;
    void setCursorPosition(int position) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int characterCount() const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // Edits: deleting is always allowed, as the Delete key is; inserted and
    // replacing text is typed key by key through the filter.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    TdpNumSpinEdit *field() const;
};

// Makes the accessibility framework use TNumSpinEditAccessible for every
// TdpNumSpinEdit. Safe to call any number of times.
void installNumSpinEditAccessible();
