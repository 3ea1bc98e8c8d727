// The restore request as the running instance reads it: a whole request
// with paths, however it arrives, is one restore and one drop; one that
// announces more bytes than allowed is refused unread.
#include "single_instance.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray header(qint32 message, qint32 pathBytes)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << message << pathBytes << qint32(0);
    return bytes;
}

}  // namespace

class InstanceRequestTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        server_ = std::make_unique<InstanceServer>();
        QVERIFY(server_->listen(socketPath()));
    }

    void cleanup() { server_.reset(); }

    void pathsArriveInPieces()
    {
        QSignalSpy restored(server_.get(), &InstanceServer::restoreRequested);
        QSignalSpy opened(server_.get(), &InstanceServer::filesOpened);
        const QByteArray paths = QStringLiteral("/a/ä b.jpg").toUtf8() + '\0' + "/c/d.gif" + '\0';
        const QByteArray request = header(kRestoreAppMessage, paths.size()) + paths;

        QLocalSocket socket;
        socket.connectToServer(socketPath());
        QVERIFY(socket.waitForConnected(1000));
        for (qsizetype at = 0; at < request.size(); at += 5) {
            socket.write(request.mid(at, 5));
            socket.flush();
            QTest::qWait(5);
        }

        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(restored.size(), 1);
        QCOMPARE(opened.first().first().toStringList(), QStringList({"/a/ä b.jpg", "/c/d.gif"}));
        // The sender's wait ends with the answer.
        QTRY_VERIFY(socket.state() == QLocalSocket::UnconnectedState);
        QCOMPARE(socket.readAll(), QByteArray("k"));
    }

    void aRestoreWithoutPathsOpensNothing()
    {
        QSignalSpy restored(server_.get(), &InstanceServer::restoreRequested);
        QSignalSpy opened(server_.get(), &InstanceServer::filesOpened);
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(header(kRestoreAppMessage, 0));

        QTRY_COMPARE(restored.size(), 1);
        QCOMPARE(opened.size(), 0);
    }

    void tooLongARequestIsRefused_data()
    {
        QTest::addColumn<qint32>("pathBytes");
        QTest::newRow("more than allowed") << kMaxRequestPathBytes + 1;
        QTest::newRow("negative") << qint32(-1);
    }

    void tooLongARequestIsRefused()
    {
        QFETCH(qint32, pathBytes);
        QSignalSpy restored(server_.get(), &InstanceServer::restoreRequested);
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(header(kRestoreAppMessage, pathBytes) + QByteArray(64, 'x'));
        socket.flush();

        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(socket.bytesAvailable(), 0);
        QCOMPARE(restored.size(), 0);
    }

    // The sender as a second start runs it, against an instance on a thread
    // of its own: a list of paths larger than the socket's buffers arrives
    // whole; one over the limit is not sent, and the window only comes back.
    void senderHandsOverPaths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("one") << 1 << true;
        QTest::newRow("three megabytes") << 3 * 1024 << true;
        QTest::newRow("over the limit") << 5 * 1024 << false;
    }

    void senderHandsOverPaths()
    {
        QFETCH(int, count);
        QFETCH(bool, handedOver);
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(QStringLiteral("/pictures/%1/").arg(i) + QString(1000, QLatin1Char('x')));

        // The instance lives on its thread from start to end.
        QThread thread;
        const QString path = dir_.filePath(QStringLiteral("threaded"));
        std::atomic<bool> listening = false;
        int restores = 0;
        QStringList received;
        InstanceServer* server = nullptr;
        connect(&thread, &QThread::started, [&] {
            server = new InstanceServer;
            connect(server, &InstanceServer::restoreRequested, [&restores] { ++restores; });
            connect(server, &InstanceServer::filesOpened, [&received](const QStringList& p) { received = p; });
            listening = server->listen(path);
        });
        connect(&thread, &QThread::finished, [&] { delete server; });
        thread.start();
        QTRY_VERIFY(listening);

        QVERIFY(sendRestoreRequest(path, paths));
        thread.quit();
        QVERIFY(thread.wait(5000));

        QCOMPARE(restores, 1);
        QCOMPARE(received, handedOver ? paths : QStringList());
    }

private:
    QString socketPath() const { return dir_.filePath(QStringLiteral("instance")); }

    QTemporaryDir dir_;
    std::unique_ptr<InstanceServer> server_;
};

QTEST_GUILESS_MAIN(InstanceRequestTest)
#include "instance_request_test.moc"
