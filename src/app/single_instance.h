// One running instance per user. The running instance listens on a local
// socket named after the user and its main window's identity (class
// "TfrmQX", caption "Rizuvor") that only the same user can reach; a second
// start sends it the restore request, with the paths from its command line
// when it has any, and waits until the running instance has handled it on
// its user-interface thread.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <QStringList>

// WM_RESTOREAPP: WM_USER + 100.
inline constexpr int kRestoreAppMessage = 1124;
// The paths a restore request may carry, in bytes: more than any command
// line can hold.
inline constexpr qint32 kMaxRequestPathBytes = 4 * 1024 * 1024;

// In the user's runtime directory, else in the temporary directory.
QString instanceSocketPath();

// Answers true once a running instance has handled the request, false when
// none listens on path. files: absolute paths for the running window to take
// as a drop; more than kMaxRequestPathBytes of them are not sent.
bool sendRestoreRequest(const QString& path, const QStringList& files = {});

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);

    // A socket left behind by an instance that died is removed first.
    bool listen(const QString& path);
    QString errorString() const { return server_.errorString(); }

signals:
    // Raised on the user-interface thread; the sender waits until its
    // handlers have returned.
    void restoreRequested();
    // Raised after restoreRequested when the request carried paths.
    void filesOpened(const QStringList& paths);

private:
    void acceptConnections();
    // Reads the request once it is whole; refuses one of another user or
    // one that announces too many bytes.
    void handleMessage(QLocalSocket* socket);

    QLocalServer server_;
};
