#include "NumSpinEdit.h"
#include "StartUp.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

// Qt's hook for the system's regional settings: an instance answers for the
// system locale while it lives. It stands in for the user changing their
// settings while the program runs.
#include <QtCore/private/qlocale_p.h>

#include <memory>
#include <optional>

namespace {

class RegionalSettings : public QSystemLocale
{
public:
    RegionalSettings(QString decimal, QString thousands)
        : m_decimal(std::move(decimal)), m_thousands(std::move(thousands))
    {
    }

    QVariant query(QueryType type, QVariant in) const override
    {
        if (type == DecimalPoint)
            return m_decimal;
        if (type == GroupSeparator)
            return m_thousands;
        return QSystemLocale::query(type, std::move(in));
    }

private:
    QString m_decimal;
    QString m_thousands;
};

QString firstLine(const TfrmOvel &form)
{
    return form.meResult->toPlainText().section(QLatin1Char('\n'), 0, 0);
}

void announceLocaleChange()
{
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

} // namespace

class LocaleChangeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void separatorsFollowTheSettings_data();
    void separatorsFollowTheSettings();

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::optional<RegionalSettings> settings;
    std::unique_ptr<TOvelProgram> program;

    void startUp()
    {
        program = std::make_unique<TOvelProgram>(dir->filePath(QStringLiteral("PelmarOvel")));
        program->show();
        QVERIFY(QTest::qWaitForWindowExposed(&program->frmMain));
    }
};

void LocaleChangeTest::initTestCase()
{
    prepareApplication();
}

void LocaleChangeTest::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    QFile ini(dir->filePath(QStringLiteral("PelmarOvel.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
}

void LocaleChangeTest::cleanup()
{
    program.reset();
    settings.reset();
    announceLocaleChange();
    dir.reset();
}

void LocaleChangeTest::separatorsFollowTheSettings_data()
{
    // The settings as the system gives them, the separators the program
    // takes from them, a value typed in megabytes and the listing's first
    // line under these settings and under the C locale's.
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("thousands");
    QTest::addColumn<QString>("decimalTaken");
    QTest::addColumn<QString>("thousandsTaken");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("bits");
    QTest::addColumn<QString>("bitsInC");

    QTest::newRow("German") << QStringLiteral(",") << QStringLiteral(".") << QStringLiteral(",")
                            << QStringLiteral(".") << QStringLiteral("1,5")
                            << QStringLiteral("12.582.912,00  Bit        b   ") << QString(); // "1,5" is no number in C
    QTest::newRow("narrow no-break space")
        << QStringLiteral(",") << QStringLiteral("\u202f") << QStringLiteral(",") << QStringLiteral("\u202f")
        << QStringLiteral("2") << QStringLiteral("16\u202f777\u202f216,00  Bit        b   ")
        << QStringLiteral("16,777,216.00  Bit        b   ");
    QTest::newRow("no grouping") << QStringLiteral(".") << QString() << QStringLiteral(".") << QString()
                                 << QStringLiteral("2") << QStringLiteral("16777216.00  Bit        b   ")
                                 << QStringLiteral("16,777,216.00  Bit        b   ");
    QTest::newRow("longer than one character")
        << QStringLiteral("::") << QStringLiteral("''") << QStringLiteral(".") << QStringLiteral(",")
        << QStringLiteral("1.5") << QStringLiteral("12,582,912.00  Bit        b   ")
        << QStringLiteral("12,582,912.00  Bit        b   ");
}

void LocaleChangeTest::separatorsFollowTheSettings()
{
    QFETCH(QString, decimal);
    QFETCH(QString, thousands);
    QFETCH(QString, decimalTaken);
    QFETCH(QString, thousandsTaken);
    QFETCH(QString, typed);
    QFETCH(QString, bits);
    QFETCH(QString, bitsInC);

    // At start the program takes the settings in force.
    settings.emplace(decimal, thousands);
    startUp();
    TfrmOvel &form = program->frmOvel;
    QCOMPARE(form.Separators().decimal, decimalTaken.toStdString());
    QCOMPARE(form.Separators().thousands, thousandsTaken.toStdString());
    while (form.cbDenomination->currentIndex() < 9)
        QTest::keyClick(form.cbDenomination, Qt::Key_Down);
    QTest::keyClicks(form.nseValue, typed);
    QCOMPARE(firstLine(form), bits);

    // Retyping the last character recalculates with the same text.
    const auto recalculate = [&] {
        QTest::keyClick(form.nseValue, Qt::Key_Backspace);
        QTest::keyClicks(form.nseValue, typed.right(1));
        QCOMPARE(form.nseValue->text(), typed);
    };

    // The user goes back to the C settings: nothing changes until the
    // system announces it.
    settings.reset();
    recalculate();
    QCOMPARE(firstLine(form), bits);

    // Announced: the separators are read again, the listing already shown
    // stays, and the next calculation uses them.
    announceLocaleChange();
    QCOMPARE(form.Separators().decimal, std::string("."));
    QCOMPARE(form.Separators().thousands, std::string(","));
    QCOMPARE(firstLine(form), bits);
    recalculate();
    QCOMPARE(firstLine(form), bitsInC);

    // And back again.
    settings.emplace(decimal, thousands);
    announceLocaleChange();
    recalculate();
    QCOMPARE(firstLine(form), bits);
}

QTEST_MAIN(LocaleChangeTest)
#include "LocaleChangeTest.moc"
