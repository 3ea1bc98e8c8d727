/*
 * Words an errnum for the window. Under the English translation it uses strerror; otherwise it
 * uses the Russian phrase in kSystemReasons, falling back to strerror for errnum values the table
 * lacks.
 */
#include "system_reason.h"

#include "window_language.h"
#include "window_texts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using window_texts::kSystemReasons;
using window_texts::SystemReason;

QString systemReason(int errnum)
{
    if (windowSpeaksEnglish())
        return QString::fromLocal8Bit(std::strerror(errnum));
    const auto found = std::find_if(std::begin(kSystemReasons), std::end(kSystemReasons),
                                    [&](const SystemReason& known) { return known.errnum == errnum; });
    if (found != std::end(kSystemReasons))
        return found->shown;
    return QString::fromLocal8Bit(std::strerror(errnum));
}
