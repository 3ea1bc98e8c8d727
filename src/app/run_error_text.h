// The words of the error box when an error ends a run: the engine's error
// told in the window's language, naming the file or, when the temporary
// copy failed, the working folder and what to do.
#pragma once

#include <QString>

#include <exception>

// workingFolder: the run's working directory, where the copy is made.
QString runErrorText(const std::exception& error, const QString& workingFolder);

// The system's reason for errnum in the window's language: the platform's
// words where the window has none of its own.
QString systemReason(int errnum);
