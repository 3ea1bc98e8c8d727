// The passes agree with their plain byte-at-a-time reference on generated
// files, mutated real files and the real files themselves: same result,
// same failure verdict, same copy (the beginning of it, for a GIF copy that
// cannot replace the file), same source afterwards.
#include "fixtures.h"
#include "pass_runner.h"
#include "reference_passes.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <random>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;

// Source maker seeded with a fixed value, so each test draws the same sequence of sources on every
// run and a failing case number can be replayed.
class Generator {
public:
    explicit Generator(std::uint32_t seed) : rng_(seed) {}

    // Uniform in 0..n-1; n must be at least 1, which is why mutated and truncated check for
    // emptiness first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return below(100) < percent; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(below(256)); }
    Bytes bytes(std::size_t n, bool noFF = false)
    {
        Bytes b(n);
        for (auto& x : b) {
            x = byte();
            // With noFF, 0xFF becomes 0xFE, so payloads and stray bytes hold no byte that could
            // start a marker.
            if (noFF && x == 0xFF)
                x = 0xFE;
        }
        return b;
    }

    Bytes jpeg()
    {
        // Codes that appear twice in the table are drawn more often.
        static const std::uint8_t codes[] = {0xE0, 0xE0, 0xE1, 0xE2, 0xED, 0xEE, 0xEF, 0xFE, 0xDB, 0xC0, 0xC4, 0xDD,
                                             0xD0, 0xD7, 0x01, 0x00, 0x05, 0xD8, 0xF0, 0xFD, 0xC8, 0xDA, 0xD9};
        // 95 in 100 sources begin with SOI; the rest begin with two random bytes.
        Bytes out = chance(95) ? jpeg::soi() : bytes(2);
        const int parts = below(8);
        for (int i = 0; i < parts; ++i) {
            if (chance(10))
                out = out + bytes(static_cast<std::size_t>(below(4)), true);  // stray bytes
            if (chance(10))
                out = out + Bytes(static_cast<std::size_t>(below(4)), 0xFF);  // fill bytes
            const std::uint8_t code = codes[below(sizeof codes)];
            std::uint16_t length = static_cast<std::uint16_t>(below(40));
            // Half of the APP0 segments get length 16, the APP0 length the JPEG pass keeps.
            if (code == 0xE0 && chance(50))
                length = 16;
            if (chance(5))
                length = static_cast<std::uint16_t>(0xFF00 | byte());  // a marker where a length belongs
            if (chance(3))
                length = static_cast<std::uint16_t>(0xFF00 + below(256));
            // The length counts its own two bytes, so length 10 gives 8 payload bytes; lengths 0,
            // 1 and 0xFF00 upward give none, and for the latter, half the time a whole segment of
            // the low byte's marker code follows instead.
            Bytes payload = bytes(length >= 2 && length < 0xFF00 ? length - 2u : 0u, true);
            if (length >= 0xFF00 && chance(50))
                payload = jpeg::segmentOfLength(static_cast<std::uint8_t>(length & 0xFF), static_cast<std::uint16_t>(below(30)));
            out = out + jpeg::marker(code) + Bytes{static_cast<std::uint8_t>(length >> 8),
                                                   static_cast<std::uint8_t>(length)} + payload;
        }
        // 70 in 100 sources get a scan, most of them with an EOI and some with a tail of up to 599
        // random bytes.
        if (chance(70))
            out = out + jpeg::sosHeader() + jpeg::scanData() + (chance(80) ? jpeg::eoi() : Bytes{}) +
                  (chance(20) ? bytes(static_cast<std::size_t>(below(600))) : Bytes{});
        return truncated(out);
    }

    Bytes gif()
    {
        static const std::uint8_t labels[] = {0xF9, 0xFE, 0xFF, 0xFA, 0xFD, 0x01, 0x00, 0xFE, 0xFF};
        const char* versions[] = {"GIF89a", "GIF87a", "GIF89a", "GIF88a"};
        // Most packed bytes have the top bit set, asking for a global colour table sized by the
        // low three bits; the rest have that bit clear.
        const std::uint8_t packed = chance(70) ? static_cast<std::uint8_t>(0x80 | below(8)) : byte() & 0x7F;
        Bytes out = gif::header(versions[below(4)], packed);
        const int blocks = below(7);
        for (int i = 0; i < blocks; ++i) {
            switch (below(6)) {
            case 0:
                out.push_back(0);
                break;
            case 1:
            case 2: {
                Bytes image = gif::image(chance(40) ? static_cast<std::uint8_t>(0x80 | below(8)) : 0);
                // This applies only without a local colour table, so that byte 10 is the code size
                // right after the descriptor rather than a table byte.
                if (chance(15) && !(image[9] & 0x80))
                    image[10] = static_cast<std::uint8_t>(below(14));  // LZW code size, odd ones too
                out = out + image;
                break;
            }
            case 3:
                out = out + gif::loopExtension();
                break;
            default: {
                const std::uint8_t label = labels[below(sizeof labels)];
                Bytes data = bytes(static_cast<std::size_t>(below(300)));
                // Twenty in 100 blocks of 11 bytes or more start with the loop extension's
                // identifier, under whatever label was drawn.
                if (chance(20) && data.size() >= 11)
                    std::memcpy(data.data(), "NETSCAPE2.0", 11);
                // Empty data gives only the introducer, the label and a zero terminator.
                out = out + (data.empty() ? Bytes{0x21, label, 0} : gif::extension(label, data, 1 + below(255)));
            }
            }
            if (chance(6))  // a stray byte or a few, or a run of junk
                out = out + bytes(static_cast<std::size_t>(1 + below(chance(80) ? 3 : 400)));
        }
        if (chance(80))
            out = out + gif::trailer();
        if (chance(20))  // after the trailer, or a tail of junk without one
            out = out + bytes(static_cast<std::size_t>(below(chance(70) ? 5 : 3000)));
        return truncated(out);
    }

    Bytes mutated(Bytes b)
    {
        // One to four bytes are overwritten at random places, then the result may be cut.
        const int edits = 1 + below(4);
        for (int i = 0; i < edits && !b.empty(); ++i)
            b[static_cast<std::size_t>(below(static_cast<int>(b.size())))] = byte();
        return truncated(b);
    }

private:
    Bytes truncated(Bytes b)
    {
        // 15 in 100 are cut to a random shorter length, possibly to nothing.
        if (chance(15) && !b.empty())
            b.resize(static_cast<std::size_t>(below(static_cast<int>(b.size()))));
        return b;
    }

    std::mt19937 rng_;
};

// Runs the GIF pass first; a reference result of -1 means the source is no GIF, and only then are
// both JPEG passes compared.
void expectAgreement(const Bytes& source)
{
    const reference::Run gifRef = reference::gifPass(source);
    const PassRun gifRun = runGifPass(source);
    ASSERT_EQ(gifRun.outcome.result, gifRef.result);
    ASSERT_EQ(gifRun.outcome.failed, gifRef.failed);
    if (gifRef.result != -1) {
        // gifCopyAgrees lets the reference judge the copy, so a GIF copy that cannot replace the
        // file may match only in its beginning.
        ASSERT_TRUE(reference::gifCopyAgrees(gifRef, gifRun.copy));
        // A replaced file's source is not cut: the copy takes its place.
        ASSERT_EQ(gifRun.source, gifRun.outcome.replacesSource() ? source : gifRef.source);
        return;
    }
    const reference::Run jpegRef = reference::jpegPass(source);
    const PassRun jpegRun = runJpegPass(source);
    ASSERT_EQ(jpegRun.outcome.result, jpegRef.result);
    ASSERT_EQ(jpegRun.outcome.failed, jpegRef.failed);
    // JPEG copies must agree byte for byte, and the JPEG pass must leave its source untouched.
    ASSERT_EQ(jpegRun.copy, jpegRef.copy);
    ASSERT_EQ(jpegRun.source, source);
}

TEST(Agreement, GeneratedJpegs)
{
    Generator g(20261212);
    for (int i = 0; i < 4000; ++i) {
        const Bytes source = g.jpeg();
        SCOPED_TRACE("case " + std::to_string(i));
        expectAgreement(source);
        // Stopping at the first fatal failure keeps one bad case from flooding the log with
        // thousands more; SCOPED_TRACE reports its number.
        if (HasFatalFailure())
            return;
    }
}

TEST(Agreement, GeneratedGifs)
{
    Generator g(1989);
    for (int i = 0; i < 4000; ++i) {
        const Bytes source = g.gif();
        SCOPED_TRACE("case " + std::to_string(i));
        expectAgreement(source);
        if (HasFatalFailure())
            return;
    }
}

TEST(Agreement, RealFilesAndTheirMutations)
{
    if (!fs::is_directory(corpusDir()))
        GTEST_SKIP() << "no corpus";
    Generator g(7);
    for (const auto& entry : fs::directory_iterator(corpusDir())) {
        // Large files and notes in the corpus are passed over.
        if (entry.file_size() > 200'000 || entry.path().extension() == ".md")
            continue;
        const Bytes original = readFile(entry.path());
        SCOPED_TRACE(entry.path().filename().string());
        expectAgreement(original);
        // Mutations hit the structure near the start most of the time.
        const Bytes head(original.begin(), original.begin() + static_cast<long>(std::min<std::size_t>(original.size(), 3000)));
        for (int i = 0; i < 30 && !HasFatalFailure(); ++i)
            expectAgreement(g.mutated(head));
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
}  // namespace rizuvor::test
