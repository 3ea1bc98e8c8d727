// The window's words for a file a run could not clean.
#pragma once

#include "skip.h"

#include <QString>

// "Пропущен (только для чтения) - PATH": the report line of a skipped file.
QString skippedLine(const QString& path, const rizuvor::Skip& skip);

// Why, in the window's language; the system's reason as the system words it.
QString skipReasonText(const rizuvor::Skip& skip);
