/*
 * Keeps WindowSettings as keys of section QX in a profile file, read and written through
 * ProfileFile. Reading starts from the caller's current values, so each key falls back to what was
 * passed in rather than to the struct's defaults. Writing first makes the file's folder, then
 * writes the keys one at a time in the same order as the reads, so a failure partway leaves the
 * earlier keys written.
 */
#include "window_settings.h"

#include "profile_file.h"

#include <QDir>
#include <QFileInfo>

namespace {

// These names are what the file holds; renaming one loses the saved value at the next start, since
// the read then falls back to current.
const QString kSection = QStringLiteral("QX");
const QString kLeft = QStringLiteral("Left");
const QString kTop = QStringLiteral("Top");
const QString kOnTop = QStringLiteral("OnTop");
const QString kReport = QStringLiteral("Report");
const QString kReportDir = QStringLiteral("ReportDir");
const QString kLastDir = QStringLiteral("LastDir");
const QString kSync = QStringLiteral("Sync");
const QString kKeepOrientation = QStringLiteral("KeepOrientation");
const QString kKeepIcc = QStringLiteral("KeepIcc");
const QString kKeepDates = QStringLiteral("KeepDates");
const QString kRemoveTrailer = QStringLiteral("RemoveTrailer");
const QString kDetailed = QStringLiteral("Detailed");

}  // namespace

WindowSettings readWindowSettings(const QString& fileName, const WindowSettings& current)
{
    const ProfileFile file(fileName);
    // Every field is assigned below, so the struct's own defaults never reach the result; only
    // current's values do.
    WindowSettings settings;
    settings.left = file.readInteger(kSection, kLeft, current.left);
    settings.top = file.readInteger(kSection, kTop, current.top);
    settings.onTop = file.readBool(kSection, kOnTop, current.onTop);
    settings.report = file.readBool(kSection, kReport, current.report);
    settings.reportDir = file.readBool(kSection, kReportDir, current.reportDir);
    settings.lastDir = file.readString(kSection, kLastDir, current.lastDir);
    settings.sync = file.readBool(kSection, kSync, current.sync);
    settings.keepOrientation = file.readBool(kSection, kKeepOrientation, current.keepOrientation);
    settings.keepIcc = file.readBool(kSection, kKeepIcc, current.keepIcc);
    settings.keepDates = file.readBool(kSection, kKeepDates, current.keepDates);
    settings.removeTrailer = file.readBool(kSection, kRemoveTrailer, current.removeTrailer);
    settings.detailed = file.readBool(kSection, kDetailed, current.detailed);
    return settings;
}

void writeWindowSettings(const QString& fileName, const WindowSettings& settings)
{
    // The per-user folder exists only once something is kept in it.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    // mkpath's result is not checked; a folder that could not be made surfaces as a failing write
    // below.
    ProfileFile file(fileName);
    // Keep this list in the same order as the reads; a new setting needs a key constant, a read
    // and a write.
    file.writeInteger(kSection, kLeft, settings.left);
    file.writeInteger(kSection, kTop, settings.top);
    file.writeBool(kSection, kOnTop, settings.onTop);
    file.writeBool(kSection, kReport, settings.report);
    file.writeBool(kSection, kReportDir, settings.reportDir);
    file.writeString(kSection, kLastDir, settings.lastDir);
    file.writeBool(kSection, kSync, settings.sync);
    file.writeBool(kSection, kKeepOrientation, settings.keepOrientation);
    file.writeBool(kSection, kKeepIcc, settings.keepIcc);
    file.writeBool(kSection, kKeepDates, settings.keepDates);
    file.writeBool(kSection, kRemoveTrailer, settings.removeTrailer);
    file.writeBool(kSection, kDetailed, settings.detailed);
}
