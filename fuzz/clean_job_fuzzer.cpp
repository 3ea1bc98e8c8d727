// libFuzzer target: the whole job on a real file, with one file operation
// of the job made to fail. The first input byte picks the operation (0: none)
// in its low 7 bits and, in its high bit, turns every option on; the rest is
// the file. Whatever fails, the file ends up as it was or as an
// unhindered job leaves it, with its mode, and no temporary copy stays
// behind unless removing it was what failed.
#include "faulty_file_system.h"
#include "file_cleaner.h"
#include "job_harness.h"
#include "pass_checks.h"
#include "posix_file_system.h"
#include "temp_dir.h"

#include <algorithm>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace rizuvor;
using namespace rizuvor::test;

namespace {

fs::path scratchBase()
{
    const fs::path other = otherFileSystemBase();
    return other.empty() ? fs::temp_directory_path() : other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::int64_t strike = data[0] & 0x7F;
    JobOptions options;
    if (data[0] & 0x80)
        options = {.keepDates = true, .strip = {.keepOrientation = true, .keepIcc = true, .removeTrailer = true}};
    const Bytes original(data + 1, data + size);
    constexpr std::uint32_t kMode = 0640;

    static ScratchDir scratch(scratchBase());
    const fs::path file = scratch.path() / "picture.jpg";
    for (const std::string& name : strayNames(scratch.path(), {}))
        fs::remove(scratch.path() / name);

    placeFile(file, original, kMode);
    PosixFileSystem posix;
    const JobRun whole = cleanOnce(posix, scratch.path(), file.string(), options);
    if (whole.raised)
        fuzz::breach("an unhindered job raised an error");
    const Bytes cleaned = readBytes(file);
    // A file not reported as cleaned is as it was, or a GIF cut by the one
    // byte after its end (which no copy replaces).
    const bool loneByteCut = cleaned.size() + 1 == original.size() &&
                             std::equal(cleaned.begin(), cleaned.end(), original.begin());
    if (!whole.reportedCleaned() && cleaned != original && !loneByteCut)
        fuzz::breach("a file changed without a report line saying so");
    if (!strayNames(scratch.path(), {"picture.jpg"}).empty())
        fuzz::breach("an unhindered job left a file behind");

    placeFile(file, original, kMode);
    FaultyFileSystem faulty(posix);
    faulty.strikeAt(strike);
    const JobRun hindered = cleanOnce(faulty, scratch.path(), file.string(), options);
    const Bytes now = readBytes(file);
    if (now != original && now != cleaned)
        fuzz::breach("a failure left the file neither as it was nor cleaned");
    if (hindered.reportedCleaned() && now != cleaned)
        fuzz::breach("a failure reported as a cleaned file");
    if (modeOf(file) != kMode)
        fuzz::breach("the file lost its mode");
    std::vector<std::string> expected = {"picture.jpg"};
    if (faulty.struck() && faulty.struckOperation() == Operation::Remove)
        expected.push_back(kTempName);
    if (!strayNames(scratch.path(), expected).empty())
        fuzz::breach("a failure left a file behind");
    return 0;
}
