/*
 * Turns desktop arguments into absolute, cleaned paths; a file: URL becomes its local path, and
 * one yielding an empty path, such as a non-local URL, is dropped.
 */
#include "command_line_paths.h"

#include <QDir>
#include <QUrl>

QStringList commandLinePaths(const QStringList& arguments, const QString& workingDir)
{
    const QDir base(workingDir);
    QStringList paths;
    for (const QString& argument : arguments) {
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:")))
            path = QUrl(argument).toLocalFile();
        if (path.isEmpty())
            continue;
        paths.append(QDir::cleanPath(base.absoluteFilePath(path)));
    }
    return paths;
}
