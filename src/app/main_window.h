// The main window TfrmQX: the processing page with the list run, the
// additional page with the directory walk, the about page; the status line,
// counters, report pane and progress bar the runs write to; the settings
// file, the tray and the restore request of a second start.
//
// The window keeps the names it was first drawn with, in the style of a
// Windows class library's forms; for a Qt reader:
//   TfrmQX          the main window class (form "frmQX")
//   FormCreate      the start-up steps after the controls exist
//   FormCloseQuery  asked before every close: writes the settings
//   WMDropFiles     files dropped from a file manager
//   WMRestoreApp    a second start asked this one to come back
//   btn, bbtn, cb   push button, push button with a picture, check box
//   lbl, Label1..4  labels (Label1 and Label4 are the about page's texts)
//   pcQX, ts...     the tab widget and its pages
//   reQX, pbQX      the report pane and the progress bar
//   sbQX            the status bar; its one panel is sbQXPanel
//   tmrQX           the timer that puts "Ждёмс" back into the status line
//   rxtiQX          the notification-area (tray) icon
//   DirectoryListBox, DriveComboBox  the folder chooser and its drive list
// New members take plain Qt-style names.
#pragma once

#include "file_cleaner.h"
#include "native_file_system.h"
#include "run_state.h"
#include "run_view.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class DirectoryLabel;
class DirectoryChooser;
class DriveSelector;
class LinkLabel;
class ReportPane;
class RxTrayIcon;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;

class TfrmQX : public QWidget, public rizuvor::RunView {
    Q_OBJECT
public:
    // settingsFile: the program's "qx32.ini" beside its executable; tests
    // give one of their own.
    explicit TfrmQX(QString settingsFile, QWidget* parent = nullptr);

    // What the handlers keep beside the controls.
    const QStringList& fileList() const { return FileList; }
    const rizuvor::RunState& runState() const { return state_; }
    const QString& openDialogInitialDir() const { return openDialogInitialDir_; }
    QString statusText() const;

    // The runs' view of the window.
    void runStarted(rizuvor::RunKind kind) override;
    void reportLine(const std::string& line) override;
    // The file's pieces under its line, when "подробно" is on.
    void fileExplained(const std::string& path, const rizuvor::JobResult& result) override;
    // Listed in the report, when it is on, after the files' lines.
    void fileSkipped(const std::string& path, const rizuvor::Skip& skip, bool named) override;
    void countersChanged(std::int64_t found, std::int64_t cleaned) override;
    // Lets the user act (a stop request sets Idle).
    bool stopRequested() override;
    rizuvor::FileTypeChoice fileTypeChoice() override;
    void setProgressMax(std::int64_t max) override;
    void setProgressPosition(std::int64_t position) override;
    // Shows the summary and the final status; an error in a box.
    void runEnded(rizuvor::RunKind kind, const rizuvor::RunSummary& summary) override;

public slots:
    void btnOpenClick();
    void btnStartClick();
    void btnExitClick();
    void bbtnMinTrayClick();
    void cbOnTopClick();
    void rxtiQXClick();
    void tmrQXTimer();
    void btnDirClick();
    void DirectoryListBoxChange();
    void lblMailIxaClick(QLabel* sender);
    void lblURLIxaClick(QLabel* sender);
    // Full local paths of the dropped files and folders, in drop order.
    void WMDropFiles(const QStringList& paths);
    void WMRestoreApp();
    // Asked before every close, and when the desktop session ends: writes
    // the settings. Shows a failure; the close goes on all the same.
    void FormCloseQuery();

signals:
    // The close went through: the program ends.
    void closed();

protected:
    // Every close request writes the settings.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    QWidget* createMainPage();
    QWidget* createAdditionPage();
    QWidget* createAboutPage();
    void setTabOrders();
    void FormCreate();
    void readSettings();
    // Puts the client area's top-left corner there, or somewhere on a
    // screen when its title bar would be off every screen.
    void placeClientArea(QPoint topLeft);
    void showWindow();
    void showProgress();
    // Runs one of the runs in the chooser's folder, showing an error it
    // raises; failedStatus: the status when the folder is gone. A close
    // asked for during the run happens once it is over.
    template <typename Run>
    void runGuarded(const char* failedStatus, Run run);
    // Puts the idle text back into the status line a while later.
    void armStatusTimer();
    // What the check boxes ask of the next run's jobs; report: the run's
    // report box, without which "подробно" asks nothing.
    rizuvor::JobOptions jobOptions(bool report) const;
    // The error that ended a run, in the window's words.
    QString failureText(const rizuvor::RunSummary& summary) const;

    QTabWidget* pcQX = nullptr;
    QWidget* tsMain = nullptr;
    QWidget* tsAbout = nullptr;
    QLabel* lblFileAll = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnExit = nullptr;
    QLabel* lblFileComm = nullptr;
    RxTrayIcon* rxtiQX = nullptr;
    QPushButton* bbtnMinTray = nullptr;
    QCheckBox* cbOnTop = nullptr;
    QLabel* Label1 = nullptr;
    LinkLabel* lblMailUbo = nullptr;
    LinkLabel* lblURLUbo = nullptr;
    QLabel* Label4 = nullptr;
    LinkLabel* lblMailIxa = nullptr;
    LinkLabel* lblURLIxa = nullptr;
    QCheckBox* cbReport = nullptr;
    QPushButton* btnStart = nullptr;
    QStatusBar* sbQX = nullptr;
    QLabel* sbQXPanel = nullptr;
    ReportPane* reQX = nullptr;
    QProgressBar* pbQX = nullptr;
    QTimer tmrQX;
    QElapsedTimer sinceEvents_;  // since the run last let the user act
    QWidget* tsAddition = nullptr;
    QGroupBox* gbDir = nullptr;
    DirectoryChooser* DirectoryListBox = nullptr;
    QPushButton* btnDir = nullptr;
    DirectoryLabel* lblDir = nullptr;
    QComboBox* cbTypeFile = nullptr;
    DriveSelector* DriveComboBox = nullptr;
    QCheckBox* cbReportDir = nullptr;
    QCheckBox* cbSync = nullptr;
    QCheckBox* cbKeepOrientation = nullptr;
    QCheckBox* cbKeepIcc = nullptr;
    QCheckBox* cbKeepDates = nullptr;
    QCheckBox* cbRemoveTrailer = nullptr;
    QCheckBox* cbDetailed = nullptr;

    QString settingsFile_;
    QString openDialogInitialDir_;
    QStringList FileList;
    QStringList skippedLines_;  // of the run in hand, for its report
    rizuvor::RunState state_;
    rizuvor::NativeFileSystem fileSystem_;
    rizuvor::FileCleaner cleaner_;
    std::int64_t progressMax_ = 0;
    int progressSteps_ = 0;           // the bar's value, shown at most every few ms
    QElapsedTimer sinceProgress_;     // since the bar was last redrawn
    // A close asked for during a run: settings written, window still open.
    bool closeAfterRun_ = false;
    bool closingAfterRun_ = false;
};
