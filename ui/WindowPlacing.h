#pragma once

// Whether the window system lets a program know where its windows are, put
// them there, and keep one above the others: X does (through XWayland
// too), and so does Qt's offscreen platform. A native Wayland client can do
// none of it: the compositor places each window it maps, reports no place
// (a window reads as at 0,0 less its frame) and decides what stays on top.
bool windowsArePlacedByTheProgram();
