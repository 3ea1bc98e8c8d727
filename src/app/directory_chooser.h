// The directory chooser: lists the folders on the path of its directory and
// the subfolders of it; opening an entry (double click or Enter) moves there.
// Its directory is the process's working directory: every change sets the
// working directory and raises directoryChanged.
#pragma once

#include <QListWidget>

class DirectoryChooser : public QListWidget {
    Q_OBJECT
public:
    // Starts at the process's working directory.
    explicit DirectoryChooser(QWidget* parent = nullptr);

    // The full path, without a trailing "/" except for the root.
    const QString& directory() const { return directory_; }
    // Empty text or the directory it holds changes nothing; a directory it
    // cannot enter leaves it where it is. A relative path is taken from the
    // chooser's directory. Answers whether it moved.
    bool setDirectory(const QString& dir);

signals:
    void directoryChanged(const QString& dir);
    // An entry the user opened could not be entered; the current directory
    // stays highlighted. errnum: the system's reason.
    void cannotEnter(const QString& dir, int errnum);

private:
    void fill();
    void addEntry(const QString& path, const QString& name, int depth, bool onPath);
    void openEntry(QListWidgetItem* item);
    // The row of the directory itself, the last folder on its path.
    QListWidgetItem* currentDirectoryItem() const;

    QString directory_;
    int lastError_ = 0;  // why the last setDirectory did not move
};
