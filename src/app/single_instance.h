// One running instance per user. The running instance listens on a local
// socket named after the user and its main window's identity (class
// "TfrmQX", caption "Rizuvor") that only the same user can reach; a second
// start sends it the restore request and waits until the running instance
// has handled it on its user-interface thread.
#pragma once

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>

// WM_RESTOREAPP: WM_USER + 100.
inline constexpr int kRestoreAppMessage = 1124;

// In the user's runtime directory, else in the temporary directory.
QString instanceSocketPath();

// Answers true once a running instance has handled the request, false when
// none listens on path.
bool sendRestoreRequest(const QString& path);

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

private:
    void acceptConnections();
    void handleMessage(QLocalSocket* socket);

    QLocalServer server_;
};
