#include "report_pane.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int kFlushIntervalMs = 100;

}  // namespace

ReportPane::ReportPane(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An undo history of a long run would only cost memory.
    setUndoRedoEnabled(false);
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushIntervalMs);
    connect(&flushTimer_, &QTimer::timeout, this, &ReportPane::flush);
    sinceFlush_.start();
}

void ReportPane::appendLine(const QString& line)
{
    pending_.append(line);
    if (sinceFlush_.elapsed() >= kFlushIntervalMs)
        flush();
    else if (!flushTimer_.isActive())
        flushTimer_.start();
}

void ReportPane::insertLineAtTop(const QString& line)
{
    flush();
    const bool wasEmpty = document()->isEmpty();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(line);
    if (!wasEmpty)
        cursor.insertBlock();
    // Lines go in at the top only to close a run: its summary is what the
    // user wants to see, not the end of the file lines.
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void ReportPane::clearLines()
{
    pending_.clear();
    flushTimer_.stop();
    clear();
}

QStringList ReportPane::lines()
{
    flush();
    QStringList result;
    if (document()->isEmpty())
        return result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}

void ReportPane::flush()
{
    flushTimer_.stop();
    sinceFlush_.restart();
    if (pending_.isEmpty())
        return;
    appendPlainText(pending_.join('\n'));
    pending_.clear();
}
