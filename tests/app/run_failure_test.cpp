// What the window says when a run cannot do its work: the exact words of
// the error box, in the window's language, and the status line and the
// progress bar after it.
#include "directory_chooser.h"
#include "window_fixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include <sys/mount.h>
#include <unistd.h>

using namespace window_test;

namespace {

// Closes the next message box the window shows with OK; its text goes to shown.
void answerNextBox(QWidget* window, QString& shown)
{
    // The lambda writes through a reference to shown, so the caller's string must outlive the box;
    // here the box appears and is answered while the following click is still running.
    whenModalShows(window, [&shown](QWidget* modal) {
        auto* messageBox = qobject_cast<QMessageBox*>(modal);
        // A modal that is not a message box fails the test here.
        QVERIFY(messageBox);
        shown = messageBox->text();
        // Clicking OK ends the box's modal loop, which lets the run, and the click that started
        // it, go on.
        messageBox->button(QMessageBox::Ok)->click();
    });
}

// Each case is set up between the drop and the click on Start in failureMessages.
enum class Failure {
    ReadOnlyWorkingFolder,
    WorkingFolderDeleted,
    WorkingFolderDeletedAndMadeAgain,
    ReadOnlyFile,
    FileDeletedAfterItWasChosen,
    FileInAFolderThatCannotBeWritten,
};

// A folder the program cannot write into: a read-only file system for
// root, who writes into any folder; the permission bits for anyone else.
class ReadOnlyFolder {
public:
    // The path is kept in the local 8-bit encoding because mount and umount2 take a char pointer.
    explicit ReadOnlyFolder(const QString& path) : path_(QFile::encodeName(path))
    {
        // Permission bits do not stop root, so for root a read-only tmpfs is mounted over the
        // folder; the mount needs privilege and can fail, which made() then reports.
        if (::geteuid() == 0) {
            mounted_ = ::mount("tmpfs", path_.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
            made_ = mounted_;
        } else {
            // Only read and search remain for the owner, so creating a file inside fails with a
            // permission error.
            made_ = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    // Undoes whichever way was used: MNT_DETACH unmounts even while the path is busy, otherwise
    // the owner's write bit comes back so the temporary directory can be removed.
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(path_.constData(), MNT_DETACH);
        else
            QFile::setPermissions(QFile::decodeName(path_), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // False when neither the mount nor the permission change worked; the test then skips.
    bool made() const { return made_; }
    // What the system says to a write into it.
    QString reason() const
    {
        // The two system messages differ: a read-only file system for the mount, denied access for
        // the permission bits.
        return mounted_ ? QStringLiteral("Файловая система доступна только для чтения")
                        : QStringLiteral("Отказано в доступе");
    }

private:
    QByteArray path_;
    bool mounted_ = false;
    bool made_ = false;
};

}  // namespace

class RunFailureTest : public QObject {
    Q_OBJECT

private slots:
    void failureMessages_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("cleaned");
        // An empty string means the label shows only its caption, the counter never having been
        // set.
        QTest::addColumn<QString>("found");  // the found counter after the run
        QTest::newRow("read-only working folder") << Failure::ReadOnlyWorkingFolder << false << "0";
        // No run starts: the counter keeps what it showed.
        QTest::newRow("working folder deleted") << Failure::WorkingFolderDeleted << false << "";
        // The folder is gone and a new one has its name; the run goes in by path, finds the
        // picture and cleans it.
        QTest::newRow("working folder deleted and made again") << Failure::WorkingFolderDeletedAndMadeAgain << true
                                                               << "1";
        // A picture the program may not write is found in none of the runs' counts and is left
        // untouched, without a box.
        QTest::newRow("read-only file") << Failure::ReadOnlyFile << false << "0";
        QTest::newRow("file deleted after it was chosen") << Failure::FileDeletedAfterItWasChosen << false << "0";
        QTest::newRow("file in a folder that cannot be written") << Failure::FileInAFolderThatCannotBeWritten << false
                                                                 << "0";
    }

    void failureMessages()
    {
        QFETCH(Failure, failure);
        QFETCH(bool, cleaned);
        QFETCH(QString, found);
        WindowFixture f;
        // The pictures live apart from the working folder, so either can lose its write permission
        // without touching the other.
        QVERIFY(f.work().mkdir(QStringLiteral("work")) && f.work().mkdir(QStringLiteral("pictures")));
        const QString work = f.work().filePath(QStringLiteral("work"));
        const QDir pictures(f.work().filePath(QStringLiteral("pictures")));
        const QString picture = copyFromCorpus(QStringLiteral("app13.jpg"), pictures);
        // The original bytes tell afterwards whether the run rewrote the picture.
        const QByteArray original = contentOf(picture);
        QVERIFY(f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(work));
        // Set to a non-zero value beforehand, so the check for 0 below proves the failure reset
        // it.
        f.child<QProgressBar>("pbQX")->setValue(500);
        QVERIFY(dropOnto(*f.window, {picture}));

        // Held by pointer so the folder is made writable again only when the test ends, after the
        // run and its checks.
        std::unique_ptr<ReadOnlyFolder> readOnly;
        // When box stays empty, no box is expected; the box handler then never fires and shown
        // stays empty too.
        QString box;  // the expected words; none when the run shows no box
        // The interrupted status is the default; the cases that finish normally replace it below.
        QString status = QStringLiteral("Обработка файлов прервана ошибкой");
        const QString chooseAnother =
            QStringLiteral("Выберите на странице «Дополнительно» папку, в которую можно писать, и запустите обработку снова.");
        switch (failure) {
        case Failure::ReadOnlyWorkingFolder:
            readOnly = std::make_unique<ReadOnlyFolder>(work);
            if (!readOnly->made())
                QSKIP("no read-only folder can be made here");
            // The run's first write is its temporary copy "$.tmp" in the working folder, so the
            // expected reason is whatever the read-only folder gives for a write.
            box = QStringLiteral("Не удалось создать временную копию «$.tmp» в рабочей папке «%1»: %2. ")
                      .arg(work, readOnly->reason())
                  + chooseAnother;
            break;
        case Failure::WorkingFolderDeleted:
            QVERIFY(QDir(work).removeRecursively());
            // A deleted working folder gets its own sentence instead of a system message.
            box = QStringLiteral("Рабочей папки «%1» больше нет. ").arg(work) + chooseAnother;
            break;
        case Failure::WorkingFolderDeletedAndMadeAgain:
            QVERIFY(QDir(work).removeRecursively() && f.work().mkdir(QStringLiteral("work")));
            status = QStringLiteral("Обработка файлов завершенна");
            break;
        case Failure::ReadOnlyFile:
            // The open check passes it by without a word, as any file it cannot clean.
            QVERIFY(QFile::setPermissions(picture, QFile::ReadOwner));
            status = QStringLiteral("Обработка файлов завершенна");
            break;
        case Failure::FileDeletedAfterItWasChosen:
            QVERIFY(QFile::remove(picture));
            status = QStringLiteral("Обработка файлов завершенна");
            break;
        case Failure::FileInAFolderThatCannotBeWritten:
            if (::geteuid() == 0)
                QSKIP("root writes into any folder, and a file on a read-only file system fails the open check");
            // The picture itself stays writable (copyFromCorpus gave it owner write), but without
            // write on its folder the replacement fails with a permission error.
            QVERIFY(QFile::setPermissions(pictures.path(), QFile::ReadOwner | QFile::ExeOwner));
            box = QStringLiteral("Не удалось заменить «%1»: Отказано в доступе. Файл оставлен как был.").arg(picture);
            break;
        }

        QString shown;
        // The handler is armed before the click because the click returns only after the run, and
        // any box it raises, is over.
        answerNextBox(f.window.get(), shown);
        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);
        // Restores the pictures folder's write bit whatever case ran, so the checks can read it
        // and the temporary directory can be removed.
        QFile::setPermissions(pictures.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(shown, box);
        QCOMPARE(f.window->statusText(), status);
        QCOMPARE(f.child<QLabel>("lblFileAll")->text(), QStringLiteral("Обнаруженно файлов:") + found);
        // The progress bar ends at 0 in every case, including the one where no run starts.
        QCOMPARE(f.child<QProgressBar>("pbQX")->value(), 0);
        QVERIFY(f.child<QPushButton>("btnStart")->isEnabled());
        // The picture may be gone (the deleted case); when it is there, its bytes are unchanged
        // unless the row says it was cleaned.
        if (QFile::exists(picture))
            QCOMPARE(contentOf(picture) == original, !cleaned);
        // No temporary copy may be left behind in the working folder, whether the run failed or
        // finished.
        QVERIFY(!QFile::exists(QDir(work).filePath(QStringLiteral("$.tmp"))));
    }

    void folderThatCannotBeOpenedIsNamed()
    {
        WindowFixture f;
        QVERIFY(f.work().mkpath(QStringLiteral("parent/gone")));
        const QString parent = f.work().filePath(QStringLiteral("parent"));
        const QString gone = f.work().filePath(QStringLiteral("parent/gone"));
        f.window->show();
        // The window must be shown and exposed so the chooser's items have real geometry for the
        // clicks below.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.child<QTabWidget>("pcQX")->setCurrentIndex(1);
        auto* chooser = f.child<DirectoryChooser>("DirectoryListBox");
        QVERIFY(chooser->setDirectory(parent));
        // MatchEndsWith because an item's text carries padding around the name, as the trimmed
        // comparison at the end also shows.
        QListWidgetItem* entry = chooser->findItems(QStringLiteral("gone"), Qt::MatchEndsWith).value(0);
        QVERIFY(entry);
        // The folder is removed only after the chooser listed it, so its entry is still there to
        // double-click.
        QVERIFY(QDir(gone).removeRecursively());

        QString shown;
        answerNextBox(f.window.get(), shown);
        const QPoint centre = chooser->visualItemRect(entry).center();
        QTest::mouseClick(chooser->viewport(), Qt::LeftButton, {}, centre);
        // The first click selects the entry and the double click tries to open the folder, which
        // now fails.
        QTest::mouseDClick(chooser->viewport(), Qt::LeftButton, {}, centre);

        QCOMPARE(shown, QStringLiteral("Не удалось открыть папку «%1»: Нет такого файла или каталога.").arg(gone));
        // After the failure the chooser stays in the parent, and its current item is the parent's
        // own entry.
        QCOMPARE(chooser->directory(), parent);
        QCOMPARE(chooser->currentItem()->text().trimmed(), QStringLiteral("parent"));
    }

    // A run re-enters the folder by its path: the copy goes into the folder
    // that now has the name, and the chooser keeps showing that path.
    void workingFolderMadeAgainTakesTheCopy()
    {
        WindowFixture f;
        QVERIFY(f.work().mkdir(QStringLiteral("work")));
        const QString work = f.work().filePath(QStringLiteral("work"));
        const QString picture = copyFromCorpus(QStringLiteral("app13.jpg"), f.work());
        QVERIFY(f.child<DirectoryChooser>("DirectoryListBox")->setDirectory(work));
        // The chosen folder is removed and a new one made under the same name, so the chooser's
        // folder no longer exists while its path does.
        QVERIFY(QDir(work).removeRecursively() && f.work().mkdir(QStringLiteral("work")));
        f.window->WMDropFiles({picture});

        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        QCOMPARE(f.child<QLabel>("lblFileComm")->text(), QStringLiteral("Обработано файлов:1"));
        // Compared as canonical paths, because the two spellings of the folder may differ by
        // symbolic links.
        QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(work).canonicalFilePath());
        // "." resolves, so the process's current directory is the new folder and not the deleted
        // one.
        QVERIFY(QDir(QStringLiteral(".")).exists());
    }
};

QTEST_MAIN(RunFailureTest)
#include "run_failure_test.moc"
