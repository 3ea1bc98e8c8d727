// The four check boxes of what cleaning keeps: kept in "qx32.ini" after the
// other keys, off in a file written before they were there, and handed to
// the runs started from the window.
#include "window_fixture.h"

#include <QCheckBox>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>

using namespace window_test;

namespace {

const char* const kBoxes[] = {"cbKeepOrientation", "cbKeepIcc", "cbKeepDates", "cbRemoveTrailer"};

// Times no copy made now could have by chance.
const timespec kTimes[2] = {{1'000'000'000, 123'456'789}, {1'100'000'000, 987'654'321}};

std::int64_t modifiedNs(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// The start of the segment the kept orientation 6 becomes, big-endian.
const QByteArray kOrientationSegment = QByteArray::fromHex("ffe10022457869660000");

}  // namespace

class KeepOptionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void missingKeysReadAsOffAndAreWrittenAfterTheOthers()
    {
        {
            WindowFixture old("[QX]\nLeft=193\nTop=113\nOnTop=1\nReport=0\nReportDir=0\nLastDir=\nSync=1\n");
            for (const char* box : kBoxes)
                QVERIFY2(!old.child<QCheckBox>(box)->isChecked(), box);
        }
        {
            WindowFixture read("[QX]\nKeepOrientation=1\nKeepIcc=0\nKeepDates=1\nRemoveTrailer=2\n");
            QVERIFY(read.child<QCheckBox>("cbKeepOrientation")->isChecked());
            QVERIFY(!read.child<QCheckBox>("cbKeepIcc")->isChecked());
            QVERIFY(read.child<QCheckBox>("cbKeepDates")->isChecked());
            QVERIFY(read.child<QCheckBox>("cbRemoveTrailer")->isChecked());
        }
        WindowFixture f;
        f.child<QCheckBox>("cbKeepIcc")->setChecked(true);
        f.child<QCheckBox>("cbRemoveTrailer")->setChecked(true);

        f.window->close();

        const QByteArray written = contentOf(f.settingsFile);
        QVERIFY2(written.endsWith("\nSync=0\nKeepOrientation=0\nKeepIcc=1\nKeepDates=0\nRemoveTrailer=1\nDetailed=0\n"),
                 written.constData());
    }

    void theBoxesReachTheRun_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::newRow("checked") << true;
        QTest::newRow("not checked") << false;
    }

    // A photo turned by its EXIF, with a colour profile and bytes after its
    // picture, cleaned by a list run from the window.
    void theBoxesReachTheRun()
    {
        QFETCH(bool, checked);
        WindowFixture f;
        const QString oriented = copyFromCorpus(QStringLiteral("empty_gps_ifd.jpg"), f.work());
        const QString profiled = copyFromCorpus(QStringLiteral("xmp_test.jpg"), f.work());
        {
            QFile file(profiled);
            QVERIFY(file.open(QIODevice::Append));
            file.write("after the picture");
        }
        for (const QString& path : {oriented, profiled})
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), kTimes, 0), 0);
        for (const char* box : kBoxes)
            f.child<QCheckBox>(box)->setChecked(checked);
        f.window->show();
        f.window->WMDropFiles({oriented, profiled});

        QTest::mouseClick(f.child<QPushButton>("btnStart"), Qt::LeftButton);

        const QByteArray orientedAfter = contentOf(oriented);
        const QByteArray profiledAfter = contentOf(profiled);
        // Right after the JFIF APP0, and the old EXIF gone.
        QCOMPARE(orientedAfter.mid(20, kOrientationSegment.size()) == kOrientationSegment, checked);
        QVERIFY(orientedAfter.size() < 1087 - 700);
        QCOMPARE(profiledAfter.contains("ICC_PROFILE"), checked);
        QCOMPARE(profiledAfter.endsWith("after the picture"), !checked);
        QVERIFY(profiledAfter.endsWith(checked ? QByteArray("\xff\xd9") : QByteArray("picture")));
        const std::int64_t kept = static_cast<std::int64_t>(kTimes[1].tv_sec) * 1'000'000'000 + kTimes[1].tv_nsec;
        QCOMPARE(modifiedNs(oriented) == kept, checked);
        QCOMPARE(modifiedNs(profiled) == kept, checked);
    }
};

QTEST_MAIN(KeepOptionsWindowTest)
#include "keep_options_window_test.moc"
