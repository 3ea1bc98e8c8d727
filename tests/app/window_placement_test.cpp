// Where the window opens: where it was, unless its title bar would be off
// every screen.
#include "window_placement.h"

#include <QTest>

namespace {

// The window's client size; placeOnScreens gets the client rectangle, the title bar lying
// kTitleBar above it.
const QSize kClient(328, 368);
constexpr int kTitleBar = 20;
// Where the window goes when the saved place is rejected.
const QPoint kDesigned(193, 113);
const QRect kLeftScreen(0, 0, 1024, 768);
// A second screen right of the first, starting at x = 1024.
const QRect kRightScreen(1024, 0, 1280, 1024);

}  // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void place_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("placed");
        const QList<QRect> one = {kLeftScreen};
        const QList<QRect> two = {kLeftScreen, kRightScreen};
        QTest::newRow("where it was") << QPoint(400, 300) << one << QPoint(400, 300);
        // Client top at y = 20 puts the title bar's top at 0, on the screen; at 19 it would start
        // at -1.
        QTest::newRow("title bar just on the screen") << QPoint(0, kTitleBar) << one << QPoint(0, kTitleBar);
        QTest::newRow("title bar one pixel above it") << QPoint(0, kTitleBar - 1) << one << kDesigned;
        QTest::newRow("title bar above it") << QPoint(190, 13) << one << kDesigned;
        // At y = 767 the title bar spans 747 to 766, still on the screen.
        QTest::newRow("title bar at the screen's foot") << QPoint(400, 767) << one << QPoint(400, 767);
        QTest::newRow("below the screen") << QPoint(400, 768 + kTitleBar) << one << kDesigned;
        // At x = 976 the title bar covers 976 to 1023 of the screen, 48 pixels, enough to grip; at
        // 977 only 47 remain.
        QTest::newRow("a grip of the title bar on the screen") << QPoint(1024 - 48, 300) << one << QPoint(1024 - 48, 300);
        QTest::newRow("less than a grip on the screen") << QPoint(1024 - 47, 300) << one << kDesigned;
        // At x = -280 the title bar's right end is at 48, so 48 pixels are on the screen.
        QTest::newRow("left of the screen, a grip on it") << QPoint(48 - 328, 300) << one << QPoint(48 - 328, 300);
        QTest::newRow("on the second screen") << QPoint(1500, 900) << two << QPoint(1500, 900);
        QTest::newRow("second screen unplugged") << QPoint(1500, 900) << one << kDesigned;
        // With no screen known, the saved place is kept as it is.
        QTest::newRow("no screen known") << QPoint(-5000, -5000) << QList<QRect>() << QPoint(-5000, -5000);
    }

    void place()
    {
        QFETCH(QPoint, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, placed);
        QCOMPARE(placeOnScreens(QRect(saved, kClient), kTitleBar, screens, kDesigned), placed);
    }

    // A screen that does not hold the designed place: centred on it, the
    // title bar on it.
    void centredWhereTheDesignedPlaceIsOff()
    {
        const QRect small(2000, 0, 320, 200);
        // The 328-wide window does not fit on the 320 by 200 screen, so it is expected at the
        // screen's left edge with the title bar at its top.
        const QPoint placed = placeOnScreens(QRect(QPoint(5000, 5000), kClient), kTitleBar, {small}, kDesigned);
        QCOMPARE(placed, QPoint(2000, kTitleBar));
        const QRect panelOnTop(0, 30, 800, 570);
        // Worked: x = (800 - 328) / 2 = 236, y = 30 + 20 + (570 - 20 - 368) / 2 = 141; the
        // designed (0, 0) puts the title bar above the area, so the window is centred.
        QCOMPARE(placeOnScreens(QRect(QPoint(0, 0), kClient), kTitleBar, {panelOnTop}, QPoint(0, 0)),
                 QPoint((800 - 328) / 2, 30 + kTitleBar + (570 - kTitleBar - 368) / 2));
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
