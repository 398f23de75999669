/*
 * Checks the About dialog from outside: captions, pages, links, keys, layout and pictures, along
 * with the functions that make its date text. init() builds a new form for each data row, with an
 * opener that notes addresses in m_opened and answers by m_refuseUrls, while one recorder for the
 * whole suite gathers error texts in m_errors. A test prepares the form, shows it where input or
 * layout needs that, and compares what the controls hold with the expected values. main() fixes
 * the time zone and locale on which the expected date lines rest.
 */
#include "about/AboutForm.h"
#include "about/AboutPictures.h"
#include "base/Contact.h"
#include "ui/ErrorBox.h"
#include "about/FileDate.h"
#include "fileinfo/FileVersionInfo.h"
#include "about/LinkLabel.h"
#include "tests/WindowPointer.h"
#include "tests/WindowWait.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdlib>
#include <memory>
#include <stdexcept>

using ovel::test::WindowWait;

namespace {

// captions() expects this same text in every row, so the payment page's body stays English
// whatever the language.
const QString PaymentText = QStringLiteral(
    "\r\n\r\n - you must pay for it.\r\n\r\nThe price is $5 (USD).\r\n\r\nPayments are made through PayPal.\r\n"
    "All major cards are accepted.\r\nJust click on the button below, and you are on your way.\r\n\r\n"
    "Remember to DO GOOD, today.");

// Passes the length along, because a string_view need not end in a null character. The bytes are
// read as UTF-8.
QString qstr(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

class AboutFormTest : public QObject
{
    Q_OBJECT

private:
    QStringList m_errors;
    QList<QUrl> m_opened;
    // True makes the opener return false, as if the desktop could not open the address.
    bool m_refuseUrls = false;
    std::unique_ptr<TqvAboutForm> m_form;

    // Shows the dialog as the user gets it: visible, active, focus inside.
    bool showActive()
    {
        m_form->show();
        m_form->activateWindow();
        // False when the window is not active in time. Callers wrap this in QVERIFY, which ends
        // their test at once.
        return QTest::qWaitForWindowActive(m_form.get(), WindowWait);
    }

    QTabBar *tabBar() const { return m_form->pcAbout->findChild<QTabBar *>(); }

    // Clicks the middle of the page's tab, as a user would, instead of setting the current page.
    // tabRect() is in the tab bar's own coordinates, which click() then maps to the window.
    void clickTab(QWidget *page)
    {
        const int index = m_form->pcAbout->indexOf(page);
        ovel::test::click(tabBar(), Qt::LeftButton, tabBar()->tabRect(index).center());
    }

private slots:
    void initTestCase()
    {
        ovel::setErrorBoxRecorder([this](const QString &, const QString &text) { m_errors << text; });
    }

    // The recorder holds a pointer to this object and must not outlive it.
    void cleanupTestCase() { ovel::setErrorBoxRecorder({}); }

    void init()
    {
        // The suite object lives through all rows, so what the last row left is cleared before the
        // new form is built.
        m_errors.clear();
        m_opened.clear();
        m_refuseUrls = false;
        m_form = std::make_unique<TqvAboutForm>();
        // Keeps the tests from starting a real browser or mail program; every address the form
        // tries is noted, refused or not.
        m_form->setUrlOpener([this](const QUrl &url) {
            m_opened << url;
            return !m_refuseUrls;
        });
    }

    // Runs after a failed row too, so no window is left open to take the next row's focus.
    void cleanup() { m_form.reset(); }

    // One row closes with the button and one with the window's close box, since the two take
    // different ways out of the dialog.
    void opensOnPaymentPageAtEveryShowing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("closeWithOk");
        QTest::newRow("version, OK") << "tsVersion" << true;
        QTest::newRow("credits, close box") << "tsCredits" << false;
    }

    void opensOnPaymentPageAtEveryShowing()
    {
        QFETCH(QString, page);
        QFETCH(bool, closeWithOk);
        auto *target = m_form->findChild<QWidget *>(page);
        QVERIFY(target);
        // The first showing leaves the dialog on another page. Only the second can tell that
        // showing it goes back to the payment page, and not just that a new form starts there.
        for (int showing = 0; showing < 2; ++showing) {
            QVERIFY(showActive());
            QCOMPARE(m_form->pcAbout->currentWidget(), m_form->tsPayment);
            clickTab(target);
            QCOMPARE(m_form->pcAbout->currentWidget(), target);
            if (closeWithOk)
                ovel::test::click(m_form->btClose);
            else
                m_form->close();
            QVERIFY(!m_form->isVisible());
        }
    }

    void captions_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected"); // title, 3 tabs, 3 groups

        // The order must match the list built in captions(): within the tabs and again within the
        // groups it is payment, version, credits.
        const QStringList english{"About ", "$ \u00A3 \u20AC \u00A5", "Version", "Thank you",
                                  "Do you use it? - Pay for it!", "File information", " for your support "};
        QTest::newRow("English") << 0 << 0 << english;
        QTest::newRow("Swedish, payment page from English")
            << 0 << 1
            << QStringList{"Om ", "$ \u00A3 \u20AC \u00A5", "Version", "Tack",
                           "Anv\u00E4nder du det? - Betala f\u00F6r det!", "Filinformation",
                           " f\u00F6r er medverkan "};
        // Starts from Swedish, so a caption that the change to German missed would still read as
        // Swedish, such as "Tack" in place of "Danke".
        QTest::newRow("German, payment page from English")
            << 1 << 2
            << QStringList{"\u00DCber ", "$ \u00A3 \u20AC \u00A5", "Version", "Danke",
                           "Benutzen Sie es? - Bezahlen Sie daf\u00FCr!", "Dateiinformationen",
                           " f\u00FCr Ihre Unterst\u00FCtzung "};
        QTest::newRow("English again after Swedish") << 1 << 0 << english;
        // Number 5 is accepted and kept, so Language() returns 5, but the captions shown are the
        // English ones.
        QTest::newRow("unfilled language 5 falls back") << 1 << 5 << english;
    }

    void captions()
    {
        QFETCH(int, before);
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        // Setting another language first shows whether the second call replaces every caption,
        // rather than filling in only some of them.
        m_form->setLanguage(before);
        m_form->setLanguage(language);
        QCOMPARE(m_form->Language(), language);
        const QTabWidget *pages = m_form->pcAbout;
        const QStringList shown{m_form->windowTitle(),
                                pages->tabText(pages->indexOf(m_form->tsPayment)),
                                pages->tabText(pages->indexOf(m_form->tsVersion)),
                                pages->tabText(pages->indexOf(m_form->tsCredits)),
                                m_form->gbPayment->title(),
                                m_form->gbVersion->title(),
                                m_form->gbCredits->title()};
        QCOMPARE(shown, expected);
        QCOMPARE(m_form->lbPayment->text(), PaymentText);
    }

    // Valid numbers run from 0 to 5, the last one tried in captions(). The form starts at 1, so
    // the two checks at the end show that a refused number changes neither the language nor the
    // title.
    void languageOutsideTableIsRefused()
    {
        m_form->setLanguage(1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_form->setLanguage(6));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m_form->setLanguage(-1));
        QCOMPARE(m_form->Language(), 1);
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Om "));
    }

    // Each entry is followed by CR LF, the last one too: one entry gives one line break at its
    // end, and no entries give an empty text.
    void creditsInSortedOrderWithCrLf_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{qstr(ovel::contact::CreditsEntry)}
                             << qstr(ovel::contact::CreditsEntry) + "\r\n";
        QTest::newRow("two in order") << QStringList{"Anna", "Bertil"} << "Anna\r\nBertil\r\n";
        QTest::newRow("two reversed") << QStringList{"Bertil", "Anna"} << "Anna\r\nBertil\r\n";
        QTest::newRow("three mixed") << QStringList{"Cecilia", "Anna", "Bertil"}
                                     << "Anna\r\nBertil\r\nCecilia\r\n";
    }

    void creditsInSortedOrderWithCrLf()
    {
        QFETCH(QStringList, added);
        QFETCH(QString, expected);
        // The entries go in before the showing, because that is when the form makes the label's
        // text from the list.
        for (const QString &entry : added)
            m_form->lbCredits->addItem(entry);
        QVERIFY(showActive());
        QCOMPARE(m_form->lblCredits->text(), expected);
        // isHidden() asks whether the list itself was hidden. Merely lying on a page that is not
        // in front would not make it true.
        QVERIFY(m_form->lbCredits->isHidden());
    }

    // "Anna" comes in after the first showing and must land before "Bertil". Text appended to the
    // old label would hold "Bertil" twice and fail.
    void creditsRebuiltAtEveryShowing()
    {
        m_form->lbCredits->addItem("Bertil");
        QVERIFY(showActive());
        m_form->close();
        m_form->lbCredits->addItem("Anna");
        QVERIFY(showActive());
        QCOMPARE(m_form->lblCredits->text(), QStringLiteral("Anna\r\nBertil\r\n"));
    }

    void versionPage_data()
    {
        QTest::addColumn<bool>("preRelease");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("expectedExe");
        QTest::newRow("release") << false << "Pelmar Ovel" << "PelmarOvel";
        QTest::newRow("pre-release") << true << "Pelmar Ovel" << "PelmarOvel (Pre-\u00DFeta)";
        QTest::newRow("no version resource") << false << QString() << "PelmarOvel";
    }

    void versionPage()
    {
        QFETCH(bool, preRelease);
        QFETCH(QString, product);
        QFETCH(QString, expectedExe);
        TFileVersionInfo info;
        info.IsPreRelease = preRelease;
        if (!product.isEmpty()) {
            info.ProductName = product;
            info.FileVersion = "1.0.0.5";
            info.LegalCopyright = "Copyright (c) 2026 Pelmar";
        }
        // The folder in the path has a space, and only the part after the last slash may reach
        // lblEXE. The date is null here, as dateLine() covers it.
        m_form->ShowVersionInfo("/opt/pelmar ovel/PelmarOvel", info, QDateTime());
        QCOMPARE(m_form->lblEXE->text(), expectedExe);
        QCOMPARE(m_form->lbProjectName->text(), product);
        QCOMPARE(m_form->lbCopyright->text(), info.LegalCopyright);
        QCOMPARE(m_form->lblVersionEXE->text(), "  " + info.FileVersion);
    }

    void readsTheRunningExecutable()
    {
        // A new form describes the running program without being asked, which here is the test
        // executable itself.
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        QCOMPARE(m_form->lblEXE->text(), exe.fileName());
        QCOMPARE(m_form->lblDateEXE->text(), "  " + fileDateText(exe.lastModified(), QLocale()));
        // Longer than the two leading spaces, so an empty date on both sides of the comparison
        // above cannot pass.
        QVERIFY(m_form->lblDateEXE->text().size() > 2);
    }

    // The suite runs with en_US as the default locale and local time at
    // UTC+1 without daylight saving (see main).
    void dateLine_data()
    {
        QTest::addColumn<QDateTime>("lastWrite");
        QTest::addColumn<QString>("expected");
        const QDate day(2024, 3, 5);
        // A time of exactly midnight is left out and the date stands alone.
        QTest::newRow("midnight: date alone") << QDateTime(day, QTime(0, 0)) << "  3/5/24";
        // DOS file times count seconds in steps of two, so 14:07:09.9 loses its fraction and its
        // odd second and shows as 2:07:08 PM.
        QTest::newRow("odd seconds round down") << QDateTime(day, QTime(14, 7, 9, 900)) << "  3/5/24 2:07:08 PM";
        // 13:07:09 UTC is 14:07:09 local time, then 14:07:08 after rounding.
        QTest::newRow("converted to local time")
            << QDateTime(day, QTime(13, 7, 9), Qt::UTC) << "  3/5/24 2:07:08 PM";
        // 23:00:01 UTC on 4 March is 00:00:01 local time on 5 March. Rounding to 00:00:00 comes
        // before the midnight rule, so only the date is left.
        QTest::newRow("local midnight from the previous UTC day")
            << QDateTime(QDate(2024, 3, 4), QTime(23, 0, 1), Qt::UTC) << "  3/5/24";
        QTest::newRow("first DOS day") << QDateTime(QDate(1980, 1, 1), QTime(0, 0, 1)) << "  1/1/80";
        // The upper end of the range: 59 seconds round down to 58, and the year 2107 shows as 07.
        QTest::newRow("last DOS second")
            << QDateTime(QDate(2107, 12, 31), QTime(23, 59, 59)) << "  12/31/07 11:59:58 PM";
        // DOS dates cover 1980 to 2107. A time outside that range, or none at all, leaves just the
        // two leading spaces.
        QTest::newRow("before 1980") << QDateTime(QDate(1979, 12, 31), QTime(23, 59, 58)) << "  ";
        QTest::newRow("after 2107") << QDateTime(QDate(2108, 1, 1), QTime(0, 0)) << "  ";
        QTest::newRow("no time") << QDateTime() << "  ";
    }

    void dateLine()
    {
        QFETCH(QDateTime, lastWrite);
        QFETCH(QString, expected);
        m_form->ShowVersionInfo("PelmarOvel", TFileVersionInfo{}, lastWrite);
        QCOMPARE(m_form->lblDateEXE->text(), expected);
    }

    // Calls fileDateText() with a locale of its own, so the default set in main() plays no part.
    // The result has no leading spaces, since the form adds them, and the 9 seconds still become
    // 8.
    void dateTextFollowsLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sv_SE") << QLocale(QLocale::Swedish, QLocale::Sweden) << "2024-03-05 14:07:08";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "05.03.24 14:07:08";
    }

    void dateTextFollowsLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        QCOMPARE(fileDateText(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), locale), expected);
    }

    void timeFormatWithoutZone_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // The zone letter goes together with the space beside it, so no blank is left at the end.
        QTest::newRow("trailing zone") << "h:mm:ss AP t" << "h:mm:ss AP";
        QTest::newRow("long zone name") << "HH:mm:ss tttt" << "HH:mm:ss";
        QTest::newRow("leading zone") << "t HH:mm:ss" << "HH:mm:ss";
        // Text in quotes is literal: both letters t in 'at the' stay, while the unquoted one at
        // the end goes.
        QTest::newRow("quoted t kept") << "HH 'at the' mm t" << "HH 'at the' mm";
        QTest::newRow("no zone") << "HH.mm.ss" << "HH.mm.ss";
    }

    void timeFormatWithoutZone()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // The leading :: is needed, because inside the class the plain name means this test
        // method, not the function under test.
        QCOMPARE(::timeFormatWithoutZone(format), expected);
    }

    void browseLinks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("address");
        const QString payment = qstr(ovel::contact::paymentUrl());
        const QString home = qstr(ovel::contact::homePageUrl());
        QTest::newRow("pay button") << "btPay" << payment;
        QTest::newRow("pay button, no address") << "btPay" << QString();
        QTest::newRow("home page") << "lbURLHomePage" << home;
        QTest::newRow("home page, no address") << "lbURLHomePage" << QString();
    }

    void browseLinks()
    {
        QFETCH(QString, control);
        QFETCH(QString, address);
        // The control not being tried gets a different address, so a click that opened the wrong
        // one would show in m_opened.
        m_form->setURLPayment(control == "btPay" ? address : "https://unused.example/");
        m_form->setURLHomePage(control == "lbURLHomePage" ? address : "https://unused.example/");
        m_form->setHomePageTXT(qstr(ovel::contact::HomePage));
        QVERIFY(showActive());
        auto *widget = m_form->findChild<QWidget *>(control);
        QVERIFY(widget);
        ovel::test::click(widget);
        // Without an address a click must do nothing at all: the opener is not called and no error
        // is reported.
        const QList<QUrl> expected = address.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(address)};
        QCOMPARE(m_opened, expected);
        QVERIFY(m_errors.isEmpty());
        QVERIFY(m_form->isVisible());
    }

    void homePageTextIsTheLinkCaption()
    {
        const QString mailCaption = m_form->lbMailTo->text();
        QCOMPARE(mailCaption, QStringLiteral("pelmar.ovel@example.com"));
        m_form->setHomePageTXT("www.example.com/pelmar-ovel");
        // The mail link's caption is separate from its address: setting the address must leave the
        // text as it was, whereas the home page's caption follows setHomePageTXT().
        m_form->setMailTo("mailto:someone@example.org");
        QCOMPARE(m_form->HomePageTXT(), QStringLiteral("www.example.com/pelmar-ovel"));
        QCOMPARE(m_form->lbURLHomePage->text(), QStringLiteral("www.example.com/pelmar-ovel"));
        QCOMPARE(m_form->lbMailTo->text(), mailCaption);
    }

    void mailLink_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("accepted") << false << QStringList{};
        // The address in the message is in readable form, with a plain space in the subject.
        QTest::newRow("refused") << true
                                 << QStringList{"Could not open the mail program for "
                                                "\"mailto:pelmar.ovel@example.com?subject=Pelmar Ovel\""};
    }

    void mailLink()
    {
        QFETCH(bool, refused);
        QFETCH(QStringList, errors);
        m_refuseUrls = refused;
        m_form->setMailTo(qstr(ovel::contact::mailToAddress()));
        QVERIFY(showActive());
        ovel::test::click(m_form->lbMailTo);
        // Holds for the refused row too, as the opener notes the address before it refuses.
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toString(), QStringLiteral("mailto:pelmar.ovel@example.com?subject=Pelmar Ovel"));
        QCOMPARE(m_errors, errors);
        QVERIFY(m_form->isVisible());
    }

    void clickLeavingTheLinkIsNoClick()
    {
        m_form->setURLHomePage("http://www.example.com/pelmar-ovel");
        QVERIFY(showActive());
        ovel::test::press(m_form->lbURLHomePage);
        // Qt sends the release to the widget that took the press, even at a point outside it. The
        // link therefore sees both halves and has to check where the second one falls.
        ovel::test::release(m_form->lbURLHomePage, Qt::LeftButton, QPoint(-20, -20));
        QVERIFY(m_opened.isEmpty());
    }

    // The pointer rests on a link when the dialog goes away while shown.
    void destroyedWithThePointerOnALink()
    {
        QVERIFY(showActive());
        // From elsewhere in the dialog onto the link, so it sees the pointer come.
        QTest::mouseMove(m_form->windowHandle(), ovel::test::inWindow(m_form->lbCopyright));
        QTest::mouseMove(m_form->windowHandle(), ovel::test::inWindow(m_form->lbURLHomePage));
        // Bold is the sign that the link has noticed the pointer. The event may take a moment to
        // arrive, hence the repeated check.
        QTRY_VERIFY(m_form->lbURLHomePage->font().bold());
        // A QPointer becomes null when its object is destroyed, so the last check proves that the
        // link went with the form.
        QPointer<QLabel> link = m_form->lbURLHomePage;
        m_form.reset();
        QVERIFY(link.isNull());
    }

    void doubleClickOpensTheLinkOnce()
    {
        m_form->setURLHomePage("http://www.example.com/pelmar-ovel");
        QVERIFY(showActive());
        QLabel *link = m_form->lbURLHomePage;
        const QPointF at = QRectF(link->rect()).center();
        // The events a real double click brings: the second press is followed
        // by a double-click event before its release.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, link->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            // Sent straight to the label, so that it gets exactly these five events in this order.
            QApplication::sendEvent(link, &event);
        }
        // The first press and release open the link; the second pair, with the double-click event
        // between, must not. The plain click that follows opens it again, which gives 2 and shows
        // that the link is not left blocked.
        QCOMPARE(m_opened.size(), 1);
        ovel::test::click(link);
        QCOMPARE(m_opened.size(), 2);
    }

    void hoverMakesLinkBold_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("other");
        QTest::newRow("mail") << "lbMailTo" << "lbURLHomePage";
        QTest::newRow("home page") << "lbURLHomePage" << "lbMailTo";
    }

    void hoverMakesLinkBold()
    {
        QFETCH(QString, link);
        QFETCH(QString, other);
        QVERIFY(showActive());
        auto *hovered = m_form->findChild<QLabel *>(link);
        auto *untouched = m_form->findChild<QLabel *>(other);
        QVERIFY(hovered && untouched);
        QCOMPARE(hovered->cursor().shape(), Qt::PointingHandCursor);

        // Enter and leave are made by hand, so the result does not hang on where the real pointer
        // is.
        const QPointF inside(hovered->rect().center());
        QEnterEvent enter(inside, inside, hovered->mapToGlobal(inside));
        QCoreApplication::sendEvent(hovered, &enter);
        QVERIFY(hovered->font().bold());
        QVERIFY(!untouched->font().bold());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(hovered, &leave);
        QVERIFY(!hovered->font().bold());
        // Checked after the leave, so that a font replaced by a default one is caught, not just
        // one left bold.
        QCOMPARE(hovered->font().pointSize(), 10);
    }

    // The focus goes round in a ring: OK, the pages, pay, mail, home page and back to OK. keys()
    // counts its Tabs by this order.
    void focusOrder()
    {
        QVERIFY(showActive());
        QCOMPARE(QApplication::focusWidget(), m_form->btClose);
        // The focus may rest on the tab widget or on a child such as its tab bar; either counts as
        // the pages.
        const auto inPages = [&] {
            QWidget *focus = QApplication::focusWidget();
            return focus == m_form->pcAbout || m_form->pcAbout->isAncestorOf(focus);
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(inPages());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->btPay);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->lbMailTo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->lbURLHomePage);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_form->btClose);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), m_form->lbURLHomePage);
    }

    void keys_data()
    {
        QTest::addColumn<int>("tabs"); // from OK: 1 = the pages, 2 = the pay button
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("pays");
        QTest::newRow("Return on OK") << 0 << int(Qt::Key_Return) << true << false;
        QTest::newRow("Enter on OK") << 0 << int(Qt::Key_Enter) << true << false;
        // With the focus on the pages, Return goes to OK as the default button. On pay it belongs
        // to pay, and the dialog stays open.
        QTest::newRow("Return on the pages") << 1 << int(Qt::Key_Return) << true << false;
        QTest::newRow("Return on pay") << 2 << int(Qt::Key_Return) << false << true;
        QTest::newRow("Enter on pay") << 2 << int(Qt::Key_Enter) << false << true;
        // A plain QDialog is rejected by Escape. This one must stay open, wherever the focus is.
        QTest::newRow("Escape on OK") << 0 << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Escape on the pages") << 1 << int(Qt::Key_Escape) << false << false;
        QTest::newRow("Escape on pay") << 2 << int(Qt::Key_Escape) << false << false;
    }

    void keys()
    {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(bool, pays);
        m_form->setURLPayment(qstr(ovel::contact::paymentUrl()));
        // Neither Accepted (1) nor Rejected (0), so a later Accepted can only come from this
        // closing.
        m_form->setResult(-1);
        QVERIFY(showActive());
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(!m_form->isVisible(), closes);
        if (closes)
            QCOMPARE(m_form->result(), int(QDialog::Accepted));
        QCOMPARE(m_opened.size(), pays ? 1 : 0);
        if (!closes) {
            // The close box still closes it.
            m_form->close();
            QVERIFY(!m_form->isVisible());
        }
    }

    void modalShowingOpensOnOkAndEnterAccepts()
    {
        bool focusOnOk = false;
        // exec() does not return until the dialog closes, so the key press is queued first and
        // runs inside its event loop.
        QTimer::singleShot(0, this, [&] {
            if (!QTest::qWaitForWindowActive(m_form.get(), WindowWait)) {
                // Without this exec() would wait for ever. As -1 is not Accepted, the comparison
                // then fails.
                m_form->done(-1);
                return;
            }
            // Stored and checked after exec(): a QVERIFY that failed here would leave only the
            // lambda, with the dialog still open.
            focusOnOk = QApplication::focusWidget() == m_form->btClose;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(m_form->exec(), int(QDialog::Accepted));
        QVERIFY(focusOnOk);
    }

    // Frames included, as the user sees the two windows: under a window
    // manager both have one, drawn once they show.
    void centredOnItsParent()
    {
        QWidget host;
        host.setGeometry(100, 80, 700, 500);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host, WindowWait));
        TqvAboutForm form(&host);
        form.setUrlOpener([](const QUrl &) { return true; });
        // The same form is shown at two places of its parent, so a position worked out only at the
        // first showing would fail at the second.
        for (const QPoint hostAt : {QPoint(100, 80), QPoint(260, 150)}) {
            host.move(hostAt);
            // A window manager may carry out the move later, so the test waits for the parent to
            // arrive before it shows the dialog.
            QTRY_COMPARE_WITH_TIMEOUT(host.frameGeometry().topLeft(), hostAt, WindowWait);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form, WindowWait));
            // A lambda, because the position is measured anew at each try while the frames are
            // still being drawn.
            const auto offset = [&] { return form.frameGeometry().center() - host.frameGeometry().center(); };
            // One pixel is allowed, since the centre of a rectangle is rounded to whole pixels.
            QTRY_VERIFY2_WITH_TIMEOUT(offset().manhattanLength() <= 1,
                                      qPrintable(QStringLiteral("%1,%2").arg(offset().x()).arg(offset().y())),
                                      WindowWait);
            form.hide();
        }
    }

    void clickingTheCreditsListClearsItsSelection()
    {
        m_form->lbCredits->addItem("Anna");
        QVERIFY(showActive());
        clickTab(m_form->tsCredits);
        // Gives the list a known place and size, so that its row is where the click lands.
        m_form->lbCredits->setGeometry(0, 0, 150, 60);
        m_form->lbCredits->show(); // it is hidden to the user; shown here to click it
        m_form->lbCredits->setCurrentRow(0);
        // Makes sure something is selected first; otherwise the final check would pass without the
        // click doing anything.
        QVERIFY(m_form->lbCredits->item(0)->isSelected());
        const QRect item = m_form->lbCredits->visualItemRect(m_form->lbCredits->item(0));
        // visualItemRect() is in the viewport's coordinates, so the click is aimed at the viewport
        // and not at the list.
        ovel::test::click(m_form->lbCredits->viewport(), Qt::LeftButton, item.center());
        QVERIFY(m_form->lbCredits->selectedItems().isEmpty());
    }

    void layoutToThePixel_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("rect"); // in the dialog's coordinates
        QTest::newRow("pnPelmarGB") << "pnPelmarGB" << QRect(5, 5, 200, 299);
        // The left column stacks without gaps: 5 + 33 = 38 is the top of the logo, and 38 + 232 =
        // 270 that of the mail link.
        QTest::newRow("lbProjectName") << "lbProjectName" << QRect(5, 5, 200, 33);
        QTest::newRow("imLogo") << "imLogo" << QRect(5, 38, 200, 232);
        QTest::newRow("lbMailTo") << "lbMailTo" << QRect(5, 270, 200, 18);
        QTest::newRow("lbCopyright") << "lbCopyright" << QRect(5, 304, 440, 25);
        QTest::newRow("pnText") << "pnText" << QRect(212, 5, 233, 299);
        // One pixel inside pnText at the left, top and right: 212 + 1 = 213, 5 + 1 = 6 and 233 - 2
        // = 231.
        QTest::newRow("pcAbout") << "pcAbout" << QRect(213, 6, 231, 232);
        QTest::newRow("btPay") << "btPay" << QRect(227, 242, 81, 56);
        QTest::newRow("btClose") << "btClose" << QRect(348, 242, 81, 56);
    }

    void layoutToThePixel()
    {
        QFETCH(QString, control);
        QFETCH(QRect, rect);
        QVERIFY(showActive());
        QCOMPARE(m_form->size(), QSize(450, 334));
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        auto *widget = m_form->findChild<QWidget *>(control);
        QVERIFY(widget);
        // The controls sit in different parents, so each corner is mapped to the dialog before it
        // is compared.
        QCOMPARE(QRect(widget->mapTo(m_form.get(), QPoint(0, 0)), widget->size()), rect);
    }

    void colours()
    {
        const QColor accent(191, 189, 15);
        // The casts give all entries of the braced list one type, which the loop needs to deduce
        // it.
        for (QLabel *label : {m_form->lbProjectName, static_cast<QLabel *>(m_form->lbMailTo),
                              static_cast<QLabel *>(m_form->lbURLHomePage), m_form->lbCopyright})
            QCOMPARE(label->palette().color(QPalette::WindowText), accent);
        for (QLabel *label : {m_form->lblEXE, m_form->lblVersionEXE, m_form->lblDateEXE})
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(m_form->palette().color(QPalette::Window), QColor(Qt::black));
        // A label paints its own Window colour only when this is on, so the black checked next
        // would otherwise not be drawn by it.
        QVERIFY(m_form->lbCopyright->autoFillBackground());
        QCOMPARE(m_form->lbCopyright->palette().color(QPalette::Window), QColor(Qt::black));
    }

    void pictures_data()
    {
        QTest::addColumn<QPixmap>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("logo") << drawAboutLogo() << QSize(200, 232);
        QTest::newRow("pay glyph") << drawPayGlyph() << QSize(73, 44);
    }

    // Drawn, not blank, and transparent where nothing is drawn.
    void pictures()
    {
        QFETCH(QPixmap, picture);
        QFETCH(QSize, size);
        QCOMPARE(picture.size(), size);
        const QImage image = picture.toImage();
        // The top left corner must be fully transparent, which a picture with a filled background
        // would fail.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) == 255;
        // More than an eighth must be fully opaque: above 5800 of the logo's 46400 pixels, and
        // above 401 of the glyph's 3212.
        QVERIFY2(opaque > image.width() * image.height() / 8, qPrintable(QString::number(opaque)));
        QCOMPARE(m_form->imLogo->pixmap().size(), QSize(200, 232));
        QCOMPARE(m_form->btPay->iconSize(), QSize(73, 44));
    }
};

// Written out in place of QTEST_MAIN, because the time zone and the locale have to be set before
// any form is built.
int main(int argc, char *argv[])
{
    // Local time one hour east of UTC, with no daylight saving to blur it.
    qputenv("TZ", "XXX-1");
    QApplication app(argc, argv);
    // Gives date lines such as "3/5/24 2:07:08 PM", whatever the machine's own settings are.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    AboutFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AboutFormTest.moc"
