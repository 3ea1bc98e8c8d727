#include "single_instance.h"

#include "this_user.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include <cstdio>

namespace {

// A message as the window messages carry it: number and two parameters.
// The first parameter of a restore request is the byte count of the paths
// that follow it: UTF-8, each ended by a zero byte.
constexpr qint64 kMessageSize = 3 * sizeof(qint32);
constexpr char kHandled = 'k';
constexpr int kConnectTimeoutMs = 3000;

struct Message {
    qint32 number = 0;
    qint32 pathBytes = 0;
};

QByteArray encodePaths(const QStringList& paths)
{
    QByteArray bytes;
    for (const QString& path : paths)
        bytes += path.toUtf8() + '\0';
    return bytes;
}

QStringList decodePaths(const QByteArray& bytes)
{
    QStringList paths;
    for (const QByteArray& path : bytes.split('\0'))
        if (!path.isEmpty())
            paths.append(QString::fromUtf8(path));
    return paths;
}

QByteArray encodeMessage(qint32 number, const QByteArray& paths)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << number << qint32(paths.size()) << qint32(0);
    return bytes + paths;
}

Message decodeMessage(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    Message message;
    stream >> message.number >> message.pathBytes;
    return message;
}

}  // namespace

QString instanceSocketPath()
{
    const QString name = QStringLiteral("rizuvor-%1-TfrmQX-Rizuvor").arg(QString::fromStdString(rizuvor::userTag()));
#ifdef Q_OS_WIN
    return name;  // a pipe: \\.\pipe\<name>
#else
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + name;
#endif
}

bool sendRestoreRequest(const QString& path, const QStringList& files)
{
    // Another user's socket at our name (possible in a shared temporary
    // directory) is not trusted with our paths.
    if (rizuvor::holderOf(path.toStdString()) != rizuvor::NameHolder::ThisUser)
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    QByteArray paths = encodePaths(files);
    if (paths.size() > kMaxRequestPathBytes) {
        std::fprintf(stderr, "rizuvor: too many paths for the running window; it only comes back\n");
        paths.clear();
    }
    socket.write(encodeMessage(kRestoreAppMessage, paths));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(-1)) {
    }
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
    // Another user's socket at our name is not ours to remove.
    if (rizuvor::holderOf(path.toStdString()) != rizuvor::NameHolder::OtherUser)
        QLocalServer::removeServer(path);
    return server_.listen(path);
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        if (!rizuvor::peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { handleMessage(socket); });
        handleMessage(socket);
    }
}

void InstanceServer::handleMessage(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kMessageSize)
        return;
    const Message message = decodeMessage(socket->peek(kMessageSize));
    if (message.pathBytes < 0 || message.pathBytes > kMaxRequestPathBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kMessageSize + message.pathBytes)
        return;
    socket->skip(kMessageSize);
    const QStringList paths = decodePaths(socket->read(message.pathBytes));
    if (message.number == kRestoreAppMessage) {
        emit restoreRequested();
        if (!paths.isEmpty())
            emit filesOpened(paths);
    }
    socket->write(&kHandled, 1);
    socket->flush();
    socket->disconnectFromServer();
}
