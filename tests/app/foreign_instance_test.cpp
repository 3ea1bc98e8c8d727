// The single-instance socket against other users: another user's socket at
// our name blocks no start and gets no request, and another user cannot
// reach the socket of a running instance. Needs root to act as another user.
#include "instance_probe.h"
#include "single_instance.h"
#include "unix_socket.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using instance_test::kStartTimeoutMs;
using instance_test::listening;

// Whether user uid can connect to the Unix socket at path.
bool reachableAs(uid_t uid, gid_t gid, const QString& path)
{
    int status = 0;
    ::waitpid(rizuvor::test::connectAs(uid, gid, path.toStdString()), &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class ForeignInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        nobody_ = ::getpwnam("nobody");
        if (!nobody_)
            QSKIP("no user nobody to act as");
        QVERIFY(dir_.isValid());
        // Reachable for everybody, so that only the socket's own rights count.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                               QFile::ExeGroup);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment_.insert(QStringLiteral("RIZUVOR_RESTORE_LOG"), dir_.filePath(QStringLiteral("restore.log")));
        qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
        socketPath_ = instanceSocketPath();
    }

    void cleanup()
    {
        if (app_.state() != QProcess::NotRunning) {
            app_.kill();
            app_.waitForFinished();
        }
        if (foreign_ >= 0)
            ::close(foreign_);
        foreign_ = -1;
        QFile::remove(socketPath_);
    }

    void anotherUsersSocketAtOurNameBlocksNoStartAndGetsNoRequest()
    {
        foreign_ = rizuvor::test::listenAt(socketPath_.toStdString());
        QVERIFY(foreign_ >= 0);
        QVERIFY(::chown(QFile::encodeName(socketPath_).constData(), nobody_->pw_uid, nobody_->pw_gid) == 0);

        start();
        // It runs as an instance of its own: it did not end after a request.
        QVERIFY(!app_.waitForFinished(3000));
        QCOMPARE(app_.state(), QProcess::Running);
        // Nothing connected to the foreign socket.
        ::fcntl(foreign_, F_SETFL, O_NONBLOCK);
        QCOMPARE(::accept(foreign_, nullptr, nullptr), -1);
    }

    void anotherUserCannotReachARunningInstance()
    {
        start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(socketPath_), kStartTimeoutMs);
        QVERIFY(reachableAs(0, 0, socketPath_));
        QVERIFY(!reachableAs(nobody_->pw_uid, nobody_->pw_gid, socketPath_));
    }

private:
    void start()
    {
        app_.setProcessEnvironment(environment_);
        app_.setWorkingDirectory(dir_.path());
        app_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app_.start(QStringLiteral(RIZUVOR_APP));
        QVERIFY(app_.waitForStarted());
    }

    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    QString socketPath_;
    QProcess app_;
    const passwd* nobody_ = nullptr;
    int foreign_ = -1;
};

QTEST_GUILESS_MAIN(ForeignInstanceTest)
#include "foreign_instance_test.moc"
