#include "shell/MainForm.h"
#include "ui/ErrorBox.h"

#include "settings/ProfileFile.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

using Place = std::optional<std::int32_t>;
Q_DECLARE_METATYPE(Place)

// Any 32-bit Left and Top a settings file may hold: the window starts with
// them, changes mode, and saves on its way out, with no overflow anywhere
// on the way (the sanitizer build checks that) and no error.
class FarPlaceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void anyPlaceStartsAndSaves_data();
    void anyPlaceStartsAndSaves();

private:
    QStringList boxes;
};

void FarPlaceTest::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("Pelmar Ovel"));
    ovel::setErrorBoxRecorder([this](const QString &, const QString &text) { boxes << text; });
}

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
// How far out a window can be kept: its rectangle, frame included, must fit
// in int whatever its size (up to QWIDGETSIZE_MAX).
constexpr std::int32_t Farthest = Max - 2 * QWIDGETSIZE_MAX;
constexpr std::int32_t Nearest = Min + QWIDGETSIZE_MAX;

} // namespace

void FarPlaceTest::anyPlaceStartsAndSaves_data()
{
    QTest::addColumn<Place>("left");
    QTest::addColumn<Place>("top");
    QTest::addColumn<Place>("savedLeft"); // on the offscreen platform; none: anywhere on the screen
    QTest::addColumn<Place>("savedTop");

    // A place that far out cannot be grabbed: the window opens on the
    // screen instead, and is saved there.
    QTest::newRow("largest left, smallest top") << Place(Max) << Place(Min) << Place() << Place();
    QTest::newRow("smallest left, largest top") << Place(Min) << Place(Max) << Place() << Place();
    QTest::newRow("both largest") << Place(Max) << Place(Max) << Place() << Place();
    QTest::newRow("both smallest") << Place(Min) << Place(Min) << Place() << Place();
    QTest::newRow("one short of the largest") << Place(Max - 1) << Place(Max - 354) << Place() << Place();
    QTest::newRow("farthest kept in range") << Place(Farthest) << Place(Nearest) << Place() << Place();
    QTest::newRow("largest left alone") << Place(Max) << Place() << Place() << Place();
    QTest::newRow("smallest top alone") << Place() << Place(Min) << Place() << Place();
    QTest::newRow("ordinary place") << Place(-20) << Place(200) << Place(-20) << Place(200);
}

void FarPlaceTest::anyPlaceStartsAndSaves()
{
    QFETCH(Place, left);
    QFETCH(Place, top);
    QFETCH(Place, savedLeft);
    QFETCH(Place, savedTop);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("PelmarOvel.ini"));
    QByteArray text = "[Main]\r\n";
    if (left)
        text += "Left=" + QByteArray::number(*left) + "\r\n";
    if (top)
        text += "Top=" + QByteArray::number(*top) + "\r\n";
    {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    boxes.clear();
    auto host = std::make_unique<TfrmMain>(dir.filePath(QStringLiteral("PelmarOvel")));
    host->setWinMinWidth(355);
    host->setWinMinHeight(390);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get(), 10000));
    host->setPrefsSlim(true);
    host->setPrefsSlim(false);
    QApplication::processEvents();
    host.reset();

    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::string saved = file.readAll().toStdString();
    const Place writtenLeft = ovel::profile::intValue(saved, "Main", "Left");
    const Place writtenTop = ovel::profile::intValue(saved, "Main", "Top");
    QVERIFY2(writtenLeft && writtenTop, saved.c_str());
    // The frame's corner may stand a frame's width outside the screen while
    // the window itself is on it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry().adjusted(-50, -50, 0, 0);
    if (!savedLeft)
        QVERIFY2(*writtenLeft >= screen.left() && *writtenLeft <= screen.right(), saved.c_str());
    if (!savedTop)
        QVERIFY2(*writtenTop >= screen.top() && *writtenTop <= screen.bottom(), saved.c_str());
    // A window system places the window as it can; only offscreen keeps a
    // place, and only one that does not start left of or above the screen.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        if (savedLeft && *savedLeft >= 0)
            QCOMPARE(writtenLeft, savedLeft);
        if (savedTop && *savedTop >= 0)
            QCOMPARE(writtenTop, savedTop);
    }
}

QTEST_MAIN(FarPlaceTest)
#include "FarPlaceTest.moc"
