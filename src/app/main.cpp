// rizuvor: the window. Paths on the command line become the file list, as
// a drop would make it. A second start brings the running window back,
// hands it its paths and ends; otherwise the window opens with its settings
// (settings_location.h).
#include "app_icons.h"
#include "command_line_paths.h"
#include "main_window.h"
#include "program_info.h"
#include "settings_location.h"
#include "single_instance.h"
#include "window_language.h"
#include "window_texts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Test hook: RIZUVOR_RESTORE_LOG names a file to which the running instance
// appends a line each time it has handled a restore request
// ("WMRestoreApp") and each time it has been handed paths, by its own
// command line or a second start's ("WMDropFiles" and then the window's
// file list, tab-separated), so that a test with real processes can see it.
class HandledRequestLog {
public:
    HandledRequestLog() : fileName_(qEnvironmentVariable("RIZUVOR_RESTORE_LOG")) {}

    void restored() const { append(QStringLiteral("WMRestoreApp")); }
    void filesTaken(const TfrmQX& window) const
    {
        append((QStringList(QStringLiteral("WMDropFiles")) + window.fileList()).join(QLatin1Char('\t')));
    }

private:
    void append(const QString& line) const
    {
        if (fileName_.isEmpty())
            return;
        QFile file(fileName_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            QTextStream(&file) << line << '\n';
    }

    QString fileName_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const WindowLanguage language(rizuvor::uiLanguageFromEnvironment());
    QApplication::setApplicationName(window_texts::kCaption);
    QApplication::setApplicationDisplayName(window_texts::kCaption);
    QApplication::setApplicationVersion(QString::fromUtf8(rizuvor::kProgramVersion));
    QApplication::setWindowIcon(programIcon());
    // The desktop entry's name: the desktop finds the menu entry's icon by it.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(rizuvor::kDesktopFileName));
    // The program ends with its window's close, not when the last visible
    // window goes: an error box closed while the window sits in the tray
    // would end it.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList files = commandLinePaths(QCoreApplication::arguments().mid(1), QDir::currentPath());
    const QString socketPath = instanceSocketPath();
    if (sendRestoreRequest(socketPath, files))
        return 0;

    InstanceServer server;
    if (!server.listen(socketPath))
        std::fprintf(stderr, "rizuvor: a second start will not find this one: %s\n",
                     qPrintable(server.errorString()));

    TfrmQX frmQX(settingsFileFor(QCoreApplication::applicationDirPath()));
    // The window's handlers first, so the log tells the request was handled.
    // Paths of a second start are refused during a run, as drops are.
    QObject::connect(&server, &InstanceServer::restoreRequested, &frmQX, &TfrmQX::WMRestoreApp);
    QObject::connect(&server, &InstanceServer::filesOpened, &frmQX, &TfrmQX::WMDropFiles);
    const HandledRequestLog log;
    QObject::connect(&server, &InstanceServer::restoreRequested, &server, [&log] { log.restored(); });
    QObject::connect(&server, &InstanceServer::filesOpened, &server, [&log, &frmQX] { log.filesTaken(frmQX); });
    QObject::connect(&frmQX, &TfrmQX::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Logging off or shutting down asks the window as a close would.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmQX, &TfrmQX::FormCloseQuery);
    frmQX.show();
    if (!files.isEmpty()) {
        frmQX.WMDropFiles(files);
        log.filesTaken(frmQX);
    }
    return app.exec();
}
