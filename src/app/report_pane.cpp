#include "report_pane.h"

#include <QTextBlock>
#include <QTextCursor>

ReportPane::ReportPane(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An undo history of a long run would only cost memory.
    setUndoRedoEnabled(false);
}

void ReportPane::appendLine(const QString& line)
{
    appendPlainText(line);
}

void ReportPane::insertLineAtTop(const QString& line)
{
    const bool wasEmpty = document()->isEmpty();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(line);
    if (!wasEmpty)
        cursor.insertBlock();
}

QStringList ReportPane::lines() const
{
    QStringList result;
    if (document()->isEmpty())
        return result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        result.append(block.text());
    return result;
}
