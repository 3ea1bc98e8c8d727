/*
 * Chooses a window's top-left corner. A title-bar strip above a client rectangle passes when it
 * overlaps some screen for its full height and at least a grip's width. placeOnScreens tries the
 * saved place, then the designed one, then centres on the first screen.
 */
#include "window_placement.h"

#include <algorithm>

namespace {

// Enough of the title bar to take hold of it with the mouse.
constexpr int kGripWidth = 48;

bool titleBarOnAScreen(const QRect& client, int titleBarHeight, const QList<QRect>& screens)
{
    // The title bar sits directly above the client area, sharing its left edge and width.
    const QRect titleBar(client.left(), client.top() - titleBarHeight, client.width(), titleBarHeight);
    // A client narrower than the grip needs only its whole width on a screen.
    const int grip = std::min(kGripWidth, client.width());
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect onScreen = screen.intersected(titleBar);
        return onScreen.height() == titleBarHeight && onScreen.width() >= grip;
    });
}

}  // namespace

QPoint placeOnScreens(const QRect& client, int titleBarHeight, const QList<QRect>& screens, QPoint designed)
{
    if (screens.isEmpty() || titleBarOnAScreen(client, titleBarHeight, screens))
        return client.topLeft();
    if (titleBarOnAScreen(QRect(designed, client.size()), titleBarHeight, screens))
        return designed;
    const QRect& primary = screens.first();
    const int left = primary.left() + std::max(0, (primary.width() - client.width()) / 2);
    // Example: primary 1920x1080 at 0,0, bar 30, client 400x300 gives left 760 and top 30 + 375 =
    // 405. max(0, …) keeps an oversized client from starting left of or above the screen.
    const int top = primary.top() + titleBarHeight + std::max(0, (primary.height() - titleBarHeight - client.height()) / 2);
    return {left, top};
}
