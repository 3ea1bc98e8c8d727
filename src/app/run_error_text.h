// The words of the error box when an error ends a run: the engine's error
// told in the window's language, naming the file or, when the temporary
// copy failed, the working folder and what to do.
#pragma once

#include <QString>

#include <exception>

// workingFolder: the run's working directory, where the copy is made.
QString runErrorText(const std::exception& error, const QString& workingFolder);
