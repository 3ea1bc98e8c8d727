#include "directory_label.h"

#include "path_elision.h"

DirectoryLabel::DirectoryLabel(QWidget* parent) : QLabel(parent)
{
    // The label keeps its width; a long path is shortened, never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void DirectoryLabel::setPath(const QString& path)
{
    path_ = path;
    setToolTip(path);
    showPath();
}

void DirectoryLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showPath();
}

void DirectoryLabel::showPath()
{
    const int width = contentsRect().width();
    setText(width > 0 ? elidePath(path_, fontMetrics(), width) : path_);
}
