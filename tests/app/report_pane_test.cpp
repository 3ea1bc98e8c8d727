// The report pane shows appended lines in batches and puts summary lines
// above all of them.
#include "report_pane.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

class ReportPaneTest : public QObject {
    Q_OBJECT

private slots:
    void appendedLinesReachTheDocumentByThemselves()
    {
        ReportPane pane;
        pane.appendLine(QStringLiteral("one"));
        pane.appendLine(QStringLiteral("two"));
        // Appended lines reach the document later, so the check is retried for up to 2000 ms while
        // events run.
        QTRY_COMPARE_WITH_TIMEOUT(pane.toPlainText(), QStringLiteral("one\ntwo"), 2000);
    }

    void linesAtTheTopGoAboveEveryAppendedLine()
    {
        ReportPane pane;
        pane.appendLine(QStringLiteral("Del: 5 - a.jpg"));
        pane.appendLine(QStringLiteral("none - b.gif"));
        // There is no wait before the comparison, yet the two appended lines must already be
        // there, below both top lines; each top insert lands above the previous one.
        pane.insertLineAtTop(QStringLiteral("---------"));
        pane.insertLineAtTop(QStringLiteral("removed"));
        QCOMPARE(pane.toPlainText(), QStringLiteral("removed\n---------\nDel: 5 - a.jpg\nnone - b.gif"));
    }

    void insertedIntoAnEmptyPaneLeavesNoEmptyLine()
    {
        ReportPane pane;
        pane.insertLineAtTop(QStringLiteral("removed"));
        pane.insertLineAtTop(QStringLiteral("total"));
        // Two top inserts into an empty pane give exactly two entries, with no trailing empty
        // line.
        QCOMPARE(pane.lines(), QStringList({"total", "removed"}));
    }

    // After a run of many files the view was at their end; the summary
    // lines at the top come into view, from their first character.
    void linesAtTheTopComeIntoView()
    {
        ReportPane pane;
        // A small pane, so 200 long lines overflow it both vertically and horizontally.
        pane.resize(265, 87);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        for (int i = 0; i < 200; ++i)
            pane.appendLine(QStringLiteral("Del: 500 - /a/folder/with/a/rather/long/name/picture-%1.jpg").arg(i));
        // The result is dropped; the call is made so that the scroll bars' maxima cover all 200
        // lines.
        pane.lines();  // shown
        pane.verticalScrollBar()->setValue(pane.verticalScrollBar()->maximum());
        pane.horizontalScrollBar()->setValue(pane.horizontalScrollBar()->maximum());
        // The block at the top-left corner is the first visible line, and a number above 100
        // proves the view sits near the end.
        QVERIFY(pane.cursorForPosition(QPoint(1, 1)).blockNumber() > 100);

        pane.insertLineAtTop(QStringLiteral("---------"));
        pane.insertLineAtTop(QStringLiteral("Удаленно: 100000 байт - 97 КБ"));
        pane.insertLineAtTop(QStringLiteral("Общий размер: 200000 байт - 195 КБ"));
        // Lets any pending scrolling and layout take effect before the view is checked.
        QApplication::processEvents();

        QCOMPARE(pane.cursorForPosition(QPoint(1, 1)).blockNumber(), 0);
        // Block 0 at the top and the horizontal bar at its minimum mean the first line is shown
        // from its first character.
        QCOMPARE(pane.horizontalScrollBar()->value(), pane.horizontalScrollBar()->minimum());
    }

    void clearingDropsLinesNotYetShown()
    {
        ReportPane pane;
        pane.appendLine(QStringLiteral("old"));
        pane.clearLines();
        pane.appendLine(QStringLiteral("new"));
        QCOMPARE(pane.lines(), QStringList({"new"}));
        // Gives any pending batch time to arrive, so a late "old" would show up in the text.
        QTest::qWait(250);
        QCOMPARE(pane.toPlainText(), QStringLiteral("new"));
    }
};

QTEST_MAIN(ReportPaneTest)
#include "report_pane_test.moc"
