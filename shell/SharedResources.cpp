/*
 * Draws eight small glyphs in code and offers them as icons in the ImageList of a window that
 * stays off the screen. Each paint function draws one glyph on a fresh painter; the constructor
 * wraps it in a callback that turns the drawing into an icon and hands that to deferredIcon. The
 * coordinates are laid out for a field of 16 by 16 and are not scaled to GlyphSize.
 */
#include "shell/SharedResources.h"

#include "ui/DeferredIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

using GlyphPainter = std::function<void(QPainter &)>;

QPixmap drawGlyph(const GlyphPainter &paint)
{
    QPixmap pixmap(TqvVCForm::GlyphSize, TqvVCForm::GlyphSize);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}

// 0: a round blue badge with a white question mark.
void paintHelp(QPainter &p)
{
    QRadialGradient shade(QPointF(6, 5), 10);
    shade.setColorAt(0, QColor(120, 170, 250));
    shade.setColorAt(1, QColor(20, 70, 180));
    p.setPen(QPen(QColor(10, 40, 120), 1));
    p.setBrush(shade);
    // A pen of width 1 centred on 0.5 covers exactly the outermost pixel, so the outline is
    // neither cut off nor blurred at the edges.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));

    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(5.5, 6);
    hook.cubicTo(5.5, 2.8, 10.5, 2.8, 10.5, 6);
    hook.cubicTo(10.5, 7.8, 8, 8, 8, 10);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot is centred at (8, 12.5), straight below the end of the hook at (8, 10).
    p.drawEllipse(QRectF(6.9, 11.4, 2.2, 2.2));
}

// 1: a grey cog, for options.
void paintOptions(QPainter &p)
{
    // Puts the origin at the centre so that the teeth can be turned about it. The painter serves
    // this glyph alone, so nothing is restored.
    p.translate(8, 8);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(150, 150, 150));
    QPainterPath cog;
    for (int tooth = 0; tooth < 8; ++tooth) {
        QTransform turn;
        turn.rotate(tooth * 45.0);
        cog.addPolygon(turn.map(QPolygonF({QPointF(-1.6, -7.5), QPointF(1.6, -7.5), QPointF(1.6, -4), QPointF(-1.6, -4)})));
    }
    cog.addEllipse(QPointF(0, 0), 5.5, 5.5);
    // The teeth reach 1.5 units into the disc. Merging them gives one outline; unmerged, the
    // odd-even fill would leave holes where they overlap.
    p.drawPath(cog.simplified());
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 2, 2);
}

// 2: a red square with a white ring and a white upright bar inside it.
void paintExit(QPainter &p)
{
    QLinearGradient shade(0, 0, 0, 16);
    shade.setColorAt(0, QColor(240, 90, 80));
    shade.setColorAt(1, QColor(170, 20, 15));
    p.setPen(QPen(QColor(110, 10, 10), 1));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2.5, 2.5);

    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counterclockwise from three o'clock: from 120 over 300
    // degrees to 60, leaving a gap at the top for the bar.
    p.drawArc(QRectF(3.5, 4, 9, 9), 120 * 16, 300 * 16);
    p.drawLine(QPointF(8, 2.8), QPointF(8, 8));
}

// 3: a pale blue speech bubble with a dark blue letter i.
void paintAbout(QPainter &p)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.5, 0.5, 15, 11.5), 4, 4);
    QPainterPath tail;
    tail.moveTo(3.5, 10);
    tail.lineTo(2.5, 15.5);
    tail.lineTo(8, 11);
    tail.closeSubpath();
    p.setPen(QPen(QColor(70, 110, 170), 1));
    p.setBrush(QColor(200, 225, 250));
    // United, so that no border line runs between bubble and tail; the tail's two upper points lie
    // inside the bubble.
    p.drawPath(bubble.united(tail));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 40, 130));
    p.drawEllipse(QRectF(7, 2, 2.2, 2.2));
    p.drawRect(QRectF(7.1, 5, 2, 5.2));
    p.drawRect(QRectF(6, 9.2, 4.2, 1.2));
}

// 4: a yellow folder, for opening files.
void paintFolder(QPainter &p)
{
    p.setPen(QPen(QColor(140, 100, 10), 1));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath folder;
    folder.moveTo(0.5, 3);
    folder.lineTo(6, 3);
    folder.lineTo(7.5, 4.5);
    folder.lineTo(15.5, 4.5);
    folder.lineTo(15.5, 13.5);
    folder.lineTo(0.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
    p.setBrush(QColor(250, 225, 130));
    // The front covers the folder from 6.5 down and leaves a darker strip of the back above it.
    p.drawRect(QRectF(0.5, 6.5, 15, 7));
}

// 5: a blue diskette, for saving.
void paintSave(QPainter &p)
{
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(50, 90, 170));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 1.5, 1.5);
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(QRectF(3.5, 0.5, 9, 5.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 9, 11, 6.5));
}

// 6: a green tick, for confirming.
void paintTick(QPainter &p)
{
    p.setPen(QPen(QColor(20, 130, 40), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Half the pen width is 1.3, so the ends at x = 2 and x = 14 stay within 0.7 and 15.3.
    p.drawPolyline(QPolygonF({QPointF(2, 8.5), QPointF(6.2, 12.8), QPointF(14, 3.5)}));
}

// 7: a red pin, for keeping a window on top.
void paintPin(QPainter &p)
{
    p.setPen(QPen(QColor(90, 90, 90), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 9), QPointF(8, 15.5));
    p.setPen(QPen(QColor(120, 10, 10), 1));
    p.setBrush(QColor(220, 40, 40));
    // Drawn after the needle, so the head covers its upper end.
    p.drawEllipse(QRectF(3, 0.5, 10, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 170, 170));
    p.drawEllipse(QRectF(5.5, 2, 3, 3));
}

} // namespace

TqvVCForm::TqvVCForm(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("qvVCForm"));
    setAttribute(Qt::WA_DontShowOnScreen);
    // The list order gives the numbers in the comments above, so a glyph inserted in the middle
    // shifts those after it. Each callback captures its painter by value, because the list is gone
    // once the loop ends.
    for (const GlyphPainter &paint :
         {GlyphPainter(paintHelp), GlyphPainter(paintOptions), GlyphPainter(paintExit), GlyphPainter(paintAbout),
          GlyphPainter(paintFolder), GlyphPainter(paintSave), GlyphPainter(paintTick), GlyphPainter(paintPin)})
        ImageList.append(deferredIcon([paint] { return QIcon(drawGlyph(paint)); }));
}
