/*
 * Checks grabbablePlace, which takes a saved window's rectangle, the height of the band at its top
 * and the areas of the screens, and returns the corner to open at. place_data fills a table and Qt
 * Test runs place once for each row. The rows fix both sides of the rule: a window whose band can
 * be reached stays where it was, and one whose band cannot is pulled inside an area.
 */
#include "ui/ScreenPlace.h"

#include <QtTest>

// Where a saved window opens, for screens of several sizes.
class ScreenPlaceTest : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
};

using Areas = QList<QRect>;
Q_DECLARE_METATYPE(Areas)

void ScreenPlaceTest::place_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<int>("band");
    QTest::addColumn<Areas>("areas");
    QTest::addColumn<QPoint>("expected");

    const Areas sxga{QRect(0, 0, 1280, 1024)};
    const Areas svga{QRect(0, 0, 800, 600)};
    // Two screens side by side, the right one smaller and lower, with a panel.
    const Areas two{QRect(0, 0, 1920, 1050), QRect(1920, 200, 1024, 768)};
    // On the 1280 x 1024 screen this size is last wholly visible at 1280 - 361 = 919 across and
    // 1024 - 421 = 603 down.
    const QSize size(361, 421);

    QTest::newRow("wholly visible stays exactly") << QRect(QPoint(100, 50), size) << 80 << sxga << QPoint(100, 50);
    QTest::newRow("far below and right") << QRect(QPoint(5000, 4000), size) << 80 << sxga << QPoint(919, 603);
    QTest::newRow("far above and left") << QRect(QPoint(-2000, -2000), size) << 80 << sxga << QPoint(0, 0);
    QTest::newRow("saved on a larger screen") << QRect(QPoint(1500, 900), size) << 80 << svga << QPoint(439, 179);
    QTest::newRow("band above the top edge") << QRect(QPoint(300, -30), size) << 80 << sxga << QPoint(300, 0);
    // The band ends at 900 + 80 = 980, above the bottom edge at 1024, so the place holds although
    // the window runs on to 1321.
    QTest::newRow("grabbable, mostly off the bottom") << QRect(QPoint(300, 900), size) << 80 << sxga
                                                      << QPoint(300, 900);
    // A third of the width is 361 / 3 = 120.3: 121 visible columns keep the place, and the 119 of
    // the next row do not.
    QTest::newRow("a third of the band shows") << QRect(QPoint(1280 - 121, 100), size) << 80 << sxga
                                               << QPoint(1159, 100);
    QTest::newRow("less than a third shows") << QRect(QPoint(1280 - 119, 100), size) << 80 << sxga
                                             << QPoint(919, 100);
    QTest::newRow("band half off the bottom") << QRect(QPoint(300, 1000), size) << 80 << sxga << QPoint(300, 603);
    QTest::newRow("on the second screen stays") << QRect(QPoint(2000, 300), size) << 80 << two << QPoint(2000, 300);
    QTest::newRow("above the second screen") << QRect(QPoint(2200, 0), size) << 80 << two << QPoint(2200, 200);
    QTest::newRow("past both goes to the nearest") << QRect(QPoint(4000, 500), size) << 80 << two
                                                   << QPoint(2583, 500);
    QTest::newRow("screen gone, back on the first") << QRect(QPoint(2200, 300), size) << 80 << Areas{two.first()}
                                                    << QPoint(1559, 300);
    // 853 - 750 = 103 columns show, too few, and the window then moves in both directions, though
    // its band was within the height.
    QTest::newRow("fractional scale's small screen") << QRect(QPoint(750, 500), size) << 53
                                                     << Areas{QRect(0, 0, 853, 682)} << QPoint(492, 261);
    QTest::newRow("window larger than the screen") << QRect(QPoint(-700, 50), QSize(900, 700)) << 80 << svga
                                                   << QPoint(0, 0);
    QTest::newRow("no screens keeps the place") << QRect(QPoint(5000, 4000), size) << 80 << Areas{}
                                                << QPoint(5000, 4000);
}

void ScreenPlaceTest::place()
{
    QFETCH(QRect, window);
    QFETCH(int, band);
    QFETCH(Areas, areas);
    QFETCH(QPoint, expected);
    QCOMPARE(grabbablePlace(window, band, areas), expected);
}

// No application object is needed, because the screens are passed in as plain rectangles.
QTEST_APPLESS_MAIN(ScreenPlaceTest)
#include "ScreenPlaceTest.moc"
