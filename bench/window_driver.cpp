// rizuvor-window-driver: the window's list run driven as a user drives it,
// for the benchmark: the files dropped onto the window, the start button
// pressed, the report on as the settings file says. Run it under
// QT_QPA_PLATFORM=offscreen.
//
//   rizuvor-window-driver SETTINGS-FILE FILE...
#include "main_window.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 3) {
        std::fputs("Usage: rizuvor-window-driver SETTINGS-FILE FILE...\n", stderr);
        return 2;
    }
    QStringList dropped;
    for (const QString& path : args.mid(2))
        dropped.append(QFileInfo(path).absoluteFilePath());

    TfrmQX window(args.at(1));
    window.show();
    QApplication::processEvents();
    window.WMDropFiles(dropped);
    window.btnStartClick();
    QApplication::processEvents();
    std::printf("%lld files, %lld cleaned\n", static_cast<long long>(window.runState().FoundCount),
                static_cast<long long>(window.runState().CleanedCount));
    return window.runState().FoundCount == dropped.size() ? 0 : 1;
}
