// The program's own pictures.
#pragma once

#include <QIcon>

// 32 x 32: the window, the tray and the desktop show it.
QIcon programIcon();
// 16 x 16: the tray button's glyph.
QIcon trayButtonGlyph();
