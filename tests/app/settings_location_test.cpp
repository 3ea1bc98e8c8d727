// "qx32.ini" beside the executable when its folder is the user's, else in
// the user's configuration folder, whose folder the first write makes.
#include "settings_location.h"
#include "window_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // config_ is a member, so every test function of this object shares the same configuration
        // folder.
        QVERIFY(config_.isValid());
        // The per-user file lies under XDG_CONFIG_HOME, which is pointed at config_ so
        // perUserFile() names the expected path.
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }

    void besideAWritableExecutable()
    {
        // A fresh temporary directory belongs to the user and is writable, so the file goes beside
        // the executable.
        QTemporaryDir programs;
        QCOMPARE(settingsFileFor(programs.path()), programs.filePath(QStringLiteral("qx32.ini")));
    }

    void perUser_data()
    {
        QTest::addColumn<QString>("executableDir");
        // Root can write there, but a file of its own would outlive the package.
        QTest::newRow("system program folder") << QStringLiteral("/usr/bin");
        // A folder that does not exist cannot take the file either.
        QTest::newRow("missing folder") << QStringLiteral("/nonexistent/rizuvor");
    }

    void perUser()
    {
        QFETCH(QString, executableDir);
        QCOMPARE(settingsFileFor(executableDir), perUserFile());
    }

    void perUserWhenTheFolderIsReadOnly()
    {
        if (::geteuid() == 0)
            QSKIP("root writes to a read-only folder");
        QTemporaryDir programs;
        // Read and search only: the user owns the folder but cannot write into it.
        QVERIFY(QFile::setPermissions(programs.path(), QFile::ReadOwner | QFile::ExeOwner));
        QCOMPARE(settingsFileFor(programs.path()), perUserFile());
        // Gives the write bit back so the temporary directory can be removed.
        QFile::setPermissions(programs.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void firstWriteMakesTheUsersFolder()
    {
        // settingsFileFor only names the path; the "rizuvor" folder under config_ must not exist
        // yet.
        const QString file = settingsFileFor(QStringLiteral("/usr/bin"));
        QVERIFY(!QFile::exists(config_.filePath(QStringLiteral("rizuvor"))));

        WindowSettings settings;
        settings.lastDir = QStringLiteral("/tmp");
        writeWindowSettings(file, settings);

        // Reading back the value proves the write made the folder and the file.
        QCOMPARE(readWindowSettings(file, WindowSettings{}).lastDir, QStringLiteral("/tmp"));
    }

private:
    QString perUserFile() const { return config_.filePath(QStringLiteral("rizuvor/qx32.ini")); }

    QTemporaryDir config_;
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "settings_location_test.moc"
