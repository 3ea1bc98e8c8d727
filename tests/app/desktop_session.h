// A desktop of its own for the end-to-end tests of the real window: a
// virtual X server (Xvfb), a window manager (openbox) and a notification
// area (trayer), started before the test's application and ended with it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <vector>

class DesktopSession {
public:
    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool ready() const { return whyNot_.isEmpty(); }
    // Why the desktop is not there, for the skip message.
    const QString& whyNot() const { return whyNot_; }
    // ":N"
    const QByteArray& display() const { return display_; }

private:
    pid_t spawn(const std::vector<QByteArray>& argv);
    bool startServer();
    // Runs a program on the display until it prints what it waits for.
    bool waitFor(const QStringList& command, const QString& expected) const;

    std::vector<pid_t> started_;  // the server first
    QByteArray display_;
    QString whyNot_;
};
