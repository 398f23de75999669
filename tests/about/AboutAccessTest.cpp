/*
 * Drives the About dialog by Tab, keys, clicks and accessible actions, and checks what it opens,
 * reports and calls its controls. Each data row gets a new form whose URL opener records the
 * address in opened and fails when refuse is set. Error texts go to errors through a recorder that
 * stays in place for the whole suite. Tests call showActive() before they send input, because keys
 * and clicks go to the native window.
 */
#include "about/AboutForm.h"
#include "about/LinkLabel.h"
#include "ui/ErrorBox.h"
#include "tests/WindowPointer.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The About dialog as a keyboard user and a screen reader meet it.
constexpr int WindowWait = 30000;

namespace {

// Every interface under root, root included, as a screen reader walks them.
QList<QAccessibleInterface *> walk(QAccessibleInterface *root)
{
    // Depth first, each parent before its children. root must not be null, as it is used
    // unchecked.
    QList<QAccessibleInterface *> all{root};
    // child() may return null for an index; such places are skipped.
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *child = root->child(i))
            all << walk(child);
    return all;
}

} // namespace

class AboutAccessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void linksOpenFromTheKeyboard_data();
    void linksOpenFromTheKeyboard();
    void failedOpeningsSaySo_data();
    void failedOpeningsSaySo();
    void everyControlIsNamed();

private:
    QStringList errors;
    QList<QUrl> opened;
    bool refuse = false;
    std::unique_ptr<TqvAboutForm> form;

    void showActive()
    {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get(), WindowWait));
    }
};

void AboutAccessTest::initTestCase()
{
    // Only the text is kept, not the caption. With a recorder set, no modal box waits for a click.
    ovel::setErrorBoxRecorder([this](const QString &, const QString &text) { errors << text; });
}

void AboutAccessTest::cleanupTestCase()
{
    // The recorder captures this object, so it is taken out before the suite object goes.
    ovel::setErrorBoxRecorder({});
}

void AboutAccessTest::init()
{
    errors.clear();
    opened.clear();
    refuse = false;
    form = std::make_unique<TqvAboutForm>();
    form->setMailTo(QStringLiteral("mailto:someone@example.org"));
    form->setURLHomePage(QStringLiteral("http://www.example.com/pelmar-ovel"));
    form->setHomePageTXT(QStringLiteral("www.example.com/pelmar-ovel"));
    form->setURLPayment(QStringLiteral("https://pay.example.com/ovel"));
    // False stands for a desktop that could not open the address. The attempt is recorded either
    // way.
    form->setUrlOpener([this](const QUrl &url) {
        opened << url;
        return !refuse;
    });
}

void AboutAccessTest::cleanup()
{
    form.reset();
}

void AboutAccessTest::linksOpenFromTheKeyboard_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("how"); // a key, or the accessible press action
    QTest::addColumn<QString>("scheme");
    // Four ways for two links make eight rows. Return and Enter are separate rows because the main
    // key and the keypad key have different key codes.
    for (const char *how : {"Return", "Enter", "Space", "press action"}) {
        QTest::addRow("mail, %s", how) << "lbMailTo" << how << "mailto";
        QTest::addRow("home page, %s", how) << "lbURLHomePage" << how << "http";
    }
}

void AboutAccessTest::linksOpenFromTheKeyboard()
{
    QFETCH(QString, link);
    QFETCH(QString, how);
    QFETCH(QString, scheme);
    showActive();
    auto *label = form->findChild<TqvLinkLabel *>(link);
    QVERIFY(label);

    // Reached with Tab from the pay button, as the keyboard goes.
    form->btPay->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(form->btPay->hasFocus());
    // One Tab from the pay button reaches the mail link and two the home page; the loop stops as
    // soon as the link has focus and gives up after three.
    for (int tabs = 0; !label->hasFocus() && tabs < 3; ++tabs)
        QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
    QVERIFY(label->hasFocus());

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Link);
    QVERIFY(face->state().focusable && face->state().focused);
    if (how == QLatin1String("Return"))
        QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    else if (how == QLatin1String("Enter"))
        QTest::keyClick(form->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    else if (how == QLatin1String("Space"))
        QTest::keyClick(form->windowHandle(), Qt::Key_Space);
    else
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Exactly one: a key that is handled twice on its way would open the link twice.
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened.first().scheme().startsWith(scheme), qPrintable(opened.first().toString()));
    // The dialog stays open: Return went to the link, not to OK.
    QVERIFY(form->isVisible());
    QVERIFY(errors.isEmpty());
}

void AboutAccessTest::failedOpeningsSaySo_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("message");
    QTest::newRow("pay") << "btPay" << "Could not open the web browser for";
    QTest::newRow("home page") << "lbURLHomePage" << "Could not open the web browser for";
    QTest::newRow("mail") << "lbMailTo" << "Could not open the mail program for";
}

void AboutAccessTest::failedOpeningsSaySo()
{
    QFETCH(QString, control);
    QFETCH(QString, message);
    refuse = true;
    showActive();
    auto *target = form->findChild<QWidget *>(control);
    QVERIFY(target);
    ovel::test::click(target);
    // A refused opening still counts here, since the opener records before it answers.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(message), qPrintable(errors.first()));
    // The message must quote the very address the opener was given.
    QVERIFY2(errors.first().contains(QLatin1Char('"') + opened.first().toString() + QLatin1Char('"')),
             qPrintable(errors.first()));
}

void AboutAccessTest::everyControlIsNamed()
{
    showActive();
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(form.get());
    QVERIFY(root);
    int buttons = 0;
    int links = 0;
    for (QAccessibleInterface *face : walk(root)) {
        // Hidden controls are left out, so they need no name and do not add to the counts.
        if (face->state().invisible)
            continue;
        const QAccessible::Role role = face->role();
        if (role != QAccessible::Button && role != QAccessible::Link && role != QAccessible::PageTab)
            continue;
        const QString name = face->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(QStringLiteral("unnamed, role %1").arg(int(role))));
        // The comparison adds 1 for a button and 0 for anything else.
        buttons += role == QAccessible::Button;
        if (role == QAccessible::Link) {
            ++links;
            QVERIFY(face->actionInterface());
            QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
    }
    // A lower bound, so further buttons do no harm, while the number of links below is exact.
    QVERIFY2(buttons >= 2, qPrintable(QString::number(buttons))); // OK and Pay
    QCOMPARE(links, 2);
    QCOMPARE(QAccessible::queryAccessibleInterface(form->btPay)->text(QAccessible::Name), QStringLiteral("Pay"));
}

QTEST_MAIN(AboutAccessTest)
#include "AboutAccessTest.moc"
