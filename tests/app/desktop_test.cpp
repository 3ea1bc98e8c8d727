// The real window on a real desktop: a virtual X server with a window
// manager and a notification area. The window is sent to the tray and
// brought back by a right and by a left click on its icon, and it reopens
// where it was closed, start after start. Skipped, saying why, where the
// desktop cannot be had.
#include "desktop_session.h"
#include "main_window.h"
#include "process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

constexpr int kTimeoutMs = 20000;

QString run(const QStringList& command)
{
    std::vector<std::string> argv;
    for (const QString& arg : command)
        argv.push_back(arg.toStdString());
    return QString::fromStdString(rizuvor::test::runProcess(argv).out);
}

bool waitUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kTimeoutMs) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return false;
}

int numberAfter(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) + QStringLiteral("\\s*(-?\\d+)"));
    return pattern.match(text).captured(1).toInt();
}

// A top-level X window as xwininfo sees it.
struct XWindow {
    QRect client;  // absolute
    bool viewable = false;
};

XWindow windowInfo(const QString& id)
{
    const QString info = run({QStringLiteral("xwininfo"), QStringLiteral("-id"), id});
    return {QRect(numberAfter(info, QStringLiteral("Absolute upper-left X:")),
                  numberAfter(info, QStringLiteral("Absolute upper-left Y:")), numberAfter(info, QStringLiteral("Width:")),
                  numberAfter(info, QStringLiteral("Height:"))),
            info.contains(QStringLiteral("IsViewable"))};
}

// The managed window of process pid, or nothing.
QString managedWindowOf(qint64 pid)
{
    for (const QString& line : run({QStringLiteral("wmctrl"), QStringLiteral("-lp")}).split('\n')) {
        const QStringList fields = line.simplified().split(' ');
        if (fields.size() >= 3 && fields[2].toLongLong() == pid)
            return fields[0];
    }
    return {};
}

// The centre of the program's icon in the notification area, or nothing:
// a small window of the program's class inside the tray.
QPoint trayIcon()
{
    static const QRegularExpression icon(
        QStringLiteral("\\(\"rizuvor\" \"Rizuvor\"\\)\\s+(\\d+)x(\\d+)\\+-?\\d+\\+-?\\d+\\s+\\+(-?\\d+)\\+(-?\\d+)"));
    for (const QString& line : run({QStringLiteral("xwininfo"), QStringLiteral("-root"), QStringLiteral("-tree")}).split('\n')) {
        const QRegularExpressionMatch m = icon.match(line);
        if (m.hasMatch() && m.captured(1).toInt() <= 64 && m.captured(2).toInt() <= 64 && m.captured(3).toInt() > 0)
            return {m.captured(3).toInt() + m.captured(1).toInt() / 2, m.captured(4).toInt() + m.captured(2).toInt() / 2};
    }
    return {};
}

void click(QPoint at, int button)
{
    run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QString::number(button)});
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
public:
    explicit DesktopTest(const DesktopSession& session) : session_(session) {}

private slots:
    void init()
    {
        if (!session_.ready())
            QSKIP(qPrintable(session_.whyNot()));
        // A copy of the program: its settings file is the one beside it.
        program_ = dir_.filePath(QStringLiteral("rizuvor"));
        QFile::remove(program_);
        QVERIFY(QFile::copy(QStringLiteral(RIZUVOR_APP), program_));
        QFile::remove(settingsFile());
    }

    void cleanup()
    {
        if (app_) {
            app_->kill();
            app_->waitForFinished();
            app_.reset();
        }
    }

    void trayIconClicksBringTheWindowBack_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right button") << 3;
        QTest::newRow("left button") << 1;
    }

    void trayIconClicksBringTheWindowBack()
    {
        QFETCH(int, button);
        const QString id = start();
        QVERIFY(!id.isEmpty());
        const QRect client = windowInfo(id).client;
        const QPoint toTray = client.topLeft() + centreOf("bbtnMinTray");

        for (int round = 0; round < 2; ++round) {
            click(toTray, 1);
            QVERIFY2(waitUntil([&] { return !windowInfo(id).viewable && !trayIcon().isNull(); }),
                     "the window did not go to the tray");
            click(trayIcon(), button);
            QVERIFY2(waitUntil([&] { return windowInfo(id).viewable; }), "the window did not come back");
            QCOMPARE(app_->state(), QProcess::Running);
            QVERIFY(waitUntil([] { return trayIcon().isNull(); }));
            QCOMPARE(windowInfo(id).client.topLeft(), client.topLeft());
        }

        closeAndWait(id);
        QVERIFY(settings().startsWith("[QX]\nLeft="));
    }

    // Switching the stacking makes a new native window: it must come back
    // where the old one was.
    void stayOnTopSwitchedKeepsThePlace()
    {
        const QString first = start();
        QVERIFY(!first.isEmpty());
        const QPoint place = windowInfo(first).client.topLeft();
        const QPoint onTop = place + centreOf("cbOnTop");

        for (int time = 0; time < 2; ++time) {
            click(onTop, 1);
            QString id;
            QVERIFY(waitUntil([&] {
                id = managedWindowOf(app_->processId());
                return !id.isEmpty() && windowInfo(id).viewable;
            }));
            const bool above = time == 1;
            QVERIFY(waitUntil([&] {
                return run({QStringLiteral("xprop"), QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")})
                           .contains(QStringLiteral("_NET_WM_STATE_ABOVE"))
                       == above;
            }));
            QCOMPARE(windowInfo(id).client.topLeft(), place);
        }
        closeAndWait(managedWindowOf(app_->processId()));
        const QString written = QString::fromUtf8(settings());
        QVERIFY2(written.contains(QStringLiteral("OnTop=1")), qPrintable(written));
    }

    void reopensWhereItWasClosed_data()
    {
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("where it was") << QByteArray("[QX]\nLeft=300\nTop=200\n") << QPoint(300, 200);
        QTest::newRow("near the top edge") << QByteArray("[QX]\nLeft=40\nTop=40\n") << QPoint(40, 40);
        QTest::newRow("title bar above the screen") << QByteArray("[QX]\nLeft=300\nTop=-500\n") << QPoint(193, 113);
        QTest::newRow("right of the screen") << QByteArray("[QX]\nLeft=5000\nTop=200\n") << QPoint(193, 113);
    }

    void reopensWhereItWasClosed()
    {
        QFETCH(QByteArray, saved);
        QFETCH(QPoint, place);
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(saved);
        file.close();

        for (int start = 0; start < 3; ++start) {
            const QString id = this->start();
            QVERIFY(!id.isEmpty());
            QCOMPARE(windowInfo(id).client.topLeft(), place);
            closeAndWait(id);
            const QString written = QString::fromUtf8(settings());
            QCOMPARE(QPoint(numberAfter(written, QStringLiteral("Left=")), numberAfter(written, QStringLiteral("Top="))),
                     place);
        }
    }

private:
    QString settingsFile() const { return dir_.filePath(QStringLiteral("qx32.ini")); }

    QByteArray settings() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the program; answers its window once it shows.
    QString start()
    {
        app_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(session_.display()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // A single-instance socket of its own.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.path());
        app_->setProcessEnvironment(environment);
        app_->setWorkingDirectory(dir_.path());
        app_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app_->start(program_, {});
        if (!app_->waitForStarted(kTimeoutMs))
            return {};
        QString id;
        waitUntil([&] {
            id = managedWindowOf(app_->processId());
            return !id.isEmpty() && windowInfo(id).viewable;
        });
        return id;
    }

    void closeAndWait(const QString& id)
    {
        // Asked through the window manager, as the title bar's close button asks.
        run({QStringLiteral("wmctrl"), QStringLiteral("-i"), QStringLiteral("-c"), id});
        QVERIFY(app_->waitForFinished(kTimeoutMs));
        QCOMPARE(app_->exitStatus(), QProcess::NormalExit);
        QCOMPARE(app_->exitCode(), 0);
        app_.reset();
    }

    // Where a control lies in the client area: measured on a twin of the
    // window laid out by this process on the same display.
    QPoint centreOf(const char* control)
    {
        TfrmQX twin(dir_.filePath(QStringLiteral("twin.ini")));
        twin.setAttribute(Qt::WA_DontShowOnScreen);
        twin.show();
        QApplication::processEvents();
        auto* widget = twin.findChild<QWidget*>(QString::fromLatin1(control));
        return widget->mapTo(&twin, widget->rect().center());
    }

    const DesktopSession& session_;
    QTemporaryDir dir_;
    QString program_;
    std::unique_ptr<QProcess> app_;
};

int main(int argc, char** argv)
{
    DesktopSession session;
    // The measuring twin lives on the same desktop as the program.
    qputenv("QT_QPA_PLATFORM", session.ready() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    DesktopTest test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_test.moc"
