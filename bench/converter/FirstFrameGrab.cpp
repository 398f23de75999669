#include "about/AboutForm.h"
#include "app/StartUp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

// Saves what the program shows, as PNG files in a folder: the first window,
// its three menus, each with an item under the mouse, the menu bar with an
// open menu, the About dialog, slim mode with the close button at rest
// and under the mouse, and the menu bar's overflow arrow. Run by two builds,
// the files say whether a change altered a single pixel (first_frame.sh).
//
// usage: first_frame_grab <folder for the pictures>
namespace {

bool save(const QDir &folder, const char *name, const QPixmap &picture)
{
    const QString path = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (picture.toImage().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "first_frame_grab: could not write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: first_frame_grab <folder for the pictures>\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fputs("first_frame_grab: the folder does not exist\n", stderr);
        return 2;
    }
    // A later start, with its settings file in the picture folder.
    const QString exe = folder.filePath(QStringLiteral("PelmarOvel"));
    QFile ini(folder.filePath(QStringLiteral("PelmarOvel.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Main]\r\nSlim=0\r\nLeft=40\r\nTop=40\r\n") < 0)
        return 1;
    ini.close();

    prepareApplication();
    bool ok = true;
    ok &= save(folder, "extension-arrow",
               QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16));
    {
        TOvelProgram program(exe);
        program.show();
        if (!QTest::qWaitForWindowExposed(&program.frmMain))
            return 1;
        ok &= save(folder, "first-window", program.frmMain.grab());

        const std::pair<const char *, QMenu *> menus[] = {
            {"menu-file", program.frmMain.miFile}, {"menu-help", program.frmMain.miHelp},
            {"menu-context", program.frmMain.pabMain}};
        for (const auto &[name, menu] : menus) {
            menu->popup(program.frmMain.mapToGlobal(QPoint(10, 10)));
            if (!QTest::qWaitForWindowExposed(menu))
                return 1;
            ok &= save(folder, name, menu->grab());
            // The last item is enabled in every menu.
            menu->setActiveAction(menu->actions().constLast());
            ok &= save(folder, (std::string(name) + "-selected").c_str(), menu->grab());
            menu->hide();
        }

        // The unit list, built when it first opens.
        QComboBox *units = program.frmOvel.cbDenomination;
        units->showPopup();
        QWidget *list = units->view()->window();
        if (!QTest::qWaitForWindowExposed(list))
            return 1;
        ok &= save(folder, "unit-list", list->grab());
        units->hidePopup();

        for (QMenu *menu : {program.frmMain.miFile, program.frmMain.miHelp}) {
            program.frmMain.mbMain->setActiveAction(menu->menuAction());
            if (!QTest::qWaitForWindowExposed(menu))
                return 1;
            ok &= save(folder, menu == program.frmMain.miFile ? "menubar-file-open" : "menubar-help-open",
                       program.frmMain.mbMain->grab());
            menu->hide();
            QApplication::processEvents();
        }

        QTimer::singleShot(0, &app, [&] {
            auto *about = qobject_cast<TqvAboutForm *>(QApplication::activeModalWidget());
            if (!about)
                return;
            if (QTest::qWaitForWindowExposed(about))
                ok &= save(folder, "about", about->grab());
            about->accept();
        });
        program.frmMain.actAbout->trigger();

        program.frmMain.setPrefsSlim(true);
        QApplication::processEvents();
        ok &= save(folder, "slim-window", program.frmMain.grab());
        QLabel *close = program.frmMain.imgClose;
        QEnterEvent enter(QPointF(5, 5), close->mapTo(&program.frmMain, QPointF(5, 5)),
                          close->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(close, &enter);
        ok &= save(folder, "slim-close-hover", program.frmMain.grab());
        program.frmMain.setPrefsSlim(false);
    }
    return ok ? 0 : 1;
}
