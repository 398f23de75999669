#pragma once

namespace ovel::test {

// How long a test waits for a window to be shown or made active, in
// milliseconds. A window manager on a busy machine may take its time; the
// offscreen platform answers at once.
constexpr int WindowWait = 30000;

} // namespace ovel::test
