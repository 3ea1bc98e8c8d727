/*
 * Turns a skip (a reason plus an errnum) into the words the window's report shows. skipReasonText
 * picks a fixed translated phrase for each reason. For an unreadable folder it appends the
 * system's wording, and for OtherError it gives the system's wording alone. skippedLine then puts
 * that phrase and the path into one translated template.
 */
#include "skip_texts.h"

#include "system_reason.h"

#include <QCoreApplication>

using rizuvor::SkipReason;

QString skipReasonText(const rizuvor::Skip& skip)
{
    // Worded once before the switch, although only UnreadableFolder and the fallback below use it.
    const QString system = systemReason(skip.errnum);
    switch (skip.reason) {
    case SkipReason::EmptyPath:
        return QCoreApplication::translate("SkipTexts", "пустое имя");
    case SkipReason::Missing:
        return QCoreApplication::translate("SkipTexts", "нет такого файла");
    case SkipReason::Directory:
        return QCoreApplication::translate("SkipTexts", "это каталог");
    case SkipReason::NotRegularFile:
        return QCoreApplication::translate("SkipTexts", "не обычный файл");
    case SkipReason::Link:
        return QCoreApplication::translate("SkipTexts", "символьная ссылка");
    case SkipReason::ReadOnly:
        return QCoreApplication::translate("SkipTexts", "только для чтения");
    case SkipReason::ReadOnlyFileSystem:
        return QCoreApplication::translate("SkipTexts", "файловая система только для чтения");
    case SkipReason::AccessDenied:
        return QCoreApplication::translate("SkipTexts", "нет доступа");
    case SkipReason::NotPermitted:
        return QCoreApplication::translate("SkipTexts", "запись запрещена системой");
    case SkipReason::TemporaryCopy:
        return QCoreApplication::translate("SkipTexts", "это временная копия $.tmp");
    case SkipReason::UnreadableFolder:
        return QCoreApplication::translate("SkipTexts", "каталог не читается: ") + system;
    case SkipReason::OtherError:
        break;
    }
    // OtherError, and any value the switch does not name, shows just the system's reason for
    // errnum.
    return system;
}

QString skippedLine(const QString& path, const rizuvor::Skip& skip)
{
    // The template shares the SkipTexts context with the reasons, so one translation replaces
    // both. The two-string arg fills %1 and %2 in a single pass, so a "%1" inside the path is not
    // substituted again.
    return QCoreApplication::translate("SkipTexts", "Пропущен (%1) - %2").arg(skipReasonText(skip), path);
}
