/*
 * Builds the error box text. An IoError whose action has a shown form gets a message naming the
 * action, the file or the working folder, and a reason. Any other exception, or an action without
 * a shown form, gets the generic text built from what().
 */
#include "run_error_text.h"

#include "escaped_name.h"
#include "file_cleaner.h"
#include "io_error.h"
#include "system_reason.h"
#include "window_language.h"
#include "window_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

using namespace window_texts;

namespace {

QString shownName(const std::string& path)
{
    return QString::fromStdString(rizuvor::escapedName(path));
}

QString translated(const char* text)
{
    return QCoreApplication::translate("RunErrors", text);
}

QString shownAction(const std::string& action)
{
    // In any other language the action is looked up in kErrorActions; an unknown action gives an
    // empty string, which runErrorText handles as it would a non-IoError.
    if (windowSpeaksEnglish())
        return QString::fromStdString(action);  // the engine speaks English
    const auto found = std::find_if(std::begin(kErrorActions), std::end(kErrorActions),
                                    [&](const ErrorAction& known) { return action == known.engine; });
    return found == std::end(kErrorActions) ? QString() : found->shown;
}

QString reasonOf(const rizuvor::IoError& error)
{
    // A nonzero errno takes priority over the engine's reason text.
    if (error.errnum() != 0)
        return systemReason(error.errnum());
    if (error.reason() == rizuvor::kChangedWhileCleaned)
        return translated(kChangedWhileCleaned);
    return QString::fromStdString(error.reason());
}

}  // namespace

QString runErrorText(const std::exception& error, const QString& workingFolder)
{
    const auto* io = dynamic_cast<const rizuvor::IoError*>(&error);
    const QString action = io ? shownAction(io->action()) : QString();
    if (action.isEmpty())
        return translated(kOtherError).arg(QString::fromUtf8(error.what()));

    const QString reason = reasonOf(*io);
    const QString folder = shownName(workingFolder.toStdString());
    // The working folder itself, or the temporary copy in it: not a picture.
    if (io->path() == ".")
        return translated(kLockWorkingFolder).arg(folder, reason);
    // The temporary copy is reported as a working-folder error only when there is a reason;
    // without one it falls through to the file message, naming kTempName.
    if (io->path() == rizuvor::kTempName && !reason.isEmpty())
        return translated(kWorkingFolderError).arg(action, folder, reason);
    const QString file = shownName(io->path());
    // The file message has a reason slot only when a reason exists.
    return reason.isEmpty() ? translated(kFileErrorWithoutReason).arg(action, file) : translated(kFileError).arg(action, file, reason);
}
