// Shortens a path for display by putting "..." in place of its leading
// directories, keeping as many trailing ones as fit.
#pragma once

#include <QString>

class QFontMetrics;

QString elidePath(const QString& path, const QFontMetrics& metrics, int width);
