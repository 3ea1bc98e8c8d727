/*
 * Chooses qx32.ini beside the executable when that folder exists, is writable and lies outside the
 * listed system folders; otherwise it chooses rizuvor/qx32.ini under the generic config location.
 */
#include "settings_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kFileName = QStringLiteral("qx32.ini");

bool isSystemProgramFolder(const QString& dir)
{
    // The canonical path resolves symlinks, so a link that points into /usr is caught. The '/'
    // suffix in the check keeps a path like "/usrx" from matching "/usr".
    const QString path = QFileInfo(dir).canonicalFilePath();
    for (const char* folder : {"/usr", "/bin", "/sbin", "/lib", "/etc"}) {
        const QString system = QString::fromLatin1(folder);
        if (path == system || path.startsWith(system + '/'))
            return true;
    }
    return false;
}

}  // namespace

QString settingsFileFor(const QString& executableDir)
{
    const QFileInfo dir(executableDir);
    if (dir.isDir() && dir.isWritable() && !isSystemProgramFolder(executableDir))
        return QDir(executableDir).filePath(kFileName);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/rizuvor/")
           + kFileName;
}
