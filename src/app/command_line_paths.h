// The files a desktop hands the window on its command line ("Open with").
#pragma once

#include <QString>
#include <QStringList>

// Every argument is a path or a file: URL; relative ones are taken from
// workingDir, so that a running instance can use them from wherever it runs.
QStringList commandLinePaths(const QStringList& arguments, const QString& workingDir);
