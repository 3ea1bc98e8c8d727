/*
 * Makes and removes test directories, switches the working directory for a scope, and reads and
 * writes whole files. It throws std::runtime_error when a directory cannot be made or a file
 * cannot be read or written.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace rizuvor::test {

TempDir::TempDir(const fs::path& base)
{
    std::random_device seed;
    std::mt19937_64 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name is random, one out of a billion, with up to 100 tries before giving up.
        const fs::path path = base / ("rizuvor-test-" + std::to_string(pick() % 1'000'000'000));
        // Fails when the name is taken, like mkdir.
        if (fs::create_directory(path)) {
            // Only the owner may read, write or enter the directory.
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
            path_ = path;
            return;
        }
    }
    throw std::runtime_error("cannot make a directory under " + base.string());
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Tests take permissions away; give them back so everything goes.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinks are skipped, so the permissions of what they point to are left alone.
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Every error goes into ec, so the destructor never throws; whatever cannot be removed stays.
    fs::remove_all(path_, ec);
}

std::string TempDir::makeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const fs::path path = path_ / name;
    // A name may include subdirectories, which are made first.
    fs::create_directories(path.parent_path());
    writeFile(path, bytes);
    return path.string();
}

WorkingDirectory::WorkingDirectory(const fs::path& dir) : previous_(fs::current_path())
{
    // This changes the working directory of the whole process; the destructor goes back to the
    // saved one and ignores errors.
    fs::current_path(dir);
}

WorkingDirectory::~WorkingDirectory()
{
    std::error_code ec;
    fs::current_path(previous_, ec);
}

std::vector<std::uint8_t> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    // Reads to end of file as bytes; an empty file gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

fs::path corpusDir()
{
    // A program built for another system reads it there under another name.
    if (const char* given = std::getenv("RIZUVOR_CORPUS_DIR"); given && *given)
        return fs::u8path(given);
    return RIZUVOR_CORPUS_DIR;
}

}  // namespace rizuvor::test
