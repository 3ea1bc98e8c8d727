/*
 * Turns a job's result into its report line: a replaced file gives its pass result, another
 * recognised file "none", and an unrecognised one nothing.
 */
#include "job_result.h"

namespace rizuvor {

std::string reportLine(const JobResult& result, const std::string& path)
{
    const std::string mark = result.readOnly ? kReadOnlyMark : "";
    if (result.replaced)
        return "Del: " + std::to_string(result.PassResult) + " - " + path + mark;
    if (result.PassResult != -1)
        return "none - " + path + mark;
    return {};
}

}  // namespace rizuvor
