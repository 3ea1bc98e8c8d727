// The profile file keeps what it does not own and reads what it wrote.
#include "profile_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Returns the file's bytes, or the same "<missing>" marker the data table uses, so one comparison
// checks both the content and whether the file exists at all.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Truncate lets a shorter content fully replace a longer one left by an earlier row; a failed
// QVERIFY here returns only from this helper, though the row is already marked failed.
void writeContent(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

}  // namespace

class ProfileFileTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every row of every test, while dir_ lives for the whole object, so removing the
    // file is what gives each row a fresh start.
    void init()
    {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("qx32.ini"));
        QFile::remove(path_);
    }

    // Each row writes into section "QX", and the expected bytes show that only the target line
    // changes while everything else stays byte for byte.
    void writeKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");  // "<missing>": no file
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("missing file is created") << QByteArray("<missing>") << "Left" << "5"
                                                 << QByteArray("[QX]\nLeft=5\n");
        QTest::newRow("key replaced in its place")
            << QByteArray("[a]\nx=1\n[QX]\nLeft=1\nTop=2\n[b]\ny=2\n") << "Left" << "5"
            << QByteArray("[a]\nx=1\n[QX]\nLeft=5\nTop=2\n[b]\ny=2\n");
        // Matching ignores case, but the found line is rewritten with the given key name and no
        // blanks: "LEFT = 1" becomes "Left=5", while the "[qx]" header keeps its case.
        QTest::newRow("names match without regard to case") << QByteArray("[qx]\nLEFT = 1\n") << "Left" << "5"
                                                            << QByteArray("[qx]\nLeft=5\n");
        // The new key goes after the section's last non-blank line, so the blank line still
        // separates it from "[b]".
        QTest::newRow("new key at the end of its section, before blank lines")
            << QByteArray("[QX]\nTop=2\n\n[b]\ny=2\n") << "Left" << "5"
            << QByteArray("[QX]\nTop=2\nLeft=5\n\n[b]\ny=2\n");
        // A file without the section gets a new "[QX]" header and key appended after all its
        // lines, comments included.
        QTest::newRow("missing section at the end of the file") << QByteArray("; mine\n[b]\ny=2\n") << "Left" << "5"
                                                                << QByteArray("; mine\n[b]\ny=2\n[QX]\nLeft=5\n");
        QTest::newRow("same key in another section untouched")
            << QByteArray("[b]\nLeft=9\n[QX]\nTop=2\n") << "Left" << "5"
            << QByteArray("[b]\nLeft=9\n[QX]\nTop=2\nLeft=5\n");
        QTest::newRow("a commented-out key is no key") << QByteArray("[QX]\n;Left=1\n") << "Left" << "5"
                                                      << QByteArray("[QX]\n;Left=1\nLeft=5\n");
        // The added line takes the file's existing "\r\n" ending rather than a bare "\n".
        QTest::newRow("Windows line ends kept") << QByteArray("[QX]\r\nTop=2\r\n") << "Left" << "5"
                                                << QByteArray("[QX]\r\nTop=2\r\nLeft=5\r\n");
        // An unterminated last line first gets its "\n", so the new key does not run on after
        // "Top=2".
        QTest::newRow("last line without its end") << QByteArray("[QX]\nTop=2") << "Left" << "5"
                                                   << QByteArray("[QX]\nTop=2\nLeft=5\n");
        // The new value is written as UTF-8, while the invalid bytes in section "b" must survive
        // untouched.
        QTest::newRow("bytes that are no UTF-8 kept")
            << QByteArray("[b]\nz=\xff\xfe\n[QX]\nLastDir=x\n") << "LastDir" << QString::fromUtf8("/tmp/Фото")
            << QByteArray("[b]\nz=\xff\xfe\n[QX]\nLastDir=/tmp/\xd0\xa4\xd0\xbe\xd1\x82\xd0\xbe\n");
    }

    // Reading back through the same object, with the section and key in lower case, checks that
    // lookups ignore case and see the write just made.
    void writeKeepsOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        // For the marker row nothing is written, and since init removed the file, there is none.
        if (before != "<missing>")
            writeContent(path_, before);

        ProfileFile file(path_);
        file.writeString(QStringLiteral("QX"), key, value);

        QCOMPARE(contentOf(path_), after);
        QCOMPARE(file.readString(QStringLiteral("qx"), key.toLower(), QString()), value);
    }

    // Only a whole signed decimal that fits in int counts. Blanks and double quotes around it are
    // stripped; anything else falls back to the default. For example, 2147483648 is one past the
    // int maximum, so it yields 193.
    void readInteger_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("expected");  // the default is 193

        QTest::newRow("decimal") << QByteArray("[QX]\nLeft=12\n") << 12;
        QTest::newRow("negative") << QByteArray("[QX]\nLeft=-40\n") << -40;
        QTest::newRow("blanks around the value") << QByteArray("[QX]\nLeft =  7 \n") << 7;
        QTest::newRow("quoted") << QByteArray("[QX]\nLeft=\"8\"\n") << 8;
        QTest::newRow("trailing letters") << QByteArray("[QX]\nLeft=12px\n") << 193;
        QTest::newRow("empty") << QByteArray("[QX]\nLeft=\n") << 193;
        QTest::newRow("beyond 32 bits") << QByteArray("[QX]\nLeft=2147483648\n") << 193;
        QTest::newRow("key missing") << QByteArray("[QX]\nTop=1\n") << 193;
        QTest::newRow("section missing") << QByteArray("[Other]\nLeft=1\n") << 193;
        // A key before the first header belongs to no section, so "QX" does not see it.
        QTest::newRow("key outside any section") << QByteArray("Left=1\n[QX]\n") << 193;
    }

    void readInteger()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, expected);
        writeContent(path_, content);
        QCOMPARE(ProfileFile(path_).readInteger(QStringLiteral("QX"), QStringLiteral("Left"), 193), expected);
    }

    // Any number but 0 reads as on. A non-number gives the default, as the two "yes" rows show by
    // following it both ways.
    void readBool_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");

        QTest::newRow("0 is off") << QByteArray("0") << true << false;
        QTest::newRow("1 is on") << QByteArray("1") << false << true;
        QTest::newRow("any other number is on") << QByteArray("2") << false << true;
        QTest::newRow("yes is no number: default on") << QByteArray("yes") << true << true;
        QTest::newRow("yes is no number: default off") << QByteArray("yes") << false << false;
    }

    void readBool()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        writeContent(path_, "[QX]\nOnTop=" + value + "\n");
        QCOMPARE(ProfileFile(path_).readBool(QStringLiteral("QX"), QStringLiteral("OnTop"), defaultValue), expected);
    }

    // Reading a missing file yields the defaults and must not create the file.
    void missingFileReadsDefaults()
    {
        const ProfileFile file(path_);
        QCOMPARE(file.readString(QStringLiteral("QX"), QStringLiteral("LastDir"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(file.readInteger(QStringLiteral("QX"), QStringLiteral("Top"), 113), 113);
        QVERIFY(!QFile::exists(path_));
    }

    void failedWriteRaisesAndKeepsTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("the name is a directory") << QStringLiteral("directory");
        QTest::newRow("the parent is a file") << QStringLiteral("parent");
        QTest::newRow("read-only file") << QStringLiteral("readonly");
    }

    void failedWriteRaisesAndKeepsTheFile()
    {
        QFETCH(QString, kind);
        QString target = path_;
        // A directory that takes the file's name.
        if (kind == QLatin1String("directory")) {
            QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("qx32.ini")));
        } else if (kind == QLatin1String("parent")) {
            // The parent path is a plain file, so nothing can be created beneath it.
            writeContent(dir_.filePath(QStringLiteral("plain")), "x");
            target = dir_.filePath(QStringLiteral("plain/qx32.ini"));
        } else {
            // Root ignores permission bits, so this write would succeed and the row would prove
            // nothing.
            if (::geteuid() == 0)
                QSKIP("root writes read-only files");
            writeContent(path_, "[QX]\nLeft=1\n");
            QFile::setPermissions(path_, QFile::ReadOwner);
        }

        ProfileFile file(target);
        // The write must throw ProfileWriteError, whose message names the exact target path.
        try {
            file.writeInteger(QStringLiteral("QX"), QStringLiteral("Left"), 5);
            QFAIL("the write did not fail");
        } catch (const ProfileWriteError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unable to write to ") + target);
        }
        // A failed write must leave the read-only file's old content in place.
        if (kind == QLatin1String("readonly"))
            QCOMPARE(contentOf(path_), QByteArray("[QX]\nLeft=1\n"));
        // This removes the directory made by the "directory" row and makes the file writable again
        // for later rows.
        QDir(path_).removeRecursively();
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    // Created once for the test object and shared by all rows; its contents are deleted when it is
    // destroyed.
    QTemporaryDir dir_;
    QString path_;
};

QTEST_GUILESS_MAIN(ProfileFileTest)
#include "profile_file_test.moc"
