#include "controls/NumSpinEdit.h"
#include "app/StartUp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;
std::unique_ptr<TOvelProgram> program;

// The program as it runs after a later start, shown and focused.
TOvelProgram &runningProgram()
{
    if (!program) {
        folder = std::make_unique<QTemporaryDir>();
        QFile ini(folder->filePath(QStringLiteral("PelmarOvel.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            std::abort();
        ini.close();
        program = std::make_unique<TOvelProgram>(folder->filePath(QStringLiteral("PelmarOvel")));
        program->show();
        if (!QTest::qWaitForWindowExposed(&program->frmMain))
            std::abort();
    }
    return *program;
}

// One key into the value field; the listing is rewritten before the call
// returns. The text alternates between two values so that every key changes
// it: `prefix` + "2" and `prefix` + "3", by Backspace and a digit.
void keystroke(benchmark::State &state, const QString &prefix, int unit, bool fixed)
{
    TOvelProgram &p = runningProgram();
    TfrmOvel &form = p.frmOvel;
    form.cbDenomination->setCurrentIndex(unit);
    form.cxFixDec->setChecked(fixed);
    form.nseValue->setText(prefix + QLatin1Char('2'));
    const QTextDocument *listing = form.meResult->document();

    bool two = true;
    for (auto _ : state) {
        QTest::keyClick(form.nseValue, Qt::Key_Backspace);
        QTest::keyClick(form.nseValue, two ? '3' : '2');
        two = !two;
        benchmark::DoNotOptimize(listing->characterCount());
    }
    if (form.nseValue->text() != prefix + (two ? QLatin1Char('2') : QLatin1Char('3'))
        || form.meResult->toPlainText().count(QLatin1Char('\n')) != 13)
        state.SkipWithError("the keys did not reach the listing");
    state.SetItemsProcessed(state.iterations() * 2); // keystrokes
}

void BM_Keystroke_Fixed(benchmark::State &state)
{
    keystroke(state, QStringLiteral("102"), 9, true);
}
void BM_Keystroke_General(benchmark::State &state)
{
    keystroke(state, QStringLiteral("102"), 9, false);
}
// A long value: 60 digits before the changing one.
void BM_Keystroke_LongValue(benchmark::State &state)
{
    keystroke(state, QString(60, QLatin1Char('9')), 0, true);
}

BENCHMARK(BM_Keystroke_Fixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_General)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Keystroke_LongValue)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepareApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program.reset();
    folder.reset();
    return 0;
}
