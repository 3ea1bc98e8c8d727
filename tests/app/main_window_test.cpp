// The window driven as a user drives it: start-up state, drops, the open
// dialog, the two runs from their buttons, the stop request, the status
// timer, stay-on-top, the links, the tray and the error box.
#include "directory_chooser.h"
#include "program_info.h"
#include "report_pane.h"
#include "tray_icon.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace window_test;

namespace {

// Status text of a window with nothing to do. It is the status bar's start caption, and the text
// the status timer brings back once it fires.
const QString kIdle = QStringLiteral("Ждёмс");

// Receives the addresses the window hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs in the order they reached the handler, duplicates kept. linkLabels expects exactly one
    // per click.
    QList<QUrl> opened;
public slots:
    // QDesktopServices::setUrlHandler finds this slot by the name "open" and calls it with a QUrl.
    // Renaming it or changing its signature silently stops the recording.
    void open(const QUrl& url) { opened.append(url); }
};

// Whether another job could take the folder now.
bool folderIsTaken(const QString& folder)
{
    // O_DIRECTORY makes the open fail on anything but a folder. If it fails, fd is -1 and the
    // flock below fails with another errno, so the folder reads as free.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB returns at once instead of waiting. Only EWOULDBLOCK, a lock held through another
    // open file, counts as taken. Any other failure reads as free. If the probe's own lock
    // succeeds, the close below releases it again.
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    // The probe leaves no lock behind, so it can be repeated within a test without affecting the
    // run.
    return taken;
}

// Drops the prefix and parses up to the first space as a 64-bit number. With prefix "Del: ", the
// line "Del: 14 - /w/a.jpg" gives 14. Text that is not a number gives 0.
qint64 numberAfter(const QString& line, const QString& prefix)
{
    return line.mid(prefix.size()).section(' ', 0, 0).toLongLong();
}

}  // namespace

// Each test builds its own WindowFixture, so no window, file or setting carries over between
// tests. The window is reached only through the object names of its children and its public
// accessors.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Rows pair a child's object name with the caption it must show at start. The test reads a
    // generic "text" property, so labels, buttons, check boxes and the status panel share one
    // check.
    void startUpCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("found counter") << "lblFileAll" << QStringLiteral("Обнаруженно файлов:");
        QTest::newRow("cleaned counter") << "lblFileComm" << QStringLiteral("Обработано файлов:");
        QTest::newRow("open") << "btnOpen" << QStringLiteral("Открыть");
        QTest::newRow("start") << "btnStart" << QStringLiteral("Старт");
        QTest::newRow("exit") << "btnExit" << QStringLiteral("Выход");
        QTest::newRow("report") << "cbReport" << QStringLiteral("Отчёт");
        QTest::newRow("detailed report") << "cbDetailed" << QStringLiteral("подробно");
        QTest::newRow("on top") << "cbOnTop" << QStringLiteral("Поверх окон");
        QTest::newRow("walk start") << "btnDir" << QStringLiteral("Старт");
        QTest::newRow("walk report") << "cbReportDir" << QStringLiteral("Отчёт");
        // The status row reuses kIdle, so the idle text is spelled in one place only.
        QTest::newRow("status") << "sbQXPanel" << kIdle;
    }

    void startUpCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        WindowFixture f;
        // findChild<QObject*> accepts any control type. A missing name fails the next check rather
        // than crashing.
        QObject* control = f.window->findChild<QObject*>(name);
        QVERIFY(control);
        // A control without a "text" property gives an invalid QVariant. Its string is empty, so
        // the comparison fails.
        QCOMPARE(control->property("text").toString(), caption);
    }

    void startUpState()
    {
        WindowFixture f;
        TfrmQX& w = *f.window;
        // The meta-object's class name is checked, so renaming the window class or dropping its
        // Q_OBJECT breaks this test.
        QCOMPARE(QString::fromLatin1(w.metaObject()->className()), QStringLiteral("TfrmQX"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Rizuvor"));
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w.acceptDrops());
        // The same top-left point HostileSettingsTest expects when the settings read as defaults.
        QCOMPARE(w.geometry().topLeft(), QPoint(193, 113));

        // With an empty file list there is nothing to run, so Start begins disabled. A drop or a
        // confirmed dialog enables it.
        QVERIFY(!f.child<QPushButton>("btnStart")->isEnabled());
        QVERIFY(f.child<QCheckBox>("cbOnTop")->isChecked());
        QVERIFY(!f.child<QCheckBox>("cbReport")->isChecked());
        QVERIFY(!f.child<QCheckBox>("cbReportDir")->isChecked());
        QVERIFY(!f.child<QCheckBox>("cbDetailed")->isChecked());
        QCOMPARE(f.child<QComboBox>("cbTypeFile")->currentIndex(), 0);
        QCOMPARE(f.child<QComboBox>("cbTypeFile")->currentText(), QStringLiteral("Все типы (*.jpg;*.jpeg;*.gif)"));
        QCOMPARE(f.child<QComboBox>("cbTypeFile")->itemText(1), QStringLiteral("Все файлы (*.*)"));
        QCOMPARE(f.child<QPushButton>("bbtnMinTray")->toolTip(), QStringLiteral("Свернуть в SysTray"));

        auto* pages = f.child<QTabWidget>("pcQX");
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("tsMain"));
        QCOMPARE(pages->tabText(0), QStringLiteral("Обработка"));
        QCOMPARE(pages->tabText(1), QStringLiteral("Дополнительно"));
        QCOMPARE(pages->tabText(2), QStringLiteral("О программе"));

        auto* pane = f.child<ReportPane>("reQX");
        QVERIFY(pane->isReadOnly());
        QCOMPARE(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(pane->lines().isEmpty());
        QCOMPARE(f.child<QProgressBar>("pbQX")->value(), 0);

        QVERIFY(w.fileList().isEmpty());
        QVERIFY(w.runState().Idle);
        QCOMPARE(f.child<DirectoryChooser>("DirectoryListBox")->directory(), f.workDir());
        // Empty until a dialog is confirmed. openDialog shows it then takes the chosen folder.
        QCOMPARE(w.openDialogInitialDir(), QString());
        auto* tray = f.child<RxTrayIcon>("rxtiQX");
        // The tray icon is active only while the window is minimised to it. trayAndBack turns it
        // on and off.
        QVERIFY(!tray->active());
        QCOMPARE(tray->hint(), QStringLiteral("Rizuvor"));
    }

    void tabOrder_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("order");
        // Each row lists a page's focusable controls in the order Tab must visit them, starting
        // with the first entry.
        QTest::newRow("processing") << "tsMain"
                                    << QStringList({"btnOpen", "btnExit", "bbtnMinTray", "cbOnTop", "cbReport",
                                                    "cbDetailed", "btnStart", "reQX"});
        QTest::newRow("directory walk") << "tsAddition"
                                        << QStringList({"DirectoryListBox", "btnDir", "cbTypeFile", "DriveComboBox",
                                                        "cbReportDir"});
    }

    void tabOrder()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, order);
        WindowFixture f;
        // The search stops climbing at this page, so widgets of other pages never map to a name in
        // the list.
        QWidget* pageWidget = f.window->findChild<QWidget*>(page);
        QWidget* first = f.window->findChild<QWidget*>(order.first());

        // The named controls of the page in focus-chain order, once round.
        QStringList chain;
        QWidget* widget = first;
        // Walks nextInFocusChain once round, from the first control back to it. Qt's focus chain
        // is circular, so the loop ends.
        do {
            // Climbing parents lets inner widgets count as the named control that holds them, such
            // as a combo box's line edit or a text view's viewport. The widget itself is checked
            // first.
            for (QWidget* named = widget; named && named != pageWidget; named = named->parentWidget()) {
                if (order.contains(named->objectName()) && (named->focusPolicy() & Qt::TabFocus)) {
                    // Consecutive widgets of one control collapse into one entry. The name is
                    // appended only when it differs from the last one.
                    if (chain.isEmpty() || chain.last() != named->objectName())
                        chain.append(named->objectName());
                    break;
                }
            }
            widget = widget->nextInFocusChain();
        } while (widget != first);
        // Keeps first occurrences, so a control met again later in the chain does not change the
        // order compared.
        chain.removeDuplicates();

        QCOMPARE(chain, order);
    }

    void captionsFitAtEveryFontSize_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("small") << 7;
        QTest::newRow("usual") << 10;
        QTest::newRow("large") << 16;
    }

    void captionsFitAtEveryFontSize()
    {
        QFETCH(int, pointSize);
        // The application font is global. It is restored before the verdict so later tests build
        // their windows at the usual size.
        const QFont previousFont = QApplication::font();
        QFont font = previousFont;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        WindowFixture f;
        f.window->show();
        // Widths and visibility are real only once the window is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* pages = f.child<QTabWidget>("pcQX");

        QStringList clipped;
        for (int i = 0; i < pages->count(); ++i) {
            const QTabBar* tabs = pages->tabBar();
            // A tab counts as clipped if it reaches past the bar's right edge, or if it is
            // narrower than its caption's horizontal advance.
            if (tabs->tabRect(i).right() >= tabs->width()
                || tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(pages->tabText(i)))
                clipped.append(pages->tabText(i));
            // Showing the page and processing events lays it out. Widgets on hidden pages are not
            // visible and would be skipped by the checks below.
            pages->setCurrentIndex(i);
            QApplication::processEvents();
            for (QAbstractButton* button : pages->widget(i)->findChildren<QAbstractButton*>()) {
                // The glyph button is square: its picture has to fit.
                const int needed = button->text().isEmpty() ? button->iconSize().width() : button->sizeHint().width();
                // Hidden buttons are skipped, since their width says nothing about what the user
                // sees.
                if (button->isVisible() && button->width() < needed)
                    clipped.append(button->objectName());
            }
            for (QLabel* label : pages->widget(i)->findChildren<QLabel*>()) {
                // lblDir is left out of the check. Hidden labels are skipped as well.
                if (!label->isVisible() || label->objectName() == QLatin1String("lblDir"))
                    continue;
                // A multi-line caption is checked line by line against the label's content width,
                // since the widest line decides.
                for (const QString& line : label->text().split('\n'))
                    if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                        clipped.append(label->objectName());
            }
        }
        QApplication::setFont(previousFont);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));
    }

    void progressOfLargeFiles_data()
    {
        QTest::addColumn<qint64>("max");
        QTest::addColumn<qint64>("position");
        // Expected fill in thousandths, scaled to whatever range the bar uses in the check.
        QTest::addColumn<int>("shown");  // of the bar's range
        QTest::newRow("start") << qint64(1000) << qint64(0) << 0;
        // max is 2^40 and position is 2^39, so half is 500 thousandths. Neither fits in the int a
        // QProgressBar holds.
        QTest::newRow("half of a file beyond 32 bits") << (qint64(1) << 40) << (qint64(1) << 39) << 500;
        QTest::newRow("end of a file beyond 32 bits") << (qint64(1) << 40) << (qint64(1) << 40) << 1000;
        // A position past the end shows a full bar, not more.
        QTest::newRow("position past the end") << qint64(100) << qint64(150) << 1000;
        // A zero-length maximum must show an empty bar.
        QTest::newRow("empty file") << qint64(0) << qint64(0) << 0;
    }

    void progressOfLargeFiles()
    {
        QFETCH(qint64, max);
        QFETCH(qint64, position);
        QFETCH(int, shown);
        WindowFixture f;
        auto* bar = f.child<QProgressBar>("pbQX");

        f.window->setProgressMax(max);
        f.window->setProgressPosition(position);

        // Scales the expected thousandths to the bar's range with integer division. For range
        // 0..1000, 500 gives 500. For range 0..100, 500 gives 50.
        QCOMPARE(bar->value() - bar->minimum(), shown * (bar->maximum() - bar->minimum()) / 1000);
    }

    void dropOfFilesAndAFolder()
    {
        WindowFixture f;
        const QString first = writeTextFile(f.work(), QStringLiteral("b.jpg"), "x");
        const QString second = writeTextFile(f.work(), QStringLiteral("a.gif"), "y");
        QVERIFY(f.work().mkdir(QStringLiteral("folder")));
        const QString folder = f.work().filePath(QStringLiteral("folder"));
        auto* chooser = f.child<DirectoryChooser>("DirectoryListBox");
        // The chooser is moved off the work folder first. The checks after the drop then show the
        // drop changed neither the chooser nor the current directory.
        chooser->setDirectory(folder);
        const QString chooserBefore = chooser->directory();

        QVERIFY(dropOnto(*f.window, {first, second, f.workDir()}));

        // The list keeps the drop's order rather than sorting (b.jpg before a.gif), and keeps the
        // folder as given.
        QCOMPARE(f.window->fileList(), QStringList({first, second, f.workDir()}));
        QCOMPARE(f.window->statusText(), QStringLiteral("3 файлов полученно (Drag&Drop)"));
        QVERIFY(f.child<QPushButton>("btnStart")->isEnabled());
        // The found count counts every dropped entry, the folder included: 3.
        QCOMPARE(f.window->runState().FoundCount, 3);
        QCOMPARE(chooser->directory(), chooserBefore);
        QCOMPARE(QDir::currentPath(), chooserBefore);
    }

    // A drop hands over full paths, however long.
    void dropOfALongPath()
    {
        WindowFixture f;
        QString relative;
        // Numbered segments of about 30 characters are appended until the path passes 600
        // characters. Each number is the length so far, so every folder name differs.
        while (relative.size() <= 600)
            relative += QStringLiteral("a-folder-with-a-long-name-%1/").arg(relative.size());
        QVERIFY(f.work().mkpath(relative));
        const QString path = writeTextFile(QDir(f.work().filePath(relative)), QStringLiteral("picture.jpg"), "x");
        QVERIFY(path.size() > 600);

        QVERIFY(dropOnto(*f.window, {path}));

        QCOMPARE(f.window->fileList(), QStringList({path}));
    }

    void listRunFromTheStartButton_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("report on") << true;
        QTest::newRow("report off") << false;
    }

    void listRunFromTheStartButton()
    {
        QFETCH(bool, report);
        WindowFixture f;
        const QString jpeg = copyFromCorpus(QStringLiteral("app13.jpg"), f.work());
        const QString gif = copyFromCorpus(QStringLiteral("chi.gif"), f.work());
        // A 300-byte text file is in the list. The expected total below adds only the JPEG's and
        // GIF's sizes, so the text file adds nothing to it.
        const QString text = writeTextFile(f.work(), QStringLiteral("notes.txt"), QByteArray(300, 'n'));
        const qint64 jpegBefore = sizeOf(jpeg);
        const qint64 gifBefore = sizeOf(gif);
        f.child<QCheckBox>("cbReport")->setChecked(report);
        // The bar is preset to 500 so the check at the end shows the run resets it to 0.
        f.child<QProgressBar>("pbQX")->setValue(500);
        QVERIFY(dropOnto(*f.window, {jpeg, gif, text}));

        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        const QStringList lines = f.child<ReportPane>("reQX")->lines();
        const qint64 removed = (jpegBefore - sizeOf(jpeg)) + (gifBefore - sizeOf(gif));
        QVERIFY(removed > 0);
        // The sizes the files had when they were handed to the job.
        QCOMPARE(lines.value(0), QStringLiteral("Общий размер: %1 байт - %2 КБ")
                                     .arg(jpegBefore + gifBefore)
                                     .arg((jpegBefore + gifBefore) / 1024));
        QVERIFY(lines.value(1).startsWith(QStringLiteral("Удаленно: ")));
        QCOMPARE(lines.value(2), QStringLiteral("---------"));
        if (report) {
            // Three summary lines plus one Del line for each cleaned file. The text file gets no
            // line.
            QCOMPARE(lines.size(), 5);
            QVERIFY2(lines[3].startsWith(QStringLiteral("Del: ")) && lines[3].endsWith(QStringLiteral(" - ") + jpeg),
                     qPrintable(lines[3]));
            QVERIFY2(lines[4].startsWith(QStringLiteral("Del: ")) && lines[4].endsWith(QStringLiteral(" - ") + gif),
                     qPrintable(lines[4]));
            // The removed total in the second line equals the sum of the per-file Del numbers.
            QCOMPARE(numberAfter(lines[1], QStringLiteral("Удаленно: ")),
                     numberAfter(lines[3], QStringLiteral("Del: ")) + numberAfter(lines[4], QStringLiteral("Del: ")));
        } else {
            QCOMPARE(lines.size(), 3);
        }
        // Three entries found but only two cleaned: the text file is found and left alone.
        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Обнаруженно файлов:3"));
        QCOMPARE(f.child<QLabel>("lblFileComm")->text(), QStringLiteral("Обработано файлов:2"));
        QCOMPARE(f.window->statusText(), QStringLiteral("Обработка файлов завершенна"));
        QCOMPARE(f.child<QPushButton>("btnOpen")->text(), QStringLiteral("Открыть"));
        QVERIFY(f.child<QPushButton>("btnStart")->isEnabled());
        QVERIFY(f.child<QPushButton>("btnExit")->isEnabled());
        QCOMPARE(f.child<QProgressBar>("pbQX")->value(), 0);
        QVERIFY(f.window->runState().Idle);
        // The temporary copy "$.tmp" in the working folder must be gone after the run.
        QVERIFY(!QFile::exists(f.work().filePath(QStringLiteral("$.tmp"))));
        // The list stays after the run, so Start can run it again.
        QCOMPARE(f.window->fileList().size(), 3);  // the same list can run again
    }

    // With "подробно", each file's pieces under its line, in both runs;
    // without the report, nothing of them.
    void detailedReportListsThePiecesUnderEachFile()
    {
        WindowFixture f;
        const QString jpeg = copyFromCorpus(QStringLiteral("app13.jpg"), f.work());
        const QString gif = copyFromCorpus(QStringLiteral("chi.gif"), f.work());
        f.child<QCheckBox>("cbReport")->setChecked(true);
        f.child<QCheckBox>("cbDetailed")->setChecked(true);
        QVERIFY(dropOnto(*f.window, {jpeg, gif}));

        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        // From the fourth line on, each Del line is followed by one indented line naming the
        // removed piece and its size. The size matches the Del number: 14 and 21.
        QCOMPARE(f.child<ReportPane>("reQX")->lines().mid(3),
                 QStringList({QStringLiteral("Del: 14 - ") + jpeg, QStringLiteral("  APP13 «Adobe_CM» 14 байт"),
                              QStringLiteral("Del: 21 - ") + gif, QStringLiteral("  комментарий GIF 21 байт")}));

        QVERIFY(f.work().mkpath(QStringLiteral("tree")));
        const QDir tree(f.work().filePath(QStringLiteral("tree")));
        copyFromCorpus(QStringLiteral("chi.gif"), tree);
        QVERIFY(f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(tree.path()));
        f.child<QCheckBox>("cbReportDir")->setChecked(true);
        QTest::mouseClick(f.child<QPushButton>("btnDir"), Qt::LeftButton);
        // A walk's report has two summary lines and no separator, so its file lines start at index
        // 2, not 3.
        QCOMPARE(f.child<ReportPane>("reQX")->lines().mid(2),
                 QStringList({QStringLiteral("Del: 21 - ") + tree.filePath(QStringLiteral("chi.gif")),
                              QStringLiteral("  комментарий GIF 21 байт")}));

        // The GIF is replaced by a fresh copy so the next run still has something to remove. With
        // the report off, only the three summary lines remain.
        f.child<QCheckBox>("cbReport")->setChecked(false);
        QVERIFY(QFile::remove(gif));
        copyFromCorpus(QStringLiteral("chi.gif"), f.work());
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);
        QCOMPARE(f.child<ReportPane>("reQX")->lines().size(), 3);
    }

    // A newline in a name would split its line in two, the second half
    // looking like another file.
    void nameWithANewlineStaysOnItsLine()
    {
        WindowFixture f;
        const QString picture = f.work().filePath(QStringLiteral("new\nline.jpg"));
        // A real file gets the newline in its name by renaming a corpus copy.
        QVERIFY(QFile::rename(copyFromCorpus(QStringLiteral("app13.jpg"), f.work()), picture));
        // This path is never created, so the run reports it as skipped.
        const QString missing = f.work().filePath(QStringLiteral("gone\n.jpg"));
        f.child<QCheckBox>("cbReport")->setChecked(true);
        QVERIFY(dropOnto(*f.window, {picture, missing}));

        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        const QStringList lines = f.child<ReportPane>("reQX")->lines();
        QCOMPARE(lines.size(), 5);
        // The newline is written as backslash and n, so the name stays on its Del line.
        QVERIFY2(lines[3].startsWith(QStringLiteral("Del: "))
                     && lines[3].endsWith(QStringLiteral(" - ") + f.workDir() + QStringLiteral("/new\\nline.jpg")),
                 qPrintable(lines[3]));
        // A skipped file's name is escaped the same way.
        QCOMPARE(lines[4], QStringLiteral("Пропущен (нет такого файла) - ") + f.workDir() + QStringLiteral("/gone\\n.jpg"));
    }

    // Files a run could not clean: a line each, with the reason, after the
    // files' own lines; only with the report on, as those.
    void skippedFilesFollowTheFilesLines()
    {
        WindowFixture f;
        const QString missing = f.work().filePath(QStringLiteral("gone.jpg"));
        const QString readOnly = copyFromCorpus(QStringLiteral("app13.jpg"), f.work());
        // Owner and group may only read, so the run cannot rewrite this file and must skip it.
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
        const QString gif = copyFromCorpus(QStringLiteral("chi.gif"), f.work());
        f.child<QCheckBox>("cbReport")->setChecked(true);
        QVERIFY(dropOnto(*f.window, {missing, readOnly, gif}));

        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        const QStringList lines = f.child<ReportPane>("reQX")->lines();
        // Three summary lines, one Del line for the GIF, then the two skip lines. The skip lines
        // come after it although both files were dropped before it.
        QCOMPARE(lines.size(), 6);
        QVERIFY2(lines[3].startsWith(QStringLiteral("Del: ")), qPrintable(lines[3]));
        QCOMPARE(lines[4], QStringLiteral("Пропущен (нет такого файла) - ") + missing);
        QCOMPARE(lines[5], QStringLiteral("Пропущен (только для чтения) - ") + readOnly);
        // Only the file that was cleaned counts as found. The two skipped files do not.
        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Обнаруженно файлов:1"));

        f.child<QCheckBox>("cbReport")->setChecked(false);
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);
        // The GIF was already cleaned by the first run. With the report off, no skip lines appear
        // either, only the summary.
        QCOMPARE(f.child<ReportPane>("reQX")->lines().size(), 3);
    }

    void walkFromItsStartButton()
    {
        WindowFixture f;
        QDir tree(f.work().filePath(QStringLiteral("tree")));
        QVERIFY(f.work().mkpath(QStringLiteral("tree/sub")));
        const QString jpeg = copyFromCorpus(QStringLiteral("app13.jpg"), tree);
        const QString gif = copyFromCorpus(QStringLiteral("chi.gif"), QDir(tree.filePath(QStringLiteral("sub"))));
        writeTextFile(tree, QStringLiteral("notes.txt"), "not a picture");
        QVERIFY(f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(tree.path()));
        f.child<QCheckBox>("cbReportDir")->setChecked(true);
        // The walk starts from the second page, so the next check shows the walk switches to the
        // main page.
        f.child<QTabWidget>("pcQX")->setCurrentIndex(1);

        QTest::mouseClick(f.child<QPushButton>("btnDir"), Qt::LeftButton);

        QCOMPARE(f.child<QTabWidget>("pcQX")->currentWidget()->objectName(), QStringLiteral("tsMain"));
        const QStringList lines = f.child<ReportPane>("reQX")->lines();
        // Two summary lines and two file lines. The walk has no separator line, and notes.txt does
        // not match the default types.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(QStringLiteral("Общий размер: ")));
        QVERIFY(lines[1].startsWith(QStringLiteral("Удаленно: ")));
        QVERIFY2(lines[2].endsWith(QStringLiteral(" - ") + jpeg), qPrintable(lines[2]));  // files before subfolders
        QVERIFY2(lines[3].endsWith(QStringLiteral(" - ") + gif), qPrintable(lines[3]));
        // One JPEG in the top folder and one GIF in a subfolder, both found and both cleaned.
        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Обнаруженно файлов:2"));
        QCOMPARE(f.child<QLabel>("lblFileComm")->text(), QStringLiteral("Обработано файлов:2"));
        QCOMPARE(f.window->statusText(), QStringLiteral("Обработка каталогов завершенна"));
        QCOMPARE(f.child<QPushButton>("btnOpen")->text(), QStringLiteral("Открыть"));
        QVERIFY(f.child<QPushButton>("btnStart")->isEnabled());
        QCOMPARE(f.child<QProgressBar>("pbQX")->value(), 0);
    }

    void walkFileTypes_data()
    {
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("found");
        // The default entry matches the JPEG and the GIF: 2.
        QTest::newRow("picture types") << QStringLiteral("Все типы (*.jpg;*.jpeg;*.gif)") << QStringLiteral("2");
        // Every file also takes notes.txt: 3.
        QTest::newRow("every file") << QStringLiteral("Все файлы (*.*)") << QStringLiteral("3");
        // Typed instead of picked, "*.jpg" finds nothing here, although app13.jpg is in the tree.
        QTest::newRow("typed text") << QStringLiteral("*.jpg") << QStringLiteral("0");
    }

    void walkFileTypes()
    {
        QFETCH(QString, typeText);
        QFETCH(QString, found);
        WindowFixture f;
        QVERIFY(f.work().mkpath(QStringLiteral("tree/sub")));
        QDir tree(f.work().filePath(QStringLiteral("tree")));
        copyFromCorpus(QStringLiteral("app13.jpg"), tree);
        copyFromCorpus(QStringLiteral("chi.gif"), QDir(tree.filePath(QStringLiteral("sub"))));
        writeTextFile(tree, QStringLiteral("notes.txt"), "not a picture");
        QVERIFY(f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(tree.path()));
        auto* types = f.child<QComboBox>("cbTypeFile");
        // setEditText replaces the shown text without choosing a list entry.
        types->setEditText(typeText);

        QTest::mouseClick(f.child<QPushButton>("btnDir"), Qt::LeftButton);

        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Обнаруженно файлов:") + found);
    }

    // Between two files: a stop request, a drop and a second run.
    void eventsBetweenFiles()
    {
        WindowFixture f;
        const QStringList files = {copyFromCorpus(QStringLiteral("app13.jpg"), f.work()),
                                   copyFromCorpus(QStringLiteral("chi.gif"), f.work()),
                                   copyFromCorpus(QStringLiteral("comment_after_only_frame.gif"), f.work())};
        // The third file's size is kept to show the stop came before the run touched it.
        const qint64 lastBefore = sizeOf(files[2]);
        const QString other = writeTextFile(f.work(), QStringLiteral("other.jpg"), "x");
        f.child<QCheckBox>("cbReport")->setChecked(true);
        QVERIFY(dropOnto(*f.window, files));

        // Each flag starts at the opposite of its expected value, so the test fails if the
        // callback never runs.
        bool dropAccepted = true;
        bool dialogOpened = false;
        bool walkStartEnabled = true;
        QString captionDuringRun;
        // The callback runs while the list run is between its first and second file. The run must
        // act on what happens here before taking the next file.
        afterFirstFile([&] {
            // During a run the Open button carries the stop caption.
            captionDuringRun = f.child<QPushButton>("btnOpen")->text();
            walkStartEnabled = f.child<QPushButton>("btnDir")->isEnabled();
            // A drop during a run must be refused and leave the list unchanged.
            dropAccepted = dropOnto(*f.window, {other});
            // The walk's Start button is disabled during a list run, so this click must not start
            // a walk.
            QTest::mouseClick(f.child<QPushButton>("btnDir"), Qt::LeftButton);
            // A dialog opened by the stop click would be closed here.
            QTimer::singleShot(200, f.window.get(), [&] {
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    dialogOpened = true;
                    modal->close();
                }
            });
            // The first click on Open during a run asks for the stop and opens no dialog.
            QTest::mouseClick(f.child<QPushButton>("btnOpen"), Qt::LeftButton);
        });
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        QCOMPARE(captionDuringRun, QStringLiteral("Остановить"));
        QVERIFY(!walkStartEnabled);
        QVERIFY(f.child<QPushButton>("btnDir")->isEnabled());
        QVERIFY(!dropAccepted);
        QVERIFY(!dialogOpened);
        QCOMPARE(f.window->statusText(), QStringLiteral("Обработка файлов прервана"));
        // The list still holds the three files: the refused drop added nothing.
        QCOMPARE(f.window->fileList(), files);
        // Only the first file was found and cleaned before the stop took effect.
        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Обнаруженно файлов:1"));
        QCOMPARE(f.child<QLabel>("lblFileComm")->text(), QStringLiteral("Обработано файлов:1"));
        const QStringList lines = f.child<ReportPane>("reQX")->lines();
        QCOMPARE(lines.size(), 4);  // one summary: the walk did not run
        QCOMPARE(lines[2], QStringLiteral("---------"));
        QVERIFY(lines[3].endsWith(files[0]));
        // The third file was never reached, so its size is unchanged.
        QCOMPARE(sizeOf(files[2]), lastBefore);
        QCOMPARE(f.child<QPushButton>("btnOpen")->text(), QStringLiteral("Открыть"));
        QVERIFY(f.window->runState().Idle);
    }

    // The stop is asked for; a second click before the run has acted on it
    // opens the dialog, and the run still stops after the file in hand.
    void secondClickAfterTheStopOpensTheDialog()
    {
        WindowFixture f;
        const QStringList files = {copyFromCorpus(QStringLiteral("app13.jpg"), f.work()),
                                   copyFromCorpus(QStringLiteral("chi.gif"), f.work())};
        const qint64 secondBefore = sizeOf(files[1]);
        // WMDropFiles hands the list over directly, without a simulated drag.
        f.window->WMDropFiles(files);

        bool dialogOpened = false;
        afterFirstFile([&] {
            // The first click asks for the stop.
            QTest::mouseClick(f.child<QPushButton>("btnOpen"), Qt::LeftButton);
            // The handler is set before the second click, since a modal dialog blocks inside that
            // click until it closes.
            whenModalShows(f.window.get(), [&](QWidget* modal) {
                dialogOpened = qobject_cast<QFileDialog*>(modal) != nullptr;
                modal->close();
            });
            // The second click comes before the run has reached the next file, and opens the file
            // dialog.
            QTest::mouseClick(f.child<QPushButton>("btnOpen"), Qt::LeftButton);
        });
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        QVERIFY(dialogOpened);
        QCOMPARE(f.window->statusText(), QStringLiteral("Обработка файлов прервана"));
        // The second file is untouched: the stop still ended the run after the first file.
        QCOMPARE(sizeOf(files[1]), secondBefore);
        // The dialog was closed without a choice, so the list is unchanged.
        QCOMPARE(f.window->fileList(), files);  // the dialog was cancelled
    }

    // The copy goes into the working directory: one chosen between two
    // files of a run takes the next copy, and the folder left is free.
    void directoryChosenDuringARunTakesTheNextCopy()
    {
        WindowFixture f;
        QVERIFY(f.work().mkdir(QStringLiteral("elsewhere")));
        const QString elsewhere = f.work().filePath(QStringLiteral("elsewhere"));
        const QStringList files = {copyFromCorpus(QStringLiteral("app13.jpg"), f.work()),
                                   copyFromCorpus(QStringLiteral("exif_gps.jpg"), f.work())};
        const qint64 secondBefore = sizeOf(files[1]);
        f.window->WMDropFiles(files);

        bool firstFolderFree = false;
        afterFirstFile([&] {
            // Changing the chooser between files moves the working folder for the next copy.
            QVERIFY(f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(elsewhere));
            // Once the chooser has moved on, the folder left no longer holds a lock another job
            // could see.
            firstFolderFree = !folderIsTaken(f.workDir());
        });
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        QVERIFY(firstFolderFree);
        QCOMPARE(f.child<QLabel>("lblFileComm")->text(), QStringLiteral("Обработано файлов:2"));
        // The second file was cleaned, its copy made in the new folder.
        QVERIFY(sizeOf(files[1]) < secondBefore);
        QVERIFY(!QFileInfo::exists(f.work().filePath(QStringLiteral("$.tmp"))));
        QVERIFY(!QFileInfo::exists(QDir(elsewhere).filePath(QStringLiteral("$.tmp"))));
        // After the run, neither folder keeps a temporary file, and the new folder is not locked
        // either.
        QVERIFY(!folderIsTaken(elsewhere));
    }

    void openDialog_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("three files chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void openDialog()
    {
        QFETCH(bool, confirm);
        WindowFixture f;
        QVERIFY(f.work().mkdir(QStringLiteral("pictures")));
        const QDir pictures(f.work().filePath(QStringLiteral("pictures")));
        const QStringList files = {writeTextFile(pictures, QStringLiteral("a.jpg"), "a"),
                                   writeTextFile(pictures, QStringLiteral("b.jpg"), "b"),
                                   writeTextFile(pictures, QStringLiteral("c.gif"), "c")};
        // A folder is dropped first, so the cancelled case can show that the list and the status
        // stay as the drop left them.
        f.window->WMDropFiles({f.workDir()});
        f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(pictures.path());
        // The chooser is moved away and back. The dialog must then open in the chooser's present
        // folder.
        f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(f.workDir());

        QString dialogDirectory;
        // The handler is set before the click, since the modal dialog blocks inside it.
        whenModalShows(f.window.get(), [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            dialogDirectory = dialog->directory().absolutePath();
            if (!confirm) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(pictures);
            // Quoted names separated by spaces select several files in Qt's own file dialog.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("\"a.jpg\" \"b.jpg\" \"c.gif\""));
            // accept is called through the meta-object, so the dialog takes the file names from
            // its edit line.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::mouseClick(f.child<QPushButton>("btnOpen"), Qt::LeftButton);

        QCOMPARE(dialogDirectory, f.workDir());  // the chooser's directory
        auto* chooser = f.child<DirectoryChooser>("DirectoryListBox");
        if (confirm) {
            QCOMPARE(f.window->fileList(), files);
            // Files from the dialog give the status without the "(Drag&Drop)" suffix.
            QCOMPARE(f.window->statusText(), QStringLiteral("3 файлов полученно"));
            QCOMPARE(chooser->directory(), pictures.path());
            QCOMPARE(QDir::currentPath(), pictures.path());
            // After a confirmed choice, the chooser, the current directory and the next dialog's
            // start all follow the chosen folder.
            QCOMPARE(f.window->openDialogInitialDir(), pictures.path());
        } else {
            QCOMPARE(f.window->fileList(), QStringList({f.workDir()}));
            QCOMPARE(f.window->statusText(), QStringLiteral("1 файлов полученно (Drag&Drop)"));
            QCOMPARE(chooser->directory(), f.workDir());
        }
    }

    void statusTimerFallsBackToIdle()
    {
        WindowFixture f;
        auto* timer = f.window->findChild<QTimer*>(QStringLiteral("tmrQX"));
        // The timer runs only after a status message has been set.
        QVERIFY(!timer->isActive());
        f.window->WMDropFiles({f.workDir()});
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5000);
        // Waiting 300 ms lets the remaining time fall measurably below the 5000 ms interval.
        QTest::qWait(300);
        const int remainingBefore = timer->remainingTime();

        f.window->WMDropFiles({f.workDir(), f.workDir()});
        QCOMPARE(f.window->statusText(), QStringLiteral("2 файлов полученно (Drag&Drop)"));
        // Arming an armed timer does not restart it.
        QVERIFY(timer->remainingTime() <= remainingBefore);
        // After 300 ms a restarted timer would be back near 5000, so under 4900 shows it kept
        // running.
        QVERIFY2(timer->remainingTime() < 4900, qPrintable(QString::number(timer->remainingTime())));

        // The 6000 ms timeout leaves room past the 5000 ms interval.
        QTRY_COMPARE_WITH_TIMEOUT(f.window->statusText(), kIdle, 6000);
        QVERIFY(!timer->isActive());
    }

    void stayOnTopToggledKeepsDrops()
    {
        WindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        auto* onTop = f.child<QCheckBox>("cbOnTop");
        const QString file = writeTextFile(f.work(), QStringLiteral("a.jpg"), "a");

        // Changing the stay-on-top flag resets the window's flags, which in Qt hides a shown
        // window. The test therefore checks it is still visible and still takes drops.
        QTest::mouseClick(onTop, Qt::LeftButton);
        QVERIFY(!onTop->isChecked());
        QVERIFY(!(f.window->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(f.window->isVisible());
        QVERIFY(dropOnto(*f.window, {file}));

        QTest::mouseClick(onTop, Qt::LeftButton);
        QVERIFY(f.window->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(f.window->isVisible());
        QVERIFY(dropOnto(*f.window, {file, file}));
        // A drop replaces the list rather than adding to it, and keeps a file dropped twice as two
        // entries.
        QCOMPARE(f.window->fileList().size(), 2);
    }

    void linkLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("first e-mail") << "lblMailUbo" << "mailto:";
        QTest::newRow("second e-mail") << "lblMailIxa" << "mailto:";
        QTest::newRow("first web address") << "lblURLUbo" << "";
        QTest::newRow("second web address") << "lblURLIxa" << "";
    }

    void linkLabels()
    {
        QFETCH(QString, label);
        QFETCH(QString, prefix);
        WindowFixture f;
        UrlRecorder recorder;
        // Routes these schemes to the recorder, so a click opens no mail client or browser.
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
        f.window->show();
        f.child<QTabWidget>("pcQX")->setCurrentIndex(2);
        auto* link = f.window->findChild<QLabel*>(label);
        // Mail labels of a build whose contact constant is empty must show nothing.
        const bool noAddress = prefix == QLatin1String("mailto:") && rizuvor::kProgramContact[0] == '\0';

        QTest::mouseClick(link, Qt::LeftButton);

        // The handlers are removed before any check can fail, so no later test inherits them.
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        // No placeholder address may reach the user.
        QVERIFY(!link->text().contains(QLatin1String("example.")));
        if (noAddress) {
            // A build that names no address shows none.
            QVERIFY(link->isHidden());
            QVERIFY(link->text().isEmpty());
            return;
        }
        QVERIFY(link->isVisible());
        QVERIFY(!link->text().isEmpty());
        // Exactly one URL per click. Mail labels add "mailto:", and web labels use their text as
        // the address.
        QCOMPARE(recorder.opened, QList<QUrl>({QUrl(prefix + link->text())}));
    }

    void aboutTellsTheBuildAndThePlatform()
    {
        WindowFixture f;
        // The about text is six lines. The checks cover the first, third and fourth.
        const QStringList lines = f.child<QLabel>("Label1")->text().split('\n');
        QCOMPARE(lines.size(), 6);
        // The project's version and the system it runs on, not a fixed "WIN 95/98/NT".
        QCOMPARE(lines[0], QStringLiteral("Rizuvor, версия ") + QString::fromUtf8(rizuvor::kProgramVersion)
                               + QStringLiteral(" для Linux ") + QSysInfo::currentCpuArchitecture());
        QCOMPARE(lines[2], QStringLiteral("Удаляет мусор из JPEG и GIF файлов"));
        QCOMPARE(lines[3], QStringLiteral("Лицензия MIT"));
    }

    void trayAndBack_data()
    {
        QTest::addColumn<bool>("bySecondStart");
        QTest::newRow("click on the tray icon") << false;
        QTest::newRow("restore request of a second start") << true;
    }

    void trayAndBack()
    {
        QFETCH(bool, bySecondStart);
        WindowFixture f;
        f.window->show();
        auto* tray = f.child<RxTrayIcon>("rxtiQX");

        // Minimising to the tray hides the window and activates the icon.
        QTest::mouseClick(f.child<QPushButton>("bbtnMinTray"), Qt::LeftButton);
        QVERIFY(!f.window->isVisible());
        QVERIFY(tray->active());  // also where there is no notification area

        // WMRestoreApp is what the restore request of a second start reaches.
        if (bySecondStart)
            f.window->WMRestoreApp();
        else
            emit tray->click();
        QVERIFY(f.window->isVisible());
        // Once the window is back, the tray icon is deactivated.
        QVERIFY(!tray->active());
    }

    void restoreRequestBringsBackAMinimisedWindow()
    {
        WindowFixture f;
        f.window->show();
        f.window->showMinimized();
        f.window->WMRestoreApp();
        // A restore request brings back a minimised window as well as one hidden in the tray.
        QVERIFY(!f.window->isMinimized());
        QVERIFY(f.window->isVisible());
    }

    void runErrorShowsTheErrorBox()
    {
        WindowFixture f;
        const QString jpeg = copyFromCorpus(QStringLiteral("app13.jpg"), f.work());
        // The temporary copy cannot be created where a folder has its name.
        QVERIFY(f.work().mkdir(QStringLiteral("$.tmp")));
        QVERIFY(dropOnto(*f.window, {jpeg}));

        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        qsizetype buttons = 0;
        // The handler is set before the click, since the error box is modal and blocks inside it.
        whenModalShows(f.window.get(), [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons().size();
            // Clicking Ok lets the click on Start return, so the checks below can run.
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        QCOMPARE(caption, QStringLiteral("Rizuvor"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, 1);
        // The text must be at least one character followed by a final period.
        QVERIFY2(text.endsWith('.') && text.size() > 1, qPrintable(text));
        // The run closed before the error was shown.
        QCOMPARE(f.window->statusText(), QStringLiteral("Обработка файлов прервана ошибкой"));
        // Both buttons are enabled again, as after a run that ends normally.
        QVERIFY(f.child<QPushButton>("btnStart")->isEnabled());
        QVERIFY(f.child<QPushButton>("btnExit")->isEnabled());
        // Only the three summary lines: no file was cleaned.
        QCOMPARE(f.child<ReportPane>("reQX")->lines().size(), 3);
        QVERIFY(!f.window->runState().Active);
    }
};

// QTEST_MAIN builds a QApplication, which the window, its dialogs and the font changes need.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
