// What the program's icon costs at start: building it, and taking every size
// as images, as an X window's icon property needs them all.
#include "app/ProgramIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

namespace {

void BM_BuildIcon(benchmark::State &state)
{
    for (auto _ : state) {
        QIcon icon = programIcon();
        benchmark::DoNotOptimize(icon);
    }
}
BENCHMARK(BM_BuildIcon);

void BM_BuildAndTakeEverySize(benchmark::State &state)
{
    for (auto _ : state) {
        const QIcon icon = programIcon();
        for (const QSize &size : icon.availableSizes()) {
            QImage image = icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            benchmark::DoNotOptimize(image);
        }
    }
}
BENCHMARK(BM_BuildAndTakeEverySize);

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The first use in a process can pay for what a loop has already warmed
    // up (image format handlers, for an icon read from files); --first-use
    // times it once.
    if (argc > 1 && std::strcmp(argv[1], "--first-use") == 0) {
        QElapsedTimer timer;
        timer.start();
        const QIcon icon = programIcon();
        const qint64 built = timer.nsecsElapsed();
        for (const QSize &size : icon.availableSizes())
            benchmark::DoNotOptimize(icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
        std::printf("first use: build %.3f ms, build and take every size %.3f ms\n", built / 1e6,
                    timer.nsecsElapsed() / 1e6);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
