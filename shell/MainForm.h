#pragma once

#include "shell/AboutFormHolder.h"
#include "shell/CategoryHeader.h"
#include "settings/ProfileFile.h"
#include "ui/ErrorBox.h"
#include "shell/SharedResources.h"
#include "shell/WindowDrag.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The host window a tool fills with its own panel: menu bar, title band,
// the tool's area, status bar; slim and stay-on-top modes, drag-to-move,
// collection of dropped files, and its settings in the INI file beside the
// executable, or per user for an installed copy (loaded at the end of
// construction, saved first thing in the destructor; a failed save is shown
// in the error box).
//
// A tool attaches itself like this:
//   host.setToolPanel(panel);               // fills the area between title band and status bar
//   host.setWinMinWidth(355);               // width (the frame, if any, is outside it)
//   host.setWinMinHeight(390);              // full outer height, remembered as FullMinHeight
//   host.setWindowTitle(...); host.setTitleCaption(...); host.setStatusText(...);
//   host.setAllowFileDrop(true);
//   host.setOnAfterFileDrop([&](QObject *sender) { ... host.DroppedPaths() ... });
//   host.setPrefsSlim(host.PrefsSlim());    // re-applies slim mode now the height is known
//
// Heights are outer heights as the window system reports them (frame
// included), so in slim mode, which has no frame, the window is
// FullMinHeight - NonClientHeight - MenuBarHeight - 19 pixels tall.
class TPlaceSettling;
class TqvAboutForm;

class TfrmMain : public QWidget
{
    Q_OBJECT

public:
    static constexpr int StatusBarHeight = 19;

    // The executable's path decides where the settings file lives: the
    // program's own (as the kernel names it, bytes untouched) by default,
    // tests give a path in a folder of their own.
    TfrmMain();
    explicit TfrmMain(std::filesystem::path executable);
    explicit TfrmMain(const QString &executablePath);
    ~TfrmMain() override;

    // Controls, top to bottom.
    QMenuBar *mbMain;
    QMenu *miFile;
    QMenu *miHelp;
    QWidget *pnTitle;
    TCategoryHeader *cabtTitle;
    QLabel *imgClose;
    QLabel *imgClose1; // normal, hover and pressed pictures, never shown
    QLabel *imgClose2;
    QLabel *imgClose3;
    QStatusBar *StatusBar;
    QMenu *pabMain; // the window's right-click menu

    QAction *actOptions;
    QAction *actSlim;
    QAction *actStayOnTop;
    QAction *actExit;
    QAction *actHelp;
    QAction *actAbout;
    // The right-click menu's own items: other captions for the two modes,
    // and no glyphs, which only the menu bar shows.
    QAction *pabAbout;
    QAction *pabSlim;
    QAction *pabStayOnTop;
    QAction *pabExit;

    // Owned by the window. The About dialog is built when first asked for
    // (the About command, or a tool's first-start showing).
    TAboutFormHolder AboutForm{this};
    TqvVCForm *qvVCForm = nullptr;

    bool PrefsSlim() const { return m_prefsSlim; }
    // Whether the window is still settling into the place it was asked to
    // take at start or at a mode switch: a move until then may be undone.
    bool SettlingPlace() const;
    // Applies slim mode. Switched on before the window has ever been framed,
    // it asks the window manager for the frame it will draw, so the slim
    // height counts the real frame from the first session on.
    void setPrefsSlim(bool slim);
    bool PrefsStayOnTop() const { return m_prefsStayOnTop; }
    void setPrefsStayOnTop(bool stayOnTop);
    int WinMinWidth() const { return m_winMinWidth; }
    void setWinMinWidth(int width);
    int WinMinHeight() const { return m_fullMinHeight; }
    void setWinMinHeight(int height);
    bool AllowFileDrop() const { return m_allowFileDrop; }
    void setAllowFileDrop(bool allow);

    TNotifyEvent OnAfterFileDrop() const { return m_onAfterFileDrop; }
    void setOnAfterFileDrop(TNotifyEvent handler) { m_onAfterFileDrop = std::move(handler); }
    TNotifyEvent OnOptionsExecute() const { return m_onOptionsExecute; }
    void setOnOptionsExecute(TNotifyEvent handler) { m_onOptionsExecute = std::move(handler); }
    // The About command: the About dialog, in English, shown modally.
    // The row of the About dialog's own language table for the window's
    // language: 1 for Swedish, 0 (English) for every language it lacks.
    int aboutLanguage() const;
    void actAboutExecute();

    // Full local paths of the latest drop, in the order they came.
    const QStringList &DroppedFiles() const { return m_droppedFiles; }
    // The same paths as the bytes the dropped URLs carry, so that names that
    // are not UTF-8 still name their files.
    const std::vector<std::filesystem::path> &DroppedPaths() const { return m_droppedPaths; }

    int NonClientHeight() const { return m_nonClientHeight; }
    int MenuBarHeight() const { return m_menuBarHeight; }
    int FullMinHeight() const { return m_fullMinHeight; }
    // The minimum (outer) height the last mode switch set; 0 before any.
    int MinHeightConstraint() const { return m_minHeight; }
    // Outer height: the client height plus the frame where there is one.
    int WindowHeight() const { return height() + (m_prefsSlim ? 0 : m_nonClientHeight); }

    // The tool's panel goes here, stretched over the area between title
    // band and status bar. The host does not take ownership away from
    // whoever owns the panel; it only becomes its parent.
    void setToolPanel(QWidget *panel);
    QWidget *ToolPanel() const { return m_toolPanel; }
    QWidget *ToolArea() const { return m_toolArea; }

    QString TitleCaption() const { return cabtTitle->caption(); }
    void setTitleCaption(const QString &caption) { cabtTitle->setCaption(caption); }
    QString StatusText() const { return m_statusText->text(); }
    void setStatusText(const QString &text) { m_statusText->setText(text); }

    // The executable's path with the extension ".ini", worked out afresh
    // on every call, as text for showing and as bytes for opening; for an
    // installed copy the same name in the user's $XDG_CONFIG_HOME/PelmarOvel/.
    QString SettingsFile() const;
    const std::filesystem::path &settingsPath() const;

    // A tool's own options live in the host's section of the settings file,
    // written after the host's four keys in the same single save. The tool
    // reads its value as the file held it at load, and sets a value once it
    // has one to keep; a key never set is never written, so a file stays as
    // it was for a tool that keeps its default. ToolPrefsChanged follows
    // every new value.
    std::optional<std::string> LoadedToolPref(std::string_view key) const;
    void setToolPref(std::string_view key, std::string_view value);
    const std::vector<std::pair<std::string, std::string>> &ToolPrefs() const { return m_toolPrefs; }

    // A tool's submenu, in the File menu and in the right-click menu, just
    // above their Exit, in the menus' font and colours.
    void addToolMenu(QMenu *menu);

signals:
    // The frame comes and goes with slim mode; a tool whose layout depends
    // on the mode follows it from here.
    void PrefsSlimChanged(bool slim);
    void ToolPrefsChanged();

public:
    // Reads the settings file: modes, then the place. A Left or Top saved
    // alone is applied once the system has placed the window on the other
    // axis (when it is first shown).
    void LoadPrefs();
    // Throws as the settings file's writer does, FolderBusy when another
    // saver held its folder for longer than lockWait.
    void SavePrefs(std::chrono::milliseconds lockWait = ovel::profile::DefaultLockWait);

protected:
    // Outer minus client height as the window system reports it now.
    virtual int measureNonClientHeight() const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void InitShell();
    void createActions();
    void createMenus();
    void applyWindowFlags();
    void setOuterHeight(int height);
    void applyPendingPlace();
    // Asks the window manager, before the window is first shown, for the
    // frame it will draw; an answer that comes late corrects the heights
    // (frameAnswered) instead of leaving a guess.
    void askForFrame();
    void frameAnswered(std::optional<int> nonClientHeight);
    // The minimum (outer) height of the mode the window is in.
    int modeMinHeight() const;
    // The window manager changed the frame: the place and heights follow.
    void frameChanged();
    // Moves a window that could not be grabbed where it now is (a place
    // saved on a screen that is gone) to the nearest wholly visible place.
    void keepGrabbable();
    // Screens that shrink, appear or go away while the window is open
    // leave it grabbable, as a start does.
    void watchScreens();
    void watchScreen(QScreen *screen);
    QPoint grabbableFramePlace(const QRect &outer) const;
    void startWindowMove(const QMouseEvent *event);
    bool isBareSurface(const QPoint &pos) const;
    // The three kinds of watched object: the native window (its first
    // expose), the slim close button, and the surfaces that drag the window.
    bool nativeWindowEvent(QEvent *event);
    bool closeButtonEvent(QEvent *event);
    bool dragSurfaceEvent(QObject *watched, QEvent *event);

    void actOptionsExecute();
    void actExitExecute();
    void drawClosePictures();
    void imgCloseMouseEnter();
    void imgCloseMouseLeave();
    void imgCloseMouseDown();
    void imgCloseClick();

    std::filesystem::path m_executablePath;
    QWidget *m_toolArea;
    // The panel belongs to the tool, which may free it first.
    QPointer<QWidget> m_toolPanel;
    QLabel *m_statusText;

    bool m_prefsSlim = false;
    bool m_prefsStayOnTop = false;
    // Told that staying on top is the compositor's to grant (native Wayland).
    bool m_compositorNoted = false;
    // Shown at least once, so that its place is one the system gave it.
    bool m_shown = false;
    bool m_allowFileDrop = false;
    int m_winMinWidth = 0;
    int m_fullMinHeight = 0;
    int m_minHeight = 0;
    int m_nonClientHeight = 0;
    int m_menuBarHeight = 0;
    QStringList m_droppedFiles;
    std::vector<std::filesystem::path> m_droppedPaths;
    TNotifyEvent m_onAfterFileDrop;
    TNotifyEvent m_onOptionsExecute;

    // A saved coordinate waiting for the system to place the window on the
    // other axis.
    std::optional<int> m_pendingLeft;
    std::optional<int> m_pendingTop;
    // Where the frame was asked to go, watched until the window stands there.
    TPlaceSettling *m_placeSettling;

    TWindowDrag m_drag{this};
    bool m_closePressed = false;
    // The window manager has been asked for the frame; its answer is still
    // to come while m_framePending is set, and no place is checked meanwhile.
    bool m_frameAsked = false;
    bool m_framePending = false;
    // Set from a mode switch that mapped the window anew until it shows.
    bool m_askAboveWhenMapped = false;

    // The settings file's text as LoadPrefs read it, and the tool's keys.
    std::string m_loadedPrefs;
    // Where the settings are read and saved, decided as they are first read.
    std::filesystem::path m_settingsPath;
    std::vector<std::pair<std::string, std::string>> m_toolPrefs;
};
