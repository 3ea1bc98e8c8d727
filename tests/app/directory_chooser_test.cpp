// The directory chooser holds the working directory; its label shows the
// path shortened in front when it is too wide.
#include "directory_chooser.h"
#include "drive_selector.h"
#include "path_elision.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

// QTest keeps this one object for every test, so init resets the shared folder tree and the
// working directory before each, and each test builds its own chooser.
class DirectoryChooserTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(root_.isValid());
        QDir root(root_.path());
        // Beta and alpha check the listing's order; .hidden and file.jpg are there to be left out
        // of it.
        root.mkpath(QStringLiteral("start/Beta"));
        root.mkpath(QStringLiteral("start/alpha/inner"));
        root.mkpath(QStringLiteral("start/.hidden"));
        QFile file(root.filePath(QStringLiteral("start/file.jpg")));
        // An empty file is enough: it only has to exist and not be a folder.
        file.open(QIODevice::WriteOnly);
        start_ = root.filePath(QStringLiteral("start"));
        // The chooser starts from the process's working directory, so this sets where each new
        // chooser begins.
        QDir::setCurrent(start_);
    }

    void startsAtTheWorkingDirectoryAndListsItsPathAndSubfolders()
    {
        DirectoryChooser chooser;
        QCOMPARE(chooser.directory(), start_);
        QStringList names;
        for (int i = 0; i < chooser.count(); ++i)
            names.append(chooser.item(i)->text().trimmed());
        // The list holds the root, then each folder on the path down to the start, then its
        // visible subfolders sorted without regard to case, so alpha comes before Beta; the hidden
        // folder and the file do not appear.
        const QStringList onPath = start_.split('/', Qt::SkipEmptyParts);
        QCOMPARE(names, QStringList({QStringLiteral("/")}) + onPath + QStringList({"alpha", "Beta"}));
        QCOMPARE(chooser.currentItem()->text().trimmed(), QStringLiteral("start"));
    }

    void setDirectory_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");  // relative to the start; empty: stays
        QTest::newRow("subfolder by relative name") << "alpha" << "alpha";
        QTest::newRow("deeper, absolute") << "<start>/alpha/inner" << "alpha/inner";
        // The expected path is cleaned, so start/.. becomes the temporary root itself.
        QTest::newRow("parent") << ".." << "..";
        QTest::newRow("trailing slash") << "<start>/Beta/" << "Beta";
        QTest::newRow("empty text") << "" << "";
        // Asking for the folder it already holds returns false and emits nothing, like the failing
        // rows below.
        QTest::newRow("the directory it holds") << "<start>" << "";
        QTest::newRow("missing folder") << "<start>/nothing" << "";
        QTest::newRow("a file") << "<start>/file.jpg" << "";
    }

    void setDirectory()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // The real temporary path is known only at run time, so rows carry a placeholder that is
        // swapped in here.
        target.replace(QStringLiteral("<start>"), start_);
        DirectoryChooser chooser;
        QSignalSpy changes(&chooser, &DirectoryChooser::directoryChanged);

        const bool moved = chooser.setDirectory(target);

        // Example: expected alpha gives start_/alpha; an empty expected means the chooser, the
        // process's working directory and the signal count all stay unchanged.
        const QString where = expected.isEmpty() ? start_ : QDir::cleanPath(start_ + '/' + expected);
        QCOMPARE(moved, !expected.isEmpty());
        QCOMPARE(chooser.directory(), where);
        QCOMPARE(QDir::currentPath(), where);
        QCOMPARE(changes.size(), expected.isEmpty() ? 0 : 1);
        if (!expected.isEmpty())
            QCOMPARE(changes.first().first().toString(), where);
    }

    void openingAnEntryMoves_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }

    void openingAnEntryMoves()
    {
        QFETCH(bool, byEnter);
        DirectoryChooser chooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        // Item texts carry leading padding, as the trimming elsewhere shows, so the entry is
        // matched by the end of its text.
        QListWidgetItem* alpha = chooser.findItems(QStringLiteral("alpha"), Qt::MatchEndsWith).value(0);
        QVERIFY(alpha);

        if (byEnter) {
            chooser.setCurrentItem(alpha);
            QTest::keyClick(&chooser, Qt::Key_Return);
        } else {
            const QPoint centre = chooser.visualItemRect(alpha).center();
            // The single click comes first, as a real user's clicks arrive; the double click is
            // what opens the entry.
            QTest::mouseClick(chooser.viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(chooser.viewport(), Qt::LeftButton, {}, centre);
        }

        QCOMPARE(chooser.directory(), start_ + QStringLiteral("/alpha"));
        QCOMPARE(QDir::currentPath(), start_ + QStringLiteral("/alpha"));
    }

    // The highlight stays on the folder the chooser is in, so that what is
    // highlighted is what the walk's start button walks.
    void entryThatCannotBeEnteredKeepsTheHighlight_data()
    {
        QTest::addColumn<bool>("removed");  // else: no permission to enter
        QTest::addColumn<int>("errnum");
        QTest::newRow("removed meanwhile") << true << ENOENT;
        QTest::newRow("no permission") << false << EACCES;
    }

    void entryThatCannotBeEnteredKeepsTheHighlight()
    {
        QFETCH(bool, removed);
        QFETCH(int, errnum);
        // Under an effective user id of 0 the missing execute bit below would not block entry, so
        // that row cannot be tested.
        if (!removed && ::geteuid() == 0)
            QSKIP("root enters any folder");
        DirectoryChooser chooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        const QString alpha = start_ + QStringLiteral("/alpha");
        QListWidgetItem* entry = chooser.findItems(QStringLiteral("alpha"), Qt::MatchEndsWith).value(0);
        QVERIFY(entry);
        // The item stays listed while its folder disappears or loses execute permission, so
        // opening it has to fail.
        if (removed)
            QVERIFY(QDir(alpha).removeRecursively());
        else
            QVERIFY(QFile::setPermissions(alpha, QFile::ReadOwner));
        QSignalSpy refusals(&chooser, &DirectoryChooser::cannotEnter);

        const QPoint centre = chooser.visualItemRect(entry).center();
        QTest::mouseClick(chooser.viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(chooser.viewport(), Qt::LeftButton, {}, centre);
        // Permissions are restored before the checks, so a failing comparison does not leave a
        // folder the temporary directory cannot delete.
        QFile::setPermissions(alpha, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(chooser.directory(), start_);
        QCOMPARE(QDir::currentPath(), start_);
        QCOMPARE(chooser.currentItem()->text().trimmed(), QStringLiteral("start"));
        // Exactly one cannotEnter signal, carrying the path and the errno value: ENOENT for the
        // removed folder, EACCES for the locked one.
        QCOMPARE(refusals.size(), 1);
        QCOMPARE(refusals.first().at(0).toString(), alpha);
        QCOMPARE(refusals.first().at(1).toInt(), errnum);
    }

    void driveSelectorFollowsTheChooser()
    {
        DirectoryChooser chooser;
        DriveSelector drives(&chooser);
        // The selector shows the root of the volume that holds the start folder.
        QCOMPARE(drives.currentText(), QStorageInfo(start_).rootPath());

        // Choosing the volume it is on leaves the chooser where it is.
        emit drives.activated(drives.currentIndex());
        QCOMPARE(chooser.directory(), start_);
    }

    void elidePath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("widthInChars");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << "/home/user/pictures" << 40 << "/home/user/pictures";
        // Whole leading folders are dropped behind an ellipsis: ".../pictures/holiday" is exactly
        // 20 characters.
        QTest::newRow("leading folders go") << "/home/user/pictures/holiday" << 20 << ".../pictures/holiday";
        // ".../pictures/holiday" is 20 characters, too wide for 12, so only ".../holiday" at 11
        // remains.
        QTest::newRow("only the last folder fits") << "/home/user/pictures/holiday" << 12 << ".../holiday";
        // When even the last folder is too wide, the path's end is kept: three dots plus the last
        // 9 characters make 12.
        QTest::newRow("not even the last folder") << "/home/averyveryverylongname" << 12 << "...ylongname";
    }

    void elidePath()
    {
        QFETCH(QString, path);
        QFETCH(int, widthInChars);
        QFETCH(QString, expected);
        // With a monospace font, n x characters are as wide as any n characters, so the rows can
        // give widths in characters.
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::Monospace);
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(QString(widthInChars, 'x'));
        QCOMPARE(::elidePath(path, metrics, width), expected);
    }

private:
    // The temporary tree lives as long as the test object; init's mkpath calls re-create anything
    // a test removed, such as alpha.
    QTemporaryDir root_;
    QString start_;
};

// The full QApplication main is needed because the chooser is shown as a real widget.
QTEST_MAIN(DirectoryChooserTest)
#include "directory_chooser_test.moc"
