// The report pane: read-only plain text without word wrap, one report line
// per block. Appended lines reach the document in batches, at most a tenth
// of a second apart, so that a run of hundreds of thousands of files does
// not lay out and paint the pane once per file.
#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

class ReportPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReportPane(QWidget* parent = nullptr);

    void appendLine(const QString& line);
    // Also brings the top into view.
    void insertLineAtTop(const QString& line);
    void clearLines();
    // Every line, the batch not yet shown included.
    QStringList lines();

private:
    void flush();

    QStringList pending_;
    QElapsedTimer sinceFlush_;
    QTimer flushTimer_;
};
