// libFuzzer target: the JPEG pass over any bytes, without options and with
// every one on.
#include "pass_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rizuvor::fuzz;
    const Bytes source(data, data + size);
    const PassRun plain = runJpeg(source);
    checkJpeg(source, plain);
    constexpr rizuvor::StripOptions kAll{.keepOrientation = true, .keepIcc = true, .removeTrailer = true};
    checkJpegWithOptions(source, plain, runJpeg(source, kAll), kAll);
    return 0;
}
