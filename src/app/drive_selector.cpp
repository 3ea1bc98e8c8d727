/*
 * A combo box of mounted volumes' roots, valid and ready, sorted by path. followDirectory records
 * each directory the chooser shows as the last one on its volume and selects that volume, adding
 * it if absent; chooseVolume moves the chooser to the remembered directory, falls back to the
 * root, and if both fail selects the chooser's volume again.
 */
#include "drive_selector.h"

#include "directory_chooser.h"

#include <QStorageInfo>

#include <algorithm>

DriveSelector::DriveSelector(DirectoryChooser* directories, QWidget* parent)
    : QComboBox(parent), directories_(directories)
{
    // Long mount paths are shortened in the box instead of widening the window.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& volume : volumes)
        if (volume.isValid() && volume.isReady())
            addItem(volume.rootPath());

    // Synced once before connecting, so the box starts on the chooser's volume.
    followDirectory(directories_->directory());
    connect(directories_, &DirectoryChooser::directoryChanged, this, &DriveSelector::followDirectory);
    connect(this, &QComboBox::activated, this, &DriveSelector::chooseVolume);
}

void DriveSelector::followDirectory(const QString& dir)
{
    const QString root = QStorageInfo(dir).rootPath();
    // A directory whose volume cannot be found changes nothing.
    if (root.isEmpty())
        return;
    lastDirectoryOnVolume_[root] = dir;
    int index = findText(root);
    if (index < 0) {
        addItem(root);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void DriveSelector::chooseVolume(int index)
{
    const QString root = itemText(index);
    // Without a remembered directory the volume's root is used.
    const QString dir = lastDirectoryOnVolume_.value(root, root);
    // Choosing the volume already shown, with its remembered directory current, does nothing.
    if (dir == directories_->directory())
        return;
    // A volume that cannot be entered leaves the chooser, and so the selector, where they were.
    if (!directories_->setDirectory(dir) && !directories_->setDirectory(root))
        followDirectory(directories_->directory());
}
