/*
 * A list whose entries each keep their full path under kPathRole; fill rebuilds it from
 * directory_, setDirectory enters a new directory through enterDirectory before refilling and
 * announcing it, and openEntry moves there on activation or reports why it could not.
 */
#include "directory_chooser.h"

#include "working_directory.h"

#include <QCollator>
#include <QDir>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kPathRole = Qt::UserRole;

}  // namespace

DirectoryChooser::DirectoryChooser(QWidget* parent)
    : QListWidget(parent), directory_(QDir::cleanPath(QDir::currentPath()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, &DirectoryChooser::openEntry);
    fill();
}

bool DirectoryChooser::setDirectory(const QString& dir)
{
    if (dir.isEmpty())
        return false;
    // A relative dir is resolved from directory_ and cleaned; e.g. "../x" from "/home/a" gives
    // "/home/x".
    const QString target = QDir::cleanPath(QDir(directory_).absoluteFilePath(dir));
    if (target == directory_)
        return false;
    // A nonzero code keeps directory_ and is kept for openEntry's cannotEnter.
    lastError_ = rizuvor::enterDirectory(target.toStdString());
    if (lastError_ != 0)
        return false;
    directory_ = target;
    fill();
    emit directoryChanged(directory_);
    return true;
}

void DirectoryChooser::fill()
{
    clear();

    // The folders on the path, from the root down to the directory itself.
    const QStringList parts = directory_.split('/', Qt::SkipEmptyParts);
    // Indent depth: the root 0, each folder on the path one more, subfolders one deeper than the
    // last.
    addEntry(QStringLiteral("/"), QStringLiteral("/"), 0, true);
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += '/' + parts[i];
        addEntry(path, parts[i], static_cast<int>(i) + 1, true);
    }
    QListWidgetItem* current = currentDirectoryItem();

    QStringList subfolders = QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Subfolders are sorted by a case-insensitive collator, not by raw code points.
    std::sort(subfolders.begin(), subfolders.end(), collator);
    // Keeps subfolders of the root from starting with "//".
    const QString prefix = directory_ == QStringLiteral("/") ? QString() : directory_;
    for (const QString& name : subfolders)
        addEntry(prefix + '/' + name, name, static_cast<int>(parts.size()) + 1, false);

    setCurrentItem(current);
    scrollToItem(current);
}

void DirectoryChooser::addEntry(const QString& path, const QString& name, int depth, bool onPath)
{
    auto* entry = new QListWidgetItem(QString(depth * 2, ' ') + name, this);
    entry->setIcon(style()->standardIcon(onPath ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    entry->setData(kPathRole, path);
}

QListWidgetItem* DirectoryChooser::currentDirectoryItem() const
{
    for (int row = count() - 1; row >= 0; --row)
        if (item(row)->data(kPathRole).toString() == directory_)
            return item(row);
    // Null only if no row holds directory_.
    return nullptr;
}

void DirectoryChooser::openEntry(QListWidgetItem* entry)
{
    const QString path = entry->data(kPathRole).toString();
    // setDirectory answers false for the current directory too, so that case is ruled out before
    // the selection is reset and cannotEnter raised.
    if (setDirectory(path) || path == directory_)
        return;
    setCurrentItem(currentDirectoryItem());
    emit cannotEnter(path, lastError_);
}
