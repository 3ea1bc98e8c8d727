// The drive selector bound to a directory chooser: the mounted volumes.
// Choosing one moves the chooser to the directory it last showed on that
// volume, or to the volume's root; the selector follows the chooser.
#pragma once

#include <QComboBox>
#include <QHash>

class DirectoryChooser;

class DriveSelector : public QComboBox {
    Q_OBJECT
public:
    DriveSelector(DirectoryChooser* directories, QWidget* parent = nullptr);

private:
    void followDirectory(const QString& dir);
    void chooseVolume(int index);

    DirectoryChooser* directories_;
    QHash<QString, QString> lastDirectoryOnVolume_;
};
