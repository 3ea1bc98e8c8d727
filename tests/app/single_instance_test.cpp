// Two real starts of the program: the second brings the first back, hands
// it the paths on its command line and ends with 0; a socket left behind by
// a killed instance blocks nothing.
#include "instance_probe.h"
#include "single_instance.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using instance_test::kStartTimeoutMs;
using instance_test::listening;

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        // The socket of these instances lives in a directory of the test's
        // own, away from an instance the user may be running.
        environment_ = QProcessEnvironment::systemEnvironment();
        // Both the runtime and temporary directory point at dir_, so the started instances put
        // their socket there.
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        environment_.insert(QStringLiteral("TMPDIR"), dir_.path());
        // The offscreen platform lets the program start without a display.
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The started instances record each message they receive in this file, which restoreLog()
        // reads back.
        environment_.insert(QStringLiteral("RIZUVOR_RESTORE_LOG"), logFile());
        // The test's own environment gets the same directory, so instanceSocketPath() computes the
        // path the children use.
        qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
        socketPath_ = instanceSocketPath();
        QVERIFY(socketPath_.startsWith(dir_.path()));
    }

    void cleanup()
    {
        // Every instance started in a test is killed, waited for and deleted, so the next test
        // starts with no instance listening.
        for (QProcess* process : std::as_const(started_)) {
            process->kill();
            process->waitForFinished();
            delete process;
        }
        started_.clear();
        // A killed instance leaves its socket file behind, so it is removed here.
        QFile::remove(socketPath_);
        QFile::remove(logFile());
    }

    void secondStartRestoresTheFirstAndEnds()
    {
        QProcess* first = start();
        // The second start must come only after the first listens, or it would become the first
        // instance itself.
        QTRY_VERIFY_WITH_TIMEOUT(listening(socketPath_), kStartTimeoutMs);

        // "Open with" on a running window: the paths, relative to where the
        // second start ran, become the running window's file list.
        QProcess* second = start({QStringLiteral("picture.jpg"), dir_.filePath(QStringLiteral("b.gif"))});

        QVERIFY(second->waitForFinished(kStartTimeoutMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        // One "WMRestoreApp" line, then "WMDropFiles" with the paths separated by tabs;
        // "picture.jpg" has been made absolute against dir_, where the second start ran.
        const QByteArray handedOver = "WMRestoreApp\nWMDropFiles\t" + dir_.filePath(QStringLiteral("picture.jpg")).toUtf8()
                                      + '\t' + dir_.filePath(QStringLiteral("b.gif")).toUtf8() + '\n';
        QCOMPARE(restoreLog(), handedOver);
        QCOMPARE(first->state(), QProcess::Running);

        // Without paths the list stays as it is.
        QProcess* third = start();
        QVERIFY(third->waitForFinished(kStartTimeoutMs));
        QCOMPARE(third->exitCode(), 0);
        QCOMPARE(restoreLog(), handedOver + "WMRestoreApp\n");
    }

    void firstStartTakesItsPathsAsADrop()
    {
        QProcess* first = start({QStringLiteral("a.jpg"), QStringLiteral("b.gif")});
        QTRY_VERIFY_WITH_TIMEOUT(listening(socketPath_), kStartTimeoutMs);
        // The first instance logs its own command line as a drop, with no restore line; QTRY waits
        // because the write comes some time after the start.
        QTRY_COMPARE(restoreLog(), "WMDropFiles\t" + dir_.filePath(QStringLiteral("a.jpg")).toUtf8() + '\t'
                                       + dir_.filePath(QStringLiteral("b.gif")).toUtf8() + '\n');
        QCOMPARE(first->state(), QProcess::Running);
    }

    void socketOfAKilledInstanceBlocksNothing()
    {
        QProcess* crashed = start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(socketPath_), kStartTimeoutMs);
        crashed->kill();
        QVERIFY(crashed->waitForFinished());
        // After the kill the socket file remains but nobody listens on it.
        QVERIFY(QFileInfo::exists(socketPath_));
        QVERIFY(!listening(socketPath_));

        QProcess* next = start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(socketPath_), kStartTimeoutMs);
        QCOMPARE(next->state(), QProcess::Running);
        // The new instance took over the stale socket and delivered no message to anyone.
        QVERIFY(restoreLog().isEmpty());

        QProcess* second = start();
        QVERIFY(second->waitForFinished(kStartTimeoutMs));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(restoreLog(), QByteArray("WMRestoreApp\n"));
    }

    void onlyTheUserCanReachTheSocket()
    {
        start();
        QTRY_VERIFY_WITH_TIMEOUT(listening(socketPath_), kStartTimeoutMs);
        const QFile::Permissions permissions = QFileInfo(socketPath_).permissions();
        // Neither group nor others may read or write the socket.
        QVERIFY(!(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
    }

private:
    QProcess* start(const QStringList& arguments = {})
    {
        auto* process = new QProcess;
        process->setProcessEnvironment(environment_);
        // The children's error output goes to the test's own output.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The working directory that relative command-line paths are resolved against.
        process->setWorkingDirectory(dir_.path());
        process->start(QStringLiteral(RIZUVOR_APP), arguments);
        // Kept so cleanup() can kill and delete it; the tests never delete a process themselves.
        started_.append(process);
        return process;
    }

    QString logFile() const { return dir_.filePath(QStringLiteral("restore.log")); }

    QByteArray restoreLog() const
    {
        QFile file(logFile());
        // A log not yet written reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    QString socketPath_;
    QList<QProcess*> started_;
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
