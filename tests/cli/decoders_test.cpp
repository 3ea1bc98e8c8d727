// rizuvor-cli judged by independent decoders, not by our own reading of the
// formats: every GIF of the shared corpus and camera files, and variants of
// each damaged the ways files get damaged, keeps every frame that Pillow and
// gifsicle show, the same; every JPEG that is replaced decodes with djpeg to
// the same pixels, among them files with markers that stand without a length.
#include "memory_file.h"
#include "process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";
// Stray bytes between blocks, as found in damaged files.
constexpr std::uint8_t kStrayBytes[] = {'x', 0xFF, '\n'};
// Stray bytes go before this many of a file's blocks, spread over them.
constexpr std::size_t kStrayPlacesPerFile = 4;
constexpr std::size_t kJunkTailBytes = 3000;
constexpr std::uint8_t kTrailer = 0x3B;

std::vector<fs::path> imageFiles(const std::vector<std::string>& extensions)
{
    std::vector<fs::path> files;
    for (const fs::path& dir : {corpusDir(), corpusDir().parent_path() / "camera"}) {
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string ext = entry.path().extension();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Where the blocks of a GIF begin, the trailer's included, as far as they
// stand one after the other.
std::vector<std::size_t> gifBlocks(const Bytes& gif)
{
    std::vector<std::size_t> blocks;
    if (gif.size() < 13)
        return blocks;
    auto table = [](std::uint8_t packed) -> std::size_t { return packed & 0x80 ? 3u << ((packed & 7) + 1) : 0; };
    auto afterSubBlocks = [&](std::size_t at) {
        while (at < gif.size() && gif[at] != 0)
            at += 1 + gif[at];
        return at + 1;
    };
    std::size_t at = 13 + table(gif[10]);
    while (at < gif.size()) {
        blocks.push_back(at);
        const std::uint8_t byte = gif[at];
        if (byte == 0x21)
            at = afterSubBlocks(at + 2);
        else if (byte == 0x2C && at + 9 < gif.size())
            at = afterSubBlocks(at + 11 + table(gif[at + 9]));
        else if (byte == 0x00)
            at += 1;
        else
            break;
    }
    return blocks;
}

Bytes insertAt(const Bytes& bytes, std::size_t at, const Bytes& inserted)
{
    Bytes out(bytes.begin(), bytes.begin() + static_cast<long>(at));
    out.insert(out.end(), inserted.begin(), inserted.end());
    out.insert(out.end(), bytes.begin() + static_cast<long>(at), bytes.end());
    return out;
}

struct Variant {
    std::string name;
    Bytes bytes;
    // The file whose frames the cleaned variant must show: the variant
    // itself, or for junk appended in place of the trailer the GIF without
    // it (what random bytes make a decoder show is no picture).
    std::string judge;
};

std::vector<Variant> gifVariants(const std::string& stem, const Bytes& gif, const Bytes& another)
{
    std::mt19937 random(static_cast<std::uint32_t>(gif.size()));
    Bytes junk(kJunkTailBytes);
    for (auto& byte : junk)
        byte = static_cast<std::uint8_t>(random());
    const bool hasTrailer = !gif.empty() && gif.back() == kTrailer;
    const Bytes withoutTrailer(gif.begin(), gif.end() - (hasTrailer ? 1 : 0));

    std::vector<Variant> variants{{stem + ".gif", gif, stem + ".gif"}};
    const std::vector<std::size_t> blocks = gifBlocks(gif);
    const std::size_t places = std::min(blocks.size(), kStrayPlacesPerFile);
    for (std::size_t i = 0; i < places; ++i) {
        const std::size_t block = places == 1 ? 0 : i * (blocks.size() - 1) / (places - 1);
        const std::string name = stem + "-stray" + std::to_string(block) + ".gif";
        variants.push_back({name, insertAt(gif, blocks[block], {kStrayBytes[i % std::size(kStrayBytes)]}), name});
    }
    auto own = [&](const std::string& suffix, const Bytes& bytes) {
        variants.push_back({stem + suffix, bytes, stem + suffix});
    };
    if (hasTrailer)
        own("-no-trailer.gif", withoutTrailer);
    own("-junk-after-trailer.gif", gif + junk);
    own("-joined.gif", gif + another);
    variants.push_back({stem + "-junk-tail.gif", withoutTrailer + junk, stem + ".gif"});
    variants.push_back({stem + "-junk-tail-trailer.gif", withoutTrailer + junk + Bytes{kTrailer}, stem + ".gif"});
    return variants;
}

// What decoded_frames.py prints: per path, per decoder, the frame digests,
// "error" last where the decoder found a fault.
using Frames = std::map<std::string, std::map<std::string, std::vector<std::string>>>;
constexpr const char* kDecoders[] = {"pillow", "gifsicle"};

Frames decodedFrames(const std::vector<std::string>& paths)
{
    std::vector<std::string> argv{kPython, RIZUVOR_FRAMES_SCRIPT};
    argv.insert(argv.end(), paths.begin(), paths.end());
    const ProcessResult r = runProcess(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Frames frames;
    std::istringstream out(r.out);
    std::string path;
    for (std::string line; std::getline(out, line);) {
        std::istringstream words(line);
        std::string decoder;
        words >> decoder;
        if (decoder != kDecoders[0] && decoder != kDecoders[1]) {
            path = line;
            continue;
        }
        auto& list = frames[path][decoder];
        list.clear();
        for (std::string frame; words >> frame;)
            list.push_back(frame);
    }
    return frames;
}

bool endsInError(const std::vector<std::string>& frames)
{
    return !frames.empty() && frames.back() == "error";
}

// Each decoder shows from the copy every frame it shows from the original,
// the same and in order, and where it found no fault in the original, no
// other frame. (Decoders differ on damaged files: gifsicle gives up after
// some twenty stray bytes where Pillow reads on.)
void expectSameFrames(const std::map<std::string, std::vector<std::string>>& original,
                      const std::map<std::string, std::vector<std::string>>& copy)
{
    for (const char* decoder : kDecoders) {
        SCOPED_TRACE(decoder);
        const auto& before = original.at(decoder);
        auto after = copy.at(decoder);
        if (!endsInError(before)) {
            // A fault after the last frame (a 0x00 kept where a block
            // begins) hides no frame.
            if (endsInError(after) && after.size() == before.size() + 1)
                after.pop_back();
            EXPECT_EQ(after, before);
            continue;
        }
        const std::size_t sound = before.size() - 1;
        ASSERT_GE(after.size(), sound);
        EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<long>(sound), after.begin()));
    }
}

bool haveDecoders()
{
    return haveProgram("gifsicle") && haveProgram("djpeg") && haveProgram("cjpeg") &&
           runProcess({kPython, "-c", "import PIL"}).exitCode == 0;
}

TEST(Decoders, CleanedGifsShowEveryFrameTheOriginalsShow)
{
    if (!haveDecoders())
        GTEST_SKIP() << "needs gifsicle and Debian's python3-pil (scripts/install-deps.sh)";
    const std::vector<fs::path> gifs = imageFiles({".gif"});
    if (gifs.empty())
        GTEST_SKIP() << "no corpus at " << corpusDir();

    TempDir originals, work;
    std::vector<Variant> variants;
    for (std::size_t i = 0; i < gifs.size(); ++i) {
        const Bytes another = readFile(gifs[(i + 1) % gifs.size()]);
        for (Variant& v : gifVariants(gifs[i].stem(), readFile(gifs[i]), another))
            variants.push_back(std::move(v));
    }
    std::vector<std::string> args{RIZUVOR_CLI};
    for (const Variant& v : variants) {
        writeFile(originals / v.name, v.bytes);
        writeFile(work / v.name, v.bytes);
        args.push_back(v.name);
    }
    const ProcessResult cleaned = runProcess(args, work.path());
    ASSERT_EQ(cleaned.exitCode, 0) << cleaned.err;

    // A copy of the same bytes as its judge decodes alike: not asked.
    std::vector<const Variant*> changed;
    std::vector<std::string> toDecode;
    for (const Variant& v : variants) {
        if (readFile(work / v.name) == readFile(originals / v.judge))
            continue;
        changed.push_back(&v);
        if (std::find(toDecode.begin(), toDecode.end(), originals / v.judge) == toDecode.end())
            toDecode.push_back(originals / v.judge);
        toDecode.push_back(work / v.name);
    }
    EXPECT_GT(changed.size(), variants.size() / 2);
    const Frames frames = decodedFrames(toDecode);
    for (const Variant* v : changed) {
        SCOPED_TRACE(v->name);
        ASSERT_TRUE(frames.count(originals / v->judge) && frames.count(work / v->name)) << "not decoded";
        expectSameFrames(frames.at(originals / v->judge), frames.at(work / v->name));
    }
}

// A JPEG made by cjpeg from a small gradient: SOI, JFIF, tables, scan.
Bytes encodedJpeg(const TempDir& dir)
{
    std::string ppm = "P6\n16 16\n255\n";
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ppm += {static_cast<char>(x * 16), static_cast<char>(y * 16), static_cast<char>((x + y) * 8)};
    writeFile(dir / "gradient.ppm", Bytes(ppm.begin(), ppm.end()));
    const ProcessResult r = runProcess({"cjpeg", "-outfile", dir / "gradient.jpg", dir / "gradient.ppm"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return readFile(dir / "gradient.jpg");
}

std::string djpeg(const std::string& path)
{
    return runProcess({"djpeg", "-ppm", path}).out;
}

TEST(Decoders, ReplacedJpegsDecodeToTheSamePixels)
{
    if (!haveDecoders())
        GTEST_SKIP() << "needs djpeg and cjpeg (scripts/install-deps.sh)";
    TempDir originals, work;
    std::vector<std::string> names;
    for (const fs::path& file : imageFiles({".jpg", ".jpeg"})) {
        names.push_back(file.filename());
        writeFile(originals / names.back(), readFile(file));
    }
    // A marker defined without a length, followed by bytes that are no
    // marker: right after SOI, and behind an APP0 whose length is 1. Read as
    // a length, those bytes would carry the copy into the first table; a
    // comment before the frame makes the file worth cleaning.
    const Bytes jpeg = encodedJpeg(originals);
    const Bytes sof0{0xFF, 0xC0};
    const auto frame = std::search(jpeg.begin() + 2, jpeg.end(), sof0.begin(), sof0.end());
    ASSERT_NE(frame, jpeg.end());
    const Bytes comment{0xFF, 0xFE, 0x00, 0x0A, 'r', 'e', 'm', 'o', 'v', 'e', ' ', 'm'};
    const Bytes tables(jpeg.begin() + 2, frame);
    const Bytes rest = comment + Bytes(frame, jpeg.end());
    const Bytes soi{0xFF, 0xD8};
    const Bytes intoTheTable{0x00, 0x20};
    const std::map<std::string, Bytes> standingAlone{
        {"rst5-after-soi.jpg", soi + Bytes{0xFF, 0xD5} + intoTheTable + tables + rest},
        {"tem-after-app0-of-length-one.jpg",
         soi + Bytes{0xFF, 0xE0, 0x00, 0x01, 0xFF, 0x01} + intoTheTable + tables + rest},
    };
    for (const auto& [name, bytes] : standingAlone) {
        writeFile(originals / name, bytes);
        names.push_back(name);
    }
    std::vector<std::string> args{RIZUVOR_CLI, "--report"};
    for (const std::string& name : names) {
        fs::copy_file(originals / name, work / name);
        args.push_back(name);
    }
    const ProcessResult cleaned = runProcess(args, work.path());
    ASSERT_EQ(cleaned.exitCode, 0) << cleaned.err;

    std::map<std::string, bool> replacedByName;
    std::istringstream report(cleaned.out);
    for (std::string line; std::getline(report, line);) {
        const auto dash = line.find(" - ");
        if (dash != std::string::npos)
            replacedByName[line.substr(dash + 3)] = line.rfind("Del: ", 0) == 0;
    }
    int replaced = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        if (!replacedByName[name])
            continue;
        ++replaced;
        const std::string before = djpeg(originals / name);
        if (before.empty())
            continue;  // nothing a decoder shows
        EXPECT_TRUE(djpeg(work / name) == before) << "pixels differ";
    }
    for (const auto& [name, bytes] : standingAlone) {
        EXPECT_TRUE(replacedByName[name]) << name << " was not cleaned";
        EXPECT_FALSE(djpeg(originals / name).empty()) << name << " shows nothing";
    }
    EXPECT_GT(replaced, static_cast<int>(names.size()) / 3);
}

}  // namespace
}  // namespace rizuvor::test
