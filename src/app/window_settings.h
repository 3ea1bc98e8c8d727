// The settings the window keeps between starts in "qx32.ini", section QX,
// in the order they are read and written: the six the window always had,
// then those added since.
#pragma once

#include <QString>

// The defaults are the window's state at start-up.
struct WindowSettings {
    // The top-left corner of the window's client area on the screen.
    int left = 193;
    int top = 113;
    bool onTop = true;
    bool report = false;
    bool reportDir = false;
    QString lastDir;
    bool sync = false;  // each replaced file on the disk before the next
    // What cleaning keeps, and whether it takes what follows a JPEG's picture.
    bool keepOrientation = false;
    bool keepIcc = false;
    bool keepDates = false;
    bool removeTrailer = false;
    bool detailed = false;  // the report lists each file's pieces
};

// Each key missing or unreadable keeps the value it has in current.
WindowSettings readWindowSettings(const QString& fileName, const WindowSettings& current);
// Raises ProfileWriteError at the first key that cannot be written; the
// keys after it are not written. A missing folder of the file is made.
void writeWindowSettings(const QString& fileName, const WindowSettings& settings);
