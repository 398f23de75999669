#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;
class QWindow;

// The menus from the keyboard, as on every Linux desktop:
// - F10 opens the menu bar's first menu; where the menu bar is hidden (slim
//   mode) it opens the window's context menu instead, the only menu left.
// - Shift+F10 and the Menu key open the window's context menu from whichever
//   control has the focus, in both modes, beside that control. Controls that
//   have a right-click menu of their own keep it for the mouse, except those
//   whose menu the program makes (a custom context menu policy), which
//   holds the window's commands as well: the keyboard opens that one.
//
// Made by the window it serves, which owns it.
class TKeyboardMenus : public QObject
{
    Q_OBJECT

public:
    TKeyboardMenus(QWidget *window, QMenuBar *menuBar, QMenu *contextMenu);

    // Opens the context menu beside the focused control (or the window).
    void popupContextMenu();
    // F10: the menu bar's first menu, or the context menu without a bar.
    void openMenuBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QMenuBar *m_menuBar;
    QMenu *m_contextMenu;
    QPointer<QWindow> m_watched;
};
