#include "shell/MainForm.h"

#include "shell/PlaceSettling.h"

#include "about/AboutForm.h"
#include "shell/CloseButtonPictures.h"
#include "shell/KeyboardMenus.h"
#include "ui/AccessibleRole.h"
#include "ui/Colours.h"
#include "ui/ScreenPlace.h"
#include "ui/UnreportedMove.h"
#include "ui/WindowPlacing.h"
#include "ui/FrameExtents.h"
#include "ui/ProgramPath.h"
#include "ui/WindowsFonts.h"
#include "settings/ProfileFile.h"
#include "settings/SettingsLocation.h"

#include <QApplication>
#include <QScreen>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <limits>

namespace {

// Qt keeps a window's rectangle, frame included, in int. A saved place so
// far out that an edge of the largest window would not fit is brought in
// that far, so that no sum of place and size overflows; the window system
// (X holds 16-bit places) could not show it there anyway.
constexpr int NearestPlace = std::numeric_limits<int>::min() + QWIDGETSIZE_MAX;
constexpr int FarthestPlace = std::numeric_limits<int>::max() - 2 * QWIDGETSIZE_MAX;

int placeWithinReach(int place) { return std::clamp(place, NearestPlace, FarthestPlace); }

constexpr char SettingsSection[] = "Main";

// Local files among the dragged URLs; the host takes nothing else.
QList<QUrl> localFiles(const QMimeData *data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files << url;
    return files;
}

// The path of a local file URL as the bytes it carries. QUrl keeps
// percent-encoded bytes that are not UTF-8 as they came, where
// toLocalFile() would replace them.
std::filesystem::path localPathOf(const QUrl &url)
{
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty())
        bytes.prepend("//" + url.host(QUrl::FullyEncoded).toLatin1());
    return std::filesystem::path(bytes.toStdString());
}

} // namespace

TfrmMain::TfrmMain() : TfrmMain(runningProgramPath()) {}

TfrmMain::TfrmMain(const QString &executablePath)
    : TfrmMain(std::filesystem::path(QFile::encodeName(executablePath).toStdString()))
{
}

TfrmMain::TfrmMain(std::filesystem::path executable)
    : QWidget(nullptr), m_executablePath(std::move(executable))
{
    setObjectName(QStringLiteral("frmMain"));
    setFont(formFont());
    m_placeSettling = new TPlaceSettling(this, {
        [this] {
            QWindow *window = windowHandle();
            // Settled into its mode: framed once the frame is drawn. The
            // native window's own frame, as Qt's widget keeps the last one
            // for a while.
            return window && isVisible() && window->isExposed() && !m_framePending &&
                   (m_prefsSlim || !window->frameMargins().isNull());
        },
        [this](QPoint asked, QSize frame) { return grabbableFramePlace(QRect(asked, frame)); },
        // Farther off than a frame or a rounding: moved by someone else.
        [this](QMargins frame) { return 2 + std::max(m_nonClientHeight, frame.top() + frame.bottom()); },
    });

    mbMain = new QMenuBar(this);
    mbMain->setFixedHeight(24);
    mbMain->setFont(formFont());
    setMenuColours(mbMain);

    pnTitle = new QWidget(this);
    pnTitle->setObjectName(QStringLiteral("pnTitle"));
    pnTitle->setFixedHeight(26);
    cabtTitle = new TCategoryHeader(pnTitle);
    cabtTitle->setObjectName(QStringLiteral("cabtTitle"));
    auto *titleLayout = new QVBoxLayout(pnTitle);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(cabtTitle);

    imgClose = new QLabel(this);
    imgClose1 = new QLabel(this);
    imgClose2 = new QLabel(this);
    imgClose3 = new QLabel(this);
    for (QLabel *picture : {imgClose1, imgClose2, imgClose3})
        picture->hide();
    imgClose->setFixedSize(CloseButtonSize, CloseButtonSize);
    imgClose->hide();
    // Screen readers meet a frame with its title, and a close button.
    setAccessibleRole(this, QAccessible::Window);
    setAccessibleRole(imgClose, QAccessible::Button, true);
    imgClose->setAccessibleName(QStringLiteral("Close"));

    m_toolArea = new QWidget(this);
    m_toolArea->setObjectName(QStringLiteral("ToolArea"));
    auto *toolLayout = new QVBoxLayout(m_toolArea);
    toolLayout->setContentsMargins(0, 0, 0, 0);

    StatusBar = new QStatusBar(this);
    StatusBar->setFixedHeight(StatusBarHeight);
    StatusBar->setSizeGripEnabled(false);
    m_statusText = new QLabel(StatusBar);
    // The status text keeps the system colours, not the window's accent.
    setPaletteColour(m_statusText, QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    StatusBar->addWidget(m_statusText, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mbMain);
    layout->addWidget(pnTitle);
    layout->addWidget(m_toolArea, 1);
    layout->addWidget(StatusBar);

    createActions();
    createMenus();

    for (QObject *watched : {static_cast<QObject *>(pnTitle), static_cast<QObject *>(cabtTitle),
                             static_cast<QObject *>(mbMain), static_cast<QObject *>(imgClose)})
        watched->installEventFilter(this);

    applyWindowFlags();
    InitShell();
    watchScreens();
}

TfrmMain::~TfrmMain()
{
    // An error here is shown; the rest of the shutdown goes on.
    ovel::guarded([this] { SavePrefs(); });
}

void TfrmMain::createActions()
{
    actOptions = new QAction(QCoreApplication::translate("TfrmMain", "Options"), this);
    actOptions->setVisible(false);
    actSlim = new QAction(QCoreApplication::translate("TfrmMain", "&Slim"), this);
    actSlim->setCheckable(true);
    actStayOnTop = new QAction(QCoreApplication::translate("TfrmMain", "S&tay On Top"), this);
    actStayOnTop->setCheckable(true);
    actExit = new QAction(QCoreApplication::translate("TfrmMain", "E&xit"), this);
    actExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    actHelp = new QAction(QCoreApplication::translate("TfrmMain", "&Help"), this);
    actHelp->setShortcut(QKeySequence(Qt::Key_F1));
    actHelp->setEnabled(false);
    actAbout = new QAction(QCoreApplication::translate("TfrmMain", "&About..."), this);
    pabAbout = new QAction(actAbout->text(), this);
    pabSlim = new QAction(QCoreApplication::translate("TfrmMain", "Slim"), this);
    pabSlim->setCheckable(true);
    pabStayOnTop = new QAction(QCoreApplication::translate("TfrmMain", "Stay On Top"), this);
    pabStayOnTop->setCheckable(true);
    pabExit = new QAction(actExit->text(), this);
    // The same command shows the same shortcut. It is live only while the
    // menu itself has the keyboard, so it never competes with actExit's.
    pabExit->setShortcut(actExit->shortcut());
    pabExit->setShortcutContext(Qt::WidgetShortcut);

    // The shortcuts keep working in slim mode, when the menu bar is hidden.
    addAction(actExit);
    addAction(actHelp);

    connect(actOptions, &QAction::triggered, this, [this] { ovel::guarded([this] { actOptionsExecute(); }); });
    for (QAction *slim : {actSlim, pabSlim})
        connect(slim, &QAction::triggered, this, [this](bool on) { ovel::guarded([&] { setPrefsSlim(on); }); });
    for (QAction *top : {actStayOnTop, pabStayOnTop})
        connect(top, &QAction::triggered, this, [this](bool on) { ovel::guarded([&] { setPrefsStayOnTop(on); }); });
    for (QAction *exit : {actExit, pabExit})
        connect(exit, &QAction::triggered, this, [this] { ovel::guarded([this] { actExitExecute(); }); });
    for (QAction *about : {actAbout, pabAbout})
        connect(about, &QAction::triggered, this, [this] { ovel::guarded([this] { actAboutExecute(); }); });
}

void TfrmMain::createMenus()
{
    miFile = mbMain->addMenu(QCoreApplication::translate("TfrmMain", "&File"));
    miFile->addAction(actOptions);
    miFile->addAction(actSlim);
    miFile->addAction(actStayOnTop);
    miFile->addSeparator();
    miFile->addAction(actExit);
    miHelp = mbMain->addMenu(QCoreApplication::translate("TfrmMain", "&Help"));
    miHelp->addAction(actHelp);
    miHelp->addSeparator();
    miHelp->addAction(actAbout);

    pabMain = new QMenu(this);
    pabMain->addAction(pabAbout);
    pabMain->addSeparator();
    pabMain->addAction(actOptions);
    pabMain->addAction(pabSlim);
    pabMain->addAction(pabStayOnTop);
    pabMain->addSeparator();
    pabMain->addAction(pabExit);

    for (QMenu *menu : {miFile, miHelp, pabMain}) {
        menu->setFont(formFont());
        setMenuColours(menu);
    }
    new TKeyboardMenus(this, mbMain, pabMain);
}

void TfrmMain::InitShell()
{
    m_nonClientHeight = measureNonClientHeight();
    m_menuBarHeight = mbMain->height();

    imgClose->setParent(cabtTitle);
    imgClose->move(width() - imgClose->width() - 5, 2);
    imgClose->hide();

    qvVCForm = new TqvVCForm(this);
    actHelp->setIcon(qvVCForm->ImageList[TqvVCForm::HelpGlyph]);
    actExit->setIcon(qvVCForm->ImageList[TqvVCForm::ExitGlyph]);
    actAbout->setIcon(qvVCForm->ImageList[TqvVCForm::AboutGlyph]);

    m_droppedFiles.clear();
    m_droppedPaths.clear();
    setAllowFileDrop(false);
    m_onAfterFileDrop = nullptr;

    QFont captionFont(QStringLiteral("Comic Sans MS"), 10);
    captionFont.setBold(true);
    cabtTitle->setFont(captionFont);
    cabtTitle->setCaptionColor(Qt::black);
    cabtTitle->setGradient(AccentColour, TitleGradientEnd);
    setPaletteColour(this, QPalette::WindowText, AccentColour);

    LoadPrefs();
}

int TfrmMain::measureNonClientHeight() const
{
    // Edge to edge in wide arithmetic: no place may overflow on the way.
    const QRect frame = frameGeometry(), client = geometry();
    return int((qint64(frame.bottom()) - frame.top()) - (qint64(client.bottom()) - client.top()));
}

void TfrmMain::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (m_prefsSlim)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint;
    if (m_prefsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (flags == windowFlags())
        return;
    if (!windowsArePlacedByTheProgram() && isVisible() && windowHandle()) {
        // Hidden and shown again, a Wayland window is a new one that the
        // compositor places anew: the flags change on the shown window.
        overrideWindowFlags(flags);
        windowHandle()->setFlags(flags);
        return;
    }
    // Changing the flags hides the window; it comes back at once, in place.
    const bool wasVisible = isVisible();
    const QPoint at = pos();
    setWindowFlags(flags);
    if (wasVisible) {
        m_placeSettling->ask(at);
        show();
        // Mapped anew, the window asks again to stay above the others.
        if (m_prefsStayOnTop && windowHandle()) {
            m_askAboveWhenMapped = true;
            windowHandle()->installEventFilter(this);
        }
    }
}

void TfrmMain::setOuterHeight(int height)
{
    const int client = height - (m_prefsSlim ? 0 : m_nonClientHeight);
    // Before a tool has given its height the arithmetic can fall to zero or
    // below; the window then keeps the height it has.
    if (client > 0)
        setFixedHeight(client);
}

void TfrmMain::setPrefsSlim(bool slim)
{
    // Slim mode's height counts the frame it takes away. A window that has
    // never been shown has no frame to measure yet: ask the window manager
    // for the one it will draw, while the window still asks for one.
    if (slim && !m_prefsSlim)
        askForFrame();
    m_prefsSlim = slim;
    actSlim->setChecked(slim);
    pabSlim->setChecked(slim);
    applyWindowFlags();
    if (slim) {
        m_minHeight = modeMinHeight();
        mbMain->hide();
        drawClosePictures();
        imgClose->show();
        StatusBar->hide();
    } else {
        // Right after the frame comes back, a window manager may not have
        // drawn it yet: a reading of 0 then means "not known", and the frame
        // measured before stands until the window moves into its new frame.
        if (const int measured = measureNonClientHeight(); measured > 0) {
            m_nonClientHeight = measured;
            m_framePending = false;
        }
        mbMain->show();
        m_minHeight = modeMinHeight();
        imgClose->hide();
        StatusBar->show();
    }
    setOuterHeight(m_minHeight);
    emit PrefsSlimChanged(slim);
}

int TfrmMain::modeMinHeight() const
{
    return m_prefsSlim ? m_fullMinHeight - m_nonClientHeight - m_menuBarHeight - StatusBarHeight : m_fullMinHeight;
}

void TfrmMain::askForFrame()
{
    if (m_frameAsked || m_nonClientHeight > 0 || isVisible())
        return;
    m_frameAsked = true;
    const QSize fixed(m_winMinWidth > 0 ? m_winMinWidth : width(), std::max(1, height()));
    // A window manager that has not answered in this long is taken not to.
    auto *probe = new FrameExtentsProbe(windowFlags(), fixed, std::chrono::seconds(10), this);
    // Most answers come at once, before the window is first drawn.
    if (const auto frame = probe->answer(std::chrono::milliseconds(500))) {
        m_nonClientHeight = frame->top() + frame->bottom();
        delete probe;
        return;
    }
    if (!probe->pending()) {
        delete probe;
        return;
    }
    m_framePending = true;
    connect(probe, &FrameExtentsProbe::answered, this, [this, probe](QMargins frame) {
        probe->deleteLater();
        ovel::guarded([&] { frameAnswered(frame.top() + frame.bottom()); });
    });
    connect(probe, &FrameExtentsProbe::gaveUp, this, [this, probe] {
        probe->deleteLater();
        ovel::guarded([&] { frameAnswered(std::nullopt); });
    });
}

void TfrmMain::frameAnswered(std::optional<int> nonClientHeight)
{
    // A frame measured on the window itself meanwhile stands.
    if (!std::exchange(m_framePending, false))
        return;
    if (nonClientHeight) {
        m_nonClientHeight = *nonClientHeight;
        m_minHeight = modeMinHeight();
        setOuterHeight(m_minHeight);
    }
    if (isVisible())
        keepGrabbable();
}

void TfrmMain::setPrefsStayOnTop(bool stayOnTop)
{
    m_prefsStayOnTop = stayOnTop;
    actStayOnTop->setChecked(stayOnTop);
    pabStayOnTop->setChecked(stayOnTop);
    applyWindowFlags();
    // The choice is kept as asked; the user hears once that it may do nothing here.
    if (stayOnTop && isVisible() && !windowsArePlacedByTheProgram() && !std::exchange(m_compositorNoted, true))
        setStatusText(QCoreApplication::translate("TfrmMain", "Staying on top is up to the compositor here."));
}

void TfrmMain::setWinMinWidth(int width)
{
    m_winMinWidth = width;
    if (width > 0)
        setFixedWidth(width);
}

void TfrmMain::setWinMinHeight(int height)
{
    m_fullMinHeight = height;
    setOuterHeight(height);
}

void TfrmMain::setAllowFileDrop(bool allow)
{
    m_allowFileDrop = allow;
    setAcceptDrops(allow);
}

void TfrmMain::setToolPanel(QWidget *panel)
{
    if (m_toolPanel == panel)
        return;
    if (m_toolPanel)
        m_toolArea->layout()->removeWidget(m_toolPanel);
    m_toolPanel = panel;
    if (panel) {
        panel->setParent(m_toolArea);
        m_toolArea->layout()->addWidget(panel);
        panel->show();
    }
}

const std::filesystem::path &TfrmMain::settingsPath() const
{
    return m_settingsPath;
}

QString TfrmMain::SettingsFile() const
{
    return QFile::decodeName(QByteArray::fromStdString(settingsPath().string()));
}

void TfrmMain::LoadPrefs()
{
    using ovel::profile::intValue;
    // One read of the file for all four keys.
    // Decided once: a copy whose package is removed while it runs (its
    // desktop entry gone) still saves where it read.
    m_settingsPath = ovel::settings::settingsFileOf(m_executablePath, ovel::profile::settingsPathFor(m_executablePath));
    // Kept for the tool's keys, which it reads once it is attached.
    m_loadedPrefs = ovel::profile::readFileText(settingsPath());
    const std::string &text = m_loadedPrefs;
    setPrefsSlim(intValue(text, SettingsSection, "Slim").value_or(0) != 0);
    setPrefsStayOnTop(intValue(text, SettingsSection, "StayOnTop").value_or(0) != 0);
    // A missing position leaves the placement to the window system, axis by
    // axis: with one coordinate saved, the other is the one the system
    // chooses when it shows the window, and the saved one is applied then.
    const auto left = intValue(text, SettingsSection, "Left");
    const auto top = intValue(text, SettingsSection, "Top");
    m_pendingLeft.reset();
    m_pendingTop.reset();
    m_placeSettling->forget();
    if (left && top) {
        m_placeSettling->ask(QPoint(placeWithinReach(*left), placeWithinReach(*top)));
    } else if (left || top) {
        m_pendingLeft = left ? std::optional(placeWithinReach(*left)) : std::nullopt;
        m_pendingTop = top ? std::optional(placeWithinReach(*top)) : std::nullopt;
        if (isVisible())
            applyPendingPlace();
    }
}

void TfrmMain::applyPendingPlace()
{
    if (!m_pendingLeft && !m_pendingTop)
        return;
    m_placeSettling->ask(QPoint(m_pendingLeft.value_or(x()), m_pendingTop.value_or(y())));
    m_pendingLeft.reset();
    m_pendingTop.reset();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Closed in the middle of a drag (the session ending): where the window
    // stands is only known to the window system yet, and it is what the
    // save at exit keeps.
    if (const QPoint moved = unreportedMove(windowHandle()); !moved.isNull())
        move(pos() + moved);
    QWidget::closeEvent(event);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shown = true;
    // The system has placed the window by the time it is first exposed: a
    // coordinate saved alone is applied then, and the place checked.
    if (!event->spontaneous() && windowHandle())
        windowHandle()->installEventFilter(this);
}

QPoint TfrmMain::grabbableFramePlace(const QRect &outer) const
{
    // What a person drags the window by: the frame's title bar (the frame's
    // height stands for it), the menu bar and the title band.
    const int frame = m_prefsSlim ? 0 : m_nonClientHeight;
    const int band = frame + (mbMain->isHidden() ? 0 : m_menuBarHeight) + pnTitle->height();
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    return grabbablePlace(outer, band, areas);
}

void TfrmMain::keepGrabbable()
{
    // Checked with the real frame once the window manager has told it.
    if (m_framePending)
        return;
    // The frame as drawn once the window manager has drawn it; before, its
    // height as measured.
    const QRect drawn = frameGeometry();
    const int frame = m_prefsSlim ? 0 : m_nonClientHeight;
    QRect outer = drawn != geometry() ? drawn : QRect(pos(), QSize(width(), height() + frame));
    if (const std::optional<QPoint> asked = m_placeSettling->asked()) {
        // Out of reach where it was asked to go, it is asked elsewhere.
        outer.moveTopLeft(*asked);
        if (const QPoint place = grabbableFramePlace(outer); place != outer.topLeft())
            m_placeSettling->ask(place);
        m_placeSettling->settle();
        return;
    }
    const QPoint place = grabbableFramePlace(outer);
    if (place != outer.topLeft())
        move(place);
}

void TfrmMain::watchScreens()
{
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) { watchScreen(screen); });
    // Queued: the window system moves the window off a removed screen first.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this] { ovel::guarded([this] { if (isVisible()) keepGrabbable(); }); }, Qt::QueuedConnection);
}

void TfrmMain::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this,
            [this] { ovel::guarded([this] { if (isVisible()) keepGrabbable(); }); }, Qt::QueuedConnection);
}

bool TfrmMain::SettlingPlace() const
{
    return m_placeSettling->asked().has_value();
}

void TfrmMain::SavePrefs(std::chrono::milliseconds lockWait)
{
    const std::filesystem::path &file = settingsPath();
    // Only an installed copy's per-user folder is ours to make; a portable
    // copy's folder that is gone stays gone. A failure here shows up as the
    // write's own error.
    if (file != ovel::profile::settingsPathFor(m_executablePath))
        ovel::settings::prepareFolderFor(file);
    const std::string left = std::to_string(pos().x()), top = std::to_string(pos().y());
    // One write of all four and the tool's: the file holds this save whole or the last one.
    std::vector<ovel::profile::KeyValue> prefs = {{"Slim", m_prefsSlim ? "1" : "0"},
                                                  {"StayOnTop", m_prefsStayOnTop ? "1" : "0"}};
    // Where the program cannot know its place, the one saved stays as it is;
    // a window never shown nor placed (a session that ended during the
    // first-start About dialog) has no place of its own to save.
    const bool placed = m_shown || testAttribute(Qt::WA_Moved);
    if (placed && windowsArePlacedByTheProgram()) {
        prefs.push_back({"Left", left});
        prefs.push_back({"Top", top});
    }
    for (const auto &[key, value] : m_toolPrefs)
        prefs.push_back({key, value});
    ovel::profile::writeStrings(file, SettingsSection, prefs, lockWait);
}

void TfrmMain::actOptionsExecute()
{
    if (m_onOptionsExecute)
        m_onOptionsExecute(this);
}

void TfrmMain::actExitExecute()
{
    close();
}

int TfrmMain::aboutLanguage() const
{
    // Named by the window's catalogue, as Qt's own catalogues name their
    // layout direction: a language without the entry reads as English.
    bool isRow = false;
    const int row = QCoreApplication::translate("TfrmMain", "ABOUT_LANGUAGE_ROW",
                                                "the About dialog's language row: 0 English, 1 Swedish, 2 German")
                        .toInt(&isRow);
    return isRow ? row : 0;
}

void TfrmMain::actAboutExecute()
{
    AboutForm->setLanguage(aboutLanguage());
    AboutForm->exec();
}

// The close button shows only in slim mode, so its pictures are drawn the
// first time it is about to show, not at start; the button then starts with
// the normal picture.
void TfrmMain::drawClosePictures()
{
    if (!imgClose1->pixmap().isNull())
        return;
    const CloseButtonState states[] = {CloseButtonState::Normal, CloseButtonState::Hover,
                                       CloseButtonState::Pressed};
    QLabel *pictures[] = {imgClose1, imgClose2, imgClose3};
    for (int i = 0; i < 3; ++i)
        pictures[i]->setPixmap(QPixmap::fromImage(closeButtonPicture(states[i])));
    imgClose->setPixmap(transparentByBottomLeft(imgClose1->pixmap().toImage()));
}

void TfrmMain::imgCloseMouseEnter()
{
    imgClose->setPixmap(transparentByBottomLeft(imgClose2->pixmap().toImage()));
}

void TfrmMain::imgCloseMouseLeave()
{
    imgClose->setPixmap(transparentByBottomLeft(imgClose1->pixmap().toImage()));
}

void TfrmMain::imgCloseMouseDown()
{
    imgClose->setPixmap(transparentByBottomLeft(imgClose3->pixmap().toImage()));
}

void TfrmMain::imgCloseClick()
{
    close();
}

bool TfrmMain::isBareSurface(const QPoint &pos) const
{
    const QWidget *under = childAt(pos);
    return under == nullptr || under == m_toolArea;
}

void TfrmMain::startWindowMove(const QMouseEvent *event)
{
    // The user places the window now.
    m_placeSettling->forget();
    m_drag.start(event);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && !watched->isWidgetType())
        return nativeWindowEvent(event);
    if (watched == imgClose)
        return closeButtonEvent(event);
    if (watched == pnTitle || watched == cabtTitle || watched == mbMain)
        return dragSurfaceEvent(watched, event);
    return QWidget::eventFilter(watched, event);
}

bool TfrmMain::nativeWindowEvent(QEvent *event)
{
    if (event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        if (std::exchange(m_askAboveWhenMapped, false) && m_prefsStayOnTop)
            askToStayAbove(windowHandle());
        applyPendingPlace();
        keepGrabbable();
    }
    return false;
}

bool TfrmMain::closeButtonEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        ovel::guarded([this] { imgCloseMouseEnter(); });
        return false;
    case QEvent::Leave:
        ovel::guarded([this] { imgCloseMouseLeave(); });
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_closePressed = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        ovel::guarded([this] { imgCloseMouseDown(); });
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool click = m_closePressed && mouse->button() == Qt::LeftButton &&
                           imgClose->rect().contains(mouse->position().toPoint());
        m_closePressed = false;
        if (click)
            ovel::guarded([this] { imgCloseClick(); });
        return true;
    }
    default:
        return false;
    }
}

bool TfrmMain::dragSurfaceEvent(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == mbMain && mbMain->actionAt(mouse->position().toPoint()))
            return false;
        ovel::guarded([&] { startWindowMove(mouse); });
        return true;
    }
    case QEvent::MouseMove:
        return m_drag.follow(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return m_drag.end(static_cast<QMouseEvent *>(event));
    case QEvent::ContextMenu:
        // The right button moves the window here; the menu belongs to the tool's area.
        return watched != mbMain;
    default:
        return false;
    }
}

void TfrmMain::mousePressEvent(QMouseEvent *event)
{
    if (!isBareSurface(event->position().toPoint())) {
        event->ignore();
        return;
    }
    ovel::guarded([&] { startWindowMove(event); });
    event->accept();
}

void TfrmMain::mouseMoveEvent(QMouseEvent *event)
{
    event->setAccepted(m_drag.follow(event));
}

void TfrmMain::mouseReleaseEvent(QMouseEvent *event)
{
    event->setAccepted(m_drag.end(event));
}

void TfrmMain::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_toolArea->geometry().contains(event->pos())) {
        event->ignore();
        return;
    }
    pabMain->popup(event->globalPos());
    event->accept();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // In slim mode the outer width is the client width.
    imgClose->move(event->size().width() - imgClose->width() - 5, 2);
}

bool TfrmMain::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // Qt takes note of the change after this; the frame is asked for then.
    if (isFrameExtentsChange(eventType, message))
        QMetaObject::invokeMethod(this, [this] { ovel::guarded([this] { frameChanged(); }); }, Qt::QueuedConnection);
    return QWidget::nativeEvent(eventType, message, result);
}

void TfrmMain::frameChanged()
{
    // A move of the native window, where it is, makes Qt give the widget
    // its frame afresh; the widget then hears of it as any move.
    if (QWindow *window = windowHandle(); window && isVisible()) {
        QMoveEvent moved(window->position(), window->position());
        QCoreApplication::sendEvent(window, &moved);
    }
}

void TfrmMain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A window manager adds its frame only after the window is shown, and
    // the client area moves when it does. The frame measured before that was
    // not there yet: take the real one, so the outer height stays as set.
    // A reading of 0 means the frame is not drawn (yet), not that it shrank.
    if (m_prefsSlim)
        return;
    const int measured = measureNonClientHeight();
    if (measured > 0)
        m_framePending = false;
    if (measured > 0 && measured != m_nonClientHeight) {
        m_nonClientHeight = measured;
        setOuterHeight(m_minHeight);
        // The frame came late and may have pushed the window off the screen.
        keepGrabbable();
    }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_allowFileDrop && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMain::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_allowFileDrop && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    if (!m_allowFileDrop) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    ovel::guarded([&] {
        m_droppedFiles.clear();
        m_droppedPaths.clear();
        for (const QUrl &url : localFiles(event->mimeData())) {
            m_droppedFiles << url.toLocalFile();
            m_droppedPaths.push_back(localPathOf(url));
        }
        raise();
        activateWindow();
        if (m_onAfterFileDrop)
            m_onAfterFileDrop(this);
    });
}

std::optional<std::string> TfrmMain::LoadedToolPref(std::string_view key) const
{
    return ovel::profile::findValue(m_loadedPrefs, SettingsSection, key);
}

void TfrmMain::setToolPref(std::string_view key, std::string_view value)
{
    const auto it = std::ranges::find_if(m_toolPrefs, [key](const auto &pref) { return pref.first == key; });
    if (it == m_toolPrefs.end())
        m_toolPrefs.emplace_back(key, value);
    else if (it->second != value)
        it->second = value;
    else
        return;
    emit ToolPrefsChanged();
}

void TfrmMain::addToolMenu(QMenu *menu)
{
    menu->setFont(formFont());
    setMenuColours(menu);
    // Above the separator that sets Exit apart.
    for (QMenu *host : {miFile, pabMain}) {
        const QList<QAction *> items = host->actions();
        const auto exit = std::ranges::find_if(items, [this](QAction *item) { return item == actExit || item == pabExit; });
        QAction *before = exit == items.end() ? nullptr : *exit;
        if (exit != items.end() && exit != items.begin() && (*std::prev(exit))->isSeparator())
            before = *std::prev(exit);
        host->insertMenu(before, menu);
    }
}
