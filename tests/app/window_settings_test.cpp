// The window reads "qx32.ini" when it is created and writes it at every
// close request.
#include "directory_chooser.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace window_test;

namespace {

// The file a window writes when nothing was changed: position 193, 113, on top, every other switch
// off, and LastDir the folder given, with the keys in this order.
QByteArray startUpSettings(const QString& lastDir)
{
    return "[QX]\nLeft=193\nTop=113\nOnTop=1\nReport=0\nReportDir=0\nLastDir=" + lastDir.toUtf8() +
           "\nSync=0\nKeepOrientation=0\nKeepIcc=0\nKeepDates=0\nRemoveTrailer=0\nDetailed=0\n";
}

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void firstCloseCreatesTheFile()
    {
        WindowFixture f;
        QVERIFY(!QFile::exists(f.settingsFile));

        // The Exit button writes the file, with LastDir set to the folder the window works in.
        QTest::mouseClick(f.child<QPushButton>("btnExit"), Qt::LeftButton);

        QCOMPARE(contentOf(f.settingsFile), startUpSettings(f.workDir()));
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<bool>("report");
        QTest::addColumn<bool>("reportDir");

        QTest::newRow("all keys") << QByteArray("[QX]\nLeft=12\nTop=40\nOnTop=1\nReport=1\nReportDir=1\n")
                                  << QPoint(12, 40) << true << true << true;
        QTest::newRow("OnTop=0") << QByteArray("[QX]\nOnTop=0\n") << QPoint(193, 113) << false << false << false;
        // Any non-zero integer counts as on.
        QTest::newRow("OnTop=2 is on") << QByteArray("[QX]\nOnTop=2\n") << QPoint(193, 113) << true << false << false;
        // A value that is not an integer is ignored and the default (on) stays.
        QTest::newRow("OnTop=yes keeps the default") << QByteArray("[QX]\nOnTop=yes\n") << QPoint(193, 113) << true
                                                     << false << false;
        // Only the bad Left falls back to 193; the valid Top of 47 is still taken.
        QTest::newRow("Left=12px keeps the default") << QByteArray("[QX]\nLeft=12px\nTop=47\n") << QPoint(193, 47)
                                                     << true << false << false;
        // A title bar at -50 is off the screen, so the whole position falls back to the designed
        // place, not only Top.
        QTest::newRow("title bar above the screen") << QByteArray("[QX]\nLeft=12\nTop=-30\n") << QPoint(193, 113)
                                                    << true << false << false;
        QTest::newRow("right of every screen") << QByteArray("[QX]\nLeft=99999\nTop=40\n") << QPoint(193, 113)
                                               << true << false << false;
        // Section and key names are matched without regard to case.
        QTest::newRow("names in another case") << QByteArray("[qx]\nleft=5\nREPORTDIR=1\n") << QPoint(5, 113) << true
                                               << false << true;
        QTest::newRow("other section only") << QByteArray("[Other]\nLeft=5\n") << QPoint(193, 113) << true << false
                                            << false;
    }

    void read()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QPoint, position);
        QFETCH(bool, onTop);
        QFETCH(bool, report);
        QFETCH(bool, reportDir);

        WindowFixture f(settings);

        QCOMPARE(f.window->geometry().topLeft(), position);
        QCOMPARE(f.child<QCheckBox>("cbOnTop")->isChecked(), onTop);
        // The on-top setting shows both in the check box and in the window's flags.
        QCOMPARE(bool(f.window->windowFlags() & Qt::WindowStaysOnTopHint), onTop);
        QCOMPARE(f.child<QCheckBox>("cbReport")->isChecked(), report);
        QCOMPARE(f.child<QCheckBox>("cbReportDir")->isChecked(), reportDir);
        QVERIFY(f.window->acceptDrops());
        // Drops are accepted in every case, even of a folder.
        QVERIFY(dropOnto(*f.window, {f.workDir()}));
    }

    void closeWritesTheStateAndKeepsForeignLines()
    {
        // A comment, other sections, an unknown key and a lower-case duplicate of Left are given
        // to check what the write keeps.
        WindowFixture f("; kept\n[Other]\nLeft=1\n[QX]\nExtra=keep me\nOnTop=1\nleft=5\n\n[Tail]\nx=y\n");
        QVERIFY(f.work().mkdir(QStringLiteral("last")));
        const QString last = f.work().filePath(QStringLiteral("last"));
        f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(last);
        f.child<QCheckBox>("cbOnTop")->setChecked(false);
        f.child<QCheckBox>("cbReportDir")->setChecked(true);
        f.window->setGeometry(QRect(QPoint(40, 50), f.window->size()));

        f.window->close();

        // Foreign lines stay where they were, OnTop is rewritten in place, left=5 comes back as
        // Left=40, the missing keys follow, and the blank line and [Tail] stay after them.
        QCOMPARE(contentOf(f.settingsFile),
                 "; kept\n[Other]\nLeft=1\n[QX]\nExtra=keep me\nOnTop=0\nLeft=40\nTop=50\nReport=0\nReportDir=1\n"
                 "LastDir="
                     + last.toUtf8() + "\nSync=0\nKeepOrientation=0\nKeepIcc=0\nKeepDates=0\nRemoveTrailer=0\nDetailed=0\n\n"
                                       "[Tail]\nx=y\n");
    }

    // A key added after the first six: off in a file written before it was there.
    void syncIsKeptAfterTheOtherKeys()
    {
        {
            // A file written without Sync leaves the box unchecked.
            WindowFixture old("[QX]\nLeft=193\nTop=113\nOnTop=1\nReport=0\nReportDir=0\nLastDir=\n");
            QVERIFY(!old.child<QCheckBox>("cbSync")->isChecked());
        }
        WindowFixture f("[QX]\nSync=1\n");
        QVERIFY(f.child<QCheckBox>("cbSync")->isChecked());
        f.child<QCheckBox>("cbSync")->setChecked(false);
        f.window->close();
        // An unchecked box is written as 0.
        QVERIFY(contentOf(f.settingsFile).contains("\nSync=0\n"));
    }

    void detailedIsKeptAfterSync()
    {
        {
            // Without Detailed the box is off even when Report and Sync are on.
            WindowFixture old("[QX]\nLeft=193\nTop=113\nOnTop=1\nReport=1\nReportDir=0\nLastDir=\nSync=1\n");
            QVERIFY(!old.child<QCheckBox>("cbDetailed")->isChecked());
        }
        WindowFixture f("[QX]\nDetailed=1\n");
        QVERIFY(f.child<QCheckBox>("cbDetailed")->isChecked());
        f.window->close();
        QVERIFY(contentOf(f.settingsFile).contains("\nDetailed=1\n"));
    }

    void lastDirectory_data()
    {
        QTest::addColumn<QString>("stored");  // relative to the fixture's directory
        QTest::addColumn<bool>("chooserMoves");
        QTest::newRow("existing folder") << "stored" << true;
        QTest::newRow("folder that is gone") << "gone" << false;
        QTest::newRow("a file") << "file.jpg" << false;
    }

    void lastDirectory()
    {
        QFETCH(QString, stored);
        QFETCH(bool, chooserMoves);
        // A folder outside the fixture's, so a folder the chooser moves to cannot be confused with
        // the fixture's own.
        QTemporaryDir elsewhere;
        QDir(elsewhere.path()).mkdir(QStringLiteral("stored"));
        // A file named like a picture, to store a path that is not a folder.
        writeTextFile(QDir(elsewhere.path()), QStringLiteral("file.jpg"), "x");
        const QString lastDir = QDir(elsewhere.path()).filePath(stored);

        WindowFixture f("[QX]\nLastDir=" + lastDir.toUtf8() + "\n");

        // The open dialog starts at the stored path in all three rows, whether or not it is a
        // folder.
        QCOMPARE(f.window->openDialogInitialDir(), lastDir);
        // The chooser moves only to an existing folder; otherwise it stays in the fixture's
        // folder.
        const QString expected = chooserMoves ? lastDir : f.workDir();
        QCOMPARE(f.child<DirectoryChooser>("DirectoryListBox")->directory(), expected);
        // The process's current directory follows the chooser.
        QCOMPARE(QDir::currentPath(), expected);
    }

    void longDirectoryIsShortenedOnlyOnTheLabel()
    {
        WindowFixture f;
        const QString deep = QStringLiteral("a-rather-long-folder-name/another-long-folder-name/"
                                            "and-a-third-one-to-be-sure/the-last-one");
        QVERIFY(f.work().mkpath(deep));
        const QString full = f.work().filePath(deep);
        // Shown so the label has its real width for the shortening.
        f.window->show();
        f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(full);

        auto* label = f.child<QLabel>("lblDir");
        QVERIFY2(label->text().startsWith(QStringLiteral("...")), qPrintable(label->text()));
        QVERIFY(label->text().endsWith(QStringLiteral("/the-last-one")));
        // The label is shortened at its start to "..." and keeps the last folder, so its text fits
        // the label's contents.
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());

        f.window->close();
        // The full path, not the shortened label, is written to the file.
        QVERIFY(contentOf(f.settingsFile).contains("\nLastDir=" + full.toUtf8() + "\n"));
        // A second window reading that file goes back to the full path.
        WindowFixture next(contentOf(f.settingsFile));
        QCOMPARE(next.child<DirectoryChooser>("DirectoryListBox")->directory(), full);
    }

    // Logging off while the window sits in the tray.
    void sessionEndWritesFromTheTray()
    {
        WindowFixture f;
        f.window->show();
        f.window->setGeometry(QRect(QPoint(60, 70), f.window->size()));
        QTest::mouseClick(f.child<QPushButton>("bbtnMinTray"), Qt::LeftButton);
        // The tray button hides the window.
        QVERIFY(!f.window->isVisible());

        // Called directly, as when the session ends; it writes the file although the window is
        // hidden, with the position set above as the first keys.
        f.window->FormCloseQuery();

        QVERIFY(contentOf(f.settingsFile).startsWith("[QX]\nLeft=60\nTop=70\n"));
    }

    // The close goes on after the message, so the window can always be closed.
    void unwritableFileShowsTheErrorAndCloses()
    {
        WindowFixture f;
        // A folder in the settings file's place makes the write fail.
        QVERIFY(f.work().mkdir(QStringLiteral("qx32.ini")));
        f.window->show();
        QSignalSpy closes(f.window.get(), &TfrmQX::closed);

        QString caption, text;
        whenModalShows(f.window.get(), [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(f.child<QPushButton>("btnExit"), Qt::LeftButton);

        QCOMPARE(caption, QStringLiteral("Rizuvor"));
        QCOMPARE(text, QStringLiteral("Не удалось записать настройки в файл «%1».").arg(f.settingsFile));
        QVERIFY(!f.window->isVisible());
        // The window closes exactly once, even though the write failed.
        QCOMPARE(closes.size(), 1);
    }

    void closeDuringARunWritesAtOnceAndClosesAfterIt()
    {
        WindowFixture f;
        // Two files, so the run still has a file to do after the close request.
        const QStringList files = {copyFromCorpus(QStringLiteral("app13.jpg"), f.work()),
                                   copyFromCorpus(QStringLiteral("chi.gif"), f.work())};
        f.window->show();
        f.window->WMDropFiles(files);

        QSignalSpy closes(f.window.get(), &TfrmQX::closed);
        QByteArray writtenDuringRun;
        bool visibleDuringRun = false;
        // -1 marks that the callback never ran.
        qsizetype closesDuringRun = -1;
        // Asks to close after the run's first file.
        afterFirstFile([&] {
            f.window->close();
            writtenDuringRun = contentOf(f.settingsFile);
            visibleDuringRun = f.window->isVisible();
            closesDuringRun = closes.size();
        });
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        // The request writes at once, during the run, and nothing had changed since start-up.
        QCOMPARE(writtenDuringRun, startUpSettings(f.workDir()));
        QVERIFY(visibleDuringRun);
        // During the run the window stays and sends no closed signal.
        QCOMPARE(closesDuringRun, 0);
        // The run went on and saw both files.
        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Обнаруженно файлов:2"));
        QVERIFY(!f.window->isVisible());
        // The close happens after the run, exactly once.
        QCOMPARE(closes.size(), 1);
        // No later write changed the file written during the run.
        QCOMPARE(contentOf(f.settingsFile), writtenDuringRun);
    }
};

QTEST_MAIN(WindowSettingsTest)
#include "window_settings_test.moc"
