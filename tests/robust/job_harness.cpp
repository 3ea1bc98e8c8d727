#include "job_harness.h"

#include "file_cleaner.h"
#include "io_error.h"
#include "posix_file_system.h"
#include "temp_dir.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rizuvor::test {

fs::path otherFileSystemBase()
{
    struct stat tmp, shm;
    if (::stat(fs::temp_directory_path().c_str(), &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        tmp.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        return {};
    return "/dev/shm";
}

ScratchMount::ScratchMount(const fs::path& dir, const char* size) : dir_(dir)
{
    fs::create_directories(dir);
    mounted_ = ::mount("rizuvor-test", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

ScratchMount::~ScratchMount()
{
    if (mounted_)
        ::umount2(dir_.c_str(), MNT_DETACH);
}

bool ScratchMount::makeReadOnly() const
{
    return mounted_ && ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void ScratchMount::fill() const
{
    std::ofstream filler(dir_ / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
        filler.flush();
}

bool JobRun::reportedCleaned() const
{
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return line.rfind("Del: ", 0) == 0; });
}

JobRun cleanOnce(FileSystem& fileSystem, const fs::path& workDir, const std::string& path, JobOptions options)
{
    WorkingDirectory cwd(workDir);
    FileCleaner cleaner(fileSystem, options);
    NoProgress progress;
    JobRun run;
    try {
        OpenCheck check = cleaner.CanOpen(path);
        run.opened = static_cast<bool>(check);
        if (run.opened) {
            const std::string line = reportLine(cleaner.CleanFile(std::move(*check.file), progress), path);
            if (!line.empty())
                run.lines.push_back(line);
        }
    } catch (const IoError& e) {
        run.raised = true;
        run.error = e.what();
    }
    return run;
}

Bytes cleanedBytes(const Bytes& original)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "sample";
    placeFile(file, original, 0644);
    PosixFileSystem posix;
    const JobRun run = cleanOnce(posix, dir.path(), file.string());
    if (run.raised)
        throw std::runtime_error("the reference job failed: " + run.error);
    return readBytes(file);
}

const Reference& referenceFor(const std::string& corpusName)
{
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
    std::sort(names.begin(), names.end());
    return names;
}

std::string testNameOf(std::string name)
{
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

Bytes readBytes(const fs::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    Bytes bytes;
    std::uint8_t chunk[64 * 1024];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file))
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

bool stressRun()
{
    return std::getenv("RIZUVOR_STRESS") != nullptr;
}

void placeFile(const fs::path& path, const Bytes& bytes, std::uint32_t mode)
{
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    writeFile(path.string(), bytes);
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("chmod failed on " + path.string());
}

void writeBytesInPlace(const fs::path& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    fs::resize_file(path, bytes.size());
    if (!written)
        throw std::runtime_error("cannot write " + path.string());
}

std::uint32_t modeOf(const fs::path& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

std::vector<std::string> strayNames(const fs::path& dir, const std::vector<std::string>& expected)
{
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            stray.push_back(name);
    }
    return stray;
}

}  // namespace rizuvor::test
