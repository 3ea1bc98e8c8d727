// rizuvor: the window. A second start brings the running window back and
// ends; otherwise the window opens with its settings (settings_location.h).
#include "app_icons.h"
#include "main_window.h"
#include "program_info.h"
#include "settings_location.h"
#include "single_instance.h"
#include "window_texts.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Test hook: RIZUVOR_RESTORE_LOG names a file to which the running instance
// appends a line each time it has handled a restore request, so that a test
// with two real processes can see it happen.
void logHandledRestoreRequests(InstanceServer& server)
{
    const QString logFile = qEnvironmentVariable("RIZUVOR_RESTORE_LOG");
    if (logFile.isEmpty())
        return;
    QObject::connect(&server, &InstanceServer::restoreRequested, &server, [logFile] {
        QFile file(logFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            QTextStream(&file) << "WMRestoreApp\n";
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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

    const QString socketPath = instanceSocketPath();
    if (sendRestoreRequest(socketPath))
        return 0;

    InstanceServer server;
    if (!server.listen(socketPath))
        std::fprintf(stderr, "rizuvor: a second start will not find this one: %s\n",
                     qPrintable(server.errorString()));

    TfrmQX frmQX(settingsFileFor(QCoreApplication::applicationDirPath()));
    // The window's handler first, so the log tells the request was handled.
    QObject::connect(&server, &InstanceServer::restoreRequested, &frmQX, &TfrmQX::WMRestoreApp);
    logHandledRestoreRequests(server);
    QObject::connect(&frmQX, &TfrmQX::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Logging off or shutting down asks the window as a close would.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &frmQX, &TfrmQX::FormCloseQuery);
    frmQX.show();
    return app.exec();
}
