#include "converter/OvelForm.h"

#include "ui/Colours.h"
#include "ui/ErrorBox.h"
#include "ui/FirstExpose.h"
#include "ui/Utf8Text.h"
#include "engine/FileTotal.h"
#include "shell/MainForm.h"
#include "controls/NumSpinEdit.h"
#include "engine/NumericLocale.h"
#include "converter/ListingCopy.h"
#include "engine/TakeOver.h"
#include "engine/ValueProblem.h"
#include "engine/ValueText.h"
#include "ui/WindowsFonts.h"

#include <QAction>
#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

// The panel's design, in pixels.
constexpr int InputHeight = 45;        // the value row, the selector and the switch
constexpr int TopRowHeight = 21;       // the value field and "C"
constexpr int ClearButtonSize = 21;
constexpr QSize SelectorSize(129, 21);
constexpr QPoint FixDecBoxAt(5, 25);
constexpr int FixDecBoxHeight = 17;
constexpr QPoint FixDecCaptionOffset(17, 2); // the caption beside the box
constexpr int FixDecBoxCutWidth = 15;        // only the box itself shows
constexpr int SlimSelectorGap = 0;           // the selector's gap to the right edge
constexpr int FramedSelectorGap = 6;
constexpr int ValueMaxLength = 4000;
constexpr int ListingPointSize = 10;

// A panel without bevel on its parent's black background.
QWidget *blackPanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    setPaletteColour(panel, QPalette::Window, Qt::black);
    return panel;
}

QString usualStatusText()
{
    return QCoreApplication::translate("TfrmOvel", "Enter a value, or drop file(s) to convert denomination.");
}

// The settings file's key for the unit system, in the host's section.
constexpr std::string_view UnitsKey = "Units";

// The Units submenu's items, in UnitSystems order: the step and a symbol,
// so that the choice says what it means.
constexpr const char *UnitSystemCaptions[] = {
    QT_TRANSLATE_NOOP("TfrmOvel", "&Binary (1024, KB)"),
    QT_TRANSLATE_NOOP("TfrmOvel", "&IEC (1024, KiB)"),
    QT_TRANSLATE_NOOP("TfrmOvel", "&Decimal (1000, kB)"),
};
static_assert(std::size(UnitSystemCaptions) == ovel::engine::UnitSystemCount);

int indexOf(ovel::engine::UnitSystem system)
{
    return int(std::find(ovel::engine::UnitSystems.begin(), ovel::engine::UnitSystems.end(), system) -
               ovel::engine::UnitSystems.begin());
}

// A unit as the status bar names it beside a unit of another system: its
// symbol, and for the decimal steps the mark that they are not binary.
QString statusSymbol(ovel::engine::UnitSystem system, int unit)
{
    const ovel::engine::Unit &row = ovel::engine::unitsOf(system)[std::size_t(unit)];
    QString symbol = fromUtf8(ovel::engine::unitSymbol(row));
    if (system == ovel::engine::UnitSystem::Decimal && row.step > 0)
        symbol += QStringLiteral(" (SI)");
    return symbol;
}

// A row holding a character the listing's face lacks, such as a narrow
// no-break space for thousands, takes the taller line of the face that
// stands in for it. Every row gets the face's own line spacing instead, so
// the rows stay evenly spaced whatever they hold. A fixed line puts its
// baseline at four fifths of its height; the frame's margins take that
// back, so rows the face draws whole stand where they always stood.
void spaceRowsEvenly(QTextEdit *listing)
{
    const QFontMetricsF metrics(listing->font());
    const qreal rowHeight = std::ceil(metrics.lineSpacing());
    const qreal baselineShift = rowHeight * 4 / 5 - metrics.ascent() - std::max(metrics.leading(), qreal(0));

    // Spacing is no change of the text: neither the listing nor its
    // document tells of one (a screen reader would hear the whole listing
    // replaced by itself).
    const QSignalBlocker quiet(listing);
    const QSignalBlocker quietDocument(listing->document());
    QTextDocument *document = listing->document();
    QTextBlockFormat row;
    row.setLineHeight(rowHeight, QTextBlockFormat::FixedHeight);
    QTextCursor all(document);
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(row);

    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setTopMargin(-baselineShift);
    frame.setBottomMargin(baselineShift);
    document->rootFrame()->setFrameFormat(frame);
}

// Puts a new listing in place of the old one, spaced, and tells a screen
// reader of it once, with the text that went and the text that came. Left
// to itself Qt tells of a replaced text in blanks, and of the spacing as a
// second replacement.
void replaceListing(QTextEdit *listing, const QString &old, const QString &text)
{
    {
        const QSignalBlocker quietDocument(listing->document());
        listing->setPlainText(text);
    }
    spaceRowsEvenly(listing);
    if (text == old)
        return;
    if (old.isEmpty()) {
        QAccessibleTextInsertEvent inserted(listing, 0, text);
        QAccessible::updateAccessibility(&inserted);
    } else if (text.isEmpty()) {
        QAccessibleTextRemoveEvent removed(listing, 0, old);
        QAccessible::updateAccessibility(&removed);
    } else {
        QAccessibleTextUpdateEvent replaced(listing, 0, old, text);
        QAccessible::updateAccessibility(&replaced);
    }
}

} // namespace

TfrmOvel::TfrmOvel(TfrmMain *host)
    : m_host(host)
{
    setObjectName(QStringLiteral("frmOvel"));
    setFont(formFont());
    createControls();
    connectSignals();
    readLocaleSeparators();

    // FormCreate
    AttachToHost();
    BuildValueEditor();
    AttachUnitMenu();
    LoadUnitSystem();
}

TfrmOvel::~TfrmOvel()
{
    // The field frees its companions, which live in pnTop: it goes first.
    delete nseValue;
    nseValue = nullptr;
    // The panel lives in the host but belongs to this form.
    delete pnlMain;
}

void TfrmOvel::createControls()
{
    pnlMain = blackPanel(this, "pnlMain");
    pnInput = blackPanel(pnlMain, "pnInput");
    pnInput->setFixedHeight(InputHeight);
    pnTop = blackPanel(pnInput, "pnTop");
    pnTop->setFixedHeight(TopRowHeight);

    btClear = new QPushButton(QStringLiteral("C"), pnTop);
    btClear->setObjectName(QStringLiteral("btClear"));
    btClear->setFixedSize(ClearButtonSize, ClearButtonSize);
    // "C" is what the eye reads; a screen reader says what it does.
    btClear->setAccessibleName(QCoreApplication::translate("TfrmOvel", "Clear value"));
    btClear->setToolTip(QCoreApplication::translate("TfrmOvel", "Clear the value and the listing"));

    cbDenomination = new QComboBox(pnInput);
    cbDenomination->setObjectName(QStringLiteral("cbDenomination"));
    cbDenomination->setFixedSize(SelectorSize);
    // Its face comes from the form: a face of its own, even the same one,
    // would build the drop-down list now instead of when it first opens.
    cbDenomination->setPalette(QApplication::palette(cbDenomination));
    cbDenomination->setMaxVisibleItems(99);
    for (const ovel::engine::Unit &unit : ovel::engine::Units)
        cbDenomination->addItem(QCoreApplication::translate("TfrmOvel", std::string(unit.selectorText).c_str()));
    cbDenomination->setCurrentIndex(0);
    cbDenomination->setAccessibleName(QCoreApplication::translate("TfrmOvel", "Unit"));
    cbDenomination->setToolTip(QCoreApplication::translate("TfrmOvel", "The unit of the value typed"));
    // Screen readers on Linux name a combo box after its current item and
    // take its name from the label that labels it: one that is never shown.
    lbUnit = new QLabel(QCoreApplication::translate("TfrmOvel", "Unit"), pnInput);
    lbUnit->setObjectName(QStringLiteral("lbUnit"));
    lbUnit->setBuddy(cbDenomination);
    lbUnit->hide();

    cxFixDec = new QCheckBox(QCoreApplication::translate("TfrmOvel", "Fixed Format"), pnInput);
    cxFixDec->setObjectName(QStringLiteral("cxFixDec"));
    cxFixDec->setChecked(true);
    cxFixDec->setGeometry(QRect(FixDecBoxAt, QSize(cxFixDec->sizeHint().width(), FixDecBoxHeight)));
    cxFixDec->setAccessibleName(QCoreApplication::translate("TfrmOvel", "Fixed Format"));
    cxFixDec->setToolTip(
        QCoreApplication::translate("TfrmOvel", "Two decimals and grouped digits; off: up to 15 significant digits"));

    lbFixDec = new QLabel(pnInput);
    lbFixDec->setObjectName(QStringLiteral("lbFixDec"));

    meResult = new QTextEdit(pnlMain);
    meResult->setObjectName(QStringLiteral("meResult"));
    meResult->setReadOnly(true);
    // A caret shows where the focus is, and the keyboard can select and copy.
    meResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    meResult->setAcceptRichText(false);
    meResult->setFrameShape(QFrame::NoFrame);
    // Lines are never broken, yet they align to the panel's right edge.
    meResult->setLineWrapMode(QTextEdit::WidgetWidth);
    meResult->setWordWrapMode(QTextOption::NoWrap);
    meResult->document()->setDefaultTextOption(QTextOption(Qt::AlignRight));
    meResult->document()->setDocumentMargin(0);
    // Empty until the first value, the listing needs its face only to be
    // painted: it is loaded once the window is on screen, before that paint.
    atFirstExpose(m_host, [form = QPointer<TfrmOvel>(this)] {
        if (form)
            form->useListingFont();
    });
    setPaletteColour(meResult, QPalette::Base, Qt::black);
    meResult->setAccessibleName(QCoreApplication::translate("TfrmOvel", "Conversions"));
    listingCopy = new TListingCopy(meResult, m_host->pabMain, [this] { return m_separators; }, this);

    auto *topRow = new QHBoxLayout(pnTop);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(btClear);

    auto *inputColumn = new QVBoxLayout(pnInput);
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->setSpacing(0);
    inputColumn->addWidget(pnTop);
    inputColumn->addStretch();

    auto *mainColumn = new QVBoxLayout(pnlMain);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    mainColumn->addWidget(pnInput);
    mainColumn->addWidget(meResult, 1);
}

void TfrmOvel::connectSignals()
{
    connect(btClear, &QPushButton::clicked, this, [this] { ovel::guarded([this] { btClearClick(); }); });
    // activated, not currentIndexChanged: a unit chosen in code raises no change.
    connect(cbDenomination, &QComboBox::activated, this, [this] { ovel::guarded([this] { cbDenominationChange(); }); });
    connect(cxFixDec, &QCheckBox::toggled, this, [this] { ovel::guarded([this] { cxFixDecClick(); }); });
    lbFixDec->installEventFilter(this);
    pnlMain->installEventFilter(this);
    meResult->viewport()->installEventFilter(this);
}

void TfrmOvel::AttachToHost()
{
    m_host->setToolPanel(pnlMain);
    m_host->setWinMinWidth(HostWidth);
    m_host->setWinMinHeight(HostFullHeight);
    m_host->setStatusText(usualStatusText());
    m_host->setAllowFileDrop(true);
    m_host->setOnAfterFileDrop([this](QObject *sender) { OonAfterFileDrop(sender); });
    // The selector's gap to the right edge depends on the frame.
    connect(m_host, &TfrmMain::PrefsSlimChanged, this, [this] { ovel::guarded([this] { pnlMainResize(); }); });
    // Slim mode needs the full height, which is known only now.
    m_host->setPrefsSlim(m_host->PrefsSlim());
}

void TfrmOvel::BuildValueEditor()
{
    nseValue = new TdpNumSpinEdit(pnTop);
    nseValue->setObjectName(QStringLiteral("nseValue"));
    nseValue->setAccessibleName(QCoreApplication::translate("TfrmOvel", "Value"));

    setPaletteColour(meResult, QPalette::Text, AccentColour);
    setPaletteColour(pnlMain, QPalette::WindowText, AccentColour);

    static_cast<QHBoxLayout *>(pnTop->layout())->addWidget(nseValue, 1);
    nseValue->setAllowDecComma(true);
    nseValue->setAllowDecPoint(true);
    nseValue->setAllowNegValue(true);
    nseValue->setMaxLength(ValueMaxLength);
    nseValue->OnChange = [this](QObject *sender) { nseValueOonChange(sender); };
    nseValue->setFont(formFont());
    setPaletteColour(nseValue, QPalette::Text, Qt::black);
    nseValue->setText(QString());
    nseValue->lower();

    nseValue->PlaceUpDown();
    nseValue->UD->hide();

    cbDenomination->move(cbDenomination->x(), nseValue->height() + 1);

    lbFixDec->setText(cxFixDec->text());
    lbFixDec->setToolTip(cxFixDec->toolTip());
    lbFixDec->adjustSize();
    lbFixDec->move(cxFixDec->pos() + FixDecCaptionOffset);
    cxFixDec->resize(FixDecBoxCutWidth, cxFixDec->height());

    QWidget::setTabOrder(cbDenomination, cxFixDec);
    QWidget::setTabOrder(cxFixDec, nseValue);
    QWidget::setTabOrder(nseValue, btClear);
    QWidget::setTabOrder(btClear, meResult);

    pnlMainResize();
}

void TfrmOvel::readLocaleSeparators()
{
    // The C library's numeric settings, as `ovel` reads them: one locale,
    // one listing, whichever of the two shows it.
    m_separators = ovel::engine::numericSeparators();
}

void TfrmOvel::Recalculate()
{
    const std::string value = nseValue->text().toStdString();
    const int unit = cbDenomination->currentIndex();
    try {
        m_lines = ovel::engine::listing(value, m_unitSystem, unit, cxFixDec->isChecked(), m_separators);
        // A fixed row too wide for the listing is shown in the general
        // format, which writes the same number in fewer characters.
        m_narrowLines = cxFixDec->isChecked() && !m_lines.empty()
                            ? ovel::engine::listing(value, m_unitSystem, unit, false, m_separators)
                            : std::vector<std::string>();
    } catch (...) {
        // A failed calculation leaves no stale listing behind.
        m_lines.clear();
        m_narrowLines.clear();
        meResult->clear();
        throw;
    }
    showListing(true);
    noteValueProblem();
}

void TfrmOvel::showListing(bool changed)
{
    if (!m_lines.empty())
        useListingFont();
    const QFontMetrics metrics(meResult->font());
    const int room = meResult->viewport()->width();
    QStringList rows;
    for (std::size_t row = 0; row < m_lines.size(); ++row) {
        QString line = QString::fromStdString(m_lines[row]);
        if (row < m_narrowLines.size() && metrics.horizontalAdvance(line) > room)
            line = QString::fromStdString(m_narrowLines[row]);
        rows.append(line);
    }
    const QString text = rows.join(QLatin1Char('\n'));
    // A new size of the listing alone keeps the caret and a selection where
    // the rows stay as they are.
    if (const QString old = meResult->toPlainText(); changed || text != old)
        replaceListing(meResult, old, text);
    fitListingWidth();
}

void TfrmOvel::useListingFont()
{
    if (!m_listingFontSet)
        meResult->setFont(QFont(windowsFamily(QStringLiteral("Courier New")), ListingPointSize));
    m_listingFontSet = true;
}

void TfrmOvel::nseValueOonChange(QObject *)
{
    restoreStatusText();
    Recalculate();
}

void TfrmOvel::cbDenominationChange()
{
    restoreStatusText();
    Recalculate();
}

void TfrmOvel::cxFixDecClick()
{
    Recalculate();
}

void TfrmOvel::lbFixDecClick()
{
    // The box's own change lists again, once.
    cxFixDec->setChecked(!cxFixDec->isChecked());
}

void TfrmOvel::btClearClick()
{
    nseValue->setText(QString());
    nseValue->setFocus();
}

void TfrmOvel::pnlMainResize()
{
    const int slimGap = m_host->PrefsSlim() ? SlimSelectorGap : FramedSelectorGap;
    cbDenomination->move(m_host->WinMinWidth() - cbDenomination->width() - slimGap, cbDenomination->y());
}

void TfrmOvel::OonAfterFileDrop(QObject *)
{
    std::vector<std::string> paths;
    for (const std::filesystem::path &path : m_host->DroppedPaths())
        paths.push_back(path.string());
    const std::int64_t total = ovel::engine::fileSizeTotal(paths);

    // The total is listed once, in bytes: not first in the unit it replaces.
    {
        const QSignalBlocker quiet(nseValue);
        nseValue->setText(QString::number(total));
    }
    cbDenomination->setCurrentIndex(ovel::engine::ByteUnit);
    restoreStatusText();
    Recalculate();
}

bool TfrmOvel::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == pnlMain)
            ovel::guarded([this] { pnlMainResize(); });
        else if (watched == meResult->viewport())
            ovel::guarded([this] { showListing(false); });
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == lbFixDec)
            m_fixDecDoubleClick = true;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == lbFixDec) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A double click is one click on the label, not two that cancel out.
            const bool endsDoubleClick = std::exchange(m_fixDecDoubleClick, false);
            if (!endsDoubleClick && mouse->button() == Qt::LeftButton
                && lbFixDec->rect().contains(mouse->position().toPoint()))
                ovel::guarded([this] { lbFixDecClick(); });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmOvel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        ovel::guarded([this] { readLocaleSeparators(); });
    QWidget::changeEvent(event);
}

void TfrmOvel::AttachUnitMenu()
{
    miUnits = new QMenu(QCoreApplication::translate("TfrmOvel", "&Units"), this);
    miUnits->setObjectName(QStringLiteral("miUnits"));
    agUnits = new QActionGroup(miUnits);
    agUnits->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const ovel::engine::UnitSystem system : ovel::engine::UnitSystems) {
        QAction *item = new QAction(QCoreApplication::translate("TfrmOvel", UnitSystemCaptions[indexOf(system)]), agUnits);
        item->setCheckable(true);
        item->setChecked(system == m_unitSystem);
        miUnits->addAction(item);
        actUnits[std::size_t(indexOf(system))] = item;
        connect(item, &QAction::triggered, this, [this, system] {
            ovel::guarded([&] { setPrefsUnitSystem(system); });
            // A switch refused (an overflow) leaves the check where it was.
            showUnitSystem();
        });
    }
    m_host->addToolMenu(miUnits);
}

void TfrmOvel::LoadUnitSystem()
{
    // A file without the key, or with a name this copy does not know (a
    // later copy's), lists in binary and keeps the key as it is, until the
    // user chooses a system.
    const std::optional<std::string> saved = m_host->LoadedToolPref(UnitsKey);
    if (!saved)
        return;
    const std::optional<ovel::engine::UnitSystem> system =
        ovel::engine::systemFromName(QString::fromStdString(*saved).trimmed().toLower().toStdString());
    if (!system)
        return;
    m_unitSystem = *system;
    m_host->setToolPref(UnitsKey, ovel::engine::systemName(*system));
    showUnitSystem();
}

void TfrmOvel::showUnitSystem()
{
    const auto &units = ovel::engine::unitsOf(m_unitSystem);
    for (int i = 0; i < ovel::engine::UnitCount; ++i)
        cbDenomination->setItemText(i, QCoreApplication::translate("TfrmOvel", std::string(units[std::size_t(i)].selectorText).c_str()));
    actUnits[std::size_t(indexOf(m_unitSystem))]->setChecked(true);
}

void TfrmOvel::setPrefsUnitSystem(ovel::engine::UnitSystem system)
{
    const ovel::engine::UnitSystem from = m_unitSystem;
    if (system == from)
        return;
    const int unit = cbDenomination->currentIndex();
    // Everything that can fail comes first: a quantity that overflows in
    // the new system changes nothing.
    const std::optional<ovel::engine::TakenOver> taken = ovel::engine::takeOver(
        nseValue->text().toStdString(), m_separators.decimal, from, system, unit, std::size_t(nseValue->maxLength()));
    if (taken)
        ovel::engine::listing(taken->after, system, unit, system, cxFixDec->isChecked(), m_separators);

    m_unitSystem = system;
    showUnitSystem();
    m_host->setToolPref(UnitsKey, ovel::engine::systemName(system));
    if (taken) {
        // The same quantity in the new unit, set quietly: one listing below.
        const QSignalBlocker quiet(nseValue);
        nseValue->setText(fromUtf8(taken->text));
    }
    Recalculate();

    QString note;
    if (taken) {
        // What the quantity was and what it is now, as the general format lists them.
        note = QStringLiteral("%1 %2 = %3 %4")
                   .arg(fromUtf8(ovel::engine::generalText(taken->before, m_separators)), statusSymbol(from, unit),
                        fromUtf8(ovel::engine::generalText(taken->after, m_separators)), statusSymbol(system, unit));
    } else {
        note = QCoreApplication::translate("TfrmOvel", "Units: %1")
                   .arg(actUnits[std::size_t(indexOf(system))]->text().remove(QLatin1Char('&')));
    }
    m_host->setStatusText(note);
    m_switchNoted = true;
}

void TfrmOvel::restoreStatusText()
{
    if (std::exchange(m_switchNoted, false))
        m_host->setStatusText(usualStatusText());
}

void TfrmOvel::noteValueProblem()
{
    QString note;
    switch (ovel::engine::valueProblem(nseValue->text().toStdString(), m_separators.decimal)) {
    case ovel::engine::ValueProblem::None:
        break;
    case ovel::engine::ValueProblem::NotANumber:
        note = m_separators.decimal.empty()
                   ? QCoreApplication::translate("TfrmOvel", "Not a number here; only whole numbers are read.")
                   : QCoreApplication::translate("TfrmOvel", "Not a number here; the decimal separator is \"%1\".")
                         .arg(fromUtf8(m_separators.decimal));
        break;
    case ovel::engine::ValueProblem::OutOfRange:
        note = QCoreApplication::translate("TfrmOvel", "The number is out of range.");
        break;
    }
    if (!note.isEmpty())
        m_host->setStatusText(note);
    else if (m_problemNoted)
        m_host->setStatusText(usualStatusText());
    m_problemNoted = !note.isEmpty();
}

void TfrmOvel::fitListingWidth()
{
    // Right-aligned lines wider than the listing would run off its left edge
    // unseen. Then the listing takes the widest line's width and scrolls
    // sideways, shown from its right end, where the labels and the marker
    // are; lines that fit keep to the listing's right edge as ever.
    const QFontMetrics metrics(meResult->font());
    int widest = 0;
    for (QTextBlock line = meResult->document()->begin(); line.isValid(); line = line.next())
        widest = std::max(widest, metrics.horizontalAdvance(line.text()));
    if (widest <= meResult->viewport()->width()) {
        if (meResult->lineWrapMode() != QTextEdit::WidgetWidth)
            meResult->setLineWrapMode(QTextEdit::WidgetWidth);
        return;
    }
    if (meResult->lineWrapMode() != QTextEdit::FixedPixelWidth || meResult->lineWrapColumnOrWidth() != widest) {
        meResult->setLineWrapMode(QTextEdit::FixedPixelWidth);
        meResult->setLineWrapColumnOrWidth(widest);
    }
    meResult->horizontalScrollBar()->setValue(meResult->horizontalScrollBar()->maximum());
}
