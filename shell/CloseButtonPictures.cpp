/*
 * Draws the close button in code and turns one colour of a picture into transparency.
 * closeButtonPicture starts from a white image, so the corners outside the rounded square stay
 * white; transparentByBottomLeft takes its key from such a corner and clears the normal white
 * cross along with it.
 */
#include "shell/CloseButtonPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTransform>

namespace {

void drawCross(QPainter &p, const QColor &outline, const QColor &fill)
{
    // Without anti-aliasing every cross pixel has exactly the fill colour,
    // which the transparent-colour rule depends on for the white cross.
    const QLineF a(6, 6, 14, 14), b(14, 6, 6, 14);
    // The 3-wide line over the 5-wide one leaves a rim of one pixel on each side, and at the ends
    // too, since square caps reach out by half the pen's width.
    p.setPen(QPen(outline, 5, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(a);
    p.drawLine(b);
    p.setPen(QPen(fill, 3, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(a);
    p.drawLine(b);
}

} // namespace

QImage closeButtonPicture(CloseButtonState state)
{
    // Turning the hover picture by 180 degrees puts the dark end of the shade on top, as if pushed
    // in.
    if (state == CloseButtonState::Pressed)
        return closeButtonPicture(CloseButtonState::Hover).transformed(QTransform().rotate(180));

    QImage image(CloseButtonSize, CloseButtonSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);

    QLinearGradient shade(0, 0, 0, CloseButtonSize);
    shade.setColorAt(0, QColor(222, 219, 122));
    shade.setColorAt(1, QColor(88, 86, 14));
    p.setPen(QColor(62, 60, 8));
    p.setBrush(shade);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so 20 covers all 21
    // pixels.
    p.drawRoundedRect(QRect(0, 0, CloseButtonSize - 1, CloseButtonSize - 1), 5, 5);

    if (state == CloseButtonState::Normal)
        drawCross(p, QColor(40, 38, 4), Qt::white);
    else
        drawCross(p, QColor(40, 38, 4), QColor(255, 240, 0));
    return image;
}

QPixmap transparentByBottomLeft(const QImage &picture)
{
    // The loop below reads each pixel as a 32-bit QRgb, which needs this format.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return QPixmap();
    // Read before the loop, which clears this very pixel.
    const QRgb key = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(image);
}
