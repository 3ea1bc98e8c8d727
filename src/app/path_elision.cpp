/*
 * Returns the path unchanged when it fits the width; otherwise it tries "..." followed by ever
 * fewer trailing names until one fits, and finally trims the last name from its front.
 */
#include "path_elision.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

const QString kEllipsis = QStringLiteral("...");

bool fits(const QString& text, const QFontMetrics& metrics, int width)
{
    return metrics.horizontalAdvance(text) <= width;
}

}  // namespace

QString elidePath(const QString& path, const QFontMetrics& metrics, int width)
{
    if (fits(path, metrics, width))
        return path;

    const QStringList parts = path.split('/', Qt::SkipEmptyParts);
    // first starts at 1, so at least one leading name is always dropped: "a/b/c" tries ".../b/c",
    // then ".../c".
    for (qsizetype first = 1; first < parts.size(); ++first) {
        const QString candidate = kEllipsis + '/' + parts.mid(first).join('/');
        if (fits(candidate, metrics, width))
            return candidate;
    }

    // Not even the last name fits: keep as much of its end as does.
    QString tail = parts.isEmpty() ? path : '/' + parts.last();
    // With a single name the loop above never runs and this is reached at once; if every character
    // is removed, only "..." is returned, even when that is too wide as well.
    while (!tail.isEmpty() && !fits(kEllipsis + tail, metrics, width))
        tail.remove(0, 1);
    return kEllipsis + tail;
}
