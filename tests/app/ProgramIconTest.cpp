#include "ProgramIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

// The icon the windows show is the program's own drawing, embedded at every
// size a window asks for: a rounded tile, so opaque in the middle and
// see-through in the corners.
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
