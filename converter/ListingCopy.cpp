/*
 * Reads results back out of the shown text rather than calculating them again. Input arrives two
 * ways: the event filter handles double-clicks and the Copy key, while the menu's actions work on
 * the row that popupMenu() stored in m_row. Single numbers are cut from their row by rowNumber(),
 * and the whole listing goes through lines() and alignedListing(). Apart from the double-click,
 * which fills only the primary selection, copied text ends in copy().
 */
#include "converter/ListingCopy.h"

#include "engine/ListingText.h"
#include "ui/Colours.h"
#include "ui/ErrorBox.h"
#include "ui/WindowsFonts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// The actions belong to this object, the menu to the listing. windowMenu is kept as a plain
// pointer and read at each opening, so it must still exist then.
TListingCopy::TListingCopy(QTextEdit *listing, QMenu *windowMenu,
                           std::function<ovel::engine::Separators()> separators, QObject *parent)
    : QObject(parent), m_listing(listing), m_windowMenu(windowMenu), m_separators(std::move(separators))
{
    actCopyNumber = new QAction(tr("&Copy Number"), this);
    // Shown in the menu; the key itself is taken by the listing (below),
    // where it also copies a selection.
    actCopyNumber->setShortcut(QKeySequence::Copy);
    actCopyNumber->setShortcutContext(Qt::WidgetShortcut);
    actCopyNumber->setShortcutVisibleInContextMenu(true);
    actCopyPlainNumber = new QAction(tr("Copy Number Without &Grouping"), this);
    actCopyListing = new QAction(tr("Copy &Listing"), this);

    m_menu = new QMenu(listing);
    m_menu->setObjectName(QStringLiteral("pmListing"));
    m_menu->setFont(formFont());
    setMenuColours(m_menu);

    // The row is looked up by number only when the command is chosen, so popupMenu() must have set
    // m_row first.
    connect(actCopyNumber, &QAction::triggered, this, [this] {
        ovel::guarded([this] { copy(numberOf(QTextCursor(m_listing->document()->findBlockByNumber(m_row)), true)); });
    });
    connect(actCopyPlainNumber, &QAction::triggered, this, [this] {
        ovel::guarded([this] { copy(numberOf(QTextCursor(m_listing->document()->findBlockByNumber(m_row)), false)); });
    });
    connect(actCopyListing, &QAction::triggered, this, [this] {
        ovel::guarded([this] {
            // chopped(1) drops the text's last character and needs one to be there;
            // enableCommands() disables this command while the listing is empty.
            copy(QString::fromStdString(ovel::engine::alignedListing(lines())).chopped(1));
        });
    });
    m_listing->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listing, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ovel::guarded([&] { popupMenu(at); }); });
    // Key presses reach the text edit itself but mouse events reach its viewport, so both are
    // filtered.
    m_listing->installEventFilter(this);
    m_viewport = m_listing->viewport();
    m_viewport->installEventFilter(this);
}

bool TListingCopy::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the viewport kept at the start: while the listing is
    // being destroyed, its children still send events and it is no longer
    // a scroll area to ask.
    if (watched == m_viewport && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        ovel::guarded([&] { selectNumberAt(at); });
        // Consuming the event keeps the text edit from selecting a single word over the number
        // just selected.
        return true;
    }
    if (watched == m_listing && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        ovel::guarded([this] {
            // selectedText() separates rows with U+2029, which other programs may not take as a
            // line break, hence the replacement.
            const QTextCursor caret = m_listing->textCursor();
            copy(caret.hasSelection()
                     ? caret.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                     : numberOf(caret, true));
        });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TListingCopy::popupMenu(const QPoint &at)
{
    // The row under the pointer, or the caret's where the keyboard asked.
    m_row = m_listing->cursorForPosition(at).blockNumber();
    enableCommands();
    // Built at each opening: the window's menu gains items after this
    // object is made (the unit systems) and changes with the mode.
    m_menu->clear();
    // clear() deletes only actions the menu owns, such as the separator; these three and the
    // window's belong elsewhere and can be added again.
    m_menu->addActions({actCopyNumber, actCopyPlainNumber, actCopyListing});
    m_menu->addSeparator();
    m_menu->addActions(m_windowMenu->actions());
    m_menu->popup(m_listing->viewport()->mapToGlobal(at));
}

void TListingCopy::selectNumberAt(const QPoint &at)
{
    const QTextBlock row = m_listing->cursorForPosition(at).block();
    const QString line = row.text();
    const QString number = QString::fromStdString(std::string(ovel::engine::rowNumber(line.toStdString())));
    if (number.isEmpty())
        return;
    // Positions are counted in the QString, not in UTF-8 bytes: with a narrow no-break space for
    // grouping, "1 024.00" is 8 positions but 10 bytes.
    const qsizetype start = line.indexOf(number);
    QTextCursor selection(row);
    selection.setPosition(row.position() + int(start));
    selection.setPosition(row.position() + int(start + number.size()), QTextCursor::KeepAnchor);
    m_listing->setTextCursor(selection);
    if (QClipboard *clipboard = QApplication::clipboard(); clipboard->supportsSelection())
        clipboard->setText(number, QClipboard::Selection);
}

QString TListingCopy::numberOf(const QTextCursor &row, bool grouped) const
{
    // number is a view into line, so line must stay a named variable until the result is built.
    const std::string line = row.block().text().toStdString();
    const std::string_view number = ovel::engine::rowNumber(line);
    return QString::fromStdString(grouped ? std::string(number)
                                          : ovel::engine::withoutGrouping(number, m_separators().thousands));
}

std::vector<std::string> TListingCopy::lines() const
{
    std::vector<std::string> out;
    // An empty document still has one block, which would otherwise come out as one empty line.
    if (m_listing->document()->isEmpty())
        return out;
    for (QTextBlock row = m_listing->document()->begin(); row.isValid(); row = row.next())
        out.push_back(row.text().toStdString());
    return out;
}

void TListingCopy::copy(const QString &text) const
{
    // Setting an empty text would wipe what the clipboard already holds.
    if (text.isEmpty())
        return;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

void TListingCopy::enableCommands()
{
    const bool listed = !m_listing->document()->isEmpty();
    for (QAction *command : {actCopyNumber, actCopyPlainNumber, actCopyListing})
        command->setEnabled(listed);
}
