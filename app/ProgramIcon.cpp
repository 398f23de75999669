#include "app/ProgramIcon.h"
#include "app/ProgramIconPixels.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

QIcon programIcon()
{
    // The pixels are compiled in, so the icon costs no file, no image
    // format lookup and no decoding at start.
    QIcon icon;
    for (const IconPixels &entry : ProgramIconPixels) {
        const QImage image(reinterpret_cast<const uchar *>(entry.pixels), entry.size, entry.size,
                           entry.size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void setProgramIdentity()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(OVEL_APP_ID));
    QGuiApplication::setWindowIcon(programIcon());
}
