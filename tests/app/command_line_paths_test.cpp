// The paths a desktop puts on the window's command line, made absolute
// where the start happened.
#include "command_line_paths.h"

#include <QTest>

// The start folder is passed in as /start, so the expected paths do not depend on where the test
// runs.
class CommandLinePathsTest : public QObject {
    Q_OBJECT

private slots:
    void paths_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("absolute") << QStringList{"/pictures/a.jpg"} << QStringList{"/pictures/a.jpg"};
        // A relative name is joined to the start folder and cleaned, so sub/../b.gif collapses to
        // /start/b.gif.
        QTest::newRow("relative to the start's folder")
            << QStringList{"a.jpg", "sub/../b.gif"} << QStringList{"/start/a.jpg", "/start/b.gif"};
        // A file URL is turned into a local path and its percent escapes decoded, so %20 becomes a
        // space.
        QTest::newRow("file URL with an escaped space")
            << QStringList{"file:///pictures/my%20cat.jpg"} << QStringList{"/pictures/my cat.jpg"};
        // A leading dash is not read as an option; the argument is a relative file name like any
        // other.
        QTest::newRow("a name like an option is a file")
            << QStringList{"-v.jpg"} << QStringList{"/start/-v.jpg"};
        // Empty strings are dropped, not turned into the start folder itself.
        QTest::newRow("empty arguments are none") << QStringList{"", "a.jpg", ""} << QStringList{"/start/a.jpg"};
        QTest::newRow("order kept")
            << QStringList{"c.jpg", "/x/b.jpg", "a.jpg"} << QStringList{"/start/c.jpg", "/x/b.jpg", "/start/a.jpg"};
    }

    void paths()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, paths);
        QCOMPARE(commandLinePaths(arguments, QStringLiteral("/start")), paths);
    }
};

// The GUI-less main is enough, as only path handling is tested and no widget is made.
QTEST_GUILESS_MAIN(CommandLinePathsTest)
#include "command_line_paths_test.moc"
