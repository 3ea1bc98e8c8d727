/*
 * Builds the main window's three tab pages, restores its settings from the settings file, and
 * starts two kinds of cleaning run: a file list picked in the open dialog or dropped on the
 * window, and a walk of the chooser's folder. The start handlers pass the cleaner, the shared run
 * state and the window itself (as the run's view) to the engine's run functions through
 * runGuarded. During a run the engine calls the view methods, which update the status line,
 * counters, report pane and progress bar. stopRequested lets queued events through, so a click on
 * the open button can set Idle and stop the run. A close asked for during a run writes the
 * settings and waits, and runGuarded closes the window once the run is over.
 */
#include "main_window.h"

#include "about_info.h"
#include "app_icons.h"
#include "directory_chooser.h"
#include "directory_label.h"
#include "directory_walk.h"
#include "drive_selector.h"
#include "english_texts.h"
#include "error_box.h"
#include "escaped_name.h"
#include "link_label.h"
#include "list_run.h"
#include "piece_texts.h"
#include "profile_file.h"
#include "program_info.h"
#include "report_pane.h"
#include "run_error_text.h"
#include "skip_texts.h"
#include "summary.h"
#include "system_reason.h"
#include "texts.h"
#include "tray_icon.h"
#include "window_placement.h"
#include "window_settings.h"
#include "window_language.h"
#include "window_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace window_texts;

namespace {

// How long a status message stays before tmrQXTimer puts the idle text back. armStatusTimer does
// not restart a running timer, so a second message shown within this time goes back on the first
// message's schedule.
constexpr int kStatusTimerMs = 5000;
// The bar shows the 64-bit progress of a file in thousandths.
constexpr int kProgressSteps = 1000;

// The runs' texts in the language of the window's translation.
QString fromEngine(const std::string& text)
{
    // Engine text goes through unchanged unless the window speaks English, in which case
    // englishText maps it first. Either way the result is read as UTF-8.
    return QString::fromStdString(windowSpeaksEnglish() ? rizuvor::englishText(text) : text);
}

// The engine takes UTF-8 paths on every system: QFile::encodeName would
// give Windows' ANSI code page, which cannot name every file.
std::string toEnginePath(const QString& path)
{
    return path.toStdString();
}

// Only local-file URLs count. A drag carrying web links or plain text gives an empty list, which
// the drag handlers and dropEvent treat as a refusal.
QStringList localPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// A directory of the open dialog keeps no final "/" except the root's.
QString plainDirectory(const QString& dir)
{
    // Example: "/home/u/" becomes "/home/u", while "/" has size 1 and stays as it is.
    return dir.size() > 1 && dir.endsWith('/') ? dir.chopped(1) : dir;
}

}  // namespace

// cleaner_ is built from fileSystem_, which the header declares before it, so fileSystem_ already
// exists when the cleaner takes it.
TfrmQX::TfrmQX(QString settingsFile, QWidget* parent)
    : QWidget(parent), settingsFile_(std::move(settingsFile)), cleaner_(fileSystem_)
{
    setObjectName(QStringLiteral("frmQX"));
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    // Single border, system menu and minimise, no maximise; on top until the settings say otherwise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Where the window starts when no settings say otherwise.
    setGeometry(QRect(QPoint(WindowSettings().left, WindowSettings().top), size()));

    // The controls must exist before the tab chain is set and before FormCreate reads the settings
    // into them.
    createControls();
    setTabOrders();

    tmrQX.setParent(this);
    tmrQX.setObjectName(QStringLiteral("tmrQX"));
    // In effect it fires once: tmrQXTimer stops it at its first timeout.
    tmrQX.setInterval(kStatusTimerMs);
    tmrQX.setTimerType(Qt::PreciseTimer);
    connect(&tmrQX, &QTimer::timeout, this, &TfrmQX::tmrQXTimer);

    rxtiQX = new RxTrayIcon(this);
    rxtiQX->setObjectName(QStringLiteral("rxtiQX"));
    rxtiQX->setHint(kCaption);
    rxtiQX->setIcon(programIcon());
    connect(rxtiQX, &RxTrayIcon::click, this, &TfrmQX::rxtiQXClick);

    // Runs last, because readSettings reads every check box and the geometry set above.
    FormCreate();
}

void TfrmQX::createControls()
{
    pcQX = new QTabWidget(this);
    pcQX->setObjectName(QStringLiteral("pcQX"));
    // Every page caption shown whole: the tabs set the window's least width.
    pcQX->setUsesScrollButtons(false);
    pcQX->setElideMode(Qt::ElideNone);
    tsMain = createMainPage();
    tsAddition = createAdditionPage();
    tsAbout = createAboutPage();
    pcQX->addTab(tsMain, tr(kPageMain));
    pcQX->addTab(tsAddition, tr(kPageAddition));
    pcQX->addTab(tsAbout, tr(kPageAbout));
    pcQX->setCurrentWidget(tsMain);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 1);
    layout->addWidget(pcQX);
    // Not resizable: the window keeps the size its contents ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TfrmQX::createMainPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsMain"));

    lblFileAll = new QLabel(fromEngine(rizuvor::texts::kFoundLabel), page);
    lblFileAll->setObjectName(QStringLiteral("lblFileAll"));
    lblFileComm = new QLabel(fromEngine(rizuvor::texts::kCleanedLabel), page);
    lblFileComm->setObjectName(QStringLiteral("lblFileComm"));

    btnOpen = new QPushButton(fromEngine(rizuvor::texts::kOpen), page);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    connect(btnOpen, &QPushButton::clicked, this, &TfrmQX::btnOpenClick);
    btnStart = new QPushButton(tr(kStart), page);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    // Start stays disabled until a file list exists. The open dialog, a drop, or the end of a run
    // enables it.
    btnStart->setEnabled(false);
    connect(btnStart, &QPushButton::clicked, this, &TfrmQX::btnStartClick);
    btnExit = new QPushButton(tr(kExit), page);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnExit, &QPushButton::clicked, this, &TfrmQX::btnExitClick);
    bbtnMinTray = new QPushButton(page);
    bbtnMinTray->setObjectName(QStringLiteral("bbtnMinTray"));
    bbtnMinTray->setIcon(trayButtonGlyph());
    bbtnMinTray->setIconSize(QSize(16, 16));
    bbtnMinTray->setToolTip(tr(kToTrayHint));
    connect(bbtnMinTray, &QPushButton::clicked, this, &TfrmQX::bbtnMinTrayClick);

    cbReport = new QCheckBox(tr(kReport), page);
    cbReport->setObjectName(QStringLiteral("cbReport"));
    cbDetailed = new QCheckBox(tr(kDetailed), page);
    cbDetailed->setObjectName(QStringLiteral("cbDetailed"));
    cbDetailed->setToolTip(tr(kDetailedHint));
    cbOnTop = new QCheckBox(tr(kOnTop), page);
    cbOnTop->setObjectName(QStringLiteral("cbOnTop"));
    // Starts from the WindowSettings default, matching the on-top flag the constructor set.
    // readSettings may change it later, which fires cbOnTopClick.
    cbOnTop->setChecked(WindowSettings().onTop);
    // Also when the program changes the state, as the settings read does.
    connect(cbOnTop, &QCheckBox::toggled, this, &TfrmQX::cbOnTopClick);

    reQX = new ReportPane(page);
    reQX->setObjectName(QStringLiteral("reQX"));
    reQX->setMinimumSize(265, 87);

    pbQX = new QProgressBar(page);
    pbQX->setObjectName(QStringLiteral("pbQX"));
    pbQX->setRange(0, kProgressSteps);
    pbQX->setValue(0);
    pbQX->setTextVisible(false);
    pbQX->setFixedHeight(16);

    sbQX = new QStatusBar(page);
    sbQX->setObjectName(QStringLiteral("sbQX"));
    sbQX->setSizeGripEnabled(false);
    sbQXPanel = new QLabel(fromEngine(rizuvor::texts::kIdle), sbQX);
    sbQXPanel->setObjectName(QStringLiteral("sbQXPanel"));
    sbQXPanel->setAlignment(Qt::AlignCenter);
    sbQX->addWidget(sbQXPanel, 1);

    // The buttons in one row; the stay-on-top box lines up with the exit button.
    auto* controls = new QGridLayout;
    controls->setHorizontalSpacing(6);
    controls->addWidget(btnOpen, 0, 0);
    controls->addWidget(btnStart, 0, 1);
    // Column 2 is an empty stretch at least 12 px wide. It pushes the exit and tray buttons to the
    // right edge.
    controls->setColumnStretch(2, 1);
    controls->setColumnMinimumWidth(2, 12);
    controls->addWidget(btnExit, 0, 3);
    controls->addWidget(bbtnMinTray, 0, 4);
    auto* reportOptions = new QHBoxLayout;
    reportOptions->setSpacing(6);
    reportOptions->addWidget(cbReport);
    reportOptions->addWidget(cbDetailed);
    reportOptions->addStretch(1);
    controls->addLayout(reportOptions, 1, 0, 1, 3);
    controls->addWidget(cbOnTop, 1, 3, 1, 2);

    auto* counters = new QVBoxLayout;
    counters->setContentsMargins(8, 0, 0, 0);
    counters->setSpacing(2);
    counters->addWidget(lblFileAll);
    counters->addWidget(lblFileComm);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(counters);
    layout->addSpacing(4);
    layout->addLayout(controls);
    layout->addWidget(reQX, 1);
    layout->addSpacing(4);
    layout->addWidget(pbQX);
    layout->addWidget(sbQX);

    // The button with the glyph is square, as tall as its neighbours.
    const int buttonHeight = btnOpen->sizeHint().height();
    bbtnMinTray->setFixedSize(buttonHeight, buttonHeight);
    return page;
}

QWidget* TfrmQX::createAdditionPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAddition"));

    gbDir = new QGroupBox(tr(kDirGroup), page);
    gbDir->setObjectName(QStringLiteral("gbDir"));

    DirectoryListBox = new DirectoryChooser(gbDir);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setMinimumSize(249, 113);
    // Every move of the chooser releases the cleaner's folder and becomes the open dialog's next
    // start folder.
    connect(DirectoryListBox, &DirectoryChooser::directoryChanged, this, &TfrmQX::DirectoryListBoxChange);
    // A folder the chooser cannot enter is reported in a box, together with the system's reason
    // for errnum.
    connect(DirectoryListBox, &DirectoryChooser::cannotEnter, this, [this](const QString& dir, int errnum) {
        showErrorBox(this, QCoreApplication::translate("RunErrors", kCannotOpenFolder).arg(dir, systemReason(errnum)));
    });

    DriveComboBox = new DriveSelector(DirectoryListBox, gbDir);
    DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
    cbReportDir = new QCheckBox(tr(kReport), gbDir);
    cbReportDir->setObjectName(QStringLiteral("cbReportDir"));

    lblDir = new DirectoryLabel(gbDir);
    lblDir->setObjectName(QStringLiteral("lblDir"));
    lblDir->setPath(DirectoryListBox->directory());
    // A second connection to the same signal keeps the label's path in step with every move.
    connect(DirectoryListBox, &DirectoryChooser::directoryChanged, lblDir, &DirectoryLabel::setPath);

    btnDir = new QPushButton(tr(kStart), gbDir);
    btnDir->setObjectName(QStringLiteral("btnDir"));
    connect(btnDir, &QPushButton::clicked, this, &TfrmQX::btnDirClick);
    cbTypeFile = new QComboBox(gbDir);
    cbTypeFile->setObjectName(QStringLiteral("cbTypeFile"));
    // The box is editable, but typing adds no item. fileTypeChoice matches the typed text against
    // items 0 and 1, so the order of the items added here matters.
    cbTypeFile->setEditable(true);
    cbTypeFile->setInsertPolicy(QComboBox::NoInsert);
    cbTypeFile->addItems({tr(kImageTypes), tr(kAllFiles)});

    auto* top = new QHBoxLayout;
    top->addWidget(DriveComboBox, 1);
    top->addSpacing(12);
    top->addWidget(cbReportDir);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(btnDir);
    bottom->addWidget(cbTypeFile, 1);

    auto* groupLayout = new QVBoxLayout(gbDir);
    groupLayout->setContentsMargins(8, 4, 8, 8);
    groupLayout->addLayout(top);
    groupLayout->addWidget(DirectoryListBox, 1);
    groupLayout->addWidget(lblDir);
    groupLayout->addLayout(bottom);

    cbSync = new QCheckBox(tr(kSync), page);
    cbSync->setObjectName(QStringLiteral("cbSync"));
    cbSync->setToolTip(tr(kSyncHint));
    // box is taken by reference so that the member pointer itself is set. The caption and the hint
    // are both translated.
    const auto option = [page](QCheckBox*& box, const char* name, const char* caption, const char* hint) {
        box = new QCheckBox(tr(caption), page);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(tr(hint));
    };
    option(cbKeepOrientation, "cbKeepOrientation", kKeepOrientation, kKeepOrientationHint);
    option(cbKeepIcc, "cbKeepIcc", kKeepIcc, kKeepIccHint);
    option(cbKeepDates, "cbKeepDates", kKeepDates, kKeepDatesHint);
    option(cbRemoveTrailer, "cbRemoveTrailer", kRemoveTrailer, kRemoveTrailerHint);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(gbDir);
    layout->addWidget(cbSync);
    for (QCheckBox* box : {cbKeepOrientation, cbKeepIcc, cbKeepDates, cbRemoveTrailer})
        layout->addWidget(box);
    return page;
}

QWidget* TfrmQX::createAboutPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAbout"));

    // The version and the platform name fill the text's two lowest-numbered place markers.
    Label1 = new QLabel(tr(kAboutText).arg(QString::fromUtf8(rizuvor::kProgramVersion), platformName()), page);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter);
    // The text is drawn in black, whatever colour the style's palette gives.
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);
    lblMailUbo = new LinkLabel(programContact(), page);
    lblMailUbo->setObjectName(QStringLiteral("lblMailUbo"));
    lblURLUbo = new LinkLabel(programHomepage(), page);
    lblURLUbo->setObjectName(QStringLiteral("lblURLUbo"));
    Label4 = new QLabel(tr(kCredits), page);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignHCenter);
    lblMailIxa = new LinkLabel(programContact(), page);
    lblMailIxa->setObjectName(QStringLiteral("lblMailIxa"));
    lblURLIxa = new LinkLabel(programIssuesPage(), page);
    lblURLIxa->setObjectName(QStringLiteral("lblURLIxa"));
    // No made-up address while the build names none.
    lblMailUbo->setHidden(programContact().isEmpty());
    lblMailIxa->setHidden(programContact().isEmpty());

    // Each lambda captures its own label, so one handler serves both labels of a kind.
    for (LinkLabel* mail : {lblMailUbo, lblMailIxa})
        connect(mail, &LinkLabel::clicked, this, [this, mail] { lblMailIxaClick(mail); });
    for (LinkLabel* web : {lblURLUbo, lblURLIxa})
        connect(web, &LinkLabel::clicked, this, [this, web] { lblURLIxaClick(web); });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(3);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(lblMailUbo, 0, Qt::AlignHCenter);
    layout->addWidget(lblURLUbo, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(Label4, 0, Qt::AlignHCenter);
    layout->addWidget(lblMailIxa, 0, Qt::AlignHCenter);
    layout->addWidget(lblURLIxa, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

void TfrmQX::setTabOrders()
{
    // Processing page: open, exit, tray, on top, report, start, report pane.
    QWidget::setTabOrder(btnOpen, btnExit);
    QWidget::setTabOrder(btnExit, bbtnMinTray);
    QWidget::setTabOrder(bbtnMinTray, cbOnTop);
    QWidget::setTabOrder(cbOnTop, cbReport);
    QWidget::setTabOrder(cbReport, cbDetailed);
    QWidget::setTabOrder(cbDetailed, btnStart);
    QWidget::setTabOrder(btnStart, reQX);
    // Directory page: chooser, start, file types, drives, report.
    QWidget::setTabOrder(DirectoryListBox, btnDir);
    QWidget::setTabOrder(btnDir, cbTypeFile);
    QWidget::setTabOrder(cbTypeFile, DriveComboBox);
    QWidget::setTabOrder(DriveComboBox, cbReportDir);
    // The chain continues from the group box into the page's check boxes, in their layout order.
    QWidget::setTabOrder(cbReportDir, cbSync);
    QWidget::setTabOrder(cbSync, cbKeepOrientation);
    QWidget::setTabOrder(cbKeepOrientation, cbKeepIcc);
    QWidget::setTabOrder(cbKeepIcc, cbKeepDates);
    QWidget::setTabOrder(cbKeepDates, cbRemoveTrailer);
}

void TfrmQX::FormCreate()
{
    // Settings come first: the on-top state and the stored directory below both depend on them.
    readSettings();

    // The constructor set the stay-on-top flag. It is cleared here when the box ends up unchecked.
    // If readSettings changed the box, cbOnTopClick has already applied that change.
    if (!cbOnTop->isChecked())
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
    FileList.clear();
    setAcceptDrops(true);
    // The stored directory is only entered when it is a directory we can
    // enter; else the chooser stays at the start-up working directory.
    if (QFileInfo(openDialogInitialDir_).isDir())
        DirectoryListBox->setDirectory(openDialogInitialDir_);
    lblDir->setPath(DirectoryListBox->directory());
    // Image types is the starting choice.
    cbTypeFile->setCurrentIndex(0);
}

void TfrmQX::readSettings()
{
    // The controls' present states are handed to readWindowSettings along with the file. Each
    // field it returns is then written back into its control.
    WindowSettings current;
    current.left = geometry().left();
    current.top = geometry().top();
    current.onTop = cbOnTop->isChecked();
    current.report = cbReport->isChecked();
    current.reportDir = cbReportDir->isChecked();
    current.lastDir = openDialogInitialDir_;
    current.sync = cbSync->isChecked();
    current.keepOrientation = cbKeepOrientation->isChecked();
    current.keepIcc = cbKeepIcc->isChecked();
    current.keepDates = cbKeepDates->isChecked();
    current.removeTrailer = cbRemoveTrailer->isChecked();
    current.detailed = cbDetailed->isChecked();

    const WindowSettings read = readWindowSettings(settingsFile_, current);
    // The stored position goes through placeClientArea, so a position off every screen is moved
    // onto one.
    placeClientArea(QPoint(read.left, read.top));
    cbOnTop->setChecked(read.onTop);
    cbReport->setChecked(read.report);
    cbReportDir->setChecked(read.reportDir);
    // Any final "/" is dropped, so the stored text and a chooser path compare and read alike.
    openDialogInitialDir_ = plainDirectory(read.lastDir);
    cbSync->setChecked(read.sync);
    cbKeepOrientation->setChecked(read.keepOrientation);
    cbKeepIcc->setChecked(read.keepIcc);
    cbKeepDates->setChecked(read.keepDates);
    cbRemoveTrailer->setChecked(read.removeTrailer);
    cbDetailed->setChecked(read.detailed);
}

void TfrmQX::FormCloseQuery()
{
    WindowSettings settings;
    // The client area, as it is placed: reopened, the window is exactly
    // where it was.
    settings.left = geometry().left();
    settings.top = geometry().top();
    settings.onTop = cbOnTop->isChecked();
    settings.report = cbReport->isChecked();
    settings.reportDir = cbReportDir->isChecked();
    // The last directory saved is the chooser's folder. The open dialog's choice moves the chooser
    // too, so both end up the same.
    settings.lastDir = DirectoryListBox->directory();
    settings.sync = cbSync->isChecked();
    settings.keepOrientation = cbKeepOrientation->isChecked();
    settings.keepIcc = cbKeepIcc->isChecked();
    settings.keepDates = cbKeepDates->isChecked();
    settings.removeTrailer = cbRemoveTrailer->isChecked();
    settings.detailed = cbDetailed->isChecked();
    // A failed write is shown but not passed on, so closeEvent goes on with the close.
    try {
        writeWindowSettings(settingsFile_, settings);
    } catch (const ProfileWriteError&) {
        showErrorBox(this, QCoreApplication::translate("RunErrors", kSettingsNotWritten)
                               .arg(QFileInfo(settingsFile_).absoluteFilePath()));
    }
}

void TfrmQX::placeClientArea(QPoint topLeft)
{
    // The primary screen's area comes first in the list, followed by the others.
    QList<QRect> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            screens.append(screen->availableGeometry());
    // The designed start position is what placeOnScreens receives as the fallback.
    const QPoint designed(WindowSettings().left, WindowSettings().top);
    const QPoint at = placeOnScreens(QRect(topLeft, sizeHint()), style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                     screens, designed);
    // Only the position changes. The layout's fixed size constraint decides the size.
    setGeometry(QRect(at, size()));
}

QString TfrmQX::statusText() const
{
    return sbQXPanel->text();
}

// --- The runs' view -------------------------------------------------------

void TfrmQX::runStarted(rizuvor::RunKind kind)
{
    // A walk started from the additional page switches to the processing page, where its report
    // and counters are shown.
    if (kind == rizuvor::RunKind::DirectoryWalk)
        pcQX->setCurrentWidget(tsMain);
    sbQXPanel->setText(fromEngine(rizuvor::runningText(kind)));
    btnExit->setEnabled(false);
    btnStart->setEnabled(false);
    // No run starts inside another: the walk's start button waits as well.
    btnDir->setEnabled(false);
    // While a run is active the open button serves as the stop button. btnOpenClick treats a click
    // then as a stop request.
    btnOpen->setText(fromEngine(rizuvor::texts::kStop));
    sinceEvents_.invalidate();  // a new run: the user may act after its first file
    // Each run starts with an empty pane and no skipped lines.
    reQX->clearLines();
    skippedLines_.clear();
}

void TfrmQX::reportLine(const std::string& line)
{
    reQX->appendLine(fromEngine(line));
}

void TfrmQX::fileExplained(const std::string&, const rizuvor::JobResult& result)
{
    // Each piece is worded by pieceLine in the window's language and indented two spaces under its
    // file's line.
    const rizuvor::UiLanguage language =
        windowSpeaksEnglish() ? rizuvor::UiLanguage::English : rizuvor::UiLanguage::Russian;
    for (const rizuvor::ExplainedPiece& piece : result.explanation->pieces)
        reQX->appendLine(QStringLiteral("  ") + QString::fromStdString(rizuvor::pieceLine(piece, language)));
}

void TfrmQX::fileSkipped(const std::string& path, const rizuvor::Skip& skip, bool)
{
    // ReportOn in the run state decides whether the line is kept. Kept lines wait in skippedLines_
    // until runEnded appends them.
    if (state_.ReportOn)
        skippedLines_.append(skippedLine(fromEngine(rizuvor::escapedName(path)), skip));
}

void TfrmQX::countersChanged(std::int64_t found, std::int64_t cleaned)
{
    lblFileAll->setText(fromEngine(rizuvor::foundCaption(found)));
    lblFileComm->setText(fromEngine(rizuvor::cleanedCaption(cleaned)));
}

bool TfrmQX::stopRequested()
{
    // Between small files a round of events (a repaint above all) would cost
    // more than the files themselves; a few dozen rounds a second keep the
    // window as responsive, and a stop still acts after the file in hand.
    constexpr qint64 kEventIntervalMs = 25;
    // An invalidated timer, as runStarted leaves it, lets events through on the first call of a
    // run.
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventIntervalMs) {
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    // Idle is the flag btnOpenClick sets as a stop request. The events processed just above may
    // have set it.
    return state_.Idle;
}

void TfrmQX::runEnded(rizuvor::RunKind kind, const rizuvor::RunSummary& summary)
{
    const bool failed = summary.end == rizuvor::RunEnd::Failed;
    sbQXPanel->setText(fromEngine(rizuvor::endedText(kind, summary.end)));
    btnOpen->setText(fromEngine(rizuvor::texts::kOpen));
    // The counters of the files before the failing one: the labels may
    // still show the last run's.
    if (failed)
        countersChanged(summary.found, summary.cleaned);
    // The skipped files after the files' lines, the summary at the top,
    // brought into view.
    for (const QString& line : std::exchange(skippedLines_, {}))
        reQX->appendLine(line);
    // Summary lines are inserted at the top in reverse order, so they end up in their own order.
    // For lines A, B, C: C goes in first, then B above it, then A above both.
    for (auto line = summary.lines.rbegin(); line != summary.lines.rend(); ++line)
        reQX->insertLineAtTop(fromEngine(*line));
    btnExit->setEnabled(true);
    btnStart->setEnabled(true);
    btnDir->setEnabled(true);
    // No file in hand any more, also when an error cut one short.
    progressSteps_ = 0;
    showProgress();
    // The final status stays until the timer puts the idle text back.
    armStatusTimer();
    // The error box comes last, after the buttons are enabled again and the bar is reset.
    if (failed)
        showErrorBox(this, failureText(summary));
}

QString TfrmQX::failureText(const rizuvor::RunSummary& summary) const
{
    // A stored exception is rethrown only to reach its std::exception for runErrorText. With no
    // stored exception, the engine's own failure message is used.
    try {
        if (summary.failure)
            std::rethrow_exception(summary.failure);
    } catch (const std::exception& e) {
        // The copy went into the chooser's folder, which follows every move.
        return runErrorText(e, DirectoryListBox->directory());
    }
    return fromEngine(rizuvor::failureMessage(summary));
}

void TfrmQX::armStatusTimer()
{
    // Arming an armed timer does not restart its interval.
    if (!tmrQX.isActive())
        tmrQX.start();
}

rizuvor::FileTypeChoice TfrmQX::fileTypeChoice()
{
    // Text typed into the box that is no item chooses nothing.
    switch (cbTypeFile->findText(cbTypeFile->currentText(), Qt::MatchExactly)) {
    case 0:
        return rizuvor::FileTypeChoice::ImageTypes;
    case 1:
        return rizuvor::FileTypeChoice::AllFiles;
    default:
        return rizuvor::FileTypeChoice::None;
    }
}

void TfrmQX::setProgressMax(std::int64_t max)
{
    progressMax_ = max;
}

void TfrmQX::setProgressPosition(std::int64_t position)
{
    int steps = 0;
    // Example: position 3 of max 8 gives 3 * 1000 / 8 = 375 steps. A position past max is capped
    // at 1000, and a zero max or a zero position leaves 0. long double keeps position * 1000 from
    // overflowing 64 bits.
    if (progressMax_ > 0 && position > 0)
        steps = static_cast<int>(std::min<long double>(kProgressSteps, static_cast<long double>(position)
                                                                            * kProgressSteps / progressMax_));
    progressSteps_ = steps;
    // The bar repaints itself at once on every change: for thousands of
    // small files that would cost more than the files. The eye needs no
    // more than a few dozen frames a second.
    constexpr qint64 kRedrawIntervalMs = 25;
    // Skipped updates are shown later: runEnded calls showProgress, so the bar's last value always
    // appears.
    if (!sinceProgress_.isValid() || sinceProgress_.elapsed() >= kRedrawIntervalMs)
        showProgress();
}

void TfrmQX::showProgress()
{
    // The value is set only when it differs, and the redraw clock restarts either way.
    if (pbQX->value() != progressSteps_)
        pbQX->setValue(progressSteps_);
    sinceProgress_.start();
}

// --- Handlers -------------------------------------------------------------

template <typename Run>
void TfrmQX::runGuarded(const char* failedStatus, Run run)
{
    // The folder is read once, so the error text names the folder the run started in.
    const QString folder = DirectoryListBox->directory();
    // The working folder entered anew by its path: one deleted and made
    // again under the same name is the folder the user sees.
    if (!state_.Active && !QDir::setCurrent(folder)) {
        sbQXPanel->setText(fromEngine(failedStatus));
        setProgressPosition(0);
        showProgress();
        showErrorBox(this, QCoreApplication::translate("RunErrors", kWorkingFolderGone).arg(folder));
        return;
    }
    try {
        // Returns only when the run is over. Events reach the window during the run through
        // stopRequested.
        run();
    } catch (const std::exception& e) {
        showErrorBox(this, runErrorText(e, folder));
    }
    // The close asked for during the run happens now. closingAfterRun_ tells closeEvent to accept
    // without writing the settings a second time.
    if (closeAfterRun_ && !state_.Active) {
        closeAfterRun_ = false;
        closingAfterRun_ = true;
        close();
    }
}

void TfrmQX::btnOpenClick()
{
    // While a run is active and not yet stopped, a click is the stop request instead of opening
    // the dialog. Once Idle is set, another click opens the dialog even though the run is still
    // ending.
    if (state_.Active && !state_.Idle) {
        state_.Idle = true;  // the stop request: the run ends after the file in hand
        return;
    }

    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QStringList filters;
    // Each entry of kOpenFilter becomes one translated name filter, in the same order.
    for (const char* filter : kOpenFilter)
        filters.append(tr(filter));
    dialog.setNameFilters(filters);
    if (!openDialogInitialDir_.isEmpty())
        dialog.setDirectory(openDialogInitialDir_);
    // Cancel or an empty selection leaves the file list and the status as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    FileList = dialog.selectedFiles();
    sbQXPanel->setText(QString::number(FileList.size()) + tr(kFilesReceived));
    // A run in progress enables it again when it ends.
    if (!state_.Active)
        btnStart->setEnabled(true);
    // The next dialog opens in the first picked file's folder, and the chooser is moved there as
    // well.
    openDialogInitialDir_ = plainDirectory(QFileInfo(FileList.first()).absolutePath());
    armStatusTimer();
    DirectoryListBox->setDirectory(openDialogInitialDir_);
}

rizuvor::JobOptions TfrmQX::jobOptions(bool report) const
{
    // explained needs both the run's report box and the detailed box to be checked.
    return {.synced = cbSync->isChecked(),
            .keepDates = cbKeepDates->isChecked(),
            .strip = {.keepOrientation = cbKeepOrientation->isChecked(),
                      .keepIcc = cbKeepIcc->isChecked(),
                      .removeTrailer = cbRemoveTrailer->isChecked()},
            .explained = report && cbDetailed->isChecked()};
}

void TfrmQX::btnStartClick()
{
    // Paths are converted to UTF-8 strings before the run, and the vector is moved into the run
    // function.
    std::vector<std::string> files;
    files.reserve(FileList.size());
    for (const QString& path : FileList)
        files.push_back(toEnginePath(path));
    // Options are set once, at the start. The boxes' states are read here, not while the run goes
    // on.
    cleaner_.setOptions(jobOptions(cbReport->isChecked()));
    runGuarded(rizuvor::texts::kFilesFailed,
               [&] { rizuvor::runFileList(cleaner_, state_, *this, std::move(files), cbReport->isChecked()); });
}

void TfrmQX::btnDirClick()
{
    // The walk's root is the chooser's folder, the same folder runGuarded makes the working
    // folder. This run uses the additional page's report box.
    const std::string root = toEnginePath(DirectoryListBox->directory());
    cleaner_.setOptions(jobOptions(cbReportDir->isChecked()));
    runGuarded(rizuvor::texts::kDirsFailed, [&] {
        rizuvor::runDirectoryWalk(cleaner_, fileSystem_, state_, *this, root, cbReportDir->isChecked());
    });
}

void TfrmQX::btnExitClick()
{
    close();
}

void TfrmQX::bbtnMinTrayClick()
{
    // The tray icon shows while the window is hidden. A click on it, or a second start, brings the
    // window back.
    rxtiQX->setActive(true);
    hide();
}

void TfrmQX::rxtiQXClick()
{
    rxtiQX->setActive(false);
    showWindow();
}

void TfrmQX::WMRestoreApp()
{
    // Coming from the tray, the window is shown again. Otherwise it is raised and, if minimised,
    // restored.
    if (rxtiQX->active()) {
        rxtiQX->setActive(false);
        showWindow();
        return;
    }
    raise();
    activateWindow();
    if (isMinimized())
        showNormal();
}

void TfrmQX::showWindow()
{
    show();
    raise();
    activateWindow();
}

void TfrmQX::cbOnTopClick()
{
    // Changing the flag recreates a shown window and hides it: keep its
    // client area where it was and show it again.
    const bool wasVisible = isVisible();
    const QRect client = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, cbOnTop->isChecked());
    if (wasVisible) {
        setGeometry(client);
        show();
    }
    // Drops are accepted again on the window the flag change made.
    setAcceptDrops(true);
}

void TfrmQX::tmrQXTimer()
{
    sbQXPanel->setText(fromEngine(rizuvor::texts::kIdle));
    // Stopped at once, so each arming gives exactly one timeout.
    tmrQX.stop();
}

void TfrmQX::DirectoryListBoxChange()
{
    // The working directory changed, maybe between two files of a run: the
    // next temporary copy goes into the new one.
    cleaner_.letGoOfFolder();
    // After any move, the open dialog starts in the chooser's folder.
    openDialogInitialDir_ = DirectoryListBox->directory();
}

void TfrmQX::lblMailIxaClick(QLabel* sender)
{
    // The label's text is the address. The mailto: prefix hands it to the desktop's mail handler.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + sender->text()));
}

void TfrmQX::lblURLIxaClick(QLabel* sender)
{
    // The label's text itself is opened as the URL.
    QDesktopServices::openUrl(QUrl(sender->text()));
}

void TfrmQX::WMDropFiles(const QStringList& paths)
{
    // A drop during a run would change the list and the counters under it.
    if (state_.Active || paths.isEmpty())
        return;
    // The wait cursor is restored before returning, and no step in between can leave early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FileList = paths;
    // Each dropped path counts once, whether it names a file or a folder.
    state_.FoundCount = FileList.size();
    sbQXPanel->setText(QString::number(FileList.size()) + tr(kFilesDropped));
    btnStart->setEnabled(true);
    armStatusTimer();
    QApplication::restoreOverrideCursor();
}

void TfrmQX::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags are refused during a run, matching dropEvent and WMDropFiles.
    if (!state_.Active && !localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmQX::dragMoveEvent(QDragMoveEvent* event)
{
    if (!state_.Active && !localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmQX::dropEvent(QDropEvent* event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (state_.Active || paths.isEmpty())
        return;
    // The drop is accepted only after the same checks WMDropFiles repeats.
    event->acceptProposedAction();
    WMDropFiles(paths);
}

void TfrmQX::closeEvent(QCloseEvent* event)
{
    // A close that runGuarded starts after a run skips FormCloseQuery, because the settings were
    // already written when the close was first asked for.
    if (!closingAfterRun_) {
        FormCloseQuery();
        if (state_.Active) {
            // The window stays until the run is over; then it closes.
            closeAfterRun_ = true;
            // Ignoring the event keeps the window open. closeAfterRun_ has runGuarded close it
            // when the run ends.
            event->ignore();
            return;
        }
    }
    event->accept();
    // closed is emitted only for a close that goes through.
    emit closed();
}
