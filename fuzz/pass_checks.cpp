/*
 * Checks the rules that each JPEG or GIF pass must keep on any input, and on a breach prints the
 * rule to stderr and aborts. runPass copies the source into in-memory files behind two Streams
 * (sizes 13 and 11), runs the pass, closes both and hands back the copy and the source as the pass
 * left them; runJpeg and runGif wrap it. checkJpeg and checkGif first compare the run with the
 * reference passes through agree, then test the result's range, that the source is untouched or
 * only cut, and that a replacing copy keeps the picture found by firstScanMarker or gifImages. The
 * with-options checks compare a run with options against the plain one.
 */
#include "pass_checks.h"

#include "gif_pass.h"
#include "jpeg_pass.h"
#include "reference_passes.h"
#include "stream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace rizuvor::fuzz {
namespace {

// The all-ones size_t, used as "not found"; no offset into a real buffer reaches it.
constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

// Whether whole ends with tail's bytes from index from on; e.g. tail of 10 bytes and from 4 gives
// n 6, so tail[4..10) is compared with whole's last 6 bytes. A from past tail's end wraps n to a
// huge value, which fails the size test before any iterator is formed.
bool endsWith(const Bytes& whole, const Bytes& tail, std::size_t from)
{
    const std::size_t n = tail.size() - from;
    return n <= whole.size() && std::equal(tail.begin() + static_cast<std::ptrdiff_t>(from), tail.end(),
                                           whole.end() - static_cast<std::ptrdiff_t>(n));
}

// Callers decide copyAgrees themselves: exact equality for JPEG, gifCopyAgrees for GIF.
void agree(const test::reference::Run& expected, const PassRun& actual, bool copyAgrees)
{
    if (expected.result != actual.outcome.result)
        breach("the result differs from the reference");
    if (expected.failed != actual.outcome.failed)
        breach("the failure verdict differs from the reference");
    if (!copyAgrees)
        breach("the copy differs from the reference");
}

// Where the first SOS or EOI marker stands in a copy made of whole segments
// behind SOI; npos when the copy is not made that way.
std::size_t firstScanMarker(const Bytes& copy)
{
    // Starts past the two SOI bytes without checking them.
    std::size_t at = 2;
    while (at + 1 < copy.size()) {
        // Anything but 0xFF where a marker should stand means the copy is not a plain chain of
        // segments.
        if (copy[at] != 0xFF)
            return kNowhere;
        const std::uint8_t code = copy[at + 1];
        if (code == 0xDA || code == 0xD9)
            return at;
        // Both length bytes must be present.
        if (at + 3 >= copy.size())
            return kNowhere;
        // The big-endian length counts itself but not the two marker bytes, hence the step of 2 +
        // length; e.g. FF E0 00 10 at offset 2 moves to 20.
        const std::size_t length = static_cast<std::size_t>(copy[at + 2]) << 8 | copy[at + 3];
        // A length under 2 would not step past its own length field.
        if (length < 2)
            return kNowhere;
        at += 2 + length;
    }
    // The walk ran off the end without meeting SOS or EOI.
    return kNowhere;
}

// The image blocks a decoder shows, in the order they stand: separator,
// descriptor, colour table, code size and data sub-blocks up to the
// terminator. Walks the blocks the way decoders do: a byte that begins no
// block is passed over, the trailer or a block that runs past the end ends
// the walk, and only an image of an LZW code size of 2 to 11 is a picture.
std::vector<Bytes> gifImages(const Bytes& gif)
{
    std::vector<Bytes> images;
    // Fewer than 13 bytes hold no full signature and logical screen descriptor.
    if (gif.size() < 13)
        return images;
    // Size of a colour table from a packed field: none without bit 0x80, else 2^(n+1) entries of 3
    // bytes; e.g. 0x87 gives 3 << 8 = 768.
    auto table = [](std::uint8_t packed) -> std::size_t { return packed & 0x80 ? 3u << ((packed & 7) + 1) : 0; };
    // The global table flag sits in byte 10; blocks begin after the header and that table.
    std::size_t at = 13 + table(gif[10]);
    // Walks size-prefixed sub-blocks from from and answers the offset just past the zero-size
    // terminator, or kNowhere when the data ends first; e.g. 03 x y z 00 answers from + 5.
    auto subBlocks = [&](std::size_t from) -> std::size_t {
        while (from < gif.size()) {
            const std::size_t size = gif[from];
            from += 1 + size;
            if (size == 0)
                return from;
        }
        return kNowhere;
    };
    while (at < gif.size()) {
        const std::uint8_t byte = gif[at];
        if (byte == 0x3B)
            break;
        if (byte == 0x21) {
            // An extension's label byte follows 0x21, so its sub-blocks begin at at + 2.
            at = subBlocks(at + 2);
            if (at == kNowhere)
                break;
        } else if (byte == 0x2C) {
            // The descriptor is 10 bytes with its packed field at at + 9, and the byte after it
            // must exist.
            if (at + 10 >= gif.size())
                break;
            // The LZW code size byte follows the descriptor and any local colour table.
            const std::size_t codeSize = at + 10 + table(gif[at + 9]);
            const std::size_t end = codeSize < gif.size() ? subBlocks(codeSize + 1) : kNowhere;
            if (end == kNowhere)
                break;
            // Images of another code size are walked over but not kept.
            if (gif[codeSize] >= 2 && gif[codeSize] <= 11)
                images.emplace_back(gif.begin() + static_cast<std::ptrdiff_t>(at), gif.begin() + static_cast<std::ptrdiff_t>(end));
            at = end;
        } else {
            // A byte that starts no block is skipped one at a time.
            at += 1;
        }
    }
    return images;
}

// Each part is searched only after the previous match's end, so parts must appear in order without
// overlapping; an empty list is always contained.
bool containsInOrder(const Bytes& copy, const std::vector<Bytes>& parts)
{
    auto from = copy.begin();
    for (const Bytes& part : parts) {
        from = std::search(from, copy.end(), part.begin(), part.end());
        if (from == copy.end())
            return false;
        from += static_cast<std::ptrdiff_t>(part.size());
    }
    return true;
}

}  // namespace

// Aborting makes libFuzzer treat the input as a crash and keep it.
void breach(const char* what)
{
    std::fprintf(stderr, "broken rule: %s\n", what);
    std::abort();
}

PassRun runPass(const Bytes& source, const PassOverStreams& pass)
{
    // Shared buffers let the copy and a source cut by the pass be read after the streams are gone.
    auto src = std::make_shared<Bytes>(source);
    auto tmp = std::make_shared<Bytes>();
    PassRun result;
    {
        Stream srcStream(std::make_unique<test::MemoryFile>(src, "src"), 13);
        Stream tmpStream(std::make_unique<test::MemoryFile>(tmp, "tmp"), 11);
        NoProgress progress;
        result.outcome = pass(srcStream, tmpStream, progress);
        // Both streams are closed inside the block, and the buffers are read only after it ends.
        srcStream.close();
        tmpStream.close();
    }
    result.copy = *tmp;
    result.source = *src;
    return result;
}

PassRun runJpeg(const Bytes& source, StripOptions options)
{
    // The JPEG pass gets no CutSource step, so its source must stay byte for byte as given.
    return runPass(source, [options](Stream& src, Stream& tmp, ProgressSink& progress) {
        return JpegPass(src, tmp, progress, options).OptJPG();
    });
}

PassRun runGif(const Bytes& source, StripOptions options)
{
    // As the job runs it: the source cut when the copy does not replace it.
    return runPass(source, [options](Stream& src, Stream& tmp, ProgressSink& progress) {
        // The GIF pass runs without a recorder here, and CutSource applies whatever cut its
        // outcome asks for.
        const PassOutcome outcome = GifPass(src, tmp, progress, options).OptGIF();
        CutSource(src, outcome);
        return outcome;
    });
}

void checkJpeg(const Bytes& source, const PassRun& run)
{
    const test::reference::Run expected = test::reference::jpegPass(source);
    // The JPEG copy must equal the reference's byte for byte.
    agree(expected, run, expected.copy == run.copy);
    const std::int64_t result = run.outcome.result;
    const bool soi = source.size() >= 2 && source[0] == 0xFF && source[1] == 0xD8;
    // -1 is tied to inputs of at least 2 bytes not starting FF D8; a 0- or 1-byte input must not
    // get -1.
    if ((result == -1) != (source.size() >= 2 && !soi))
        breach("JPEG: -1 is the answer for exactly the files without SOI");
    if (result < -1)
        breach("JPEG: a result below -1");
    if (run.outcome.failed && result != 0)
        breach("JPEG: a failure gives 0");
    if (run.source != source)
        breach("JPEG: the pass changed its source");
    // Failures and results up to 2 end the checks here; the rest concern a copy that replaces the
    // file.
    if (run.outcome.failed || result <= 2)
        return;
    // A copy that replaces the file: its bytes from the first SOS or EOI on
    // are the source's last bytes, unchanged.
    const std::size_t scan = firstScanMarker(run.copy);
    // Copies that are not a plain segment chain skip this test.
    if (scan != kNowhere && !endsWith(source, run.copy, scan))
        breach("JPEG: the bytes from the first SOS or EOI on differ from the source's");
    if (run.copy.size() > source.size())
        breach("JPEG: a replacing copy is longer than its source");
}

void checkJpegWithOptions(const Bytes& source, const PassRun& plain, const PassRun& run, StripOptions options)
{
    if (run.source != source)
        breach("JPEG with options: the pass changed its source");
    // Options may change what is kept, never whether the file is refused or fails.
    if ((run.outcome.result == -1) != (plain.outcome.result == -1) || run.outcome.failed != plain.outcome.failed)
        breach("JPEG with options: another verdict than without them");
    if (!run.outcome.replacesSource())
        return;
    if (run.copy.size() > source.size())
        breach("JPEG with options: a replacing copy is longer than its source");
    // Enforced only when the plain run's own result equals the bytes its copy lost.
    if (run.outcome.result != static_cast<std::int64_t>(source.size() - run.copy.size()) &&
        plain.outcome.result == static_cast<std::int64_t>(source.size() - plain.copy.size()))
        breach("JPEG with options: the count is not what left the file");
    // The picture is the plain copy's, from the first SOS or EOI on.
    const std::size_t scan = firstScanMarker(run.copy);
    const std::size_t plainScan = firstScanMarker(plain.copy);
    // Needs both copies to be plain segment chains and the plain result not negative.
    if (scan == kNowhere || plainScan == kNowhere || plain.outcome.result < 0)
        return;
    const Bytes picture(run.copy.begin() + static_cast<std::ptrdiff_t>(scan), run.copy.end());
    const Bytes plainPicture(plain.copy.begin() + static_cast<std::ptrdiff_t>(plainScan), plain.copy.end());
    // With removeTrailer the picture may be a prefix of the plain one, its trailer cut; otherwise
    // both must be equal.
    const bool same = options.removeTrailer
                          ? picture.size() <= plainPicture.size() &&
                                std::equal(picture.begin(), picture.end(), plainPicture.begin())
                          : picture == plainPicture;
    // Only compared when the plain run itself replaced the source.
    if (!same && plain.outcome.replacesSource())
        breach("JPEG with options: the picture's bytes differ from those without them");
}

void checkGifWithOptions(const Bytes& source, const PassRun& run)
{
    // The source left by the pass must be a prefix of the original, i.e. only cut at its end.
    if (run.source.size() > source.size() || !std::equal(run.source.begin(), run.source.end(), source.begin()))
        breach("GIF with options: the source was changed other than by cutting its end");
    if (run.outcome.failed || !run.outcome.replacesSource())
        return;
    if (run.copy.size() > source.size())
        breach("GIF with options: a replacing copy is longer than its source");
    // Every image block of the source must still appear, in order, in the copy.
    if (!containsInOrder(run.copy, gifImages(source)))
        breach("GIF with options: a replacing copy lost an image block");
}

void checkGif(const Bytes& source, const PassRun& run)
{
    const test::reference::Run expected = test::reference::gifPass(source);
    // GIF copies are compared through gifCopyAgrees rather than byte equality.
    agree(expected, run, test::reference::gifCopyAgrees(expected, run.copy));
    // A replaced file's source is not cut: the copy takes its place.
    if (run.outcome.replacesSource() ? run.source != source : expected.source != run.source)
        breach("GIF: the source is cut differently from the reference");
    const std::int64_t result = run.outcome.result;
    const bool signature = source.size() >= 6 && (std::equal(source.begin(), source.begin() + 6, "GIF87a") ||
                                                  std::equal(source.begin(), source.begin() + 6, "GIF89a"));
    // -1 is tied to inputs of at least 14 bytes without a GIF87a or GIF89a signature.
    if ((result == -1) != (source.size() >= 14 && !signature))
        breach("GIF: -1 is the answer for exactly the files without a GIF signature");
    // 0 is never a GIF result.
    if (result == 0 || result < -1)
        breach("GIF: the result is -1 or at least 1");
    if (result == -1 && !run.copy.empty())
        breach("GIF: wrote to the copy of a file that is no GIF");
    if (run.source.size() > source.size() || !std::equal(run.source.begin(), run.source.end(), source.begin()))
        breach("GIF: the source was changed other than by cutting its end");
    // cutAt must be the length the source was left at.
    if (run.outcome.cutsSource() && static_cast<std::size_t>(run.outcome.cutAt) != run.source.size())
        breach("GIF: the source is not cut where the pass says");
    // Failures and results up to 1 end here.
    if (run.outcome.failed || result <= 1)
        return;
    // A copy that replaces the file keeps every image block of the source.
    if (!containsInOrder(run.copy, gifImages(source)))
        breach("GIF: a replacing copy lost an image block");
}

}  // namespace rizuvor::fuzz
