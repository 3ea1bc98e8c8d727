#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace rizuvor::test {

TempDir::TempDir(const fs::path& base)
{
    std::string pattern = (base / "rizuvor-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed under " + base.string());
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // Tests take permissions away; give them back so everything goes.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::makeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    const fs::path path = path_ / name;
    fs::create_directories(path.parent_path());
    writeFile(path, bytes);
    return path.string();
}

WorkingDirectory::WorkingDirectory(const fs::path& dir) : previous_(fs::current_path())
{
    fs::current_path(dir);
}

WorkingDirectory::~WorkingDirectory()
{
    std::error_code ec;
    fs::current_path(previous_, ec);
}

std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

fs::path corpusDir()
{
    return RIZUVOR_CORPUS_DIR;
}

}  // namespace rizuvor::test
