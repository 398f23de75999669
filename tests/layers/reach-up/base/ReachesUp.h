#pragma once

// Not built: the layer check's own case of includes that reach up, in each
// form the compiler takes, beside headers that are not ours.
#include <QWidget>
#include <sys/stat.h>
#include <shell/MainForm.h>
#  include "converter/OvelForm.h"
