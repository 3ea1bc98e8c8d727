// rizuvor-screenshot OUTDIR [FILE...]: opens the window, cleans the given
// files with the detailed report on (when there are any), and saves each of the
// three pages as OUTDIR/rizuvor-<page>.png, so the window can be looked at
// without a desktop. With files it then runs once more in a working folder
// where the temporary copy cannot be made, and saves the error box and the
// window after it (rizuvor-error-box.png, rizuvor-main-after-error.png).
#include "main_window.h"
#include "window_language.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

bool save(QWidget& widget, const QDir& outDir, const QString& name)
{
    const QString path = outDir.filePath(QStringLiteral("rizuvor-%1.png").arg(name));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "rizuvor-screenshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// Runs the first file's twin where "$.tmp" is a folder: the run ends on an
// error, whose box is saved before it is closed.
bool saveError(TfrmQX& window, const QDir& outDir, const QString& firstFile, const QDir& scratch)
{
    const QString twin = scratch.filePath(QStringLiteral("again-") + QFileInfo(firstFile).fileName());
    if (!QFile::copy(firstFile, twin) || !QDir::current().mkdir(QStringLiteral("$.tmp")))
        return false;
    QFile::setPermissions(twin, QFile::ReadOwner | QFile::WriteOwner);
    bool boxSaved = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            poll.stop();
            boxSaved = save(*box, outDir, QStringLiteral("error-box"));
            box->close();
        }
    });
    poll.start();
    window.WMDropFiles({twin});
    window.btnStartClick();
    QDir::current().rmdir(QStringLiteral("$.tmp"));
    QApplication::processEvents();
    return boxSaved && save(window, outDir, QStringLiteral("main-after-error"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const WindowLanguage language(rizuvor::UiLanguage::Russian);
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
    // The pictures before they are cleaned, for the error run.
    QTemporaryDir scratch;
    QStringList originals;
    for (const QString& file : files) {
        const QString copy = scratch.filePath(QStringLiteral("original-") + QFileInfo(file).fileName());
        QFile::copy(file, copy);
        originals.append(copy);
    }

    if (!files.isEmpty()) {
        window.findChild<QCheckBox*>(QStringLiteral("cbReport"))->setChecked(true);
        window.findChild<QCheckBox*>(QStringLiteral("cbDetailed"))->setChecked(true);
        window.WMDropFiles(files);
        window.btnStartClick();
    }

    const QStringList pages = {QStringLiteral("main"), QStringLiteral("addition"), QStringLiteral("about")};
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("pcQX"));
    for (int i = 0; i < pages.size(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        if (!save(window, outDir, pages[i]))
            return 1;
    }
    tabs->setCurrentIndex(0);
    if (!originals.isEmpty() && !saveError(window, outDir, originals.first(), QDir(scratch.path())))
        return 1;
    return 0;
}
