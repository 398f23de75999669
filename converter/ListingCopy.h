#pragma once

#include "engine/Engine.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPoint;
class QTextCursor;
class QTextEdit;
class QWidget;

// Taking results out of the listing, a row's number at a time or whole:
// - a double-click selects the number of the row under the pointer, whole
//   (grouping and decimals included), not one group of its digits;
// - Ctrl+C copies the selected text, or with nothing selected the number of
//   the row the caret is on;
// - its right-click menu, from the mouse and from the keyboard, holds three
//   Copy commands (this row's number as shown, the same without grouping,
//   the whole listing aligned) and then the window's own commands, so that
//   the listing, most of the slim window, offers all the window does.
// Everything copied goes to the clipboard and to the X primary selection.
// The separators are asked for at each copy: the locale may change.
class TListingCopy : public QObject
{
    Q_OBJECT

public:
    TListingCopy(QTextEdit *listing, QMenu *windowMenu,
                 std::function<ovel::engine::Separators()> separators, QObject *parent);

    QAction *actCopyNumber;
    QAction *actCopyPlainNumber;
    QAction *actCopyListing;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void popupMenu(const QPoint &at);
    void selectNumberAt(const QPoint &at);
    // The row's number, as shown or without grouping; empty where there is no row.
    QString numberOf(const QTextCursor &row, bool grouped) const;
    std::vector<std::string> lines() const;
    void copy(const QString &text) const;
    void enableCommands();

    QTextEdit *m_listing;
    QWidget *m_viewport;
    QMenu *m_windowMenu;
    QMenu *m_menu;
    std::function<ovel::engine::Separators()> m_separators;
    // The row the menu's commands copy: under the pointer, or the caret's.
    int m_row = 0;
};
