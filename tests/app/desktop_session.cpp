/*
 * Brings up a private X desktop in a fixed order: checks that the needed programs are on PATH,
 * starts Xvfb and reads back the display it chose, exports DISPLAY, then starts openbox and
 * trayer, each time polling a query tool until the new client shows. Any failure stops the
 * constructor with a reason in whyNot_, which is what ready() tests. Every spawned pid is recorded
 * in start order, and the destructor terminates and reaps them newest first.
 */
#include "desktop_session.h"

#include "process.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawnp is handed this process's environment, so clients spawned after setenv see the new
// DISPLAY.
extern char** environ;

namespace {

// Bounds the wait for Xvfb's display number and each waitFor polling loop.
constexpr int kStartTimeoutMs = 20000;

const char* const kPrograms[] = {"Xvfb", "openbox", "trayer", "xdotool", "wmctrl", "xwininfo", "xprop"};

}  // namespace

DesktopSession::DesktopSession()
{
    QStringList missing;
    // Each program is looked up before anything starts, so a missing one leaves no half-built
    // desktop behind.
    for (const char* program : kPrograms)
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing.append(QString::fromLatin1(program));
    if (!missing.isEmpty()) {
        whyNot_ = QStringLiteral("the desktop tests need Xvfb, openbox, trayer, xdotool, wmctrl, xwininfo and xprop "
                                 "(scripts/install-deps.sh installs them); missing: ")
                  + missing.join(QStringLiteral(", "));
        return;
    }
    // On failure startServer has already set whyNot_.
    if (!startServer())
        return;
    ::setenv("DISPLAY", display_.constData(), 1);
    spawn({"openbox", "--sm-disable"});
    // The root window gets this property once a window manager has registered itself.
    if (!waitFor({QStringLiteral("xprop"), QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                 QStringLiteral("window id"))) {
        whyNot_ = QStringLiteral("openbox did not start on ") + QString::fromLatin1(display_);
        return;
    }
    spawn({"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height",
           "24", "--SetDockType", "true"});
    // Trayer counts as started once a window of class panel, trayer shows in the window tree.
    if (!waitFor({QStringLiteral("xwininfo"), QStringLiteral("-root"), QStringLiteral("-tree")},
                 QStringLiteral("\"panel\": (\"panel\" \"trayer\")"))) {
        whyNot_ = QStringLiteral("trayer did not start on ") + QString::fromLatin1(display_);
        return;
    }
}

DesktopSession::~DesktopSession()
{
    // The clients before the server.
    for (auto it = started_.rbegin(); it != started_.rend(); ++it) {
        ::kill(*it, SIGTERM);
        ::waitpid(*it, nullptr, 0);
    }
}

pid_t DesktopSession::spawn(const std::vector<QByteArray>& argv)
{
    // The pointers borrow from argv's byte arrays, which outlive the spawn; the array ends with a
    // null as execvp-style calls require.
    std::vector<char*> args;
    for (const QByteArray& arg : argv)
        args.push_back(const_cast<char*>(arg.constData()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Child output is sent to /dev/null so it does not mix with the test's own output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // On a failed spawn pid is forced to -1 and nothing is recorded, so the destructor never
    // signals it.
    if (::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0)
        started_.push_back(pid);
    return pid;
}

bool DesktopSession::startServer()
{
    // The server picks a free display and writes its number into the pipe.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        whyNot_ = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    // The write end is not closed in the child, so Xvfb inherits it under this number and writes
    // its display number there.
    const QByteArray fd = QByteArray::number(pipeFds[1]);
    const pid_t server = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    ::close(pipeFds[1]);
    QByteArray number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    char c = 0;
    // Reads one byte at a time up to the newline and stops early on a failed spawn, a poll
    // timeout, end of file or a read error. Example: Xvfb writes "1\n", so display_ becomes ":1".
    while (server > 0 && ::poll(&wait, 1, kStartTimeoutMs) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    if (number.isEmpty()) {
        whyNot_ = QStringLiteral("Xvfb did not start");
        return false;
    }
    display_ = ':' + number;
    return true;
}

bool DesktopSession::waitFor(const QStringList& command, const QString& expected) const
{
    std::vector<std::string> argv;
    for (const QString& arg : command)
        argv.push_back(arg.toStdString());
    QElapsedTimer clock;
    clock.start();
    // Polls every 100 ms; any standard output that contains the expected text counts as success.
    while (clock.elapsed() < kStartTimeoutMs) {
        if (QString::fromStdString(rizuvor::test::runProcess(argv).out).contains(expected))
            return true;
        QThread::msleep(100);
    }
    return false;
}
