#pragma once

#include <QImage>
#include <QPixmap>

// The slim-mode close button's pictures, 21x21: a rounded olive square,
// light at the top and dark at the bottom, with a diagonal cross. The corners
// are white, and so is the normal cross, so that the transparent-colour rule
// lets the title band show through them.
enum class CloseButtonState { Normal, Hover, Pressed };

constexpr int CloseButtonSize = 21;

// The picture as drawn, fully opaque.
QImage closeButtonPicture(CloseButtonState state);

// The picture as an image control draws it "transparently": every pixel of
// the bottom-left pixel's colour becomes see-through.
QPixmap transparentByBottomLeft(const QImage &picture);
