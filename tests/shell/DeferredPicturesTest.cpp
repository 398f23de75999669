/*
 * Compares icons that draw their picture late with icons drawn at once, pixel by pixel. One group
 * of tests wraps a drawing function in deferredIcon and sets it against a QIcon built directly
 * from the same glyph, also counting how often the function runs. The other sets the standard
 * icons of TOvelStyle against Fusion's own. Helpers bring each picture to one image format before
 * it is compared.
 */
#include "ui/DeferredIcon.h"
#include "ui/OvelStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QtTest>

#include <memory>

namespace {

// Draws anew on each call with the same result, so two icons can be built apart and still match.
// The ellipse spans 1.5 to 13.5 of 16, off centre, so a shifted or mirrored copy would differ.
QPixmap drawnGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.drawEllipse(QRectF(1.5, 1.5, 12, 12));
    return pixmap;
}

// Images of different formats compare as unequal even when they look alike, hence the common
// format.
QImage pixels(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Goes through QIcon::paint, which places the picture in a rectangle itself, unlike a request for
// a pixmap.
QImage painted(const QIcon &icon, const QRect &rect, QIcon::Mode mode)
{
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, rect, Qt::AlignCenter, mode);
    return image;
}

} // namespace

// Pictures made when first needed must be the pictures that would have been
// made at once, and must not be made before.
class DeferredPicturesTest : public QObject
{
    Q_OBJECT

private slots:
    void deferredIconMakesNothingUntilAsked();
    // Qt Test runs the _data slot first, then the slot of the same name once for each row.
    void deferredIconAnswersAsTheIconItMakes_data();
    void deferredIconAnswersAsTheIconItMakes();
    void styleDrawsTheOverflowArrowAsFusion_data();
    void styleDrawsTheOverflowArrowAsFusion();
};

void DeferredPicturesTest::deferredIconMakesNothingUntilAsked()
{
    int made = 0;
    const QIcon icon = deferredIcon([&made] {
        ++made;
        return QIcon(drawnGlyph());
    });
    // What a menu asks while it lays itself out.
    QVERIFY(!icon.isNull());
    // Copying must not make the picture either; the count is still 0 after it.
    const QIcon copy = icon;
    QVERIFY(!copy.isNull());
    QCOMPARE(made, 0);

    QCOMPARE(pixels(copy.pixmap(QSize(16, 16))), pixels(drawnGlyph()));
    QCOMPARE(made, 1);
    // The icon and all its copies share what was made.
    QCOMPARE(pixels(icon.pixmap(QSize(16, 16))), pixels(drawnGlyph()));
    // A further copy in another mode may need a different pixmap, but must not run the function
    // again, so the count stays at 1.
    QCOMPARE(pixels(QIcon(icon).pixmap(QSize(16, 16), QIcon::Disabled)).size(), QSize(16, 16));
    QCOMPARE(made, 1);

    // An icon that turns out empty is null once made.
    const QIcon empty = deferredIcon([] { return QIcon(); });
    // Emptiness is unknown until the function has run, so the order matters: not null, then a
    // request, then null.
    QVERIFY(!empty.isNull());
    QVERIFY(empty.pixmap(QSize(16, 16)).isNull());
    QVERIFY(empty.isNull());
}

void DeferredPicturesTest::deferredIconAnswersAsTheIconItMakes_data()
{
    QTest::addColumn<QIcon::Mode>("mode");
    QTest::addColumn<QSize>("size");
    QTest::newRow("normal, own size") << QIcon::Normal << QSize(16, 16);
    QTest::newRow("disabled, own size") << QIcon::Disabled << QSize(16, 16);
    QTest::newRow("selected, own size") << QIcon::Selected << QSize(16, 16);
    QTest::newRow("normal, smaller") << QIcon::Normal << QSize(12, 12);
    // QIcon does not scale a pixmap up, so this row asks for more than the 16 by 16 glyph can
    // fill.
    QTest::newRow("disabled, larger") << QIcon::Disabled << QSize(22, 22);
}

void DeferredPicturesTest::deferredIconAnswersAsTheIconItMakes()
{
    QFETCH(QIcon::Mode, mode);
    QFETCH(QSize, size);
    const QIcon direct(drawnGlyph());
    const QIcon deferred = deferredIcon([] { return QIcon(drawnGlyph()); });

    // This is the first question put to the deferred icon, so it must be answered correctly with
    // nothing made beforehand.
    QCOMPARE(deferred.actualSize(size, mode), direct.actualSize(size, mode));
    QCOMPARE(pixels(deferred.pixmap(size, mode)), pixels(direct.pixmap(size, mode)));
    QCOMPARE(pixels(deferred.pixmap(size, 1.0, mode)), pixels(direct.pixmap(size, 1.0, mode)));
    // The ratio is given explicitly: at 2.0 a 16 by 16 size asks for 32 by 32 device pixels,
    // whatever the screen.
    QCOMPARE(pixels(deferred.pixmap(size, 2.0, mode)), pixels(direct.pixmap(size, 2.0, mode)));
    // Capped at 20 by 20, the rectangle from (2, 3) ends at 22 and 23, inside the 24 by 24 canvas.
    const QRect rect(QPoint(2, 3), size.boundedTo(QSize(20, 20)));
    QCOMPARE(painted(deferred, rect, mode), painted(direct, rect, mode));
    QCOMPARE(deferred.availableSizes(mode), direct.availableSizes(mode));
}

void DeferredPicturesTest::styleDrawsTheOverflowArrowAsFusion_data()
{
    QTest::addColumn<QStyle::StandardPixmap>("arrow");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("horizontal") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::LeftToRight;
    // The horizontal arrow follows the layout direction, so it is tried both ways.
    QTest::newRow("horizontal, right to left") << QStyle::SP_ToolBarHorizontalExtensionButton << Qt::RightToLeft;
    QTest::newRow("vertical") << QStyle::SP_ToolBarVerticalExtensionButton << Qt::LeftToRight;
    // Not deferred, and still Fusion's.
    QTest::newRow("message box warning") << QStyle::SP_MessageBoxWarning << Qt::LeftToRight;
}

void DeferredPicturesTest::styleDrawsTheOverflowArrowAsFusion()
{
    QFETCH(QStyle::StandardPixmap, arrow);
    QFETCH(Qt::LayoutDirection, direction);
    // The factory hands over ownership of the style, so the pointer frees it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    TOvelStyle ours;

    // Set before either icon is requested, so both styles see the same direction.
    QGuiApplication::setLayoutDirection(direction);
    const QIcon expected = fusion->standardIcon(arrow);
    const QIcon icon = ours.standardIcon(arrow);
    // The direction in force when the icon was asked for counts, not the
    // one when it is first drawn.
    QGuiApplication::setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    for (const QSize size : {QSize(16, 16), QSize(32, 32)})
        QCOMPARE(pixels(icon.pixmap(size, 1.0)), pixels(expected.pixmap(size, 1.0)));
    // The direction belongs to the whole application, so it is put back after the row.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Supplies main with a QApplication, which pixmaps and styles need.
QTEST_MAIN(DeferredPicturesTest)
#include "DeferredPicturesTest.moc"
