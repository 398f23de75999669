#include "about/AboutForm.h"
#include "shell/CloseButtonPictures.h"
#include "base/Contact.h"
#include "about/LinkLabel.h"
#include "app/StartUp.h"
#include "controls/NumSpinEdit.h"
#include "ui/WindowsFonts.h"
#include "tests/ProgramFixture.h"
#include "tests/ProgramTestMain.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <optional>

namespace {

// Image-format plug-ins mapped into this process, by file name.
QStringList imageFormatPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/")) {
            const QString name = QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
            if (!found.contains(name))
                found << name;
        }
    return found;
}

} // namespace

// What start-up leaves for later: on a later start the window comes up
// without the About dialog, which is built, with the converter's links and
// credits, when the user first asks for it; and without loading the image
// plug-ins, which nothing in the first window needs.
class StartUpWorkTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: once anything has loaded the plug-ins they stay.
    void laterStartLoadsNoImagePlugin();
    void laterStartLeavesTheAboutDialogUnbuilt();
    void slimStartShowsTheCloseButtonAtRest();
    void listingHasItsFaceBeforeItShowsAnything();

private:
    std::optional<ovel::test::ProgramFixture> fixture;

    TfrmMain &host() { return fixture->program().frmMain; }
};

void StartUpWorkTest::init()
{
    fixture.emplace();
    QVERIFY(fixture->writeSettings(ovel::test::LaterStart));
}

void StartUpWorkTest::cleanup()
{
    fixture.reset();
}

void StartUpWorkTest::laterStartLoadsNoImagePlugin()
{
    fixture->build().show();
    QVERIFY(QTest::qWaitForWindowExposed(&host()));
    QApplication::processEvents();
    QCOMPARE(imageFormatPlugins(), QStringList());
}

void StartUpWorkTest::laterStartLeavesTheAboutDialogUnbuilt()
{
    fixture->build().show();
    QVERIFY(QTest::qWaitForWindowExposed(&host()));
    QVERIFY(!host().findChild<TqvAboutForm *>());

    // The About command builds it, as the host's child, already filled in.
    TqvAboutForm *shown = nullptr;
    QString homePage, mailTo, payment;
    QStringList credits;
    QTimer::singleShot(0, this, [&] {
        shown = qobject_cast<TqvAboutForm *>(QApplication::activeModalWidget());
        if (!shown)
            return;
        homePage = shown->lbURLHomePage->text();
        mailTo = shown->MailTo();
        payment = shown->URLPayment();
        for (int row = 0; row < shown->lbCredits->count(); ++row)
            credits << shown->lbCredits->item(row)->text();
        shown->accept();
    });
    host().actAbout->trigger();
    QVERIFY(shown);
    QCOMPARE(shown->parentWidget(), &host());
    QCOMPARE(host().findChildren<TqvAboutForm *>().size(), 1);
    QCOMPARE(homePage, QString::fromUtf8(ovel::contact::HomePage.data(), qsizetype(ovel::contact::HomePage.size())));
    QVERIFY(mailTo.startsWith(QStringLiteral("mailto:")));
    QVERIFY(payment.startsWith(QStringLiteral("https://")));
    QCOMPARE(credits, QStringList{QString::fromUtf8(ovel::contact::CreditsEntry.data(),
                                                    qsizetype(ovel::contact::CreditsEntry.size()))});

    // Asked again, it is the same dialog, its credits not doubled.
    QCOMPARE(static_cast<TqvAboutForm *>(host().AboutForm), shown);
    QCOMPARE(shown->lbCredits->count(), 1);
}

// The close button's pictures are drawn when slim mode first needs them; a
// start in slim mode needs them before the window first shows.
void StartUpWorkTest::slimStartShowsTheCloseButtonAtRest()
{
    QVERIFY(fixture->writeSettings("[Main]\r\nSlim=1\r\n"));
    fixture->build().show();
    QVERIFY(QTest::qWaitForWindowExposed(&host()));
    QVERIFY(host().imgClose->isVisible());
    const QImage atRest = transparentByBottomLeft(closeButtonPicture(CloseButtonState::Normal))
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(host().imgClose->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), atRest);
    // Painted on the title band, where the window shows it.
    const QImage window = host().grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint at = host().imgClose->mapTo(&host(), QPoint(10, 3));
    QCOMPARE(QColor(window.pixel(at)), QColor(atRest.pixel(10, 3)));
}

// The listing's face is loaded late, but never later than its first paint
// or its first lines, whichever comes first.
void StartUpWorkTest::listingHasItsFaceBeforeItShowsAnything()
{
    const QString listingFamily = windowsFamily(QStringLiteral("Courier New"));
    fixture->build().show();
    QVERIFY(QTest::qWaitForWindowExposed(&host()));
    QCOMPARE(fixture->program().frmOvel.meResult->font().family(), listingFamily);
    fixture->end();

    // Lines before the window was ever shown.
    TfrmOvel &form = fixture->build().frmOvel;
    form.nseValue->setText(QStringLiteral("2"));
    QVERIFY(!form.meResult->toPlainText().isEmpty());
    QCOMPARE(form.meResult->font().family(), listingFamily);
}

OVEL_PROGRAM_TEST_MAIN(StartUpWorkTest)
#include "StartUpWorkTest.moc"
