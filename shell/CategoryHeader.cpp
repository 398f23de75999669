/*
 * Paints a one-line band: the setters store their value and ask for a repaint, and paintEvent does
 * all the drawing.
 */
#include "shell/CategoryHeader.h"

#include "ui/AccessibleRole.h"

#include <QLinearGradient>
#include <QPainter>

TCategoryHeader::TCategoryHeader(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background first, so paintEvent must cover the whole rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleRole(this, QAccessible::StaticText);
}

void TCategoryHeader::setCaption(const QString &caption)
{
    m_caption = caption;
    // Painted, so a screen reader learns it from the name.
    setAccessibleName(caption);
    update();
}

void TCategoryHeader::setGradient(const QColor &from, const QColor &to)
{
    m_from = from;
    m_to = to;
    update();
}

void TCategoryHeader::setCaptionColor(const QColor &color)
{
    m_captionColor = color;
    update();
}

void TCategoryHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Keeps the widget opaque even when a gradient colour has some transparency.
    p.fillRect(rect(), Qt::black);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, m_from);
    fill.setColorAt(1, m_to);
    p.fillRect(rect(), fill);

    p.setFont(font());
    p.setPen(m_captionColor);
    // Six pixels stay free at each side: a header 100 wide leaves 88 for the caption, and a longer
    // text ends in an ellipsis.
    const QRect textArea = rect().adjusted(6, 0, -6, 0);
    const QString text = fontMetrics().elidedText(m_caption, Qt::ElideRight, textArea.width());
    p.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}
