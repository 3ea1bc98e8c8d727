// The report pane: read-only plain text without word wrap, one report line
// per block, so that hundreds of thousands of lines stay cheap to append.
#pragma once

#include <QPlainTextEdit>

class ReportPane : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ReportPane(QWidget* parent = nullptr);

    void appendLine(const QString& line);
    void insertLineAtTop(const QString& line);
    QStringList lines() const;
};
