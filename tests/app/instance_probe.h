// What the single-instance tests share: how long a start may take, and
// whether someone listens on a socket.
#pragma once

#include <QLocalSocket>
#include <QString>

namespace instance_test {

constexpr int kStartTimeoutMs = 30000;

// Someone listens on path. A connection that sends nothing asks for nothing.
inline bool listening(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    const bool connected = socket.waitForConnected(200);
    socket.abort();
    return connected;
}

}  // namespace instance_test
