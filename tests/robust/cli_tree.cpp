/*
 * Builds the corpus as a small tree, lays copies of it down, and checks a tree after a run.
 * corpusTree computes once, through a reference run of the command line, the cleaned bytes each
 * file must end with. layTree writes the original bytes with their modes. checkTreeWhole and
 * checkTreeCleaned both go through check, which compares each file's bytes and mode and then walks
 * the tree for entries that do not belong.
 */
#include "cli_tree.h"

#include "cli_process.h"
#include "file_cleaner.h"
#include "job_harness.h"
#include "temp_dir.h"

#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// A copy that crossed file systems is named beside its file only for the
// moment between link and rename; a kill right then leaves it.
bool isNamedCopy(const std::string& name)
{
    // rfind from position 0 can only match at the start, so this is a prefix test on the bare file
    // name.
    return name.rfind(".rizuvor-", 0) == 0;
}

std::string check(const fs::path& root, const TreeFiles& files, bool cleanedOnly, bool tempCopyMayStay,
                  bool crossedFileSystems)
{
    std::string problems;
    std::set<std::string> expected;
    if (tempCopyMayStay)
        expected.insert(kTempName);
    for (const auto& [name, file] : files) {
        expected.insert(name);
        // Each ancestor folder is expected too, so "sub/a.jpg" also adds "sub". Without this the
        // walk below would report the folder as stray.
        for (fs::path up = fs::path(name).parent_path(); !up.empty(); up = up.parent_path())
            expected.insert(up.string());
        const Bytes now = readBytes(root / name);
        // With cleanedOnly only the cleaned bytes pass; otherwise the original bytes pass as well.
        if (now != file.cleaned && (cleanedOnly || now != file.original))
            problems += name + (cleanedOnly ? " is not cleaned; " : " is neither as it was nor cleaned; ");
        if (modeOf(root / name) != file.mode)
            problems += name + " lost its mode; ";
    }
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), root).string();
        // Names are made relative to root so they match the keys of files and the folders added
        // above.
        if (!expected.count(name) && !(crossedFileSystems && isNamedCopy(it->path().filename().string())))
            problems += "stray " + name + "; ";
    }
    return problems;
}

}  // namespace

const TreeFiles& corpusTree()
{
    static const TreeFiles files = [] {
        static const std::uint32_t modes[] = {0644, 0600, 0640, 0755, 0664};
        TreeFiles tree;
        int index = 0;
        for (const std::string& name : corpusNames()) {
            TreeFile file;
            file.original = readBytes(corpusDir() / name);
            // Modes cycle every five files, and every odd index goes under "sub/". For example,
            // index 3 gives "sub/<name>" with mode 0755.
            file.mode = modes[index % 5];
            tree[(index % 2 ? "sub/" : "") + name] = file;
            ++index;
        }
        ScratchDir reference;
        layTree(reference.path(), tree);
        // The reference run works in its own tree's root. Unless it exits with 0, its cleaned
        // bytes cannot serve as the expected result.
        const CliOutcome run = runCli({reference.path().string()}, reference.path().string());
        if (run.exitCode != 0)
            throw std::runtime_error("the reference run failed: " + run.err);
        for (auto& [name, file] : tree)
            file.cleaned = readBytes(reference.path() / name);
        return tree;
    }();
    return files;
}

void layTree(const fs::path& root, const TreeFiles& files)
{
    for (const auto& [name, file] : files) {
        fs::create_directories((root / name).parent_path());
        placeFile(root / name, file.original, file.mode);
    }
}

std::string checkTreeWhole(const fs::path& root, const TreeFiles& files, bool tempCopyMayStay, bool crossedFileSystems)
{
    return check(root, files, false, tempCopyMayStay, crossedFileSystems);
}

std::string checkTreeCleaned(const fs::path& root, const TreeFiles& files, bool crossedFileSystems)
{
    return check(root, files, true, false, crossedFileSystems);
}

}  // namespace rizuvor::test
