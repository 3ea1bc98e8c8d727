// What the robustness tests of the job share: scratch directories on a
// chosen file system, one job run with its report and error, the cleaned
// reference of a corpus file, and the checks that say a file came through
// whole.
#pragma once

#include "file_cleaner.h"
#include "file_system.h"
#include "memory_file.h"
#include "temp_dir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rizuvor::test {

// A fresh directory under a base, removed with everything in it at the end.
using ScratchDir = TempDir;

// A directory on another file system than the temporary one, or empty.
std::filesystem::path otherFileSystemBase();

// A small file system of its own (tmpfs of the given size) mounted over dir,
// which it makes, for the object's life. Only root may mount: mounted() says.
class ScratchMount {
public:
    explicit ScratchMount(const std::filesystem::path& dir, const char* size = "1m");
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    bool makeReadOnly() const;
    // Fills what is left of it with one file.
    void fill() const;

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

struct JobRun {
    bool opened = false;  // the open check passed
    bool raised = false;  // the job raised IoError
    std::string error;
    std::vector<std::string> lines;  // report lines
    bool reportedCleaned() const;
};

// One list-run step as the runs make it: the open check, then the job, with
// workDir as the working directory.
JobRun cleanOnce(FileSystem& fileSystem, const std::filesystem::path& workDir, const std::string& path,
                 JobOptions options = {});

// A corpus file as it is and as a complete, unhindered job leaves it.
struct Reference {
    Bytes original;
    Bytes cleaned;
};
const Reference& referenceFor(const std::string& corpusName);
Bytes cleanedBytes(const Bytes& original);
std::vector<std::string> corpusNames();
// A name that GoogleTest accepts in a test's name.
std::string testNameOf(std::string name);

// The whole content of a file, read in one go.
Bytes readBytes(const std::filesystem::path& path);
// Whether the long runs were asked for (RIZUVOR_STRESS set): every corpus
// file in every place rather than a sample.
bool stressRun();
// What a file keeps across its cleaning, as FileAttributes::mode holds it:
// permission bits on POSIX, attribute bits on Windows. A plain file's, and
// a set of every kind a test puts files in.
extern const std::uint32_t kPlainFile;
std::vector<std::uint32_t> keptPropertyCases();
// Whether a file can be given those bits here at all: Wine, say, shows
// every file as archived and keeps no not-content-indexed mark.
bool systemKeeps(std::uint32_t mode);
// Puts bytes at path with the given permission or attribute bits.
void placeFile(const std::filesystem::path& path, const Bytes& bytes, std::uint32_t mode);
// Overwrites a file's bytes in place, keeping the file (and its other names).
void writeBytesInPlace(const std::filesystem::path& path, const Bytes& bytes);
std::uint32_t modeOf(const std::filesystem::path& path);

// Whether a process of its own for every killed job is cheap enough to kill
// jobs on every corpus file in a quick run.
extern const bool kKillsAreCheap;
// cleanOnce on the real file system in a process of its own, which ends
// on the spot, as a kill would end it, at the n-th operation of the job.
void cleanOnceKilledAt(const std::filesystem::path& workDir, const std::filesystem::path& file, std::int64_t n);
// The names in dir other than those expected.
std::vector<std::string> strayNames(const std::filesystem::path& dir, const std::vector<std::string>& expected);

}  // namespace rizuvor::test
