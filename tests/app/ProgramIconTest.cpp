#include "app/ProgramIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

// The icon the windows show is the program's own drawing, compiled in at
// every size a window asks for, pixel for pixel the PNG the icon theme gets
// of the same size: a rounded tile, opaque in the middle and see-through in
// the corners.
class ProgramIconTest : public QObject
{
    Q_OBJECT

private slots:
    void offersEverySize_data();
    void offersEverySize();
    void identityReachesTheApplication();
};

void ProgramIconTest::offersEverySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64})
        QTest::addRow("%dx%d", size, size) << size;
}

void ProgramIconTest::offersEverySize()
{
    QFETCH(int, size);
    const QIcon icon = programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);

    const QString themePng = QStringLiteral(OVEL_ICON_DIR "/%1/com.pelmar.ovel.png").arg(size);
    const QImage theme = QImage(themePng).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!theme.isNull(), qPrintable(themePng));
    QCOMPARE(image, theme);
}

void ProgramIconTest::identityReachesTheApplication()
{
    setProgramIdentity();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("com.pelmar.ovel"));
    QCOMPARE(QGuiApplication::windowIcon().availableSizes(), programIcon().availableSizes());
    QVERIFY(!QGuiApplication::windowIcon().availableSizes().isEmpty());
}

QTEST_MAIN(ProgramIconTest)
#include "ProgramIconTest.moc"
