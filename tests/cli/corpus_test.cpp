// rizuvor-cli over a copy of the real-world corpus: nothing grows, the image
// data of every replaced file is untouched and still decodes to the same
// pixels, and nothing is left behind.
#include "file_cleaner.h"
#include "memory_file.h"
#include "process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;

// Offset of the first SOS marker, found by walking the segments (payloads
// may hold 0xFF 0xDA themselves); npos when there is none.
std::size_t firstScan(const Bytes& jpeg)
{
    // Starts past the two-byte SOI at offset 0.
    std::size_t at = 2;
    while (at + 1 < jpeg.size()) {
        // Bytes outside a marker are stepped over one at a time.
        if (jpeg[at] != 0xFF) {
            ++at;
            continue;
        }
        const std::uint8_t code = jpeg[at + 1];
        // A run of 0xFF is fill before a marker code, so only the last 0xFF of it starts the
        // marker.
        if (code == 0xFF) {
            ++at;
            continue;
        }
        if (code == 0xDA)
            return at;
        // EOI before any SOS means the file has no scan.
        if (code == 0xD9)
            return std::string::npos;
        // SOI, TEM and RST0 to RST7 carry no length, and no length can be read with fewer than two
        // bytes after the marker; these cases step just past the marker.
        if (code == 0xD8 || code == 0x01 || (code >= 0xD0 && code <= 0xD7) || at + 3 >= jpeg.size()) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's: FF E0 00 10 moves at by 2 + 16
        // = 18.
        at += 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return std::string::npos;
}

Bytes tail(const Bytes& bytes, std::size_t from)
{
    // Copies the bytes from offset from to the end; from must not exceed the size.
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.end());
}

ProcessResult decode(const std::string& path, bool isGif)
{
    // Each decoder writes the pixels to standard output, which is compared before and after
    // cleaning.
    return isGif ? runProcess({"gif2rgb", "-1", path}) : runProcess({"djpeg", "-ppm", path});
}

TEST(Corpus, CleanedFilesKeepTheirPictures)
{
    const fs::path corpus = corpusDir();
    if (!fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus at " << corpus;
    const bool canDecode = haveProgram("djpeg") && haveProgram("gif2rgb");

    TempDir work;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        const std::string ext = entry.path().extension();
        if (ext != ".jpg" && ext != ".gif")
            continue;
        fs::copy_file(entry.path(), work.path() / entry.path().filename());
        // The copies keep the corpus files' permissions, so owner write is added for the CLI to be
        // able to replace them.
        fs::permissions(work.path() / entry.path().filename(), fs::perms::owner_write, fs::perm_options::add);
        names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());

    std::vector<std::string> args{RIZUVOR_CLI, "--report"};
    args.insert(args.end(), names.begin(), names.end());
    // Runs in the work directory with bare names, so report lines carry the same names used as
    // keys below.
    const ProcessResult r = runProcess(args, work.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::map<std::string, std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) {
        const auto dash = line.find(" - ");
        // Maps each file name to the text before " - ", either "Del: N" or "none"; summary lines
        // are skipped.
        if (dash != std::string::npos && (line.rfind("Del: ", 0) == 0 || line.rfind("none", 0) == 0))
            lines[line.substr(dash + 3)] = line.substr(0, dash);
    }

    int replaced = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Bytes original = readFile(corpus / name);
        const Bytes cleaned = readFile(work / name);
        ASSERT_TRUE(lines.count(name)) << "no report line";
        EXPECT_LE(cleaned.size(), original.size());
        const bool isGif = fs::path(name).extension() == ".gif";
        const bool wasReplaced = lines[name].rfind("Del: ", 0) == 0;
        if (!wasReplaced) {
            // Left alone, but for what followed a GIF's trailer.
            EXPECT_TRUE(std::equal(cleaned.begin(), cleaned.end(), original.begin()));
            continue;
        }
        ++replaced;
        if (!isGif) {
            // Everything from the first SOS on must survive unchanged as the end of the cleaned
            // file; only segments before it may go.
            const std::size_t scan = firstScan(original);
            if (scan != std::string::npos) {
                const Bytes rest = tail(original, scan);
                ASSERT_GE(cleaned.size(), rest.size());
                EXPECT_TRUE(std::equal(rest.begin(), rest.end(), cleaned.end() - static_cast<long>(rest.size())))
                    << "image data changed";
            }
        }
        if (canDecode) {
            const ProcessResult before = decode(corpus / name, isGif);
            // Pixels are compared only for originals the decoder accepts.
            if (before.exitCode == 0) {
                const ProcessResult after = decode(work / name, isGif);
                EXPECT_EQ(after.exitCode, 0) << after.err;
                EXPECT_TRUE(before.out == after.out) << "pixels differ";
            }
        }
    }
    // Guards against a run that skipped everything (say, read-only copies).
    EXPECT_GT(replaced, static_cast<int>(names.size()) / 3);
    EXPECT_FALSE(fs::exists(work / kTempName));
    // Counting every entry catches any leftover file, not just one at the temporary name.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work.path()))
        ++entries;
    EXPECT_EQ(entries, names.size()) << "something was left behind";
}

}  // namespace
}  // namespace rizuvor::test
