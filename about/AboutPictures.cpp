/*
 * Paints the dialog's logo and the pay button's picture at run time with QPainter, each on a
 * transparent image that is then turned into a pixmap. Shapes go on from back to front and later
 * ones cover earlier ones, so the order of the drawing calls is part of the picture. Painting ends
 * before the conversion, so no painter is still active on the image when it is read. Sizes and
 * positions are fixed pixel values that depend on one another.
 */
#include "about/AboutPictures.h"

#include "ui/Colours.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor Gold(236, 226, 92);
const QColor Olive(110, 104, 8);
const QColor DeepOlive(55, 53, 7);

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without the fill the background would be random.
    image.fill(Qt::transparent);
    return image;
}

// One byte: a rounded bar split into eight bit cells, lit from above.
void drawByteBar(QPainter &p, const QRectF &bar)
{
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0.0, Gold);
    fill.setColorAt(0.55, AccentColour);
    fill.setColorAt(1.0, Olive);
    p.setPen(QPen(DeepOlive, 1.0));
    p.setBrush(fill);
    p.drawRoundedRect(bar, 3, 3);

    // The DeepOlive values again, but partly transparent, so the dividers look fainter than the
    // outline.
    p.setPen(QPen(QColor(55, 53, 7, 170), 1.0));
    // Seven dividers make eight cells. The narrowest bar, 48 wide, has cells of 6; the widest,
    // 180, has cells of 22.5.
    const qreal cell = bar.width() / 8;
    for (int i = 1; i < 8; ++i) {
        const qreal x = bar.left() + i * cell;
        p.drawLine(QPointF(x, bar.top() + 3), QPointF(x, bar.bottom() - 3));
    }
    // A thin highlight along the top edge gives the bar some depth.
    p.setPen(QPen(QColor(255, 255, 220, 150), 1.0));
    // Staying 4 away from each end keeps the line clear of the corners, which are rounded with a
    // radius of 3.
    p.drawLine(QPointF(bar.left() + 4, bar.top() + 1.5), QPointF(bar.right() - 4, bar.top() + 1.5));
}

} // namespace

QPixmap drawAboutLogo()
{
    constexpr int Width = 200;
    constexpr int Height = 232;
    QImage image = transparentCanvas(Width, Height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A soft glow behind the pyramid.
    QRadialGradient glow(QPointF(Width / 2.0, 120), 110);
    // The glow fades to nothing at radius 110, the same radius as the ellipse, so no edge shows.
    glow.setColorAt(0.0, accentWithAlpha(70));
    glow.setColorAt(1.0, accentWithAlpha(0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(Width / 2.0, 120), 110, 110);

    // The single bit the whole scale starts from.
    QRadialGradient bit(QPointF(Width / 2.0 - 2, 17), 11);
    // The gradient's centre lies 2 left of and 2 above the circle's centre, which makes the ball
    // look lit from the top left.
    bit.setColorAt(0.0, QColor(255, 255, 230));
    bit.setColorAt(0.5, Gold);
    bit.setColorAt(1.0, Olive);
    p.setBrush(bit);
    p.setPen(QPen(DeepOlive, 1.0));
    p.drawEllipse(QPointF(Width / 2.0, 19), 10, 10);

    // Seven bytes, each row wider than the last: the prefix steps.
    constexpr int Rows = 7;
    constexpr qreal BarHeight = 17;
    constexpr qreal Gap = 6;
    constexpr qreal Top = 40;
    for (int row = 0; row < Rows; ++row) {
        // Widths run from 48 in row 0 to 48 + 6 * 22 = 180 in row 6, centred on x = 100. Rows are
        // 17 + 6 = 23 apart, so the last bar spans 178 to 195.
        const qreal width = 48 + row * 22;
        const QRectF bar(Width / 2.0 - width / 2, Top + row * (BarHeight + Gap), width, BarHeight);
        drawByteBar(p, bar);
    }

    // The base the pyramid stands on.
    const qreal baseTop = Top + Rows * (BarHeight + Gap) + 2;
    // baseTop is 40 + 7 * 23 + 2 = 203, which is 8 below the last bar. The line fades out towards
    // both sides.
    QLinearGradient base(QPointF(0, baseTop), QPointF(Width, baseTop));
    base.setColorAt(0.0, accentWithAlpha(0));
    base.setColorAt(0.5, AccentColour);
    base.setColorAt(1.0, accentWithAlpha(0));
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawRect(QRectF(8, baseTop, Width - 16, 2));

    // "x1024" under the base, the one factor every step shares.
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(AccentColour);
    // The text gets what is left of the canvas: from 207 down, 232 - 203 - 4 = 25 pixels high.
    p.drawText(QRectF(0, baseTop + 4, Width, Height - baseTop - 4), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("\u00D7 1024"));

    p.end();
    return QPixmap::fromImage(image);
}

QPixmap drawPayGlyph()
{
    constexpr int Width = 73;
    constexpr int Height = 44;
    QImage image = transparentCanvas(Width, Height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The card, tilted back a little behind the coin.
    const QRectF card(2.5, 4.5, 52, 34);
    QLinearGradient cardFill(card.topLeft(), card.bottomRight());
    cardFill.setColorAt(0.0, QColor(70, 66, 10));
    cardFill.setColorAt(1.0, QColor(30, 29, 4));
    // A pen 1 wide is centred on the edge it draws. With the card's corner at 2.5 and 4.5, the
    // outline fills whole pixels instead of blurring across two.
    p.setPen(QPen(Olive, 1.0));
    p.setBrush(cardFill);
    p.drawRoundedRect(card, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 15, 15));
    p.drawRect(QRectF(card.left() + 0.5, card.top() + 6, card.width() - 1, 6));
    p.setBrush(Gold);
    p.drawRoundedRect(QRectF(card.left() + 6, card.top() + 16, 9, 7), 1.5, 1.5);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Gold);
    p.drawText(QRectF(card.left() + 5, card.top() + 22, 30, 12), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("PAY"));

    // The coin, in front of the card's right edge.
    const QPointF centre(55, 26);
    constexpr qreal Radius = 15;
    // The highlight sits up and left of the coin's centre. A gradient radius of 15 * 1.4 = 21
    // about reaches the far lower-right rim, so the shading darkens all the way there.
    QRadialGradient coin(centre - QPointF(4, 5), Radius * 1.4);
    coin.setColorAt(0.0, QColor(255, 250, 200));
    coin.setColorAt(0.45, Gold);
    coin.setColorAt(1.0, Olive);
    p.setPen(QPen(DeepOlive, 1.2));
    p.setBrush(coin);
    p.drawEllipse(centre, Radius, Radius);
    p.setPen(QPen(QColor(110, 104, 8, 200), 1.0));
    // Without this the inner ring would be filled with the coin's gradient a second time.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, Radius - 3, Radius - 3);

    font.setPixelSize(17);
    // The painter keeps its own copy of the font, so the new size counts only once it is set
    // again.
    p.setFont(font);
    p.setPen(DeepOlive);
    p.drawText(QRectF(centre.x() - Radius, centre.y() - Radius, 2 * Radius, 2 * Radius), Qt::AlignCenter,
               QStringLiteral("$"));

    p.end();
    return QPixmap::fromImage(image);
}
