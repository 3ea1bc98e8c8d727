// A "qx32.ini" that is damaged, binary or enormous reads as the defaults:
// the window starts, shows its default state and still closes, writing
// settings it can read again.
#include "window_fixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace window_test;

class HostileSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void readsAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("settings");

        QByteArray binary(64 * 1024, '\0');
        QRandomGenerator random(20261212);
        for (char& byte : binary)
            byte = static_cast<char>(random.bounded(256));
        QTest::newRow("random bytes") << binary;
        QTest::newRow("NUL bytes inside the keys") << QByteArray("[QX]\nLe\0ft=12\nOnTop\0=0\n", 24);
        QTest::newRow("numbers past every range")
            << QByteArray("[QX]\nLeft=99999999999999999999999\nTop=-99999999999999999999\nOnTop=1e99\n");
        QTest::newRow("one line of 16 MiB") << "[QX]\nLeft=" + QByteArray(16 * 1024 * 1024, '7');
        QByteArray manyLines = "[QX]\n";
        for (int i = 0; i < 400000; ++i)
            manyLines += "Key" + QByteArray::number(i) + "=value\n";
        QTest::newRow("400,000 keys") << manyLines;
    }

    void readsAsDefaults()
    {
        QFETCH(QByteArray, settings);
        WindowFixture f(settings);

        QCOMPARE(f.window->geometry().topLeft(), QPoint(193, 113));
        QVERIFY(f.child<QCheckBox>("cbOnTop")->isChecked());
        QVERIFY(!f.child<QCheckBox>("cbReport")->isChecked());
        QVERIFY(!f.child<QCheckBox>("cbReportDir")->isChecked());

        f.window->show();
        QSignalSpy closes(f.window.get(), &TfrmQX::closed);
        QTest::mouseClick(f.child<QPushButton>("btnExit"), Qt::LeftButton);
        QCOMPARE(closes.size(), 1);
        QVERIFY(!f.window->isVisible());

        // What the close wrote reads back as the state it wrote.
        f.window.reset();
        f.window = std::make_unique<TfrmQX>(f.settingsFile);
        QCOMPARE(f.window->geometry().topLeft(), QPoint(193, 113));
        QVERIFY(f.child<QCheckBox>("cbOnTop")->isChecked());
    }

    // A pipe at the settings file's name has no end to read to: the window
    // must not wait for one.
    void pipeReadsAsDefaults()
    {
        QTemporaryDir dir;
        const QString settingsFile = dir.filePath(QStringLiteral("qx32.ini"));
        QCOMPARE(::mkfifo(QFile::encodeName(settingsFile).constData(), 0600), 0);
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        auto window = std::make_unique<TfrmQX>(settingsFile);
        QDir::setCurrent(previous);

        QCOMPARE(window->geometry().topLeft(), QPoint(193, 113));
        QVERIFY(window->findChild<QCheckBox*>(QStringLiteral("cbOnTop"))->isChecked());
    }
};

QTEST_MAIN(HostileSettingsTest)
#include "hostile_settings_test.moc"
