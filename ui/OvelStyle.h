#pragma once

#include <QProxyStyle>

// The program's look: Fusion, with menu bar items under the mouse marked by a
// flat fill of the palette's highlight instead of Fusion's framed one, so
// they match the menus' pale grey (see setMenuColours), and every highlighted
// menu or menu bar item framed in a dark grey that a keyboard user can see
// (MenuSelectionFrameColour). The other change is
// when a standard picture is loaded: every menu bar asks at construction
// for the arrow it shows when its menus do not fit, and loading that picture
// loads every image-format plug-in on the system (their code, libjpeg, Qt's
// SVG module). The program's menu bar always fits, so the arrow is loaded the
// first time it is drawn, if ever.
class TOvelStyle : public QProxyStyle
{
    Q_OBJECT

public:
    TOvelStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
