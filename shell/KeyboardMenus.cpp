#include "shell/KeyboardMenus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWindow>

TKeyboardMenus::TKeyboardMenus(QWidget *window, QMenuBar *menuBar, QMenu *contextMenu)
    : QObject(window), m_window(window), m_menuBar(menuBar), m_contextMenu(contextMenu)
{
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
    connect(f10, &QShortcut::activated, this, &TKeyboardMenus::openMenuBar);
    for (const QKeySequence &keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)}) {
        auto *shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, this, &TKeyboardMenus::popupContextMenu);
    }
    window->installEventFilter(this);
}

void TKeyboardMenus::openMenuBar()
{
    const QList<QAction *> menus = m_menuBar->actions();
    if (m_menuBar->isHidden() || menus.isEmpty()) {
        popupContextMenu();
        return;
    }
    m_menuBar->setActiveAction(menus.first());
}

void TKeyboardMenus::popupContextMenu()
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || focused->window() != m_window)
        focused = m_window;
    // A text control's caret, or the middle of any other control.
    const QRect caret = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QPoint at = caret.isValid() && focused->rect().contains(caret.center()) ? caret.center()
                                                                                  : focused->rect().center();
    // A control whose menu the program makes itself holds the window's
    // commands too: the keyboard gets that menu, as the mouse does.
    if (focused != m_window && focused->contextMenuPolicy() == Qt::CustomContextMenu) {
        emit focused->customContextMenuRequested(at);
        return;
    }
    m_contextMenu->popup(focused->mapToGlobal(at));
}

bool TKeyboardMenus::eventFilter(QObject *watched, QEvent *event)
{
    // Besides the key itself, some platforms (xcb) turn the Menu key into a
    // context-menu request to the native window, which would hand it to the
    // focused control: the shortcut has opened the menu by then.
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
        QWindow *native = m_window->windowHandle();
        if (native && native != m_watched) {
            if (m_watched)
                m_watched->removeEventFilter(this);
            m_watched = native;
            native->installEventFilter(this);
        }
        return false;
    }
    if (watched == m_watched && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
        if (!m_contextMenu->isVisible())
            popupContextMenu();
        return true;
    }
    return false;
}
