#include "skip_texts.h"

#include <cstring>

using rizuvor::SkipReason;

QString skipReasonText(const rizuvor::Skip& skip)
{
    const QString system = QString::fromLocal8Bit(std::strerror(skip.errnum));
    switch (skip.reason) {
    case SkipReason::EmptyPath:
        return QStringLiteral("пустое имя");
    case SkipReason::Missing:
        return QStringLiteral("нет такого файла");
    case SkipReason::Directory:
        return QStringLiteral("это каталог");
    case SkipReason::NotRegularFile:
        return QStringLiteral("не обычный файл");
    case SkipReason::Link:
        return QStringLiteral("символьная ссылка");
    case SkipReason::ReadOnly:
        return QStringLiteral("только для чтения");
    case SkipReason::ReadOnlyFileSystem:
        return QStringLiteral("файловая система только для чтения");
    case SkipReason::AccessDenied:
        return QStringLiteral("нет доступа");
    case SkipReason::NotPermitted:
        return QStringLiteral("запись запрещена системой");
    case SkipReason::TemporaryCopy:
        return QStringLiteral("это временная копия $.tmp");
    case SkipReason::UnreadableFolder:
        return QStringLiteral("каталог не читается: ") + system;
    case SkipReason::OtherError:
        break;
    }
    return system;
}

QString skippedLine(const QString& path, const rizuvor::Skip& skip)
{
    return QStringLiteral("Пропущен (") + skipReasonText(skip) + QStringLiteral(") - ") + path;
}
