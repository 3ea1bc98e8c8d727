/*
 * Builds the about page's strings from Qt's system information and the program's constants.
 */
#include "about_info.h"

#include "program_info.h"

#include <QSysInfo>

QString platformName()
{
    // Only linux and freebsd get capitalised names; other kernel types pass as QSysInfo reports
    // them.
    QString system = QSysInfo::kernelType();
    if (system == QLatin1String("linux"))
        system = QStringLiteral("Linux");
    else if (system == QLatin1String("freebsd"))
        system = QStringLiteral("FreeBSD");
    return system + ' ' + QSysInfo::currentCpuArchitecture();
}

QString programContact()
{
    return QString::fromUtf8(rizuvor::kProgramContact);
}

QString programHomepage()
{
    return QString::fromUtf8(rizuvor::kProgramHomepage);
}

QString programIssuesPage()
{
    // An empty homepage yields just "/issues".
    return programHomepage() + QStringLiteral("/issues");
}
