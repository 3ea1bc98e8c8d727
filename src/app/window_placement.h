// Where the window opens. The settings keep the top-left corner of its
// client area: the one position every window manager reports and honours
// alike, so that a window opens exactly where it was closed. A saved place
// whose title bar would lie off every screen gives way to one on a screen.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// The top-left corner for a client area of client's size: client's own when
// the title bar above it (titleBarHeight high) lies on one of screens (their
// available areas, the primary first) for its whole height and a grip's
// width; else designed when that place passes the same test; else the
// client area centred on the primary screen, its title bar on it.
QPoint placeOnScreens(const QRect& client, int titleBarHeight, const QList<QRect>& screens, QPoint designed);
