/*
 * Shared helpers for the robustness tests. cleanOnce runs the open check and one job through the
 * cleaner, with a given file system and working directory, and gathers the report lines and any
 * IoError into a JobRun. referenceFor makes each corpus file's cleaned form once by running an
 * unhindered cleanOnce on a copy in a scratch directory, so the tests' checks rest on that native
 * job. The rest lists corpus and stray names, rewrites bytes in place and reads the stress switch.
 */
#include "job_harness.h"

#include "file_cleaner.h"
#include "io_error.h"
#include "native_file_system.h"
#include "temp_dir.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <fstream>

namespace fs = std::filesystem;

namespace rizuvor::test {

void ScratchMount::fill() const
{
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // The loop ends on the first failed write; flushing after each block hands the bytes to the
    // file system, so a full mount shows up as a stream error.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
        filler.flush();
}

bool JobRun::reportedCleaned() const
{
    // A line counts as cleaned only if it starts with "Del: "; rfind from position 0 is a prefix
    // test.
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Del: ", 0) == 0; });
}

JobRun cleanOnce(FileSystem& fileSystem, const fs::path& workDir, const std::string& path, JobOptions options)
{
    // Made before the cleaner, so the open check and the whole job run with workDir as the working
    // directory.
    WorkingDirectory cwd(workDir);
    FileCleaner cleaner(fileSystem, options);
    NoProgress progress;
    JobRun run;
    try {
        OpenCheck check = cleaner.CanOpen(path);
        // When the check refuses, no job runs: lines stays empty and raised stays false.
        run.opened = static_cast<bool>(check);
        if (run.opened) {
            const std::string line = reportLine(cleaner.CleanFile(std::move(*check.file), progress), path);
            if (!line.empty())
                run.lines.push_back(line);
        }
    } catch (const IoError& e) {
        // Only IoError is caught; any other exception reaches the calling test.
        run.raised = true;
        run.error = e.what();
    }
    return run;
}

Bytes cleanedBytes(const Bytes& original)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "sample";
    placeFile(file, original, kPlainFile);
    NativeFileSystem native;
    const JobRun run = cleanOnce(native, dir.path(), file.string());
    // Comparisons against a reference from a failed job would mean nothing, so this throws
    // instead.
    if (run.raised)
        throw std::runtime_error("the reference job failed: " + run.error);
    return readBytes(file);
}

const Reference& referenceFor(const std::string& corpusName)
{
    // The cache is filled once per corpus name per process. std::map keeps element addresses on
    // insert, so returned references stay valid.
    static std::map<std::string, Reference> references;
    auto found = references.find(corpusName);
    if (found == references.end()) {
        Reference reference;
        reference.original = readBytes(corpusDir() / corpusName);
        reference.cleaned = cleanedBytes(reference.original);
        found = references.emplace(corpusName, std::move(reference)).first;
    }
    return found->second;
}

std::vector<std::string> corpusNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(corpusDir()))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    // Sorting keeps the list of cases in the same order from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string testNameOf(std::string name)
{
    // For example, "exif_gps.jpg" becomes "exif_gps_jpg".
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

Bytes readBytes(const fs::path& path)
{
    return readFile(path);
}

bool stressRun()
{
    return std::getenv("RIZUVOR_STRESS") != nullptr;
}

void writeBytesInPlace(const fs::path& path, const Bytes& bytes)
{
    // in|out opens the existing file without truncating or replacing it, so it stays the same
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    const bool written = static_cast<bool>(
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())));
    file.close();
    // This trims old trailing bytes. For example, a 10-byte file given 6 new bytes ends at 6
    // bytes.
    fs::resize_file(path, bytes.size());
    if (!written)
        throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> strayNames(const fs::path& dir, const std::vector<std::string>& expected)
{
    std::vector<std::string> stray;
    // Directory order is unspecified, so callers compare the result with an empty list or sort it.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            stray.push_back(name);
    }
    return stray;
}

}  // namespace rizuvor::test
