#pragma once

#include <QWidget>

#include <functional>

// Runs run once, when the window is first exposed: it is on screen then, and
// not yet painted. Work that the first frame needs but that mapping the
// window does not (a face that only the first paint uses) waits until then,
// so the window appears sooner and is painted exactly as before. The window
// may be shown later or not yet have a native window; nothing runs if it is
// destroyed first.
void atFirstExpose(QWidget *window, std::function<void()> run);
