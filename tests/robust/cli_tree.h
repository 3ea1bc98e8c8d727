// A copy of the corpus laid out as a small tree for the command line, and
// the state each of its files must be in.
#pragma once

#include "memory_file.h"

#include <filesystem>
#include <map>
#include <string>

namespace rizuvor::test {

struct TreeFile {
    Bytes original;
    Bytes cleaned;  // as a complete run leaves it
    std::uint32_t mode = 0644;
};

// Relative path in the tree -> what it holds.
using TreeFiles = std::map<std::string, TreeFile>;

// The corpus files, half of them in a subfolder, with a mix of modes; the
// cleaned bytes come from one complete run of rizuvor-cli.
const TreeFiles& corpusTree();
void layTree(const std::filesystem::path& root, const TreeFiles& files);

// Every file is as it was or cleaned and keeps its mode; the tree holds
// nothing else, but "$.tmp" in its root when tempCopyMayStay, and a hidden
// ".rizuvor-*" copy when the copies crossed file systems (the one thing a
// kill between naming it and renaming it can leave). Answers what is wrong,
// empty when nothing is.
std::string checkTreeWhole(const std::filesystem::path& root, const TreeFiles& files, bool tempCopyMayStay,
                           bool crossedFileSystems);
// Every file is cleaned, with the same allowance for crossed file systems.
std::string checkTreeCleaned(const std::filesystem::path& root, const TreeFiles& files, bool crossedFileSystems);

}  // namespace rizuvor::test
