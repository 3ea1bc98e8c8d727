// The system's reason for a failure, in the window's language.
#pragma once

#include <QString>

// The window's own words for the common errnum values, the platform's for
// the others.
QString systemReason(int errnum);
