/*
 * Builds the About dialog in code and runs it. The constructor creates the widgets, connects their
 * signals, then sets colours, version data and the language table before it applies language 0;
 * each step writes to widgets or a table that an earlier one made, so the order matters. On show,
 * the dialog is centred on the main window and its credits text is rebuilt from the hidden list,
 * which lets the host add entries after construction. Clicks on the links and the pay button go
 * through one replaceable opener, and a refused address becomes an exception raised inside
 * ovel::guarded.
 */
#include "about/AboutForm.h"

#include "about/AboutPictures.h"
#include "base/ComposedMessage.h"
#include "base/TranslatableText.h"
#include "ui/Colours.h"
#include "base/Contact.h"
#include "ui/ErrorBox.h"
#include "about/FileDate.h"
#include "fileinfo/FileVersionInfo.h"
#include "ui/FrameExtents.h"
#include "ui/ProgramPath.h"
#include "about/LinkLabel.h"
#include "about/StringListArray.h"
#include "ui/Utf8Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The language table's keys.
enum TextKey {
    KeyCaption = 1,
    KeyPaymentPage = 2,
    KeyPaymentGroup = 3,
    KeyPaymentText = 4,
    KeyVersionPage = 7,
    KeyVersionGroup = 8,
    KeyCreditsPage = 11,
    KeyCreditsGroup = 12,
};

// The highest index setLanguage accepts, not a count: 0 to 5 are six languages, of which
// BuildLanguageTable fills 0, 1 and 2.
constexpr int HighestLanguage = 5;

// Everything inside the 5-pixel margin between the frame and the controls.
constexpr int Margin = 5;
// The width is the sum of the two panels and the gap, 200 + 7 + 233 = 440, so a change to one of
// them has to be carried over here.
constexpr int ClientWidth = 440;
constexpr int ClientHeight = 324;
constexpr int LeftPanelWidth = 200;
constexpr int PanelHeight = 299;
constexpr int PanelGap = 7;
constexpr int RightPanelWidth = 233;

QFont dialogFont(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("MS Sans Serif"), pointSize);
    font.setBold(bold);
    return font;
}

QFont comicFont(int pointSize)
{
    return QFont(QStringLiteral("Comic Sans MS"), pointSize);
}

void setBackground(QWidget *widget, const QColor &colour)
{
    setPaletteColour(widget, QPalette::Window, colour);
    // A child widget does not paint its Window colour unless this is on; without it the parent
    // would show through.
    widget->setAutoFillBackground(true);
}

// A page with its border of 2 around one group box that fills it.
QGroupBox *addGroupPage(QWidget *page)
{
    // A layout built with the page as its parent installs itself there, and the one below does the
    // same for the group. The label helpers rely on that, as they add to group->layout().
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    auto *group = new QGroupBox(page);
    pageLayout->addWidget(group);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(5, 2, 5, 2);
    groupLayout->setSpacing(0);
    return group;
}

QLabel *addFixedLabel(QGroupBox *group, int height, const QFont &font)
{
    auto *label = new QLabel(group);
    label->setFont(font);
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    group->layout()->addWidget(label);
    return label;
}

// A link under the mouse is bold and nothing else; otherwise it has no style.
void setLinkStyle(QLabel *link, bool bold)
{
    // The hover handlers pass the result of a cast on sender(), which is null when a slot is
    // called directly and not by a link's signal.
    if (!link)
        return;
    // Starting from the link's own font keeps its family and size, so only the weight differs
    // between the two states.
    QFont font = link->font();
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    link->setFont(font);
}

QLabel *addFillingLabel(QGroupBox *group)
{
    auto *label = new QLabel(group);
    // With no fixed height, the label takes what room the group's layout has left and breaks long
    // lines at the page's width.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    group->layout()->addWidget(label);
    return label;
}

} // namespace

TqvAboutForm::TqvAboutForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // An empty opener selects the desktop's own, so m_openUrl can be called from the first click
    // on.
    setUrlOpener({});
    createControls();
    connectSignals();
    FormCreate();
}

TqvAboutForm::~TqvAboutForm()
{
    // Destroyed while shown, the dialog hides on its way out and the link
    // under the pointer reports the pointer leaving: by then this is no
    // longer a TqvAboutForm to handle it.
    for (TqvLinkLabel *link : {lbMailTo, lbURLHomePage})
        disconnect(link, nullptr, this, nullptr);
}

void TqvAboutForm::createControls()
{
    // Children that set no font of their own, such as the buttons and the tab bar, inherit this
    // one.
    setFont(dialogFont(8));
    // The panels sit at absolute positions, so the dialog must not resize: 440 + 10 by 324 + 10
    // gives a client area of 450 x 334.
    setFixedSize(ClientWidth + 2 * Margin, ClientHeight + 2 * Margin);
    setBackground(this, Qt::black);
    createBrandPanel();
    createTextPanel();
    nameControls();

    // Each call places its second widget right after its first, so the chain must be built from
    // front to back: OK, tabs, pay button, mail link, home-page link.
    setTabOrder(btClose, pcAbout);
    setTabOrder(pcAbout, btPay);
    setTabOrder(btPay, lbMailTo);
    setTabOrder(lbMailTo, lbURLHomePage);
    // The dialog opens with the focus on OK.
    btClose->setFocus();
}

// The left side and the strip below: name, logo, links, copyright.
void TqvAboutForm::createBrandPanel()
{
    pnPelmarGB = new QWidget(this);
    pnPelmarGB->setGeometry(Margin, Margin, LeftPanelWidth, PanelHeight);

    lbProjectName = new QLabel(pnPelmarGB);
    lbProjectName->setGeometry(0, 0, LeftPanelWidth, 33);
    QFont nameFont = comicFont(18);
    nameFont.setBold(true);
    lbProjectName->setFont(nameFont);
    lbProjectName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    const QPixmap logo = drawAboutLogo();
    imLogo = new QLabel(pnPelmarGB);
    // QRect::bottom() is top + height - 1, hence the + 1 in this stack. The name takes rows 0 to
    // 32, the 232-pixel logo 33 to 264, the mail link 265 to 282 and the home-page link 283 to
    // 300, two rows past the 299-pixel panel.
    imLogo->setGeometry(0, lbProjectName->geometry().bottom() + 1, LeftPanelWidth, logo.height());
    imLogo->setAlignment(Qt::AlignCenter);
    imLogo->setPixmap(logo);

    // The two links hang below the logo; the lower one loses its last two
    // (blank) pixel rows to the copyright strip, as designed.
    lbMailTo = new TqvLinkLabel(pnPelmarGB);
    lbMailTo->setGeometry(0, imLogo->geometry().bottom() + 1, LeftPanelWidth, 18);
    lbMailTo->setText(fromUtf8(ovel::contact::EMail));
    lbURLHomePage = new TqvLinkLabel(pnPelmarGB);
    lbURLHomePage->setGeometry(0, lbMailTo->geometry().bottom() + 1, LeftPanelWidth, 18);
    for (QLabel *link : {static_cast<QLabel *>(lbMailTo), static_cast<QLabel *>(lbURLHomePage)}) {
        link->setFont(dialogFont(10));
        link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    lbCopyright = new QLabel(this);
    // The strip is a child of the dialog, not of the left panel, because it runs under both
    // panels.
    lbCopyright->setGeometry(Margin, Margin + PanelHeight, ClientWidth, ClientHeight - PanelHeight);
    QFont copyrightFont = comicFont(8);
    copyrightFont.setItalic(true);
    lbCopyright->setFont(copyrightFont);
    lbCopyright->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
}

// The right side: the three pages and the two buttons.
void TqvAboutForm::createTextPanel()
{
    pnText = new QFrame(this);
    // The left edge is 5 + 200 + 7 = 212, and 212 + 233 = 445 leaves the same 5-pixel margin on
    // the right.
    pnText->setGeometry(Margin + LeftPanelWidth + PanelGap, Margin, RightPanelWidth, PanelHeight);
    pnText->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnText->setLineWidth(1);
    // The dialog behind is black, so the panel needs an opaque face of its own.
    setBackground(pnText, palette().color(QPalette::Button));
    // The panel's children show ordinary window text on the button face.
    setPaletteColour(pnText, QPalette::WindowText, QPalette().color(QPalette::WindowText));

    pcAbout = new QTabWidget(pnText);
    // The offset of 1 and the width less 2 keep the tabs off the panel's 1-pixel frame. They end
    // at row 232, above the buttons that start at 237.
    pcAbout->setGeometry(1, 1, RightPanelWidth - 2, 232);

    // The pages are made without a parent; addTab hands each one to the tab widget, which then
    // owns it. Their captions stay empty until setLanguage runs.
    tsPayment = new QWidget;
    gbPayment = addGroupPage(tsPayment);
    lbPayment = addFillingLabel(gbPayment);
    pcAbout->addTab(tsPayment, QString());

    tsVersion = new QWidget;
    gbVersion = addGroupPage(tsVersion);
    lblEXE = addFixedLabel(gbVersion, 16, dialogFont(10, true));
    lblVersionEXE = addFixedLabel(gbVersion, 17, dialogFont(8));
    lblDateEXE = addFixedLabel(gbVersion, 17, dialogFont(8));
    // The cast holds because addGroupPage gives every group a QVBoxLayout. The stretch takes the
    // spare height, so the three lines stay together at the top.
    static_cast<QVBoxLayout *>(gbVersion->layout())->addStretch();
    pcAbout->addTab(tsVersion, QString());

    tsCredits = new QWidget;
    gbCredits = addGroupPage(tsCredits);
    lblCredits = addFillingLabel(gbCredits);
    // This list is storage, not display: it is left out of the group's layout, and FormShow copies
    // its rows into lblCredits. Sorting it also sorts the text shown.
    lbCredits = new QListWidget(gbCredits);
    lbCredits->setSortingEnabled(true);
    lbCredits->hide();
    pcAbout->addTab(tsCredits, QString());

    btPay = new QPushButton(pnText);
    btPay->setGeometry(15, 237, 81, 56);
    // Its face is a picture: the name is for screen readers.
    btPay->setAccessibleName(QStringLiteral("Pay"));
    const QPixmap glyph = drawPayGlyph();
    btPay->setIcon(QIcon(glyph));
    // Without this the style's default icon size would apply and shrink the 73 x 44 picture.
    btPay->setIconSize(glyph.size());

    btClose = new QPushButton(QStringLiteral("OK"), pnText);
    btClose->setGeometry(136, 237, 81, 56);
    // Enter presses OK unless the focused widget handles the key itself, as the two links do.
    btClose->setDefault(true);
}

void TqvAboutForm::nameControls()
{
    // The array copies the pointers as they are now, so both panels must have been created before
    // this runs.
    const std::pair<QWidget *, const char *> names[] = {
        {pnPelmarGB, "pnPelmarGB"}, {lbProjectName, "lbProjectName"}, {imLogo, "imLogo"},
        {lbMailTo, "lbMailTo"}, {lbURLHomePage, "lbURLHomePage"}, {lbCopyright, "lbCopyright"},
        {pnText, "pnText"}, {pcAbout, "pcAbout"}, {tsPayment, "tsPayment"}, {tsVersion, "tsVersion"},
        {tsCredits, "tsCredits"}, {gbPayment, "gbPayment"}, {lbPayment, "lbPayment"},
        {gbVersion, "gbVersion"}, {lblEXE, "lblEXE"}, {lblVersionEXE, "lblVersionEXE"},
        {lblDateEXE, "lblDateEXE"}, {gbCredits, "gbCredits"}, {lblCredits, "lblCredits"},
        {lbCredits, "lbCredits"}, {btPay, "btPay"}, {btClose, "btClose"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));
}

void TqvAboutForm::connectSignals()
{
    connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btPay, &QPushButton::clicked, this, &TqvAboutForm::btPayClick);
    connect(lbURLHomePage, &TqvLinkLabel::clicked, this, &TqvAboutForm::lbURLHomePageClick);
    connect(lbMailTo, &TqvLinkLabel::clicked, this, &TqvAboutForm::lbMailToClick);
    // One pair of handlers serves both links and finds the right one through sender(), so these
    // signals have to reach the slots directly, not through a lambda.
    for (TqvLinkLabel *link : {lbMailTo, lbURLHomePage}) {
        connect(link, &TqvLinkLabel::mouseEnter, this, &TqvAboutForm::lbMailToMouseEnter);
        connect(link, &TqvLinkLabel::mouseLeave, this, &TqvAboutForm::lbMailToMouseLeave);
    }
    connect(lbCredits, &QListWidget::itemClicked, this, &TqvAboutForm::lbCreditsClick);
}

void TqvAboutForm::FormCreate()
{
    SetUpColours();
    lbCredits->clear();
    ShowVersionInfo();
    // setLanguage dereferences the table, so it has to be built first.
    BuildLanguageTable();
    setLanguage(0);
}

void TqvAboutForm::SetUpColours()
{
    // The casts give the braced list a single element type; QLabel and TqvLinkLabel pointers mixed
    // would not compile.
    for (QLabel *label : {lbCopyright, lbProjectName, static_cast<QLabel *>(lbMailTo),
                          static_cast<QLabel *>(lbURLHomePage)})
        setPaletteColour(label, QPalette::WindowText, AccentColour);
    setBackground(lbCopyright, Qt::black);
    for (QLabel *label : {lblEXE, lblVersionEXE, lblDateEXE})
        setPaletteColour(label, QPalette::WindowText, Qt::black);
}

void TqvAboutForm::ShowVersionInfo()
{
    // The path as the kernel names it: bytes, whatever the folder is called.
    const std::filesystem::path exe = runningProgramPath();
    TFileVersionInfo info;
    ReadFileVersionInfo(exe, info);
    struct stat status {};
    // Seconds and nanoseconds are joined into milliseconds: 5 s and 250000000 ns give 5250. The
    // cast comes before the multiplication so that it is done in 64 bits. If stat fails, the
    // invalid QDateTime ends up as an empty date text.
    const QDateTime lastWrite = ::stat(exe.c_str(), &status) == 0
        ? QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000)
        : QDateTime();
    // decodeName turns the file system's bytes into a QString, the reverse of how Qt encodes file
    // names.
    ShowVersionInfo(QFile::decodeName(QByteArray::fromStdString(exe.string())), info, lastWrite);
}

void TqvAboutForm::ShowVersionInfo(const QString &exePath, const TFileVersionInfo &info, const QDateTime &lastWrite)
{
    QString exeName = QFileInfo(exePath).fileName();
    if (info.IsPreRelease)
        exeName += QStringLiteral(" (Pre-\u00DFeta)");
    lblEXE->setText(exeName);
    lbProjectName->setText(info.ProductName);
    lbCopyright->setText(info.LegalCopyright);
    lblVersionEXE->setText(QStringLiteral("  ") + info.FileVersion);
    // A time a DOS date cannot hold leaves just the indent, like a missing version.
    // QLocale() is the user's locale unless the program chose another default.
    lblDateEXE->setText(QStringLiteral("  ") + fileDateText(lastWrite, QLocale()));
}

void TqvAboutForm::BuildLanguageTable()
{
    m_languages = std::make_unique<TdpStringListArray>(HighestLanguage);
    TdpStringListArray &t = *m_languages;

    // Language 0 has to define every key, because the other languages lean on it for the texts
    // they leave out. Languages 1 and 2 set six of the eight.
    t.setText(0, KeyCaption, QStringLiteral("About "));
    t.setText(0, KeyPaymentPage, QStringLiteral("$ \u00A3 \u20AC \u00A5"));
    t.setText(0, KeyPaymentGroup, QStringLiteral("Do you use it? - Pay for it!"));
    t.setText(0, KeyPaymentText,
              QStringLiteral("\r\n\r\n - you must pay for it.\r\n\r\nThe price is $5 (USD).\r\n\r\n"
                             "Payments are made through PayPal.\r\nAll major cards are accepted.\r\n"
                             "Just click on the button below, and you are on your way.\r\n\r\n"
                             "Remember to DO GOOD, today."));
    t.setText(0, KeyVersionPage, QStringLiteral("Version"));
    t.setText(0, KeyVersionGroup, QStringLiteral("File information"));
    t.setText(0, KeyCreditsPage, QStringLiteral("Thank you"));
    t.setText(0, KeyCreditsGroup, QStringLiteral(" for your support "));

    // Swedish leaves the payment page's caption and text to English.
    t.setText(1, KeyCaption, QStringLiteral("Om "));
    t.setText(1, KeyPaymentGroup, QStringLiteral("Anv\u00E4nder du det? - Betala f\u00F6r det!"));
    t.setText(1, KeyVersionPage, QStringLiteral("Version"));
    t.setText(1, KeyVersionGroup, QStringLiteral("Filinformation"));
    t.setText(1, KeyCreditsPage, QStringLiteral("Tack"));
    t.setText(1, KeyCreditsGroup, QStringLiteral(" f\u00F6r er medverkan "));

    // German, with the same keys as Swedish.
    t.setText(2, KeyCaption, QStringLiteral("\u00DCber "));
    t.setText(2, KeyPaymentGroup, QStringLiteral("Benutzen Sie es? - Bezahlen Sie daf\u00FCr!"));
    t.setText(2, KeyVersionPage, QStringLiteral("Version"));
    t.setText(2, KeyVersionGroup, QStringLiteral("Dateiinformationen"));
    t.setText(2, KeyCreditsPage, QStringLiteral("Danke"));
    t.setText(2, KeyCreditsGroup, QStringLiteral(" f\u00FCr Ihre Unterst\u00FCtzung "));
}

void TqvAboutForm::setLanguage(int language)
{
    // The check comes before any change, so a rejected index leaves the current language and
    // captions as they were. 5 is accepted, 6 and -1 throw.
    if (language < 0 || language > HighestLanguage)
        throw std::out_of_range("Language index out of range (" + std::to_string(language) + ")");
    m_language = language;
    const auto text = [&](int key) { return GetLangText(language, *m_languages, key); };
    setWindowTitle(text(KeyCaption));
    // Tabs are looked up by their page and not by a fixed number, so the pages can be reordered
    // without touching this code.
    pcAbout->setTabText(pcAbout->indexOf(tsPayment), text(KeyPaymentPage));
    gbPayment->setTitle(text(KeyPaymentGroup));
    lbPayment->setText(text(KeyPaymentText));
    pcAbout->setTabText(pcAbout->indexOf(tsVersion), text(KeyVersionPage));
    gbVersion->setTitle(text(KeyVersionGroup));
    pcAbout->setTabText(pcAbout->indexOf(tsCredits), text(KeyCreditsPage));
    gbCredits->setTitle(text(KeyCreditsGroup));
}

void TqvAboutForm::setHomePageTXT(const QString &text)
{
    // Only the caption changes here; a click opens m_urlHomePage, which is set separately.
    m_homePageTXT = text;
    lbURLHomePage->setText(text);
}

void TqvAboutForm::setUrlOpener(UrlOpener opener)
{
    // Either branch leaves a callable function in m_openUrl, so the click handlers call it without
    // a check; an empty std::function would throw.
    if (opener)
        m_openUrl = std::move(opener);
    else
        m_openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

void TqvAboutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Still unmapped here: the place set now is where it first appears.
    if (!event->spontaneous())
        ovel::guarded([&] { centreOnMainWindow(); });
    // This also runs for spontaneous shows, such as a return from the minimised state, while the
    // centring above is skipped so that a dialog the user has moved stays put.
    ovel::guarded([&] { FormShow(); });
}

void TqvAboutForm::centreOnMainWindow()
{
    // The parent may be a nested widget; window() climbs to the top-level window whose frame is
    // wanted.
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (!main || !main->isVisible())
        return;
    // Both frames count, as the user sees them: the main window's is known,
    // the dialog's is asked of the window manager until it has drawn one.
    const QRect client = geometry();
    const QRect outside = frameGeometry();
    // Each margin is the distance between the two rectangles on one side. With the client at (104,
    // 130) and the frame at (100, 100), the left margin is 4 and the top margin 30.
    QMargins frame(client.left() - outside.left(), client.top() - outside.top(), outside.right() - client.right(),
                   outside.bottom() - client.bottom());
    // Until Qt has seen the frame, a move places the client area.
    QPoint clientOffset;
    // All margins zero means that no frame is known yet. If the request brings no answer either,
    // they stay zero and the dialog is centred by its client area alone.
    if (frame.isNull()) {
        if (const auto asked = requestFrameExtents(windowFlags(), size(), std::chrono::milliseconds(500))) {
            frame = *asked;
            clientOffset = QPoint(frame.left(), frame.top());
        }
    }
    // For example, margins of 4 left, 30 top, 4 right and 4 bottom make 450 x 334 into 458 x 368.
    // Around a centre of (960, 540) the frame's corner is (960 - 228, 540 - 183) = (732, 357), and
    // clientOffset moves the client area to (736, 387).
    const QSize outer = size().grownBy(frame);
    const QPoint centre = main->frameGeometry().center();
    // Centres as QRect::center() has them.
    move(QPoint(centre.x() - (outer.width() - 1) / 2, centre.y() - (outer.height() - 1) / 2) + clientOffset);
}

void TqvAboutForm::FormShow()
{
    // The text is rebuilt from nothing on each run, so repeated shows do not pile up entries; an
    // empty list gives an empty label.
    QString credits;
    for (int row = 0; row < lbCredits->count(); ++row)
        credits += lbCredits->item(row)->text() + QStringLiteral("\r\n");
    lblCredits->setText(credits);
    // Whatever page was open when the dialog closed, it comes back on the payment page.
    pcAbout->setCurrentWidget(tsPayment);
}

// No button cancels this dialog, so Escape is swallowed; the close box still
// closes it.
void TqvAboutForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting and returning keeps the key from QDialog, whose own handler would reject the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TqvAboutForm::BrowseURL(const QString &address)
{
    // An address the host has not set makes the click do nothing and counts as no error. A refused
    // one throws, so callers wrap this in ovel::guarded.
    if (address.isEmpty())
        return;
    // Said in the error box, as a mail link that cannot open is.
    if (!m_openUrl(QUrl(address, QUrl::TolerantMode)))
        throw ovel::base::ComposedError(ovel::base::ComposedMessage{
            OVEL_TRANSLATABLE("Errors", "Could not open the web browser for \"%1\""), {address.toStdString()}});
}

void TqvAboutForm::btPayClick()
{
    // Slots are called from Qt's event loop, which exceptions must not pass through, so the guard
    // belongs here at the outermost level.
    ovel::guarded([&] { BrowseURL(m_urlPayment); });
}

void TqvAboutForm::lbURLHomePageClick()
{
    ovel::guarded([&] { BrowseURL(m_urlHomePage); });
}

void TqvAboutForm::lbMailToClick()
{
    ovel::guarded([&] {
        // TolerantMode lets QUrl mend small slips in the address, such as a bare space, before it
        // is opened.
        if (!m_openUrl(QUrl(m_mailTo, QUrl::TolerantMode)))
            throw ovel::base::ComposedError(ovel::base::ComposedMessage{
                OVEL_TRANSLATABLE("Errors", "Could not open the mail program for \"%1\""), {m_mailTo.toStdString()}});
    });
}

void TqvAboutForm::lbMailToMouseEnter()
{
    // Despite the slot's name, the sender may be either link. sender() is valid only while a
    // signal is being delivered.
    setLinkStyle(qobject_cast<QLabel *>(sender()), true);
}

void TqvAboutForm::lbMailToMouseLeave()
{
    setLinkStyle(qobject_cast<QLabel *>(sender()), false);
}

void TqvAboutForm::lbCreditsClick()
{
    // The click has already selected the row by now, so clearing here leaves none highlighted.
    lbCredits->clearSelection();
}
