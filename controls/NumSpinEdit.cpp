#include "controls/NumSpinEdit.h"

#include "controls/NumSpinEditAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

TUpDown::TUpDown(QWidget *parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *button : {m_up, m_down}) {
        button->setArrowType(button == m_up ? Qt::UpArrow : Qt::DownArrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { step(btNext); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(btPrev); });
    resize(15, 21);
}

void TUpDown::setPosition(int position)
{
    m_position = std::clamp(position, m_min, m_max);
    if (m_associate)
        m_associate->setText(QString::number(m_position));
}

void TUpDown::setAssociate(QLineEdit *associate)
{
    m_associate = associate;
    if (!m_associate)
        return;
    setGeometry(associate->x() + associate->width(), associate->y(), width(), associate->height());
    setPosition(m_position);
}

void TUpDown::step(TUDBtnType button)
{
    // A linked step starts from what the field shows, as a buddy link does.
    if (m_associate) {
        bool ok = false;
        const int shown = m_associate->text().trimmed().toInt(&ok);
        if (ok)
            m_position = std::clamp(shown, m_min, m_max);
    }
    setPosition(m_position + (button == btNext ? m_increment : -m_increment));
    emit Click(button);
}

namespace {
QWidget *requireOwner(QWidget *owner)
{
    if (!owner)
        throw std::invalid_argument("TdpNumSpinEdit needs a container as its owner");
    return owner;
}
} // namespace

TdpNumSpinEdit::TdpNumSpinEdit(QWidget *owner)
    : QLineEdit(requireOwner(owner)), UD(new TUpDown(owner)), Title(new QLabel(owner))
{
    resize(121, 21);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(10);
    // Text may only arrive through the key filter, so pasted and dropped
    // text is typed through it, and input-method composition is off. Files
    // dropped here are the host's.
    setAcceptDrops(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);

    OnKeyPress = [this](QObject *sender, QChar &key) { FilterKey(sender, key); };
    OnEnter = [this](QObject *sender) { SelectAllOnEnter(sender); };
    OnExit = [this](QObject *sender) { ZeroIfEmptyOnExit(sender); };

    UD->setAssociate(this);
    connect(UD, &TUpDown::Click, this, &TdpNumSpinEdit::UpDownClick);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            ovel::guarded([this] { OnChange(this); });
    });

    Title->setAutoFillBackground(false);
    Title->setAttribute(Qt::WA_TranslucentBackground);
    // The caption is never placed and has no text, yet it lies over its
    // neighbours at its default place: clicks go to what it covers.
    Title->setAttribute(Qt::WA_TransparentForMouseEvents);

    installNumSpinEditAccessible();
}

TdpNumSpinEdit::~TdpNumSpinEdit()
{
    delete UD;
    delete Title;
}

void TdpNumSpinEdit::PlaceUpDown()
{
    UD->setAssociate(nullptr);
    UD->setGeometry(x() + width(), y(), 15, height());
}

void TdpNumSpinEdit::FilterKey(QObject *, QChar &key)
{
    const char16_t c = key.unicode();
    const bool numberChar = c == 8 || c == ',' || c == '-' || c == '.' || (c >= '0' && c <= '9') ||
                            c == 'E' || c == 'e';
    if (!numberChar || (c == ',' && !m_allowDecComma) || (c == '-' && !m_allowNegValue) ||
        (c == '.' && !m_allowDecPoint)) {
        key = QChar();
        return;
    }
    // Each of these may stand once; selected text about to be replaced counts.
    if ((c == ',' || c == '.' || c == '-' || c == 'e' || c == 'E') &&
        text().contains(key, Qt::CaseSensitive)) {
        key = QChar();
        return;
    }
    const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
    if (c == '-' && caret != 0)
        key = QChar();
}

void TdpNumSpinEdit::SelectAllOnEnter(QObject *)
{
    selectAll();
}

void TdpNumSpinEdit::ZeroIfEmptyOnExit(QObject *)
{
    if (text().isEmpty())
        setText(QStringLiteral("0"));
}

void TdpNumSpinEdit::UpDownClick(TUpDown::TUDBtnType)
{
    if (OnChange)
        ovel::guarded([this] { OnChange(nullptr); });
}

void TdpNumSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+V and Shift+Insert paste through the filter; the control
    // character Ctrl+V carries is never typed.
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QClipboard::Clipboard);
        event->accept();
        return;
    }
    if (upDownLinked() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        UD->step(event->key() == Qt::Key_Up ? TUpDown::btNext : TUpDown::btPrev);
        event->accept();
        return;
    }

    const QString typed = event->text();
    // Delete is an editing key, not a typed character, though some systems
    // report it with the DEL code; Ctrl with a letter is a shortcut (Ctrl
    // with Alt is AltGr, which types).
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shortcut = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    if (typed.isEmpty() || typed == QChar(0x7f) || shortcut) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (typed.size() > 1) {
        event->accept();
        return;
    }

    const QChar key = filtered(typed.front());
    if (key.isNull()) {
        // A refused control character (Return, Escape, Ctrl+C ...) inserts
        // nothing anyway; the key keeps its editing or dialog meaning.
        if (typed.front().unicode() < 0x20)
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    if (key == typed.front()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(key),
                       event->isAutoRepeat(), ushort(event->count()));
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

QChar TdpNumSpinEdit::filtered(QChar typed)
{
    QChar key = typed;
    if (OnKeyPress) {
        bool handled = false;
        ovel::guarded([&] {
            OnKeyPress(this, key);
            handled = true;
        });
        if (!handled)
            key = QChar();
    }
    return key;
}

void TdpNumSpinEdit::TypeText(int start, int end, const QString &text)
{
    if (isReadOnly())
        return;
    const int size = int(this->text().size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    if (end > start)
        setSelection(start, end - start);
    else
        setCursorPosition(start);
    for (const QChar typed : text) {
        const QChar key = filtered(typed);
        if (key.isNull())
            continue;
        // A backspace that passes is the editing key, as from the keyboard.
        if (key == QChar(u'\b'))
            backspace();
        else if (key.unicode() >= 0x20)
            insert(QString(key));
    }
}

void TdpNumSpinEdit::PasteText(QClipboard::Mode mode)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return;
    TypeText(hasSelectedText() ? selectionStart() : cursorPosition(),
             hasSelectedText() ? selectionEnd() : cursorPosition(), clipboard->text(mode));
}

void TdpNumSpinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Focus back from a popup (the field's own menu) or from another window
    // never left the field: the selection and caret stay as they were.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (OnEnter)
        ovel::guarded([this] { OnEnter(this); });
}

void TdpNumSpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Focus that goes to a popup or to another application comes straight
    // back; only a move to another control leaves the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (OnExit)
        ovel::guarded([this] { OnExit(this); });
}

void TdpNumSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The standard edit menu, with Paste going through the filter.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    menu->addAction(tr("&Undo"), QKeySequence::Undo, this, &QLineEdit::undo)
        ->setEnabled(editable && isUndoAvailable());
    menu->addAction(tr("&Redo"), QKeySequence::Redo, this, &QLineEdit::redo)
        ->setEnabled(editable && isRedoAvailable());
    menu->addSeparator();
    menu->addAction(tr("Cu&t"), QKeySequence::Cut, this, &QLineEdit::cut)
        ->setEnabled(editable && hasSelectedText());
    menu->addAction(tr("&Copy"), QKeySequence::Copy, this, &QLineEdit::copy)
        ->setEnabled(hasSelectedText());
    menu->addAction(tr("&Paste"), QKeySequence::Paste, this, [this] { PasteText(QClipboard::Clipboard); })
        ->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    menu->addAction(tr("Delete"), this, [this] { del(); })->setEnabled(editable && hasSelectedText());
    menu->addSeparator();
    menu->addAction(tr("Select All"), QKeySequence::SelectAll, this, &QLineEdit::selectAll)
        ->setEnabled(!text().isEmpty());
    menu->popup(event->globalPos());
    event->accept();
}

void TdpNumSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection where it is released.
    if (event->button() == Qt::MiddleButton) {
        if (!isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteText(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

namespace {
// Text the field takes from a drag; a drag that carries any URL (files
// from a file manager) is left to the window behind.
bool droppableText(const QMimeData *data)
{
    return data && data->hasText() && !data->hasUrls();
}
} // namespace

void TdpNumSpinEdit::dragEnterEvent(QDragEnterEvent *event)
{
    if (isReadOnly() || !droppableText(event->mimeData())) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void TdpNumSpinEdit::dragMoveEvent(QDragMoveEvent *event)
{
    if (isReadOnly() || !droppableText(event->mimeData())) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void TdpNumSpinEdit::dropEvent(QDropEvent *event)
{
    if (isReadOnly() || !droppableText(event->mimeData())) {
        event->ignore();
        return;
    }
    // Typed in at the drop point, like a paste; a drag from the field itself
    // is copied rather than moved, so nothing is lost to a refused key.
    deselect();
    const int at = cursorPositionAt(event->position().toPoint());
    TypeText(at, at, event->mimeData()->text());
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
