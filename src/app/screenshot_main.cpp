// rizuvor-screenshot OUTDIR [FILE...]: opens the window, cleans the given
// files with the report on (when there are any), and saves each of the
// three pages as OUTDIR/rizuvor-<page>.png, so the window can be looked at
// without a desktop.
#include "main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fputs("usage: rizuvor-screenshot OUTDIR [FILE...]\n", stderr);
        return 2;
    }
    const QDir outDir(args.first());
    const QStringList files = args.mid(1);

    // Settings of its own, so that the real ones stay untouched.
    QTemporaryDir settingsDir;
    TfrmQX window(settingsDir.filePath(QStringLiteral("qx32.ini")));
    window.show();
    QApplication::processEvents();

    if (!files.isEmpty()) {
        window.findChild<QCheckBox*>(QStringLiteral("cbReport"))->setChecked(true);
        window.WMDropFiles(files);
        window.btnStartClick();
    }

    const QStringList pages = {QStringLiteral("main"), QStringLiteral("addition"), QStringLiteral("about")};
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcQX"));
    for (int i = 0; i < pages.size(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        const QString path = outDir.filePath(QStringLiteral("rizuvor-%1.png").arg(pages[i]));
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "rizuvor-screenshot: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
