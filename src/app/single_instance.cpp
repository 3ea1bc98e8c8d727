#include "single_instance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <unistd.h>

namespace {

// A message as the window messages carry it: number and two parameters.
constexpr qint64 kMessageSize = 3 * sizeof(qint32);
constexpr char kHandled = 'k';
constexpr int kConnectTimeoutMs = 3000;

QByteArray encodeMessage(qint32 message)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << message << qint32(0) << qint32(0);
    return bytes;
}

qint32 decodeMessage(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    qint32 message = 0;
    stream >> message;
    return message;
}

// A socket of another user at our name (possible in a shared temporary
// directory) is neither trusted nor removable.
bool ownedByUs(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.ownerId() == ::getuid();
}

}  // namespace

QString instanceSocketPath()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/rizuvor-%1-TfrmQX-Rizuvor").arg(::getuid());
}

bool sendRestoreRequest(const QString& path)
{
    if (!QFileInfo::exists(path) || !ownedByUs(path))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(encodeMessage(kRestoreAppMessage));
    socket.flush();
    // As a sent window message: wait however long the running instance
    // needs; its answer, or its going away, ends the wait.
    while (socket.bytesAvailable() == 0 && socket.waitForReadyRead(-1)) {
    }
    return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent)
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

bool InstanceServer::listen(const QString& path)
{
    if (ownedByUs(path))
        QLocalServer::removeServer(path);
    return server_.listen(path);
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { handleMessage(socket); });
        handleMessage(socket);
    }
}

void InstanceServer::handleMessage(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kMessageSize)
        return;
    const qint32 message = decodeMessage(socket->read(kMessageSize));
    if (message == kRestoreAppMessage)
        emit restoreRequested();
    socket->write(&kHandled, 1);
    socket->flush();
    socket->disconnectFromServer();
}
