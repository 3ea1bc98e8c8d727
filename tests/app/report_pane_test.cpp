// The report pane shows appended lines in batches and puts summary lines
// above all of them.
#include "report_pane.h"

#include <QTest>

class ReportPaneTest : public QObject {
    Q_OBJECT

private slots:
    void appendedLinesReachTheDocumentByThemselves()
    {
        ReportPane pane;
        pane.appendLine(QStringLiteral("one"));
        pane.appendLine(QStringLiteral("two"));
        QTRY_COMPARE_WITH_TIMEOUT(pane.toPlainText(), QStringLiteral("one\ntwo"), 2000);
    }

    void linesAtTheTopGoAboveEveryAppendedLine()
    {
        ReportPane pane;
        pane.appendLine(QStringLiteral("Del: 5 - a.jpg"));
        pane.appendLine(QStringLiteral("none - b.gif"));
        pane.insertLineAtTop(QStringLiteral("---------"));
        pane.insertLineAtTop(QStringLiteral("removed"));
        QCOMPARE(pane.toPlainText(), QStringLiteral("removed\n---------\nDel: 5 - a.jpg\nnone - b.gif"));
    }

    void insertedIntoAnEmptyPaneLeavesNoEmptyLine()
    {
        ReportPane pane;
        pane.insertLineAtTop(QStringLiteral("removed"));
        pane.insertLineAtTop(QStringLiteral("total"));
        QCOMPARE(pane.lines(), QStringList({"total", "removed"}));
    }

    void clearingDropsLinesNotYetShown()
    {
        ReportPane pane;
        pane.appendLine(QStringLiteral("old"));
        pane.clearLines();
        pane.appendLine(QStringLiteral("new"));
        QCOMPARE(pane.lines(), QStringList({"new"}));
        QTest::qWait(250);
        QCOMPARE(pane.toPlainText(), QStringLiteral("new"));
    }
};

QTEST_MAIN(ReportPaneTest)
#include "report_pane_test.moc"
