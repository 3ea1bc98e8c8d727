// The directory chooser's label: shows the chooser's directory, shortened
// with "..." in front when it is too wide. It only displays the path.
#pragma once

#include <QLabel>

class DirectoryLabel : public QLabel {
    Q_OBJECT
public:
    explicit DirectoryLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPath();

    QString path_;
};
