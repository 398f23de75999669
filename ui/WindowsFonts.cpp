#include "ui/WindowsFonts.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace {

// Wine's outline Tahoma lives in a folder fontconfig does not scan.
bool addWineFont(const char *file)
{
    const QString path = QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file);
    return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
}

} // namespace

void registerWindowsFonts()
{
    const bool haveTahoma = addWineFont("tahoma.ttf");
    // Substitutes count only where the face itself is missing; asked only
    // without Wine's, as the question costs the font system a match.
    const QString sans = QStringLiteral("Liberation Sans");
    if (!haveTahoma && !QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
        QFont::insertSubstitution(QStringLiteral("Tahoma"), sans);
    // Debian's MS Sans Serif is bitmap-only, which fontconfig rejects.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
}

void registerWindowsBoldFonts()
{
    static bool done = false;
    if (!done)
        addWineFont("tahomabd.ttf");
    done = true;
}

QString windowsFamily(const QString &face)
{
    if (QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        return face;
    const QStringList alike = QFont::substitutes(face);
    return alike.isEmpty() ? face : alike.constFirst();
}

QFont formFont()
{
    return QFont(QStringLiteral("Tahoma"), 8);
}

void makeFormFontDefault()
{
    // Pinned by class before the default changes, each to what it resolves
    // to now: the platform's font for that class, or else its general one.
    for (const char *className : {"QMenu", "QMessageBox", "QTipLabel"})
        QApplication::setFont(QApplication::font(className), className);
    // Only the family and size change; the platform's other choices stay.
    // QGuiApplication's, which leaves the fonts pinned above in place.
    QGuiApplication::setFont(formFont().resolve(QGuiApplication::font()));
}
