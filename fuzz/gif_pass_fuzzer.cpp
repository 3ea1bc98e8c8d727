// libFuzzer target: the GIF pass over any bytes, without options and with
// the ICC profile kept.
#include "pass_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rizuvor::fuzz;
    const Bytes source(data, data + size);
    checkGif(source, runGif(source));
    checkGifWithOptions(source, runGif(source, {.keepIcc = true}));
    return 0;
}
