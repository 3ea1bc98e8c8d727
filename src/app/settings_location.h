// Where the window keeps "qx32.ini".
#pragma once

#include <QString>

// Beside the executable, a portable copy, when the user can write to that
// folder and it is not one of the system's program folders (where even
// root must not leave a file the package manager does not know); otherwise
// "rizuvor/qx32.ini" in the user's configuration folder ($XDG_CONFIG_HOME,
// by default ~/.config).
QString settingsFileFor(const QString& executableDir);
