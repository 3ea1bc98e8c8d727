// The window's language: under an English locale its captions, the runs'
// texts and the about page are English; otherwise they stay Russian and
// Qt's own open dialog speaks Russian with them.
#include "window_fixture.h"
#include "window_language.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace window_test;

namespace {

// The open dialog's buttons, read while it shows, then it is closed.
QStringList openDialogButtons(const WindowFixture& f)
{
    // Filled by the lambda during the click below and returned after it.
    QStringList texts;
    whenModalShows(f.window.get(), [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // A modal that is not a file dialog leaves the list empty; it is closed all the same.
        if (dialog) {
            for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
                texts.append(button->text());
        }
        // Closing ends the dialog's modal loop, so the click below returns.
        modal->close();
    });
    QTest::mouseClick(f.child<QPushButton>("btnOpen"), Qt::LeftButton);
    return texts;
}

}  // namespace

class WindowLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void english()
    {
        // Made before the window, so the window is built with English captions.
        const WindowLanguage language(rizuvor::UiLanguage::English);
        WindowFixture f;
        const QString file = copyFromCorpus(QStringLiteral("app13.jpg"), f.work());
        auto* pages = f.child<QTabWidget>("pcQX");
        QCOMPARE(pages->tabText(0), QStringLiteral("Cleaning"));
        QCOMPARE(f.child<QPushButton>("btnStart")->text(), QStringLiteral("Start"));
        QCOMPARE(f.child<QCheckBox>("cbOnTop")->text(), QStringLiteral("On top"));
        QCOMPARE(f.child<QPushButton>("btnOpen")->text(), QStringLiteral("Open"));
        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Files found:"));
        // Only the prefix is compared, since the version that follows is not fixed by the test.
        QVERIFY(f.child<QLabel>("Label1")->text().startsWith(QStringLiteral("Rizuvor, version ")));

        QVERIFY(dropOnto(*f.window, {file}));
        QCOMPARE(f.window->statusText(), QStringLiteral("1 files received (Drag&Drop)"));
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        QCOMPARE(f.window->statusText(), QStringLiteral("Cleaning files finished"));
        QCOMPARE(f.child<QLabel>("lblFileComm")->text(), QStringLiteral("Files cleaned:1"));
        // The report widget is read through its "plainText" property, without naming its type.
        const QString report = f.window->findChild<QWidget*>(QStringLiteral("reQX"))->property("plainText").toString();
        QVERIFY2(report.contains(QStringLiteral("Removed: ")) && report.contains(QStringLiteral("Total size: ")),
                 qPrintable(report));
    }

    void russianWindowAndQtDialogs()
    {
        const WindowLanguage language(rizuvor::UiLanguage::Russian);
        WindowFixture f;
        QCOMPARE(f.child<QTabWidget>("pcQX")->tabText(0), QStringLiteral("Обработка"));
        QCOMPARE(f.child<QPushButton>("btnStart")->text(), QStringLiteral("Старт"));
        // The status a fresh window shows before any run.
        QCOMPARE(f.window->statusText(), QStringLiteral("Ждёмс"));

        const QStringList buttons = openDialogButtons(f);
        // "Отмена" is Qt's Russian Cancel, so Qt's own dialog follows the window's language.
        QVERIFY2(buttons.contains(QStringLiteral("Отмена")), qPrintable(buttons.join('|')));
    }
};

QTEST_MAIN(WindowLanguageTest)
#include "window_language_test.moc"
