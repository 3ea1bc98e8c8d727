/*
 * Two reference strip passes that read a source one byte at a time and build the copy in memory,
 * for checking the real passes against. jpegPass copies SOI, walks the markers dropping APP1 to
 * APP13, APP15, COM and any APP0 whose length isn't 16, stops at SOS or EOI and copies the rest
 * unchanged. gifPass copies the header and global table, then each block, dropping extensions
 * labelled 0xFA and up unless their first block holds NETSCAPE2.0, and skips stray bytes to the
 * next block. Both count what they took, flag a source that runs out and return the copy and the
 * source.
 */
#include "reference_passes.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace rizuvor::test::reference {
namespace {

// Thrown by Files::get once the source is used up; each pass turns it into run.failed.
struct OutOfData {};

// A source read one byte at a time and a copy that overwrites at its
// position and never shrinks.
struct Files {
    explicit Files(Bytes source) : src(std::move(source)) {}

    Bytes src;
    std::size_t pos = 0;
    Bytes copy;
    std::size_t copyPos = 0;

    std::uint8_t get()
    {
        if (pos >= src.size())
            throw OutOfData{};
        return src[pos++];
    }
    // A put after copyPos was stepped back overwrites rather than appends, which gifPass relies on
    // after its one-byte read-ahead.
    void put(std::uint8_t b)
    {
        if (copyPos < copy.size())
            copy[copyPos] = b;
        else
            copy.push_back(b);
        ++copyPos;
    }
    bool eof() const { return pos >= src.size(); }
};

bool inDropMarkers(std::uint8_t c)
{
    // APP1 to APP13, APP15 and COM, which jpegPass always drops; APP0 and APP14 are left out and
    // decided elsewhere.
    return (c >= 0xE1 && c <= 0xED) || c == 0xEF || c == 0xFE;
}

bool definedWithLength(std::uint8_t c)
{
    // Markers whose next two bytes are taken as a real length; doSegment rereads a length with
    // high byte 0xFF as a marker only after a marker outside this set.
    return (c >= 0xC0 && c <= 0xCF) || (c >= 0xDB && c <= 0xDF) || (c >= 0xE0 && c <= 0xEF) ||
           (c >= 0xF0 && c <= 0xFD) || c == 0xFE;
}

// SOI, TEM, RST0..RST7 and 0x00.
bool withoutLength(std::uint8_t c)
{
    return c == 0x00 || c == 0x01 || (c >= 0xD0 && c <= 0xD8);
}

// Where the sub-blocks from at end, just after their terminator; none when
// they run past the end.
std::optional<std::size_t> afterSubBlocks(const Bytes& src, std::size_t at)
{
    // From at = 0 over 03 a b c 00 the first step lands on 4 and the terminator there returns 5; a
    // size that jumps past the end leaves the loop and gives nothing.
    while (at < src.size()) {
        const std::size_t size = src[at];
        at += 1 + size;
        if (size == 0)
            return at;
    }
    return std::nullopt;
}

// After a stray byte at stray: where the next block begins, passing over
// stray bytes, extensions of labels other than 0x01, 0xF9 and 0xFA..0xFF and
// images of a code size outside 2..11; none when a block runs past the end
// or no block follows.
std::optional<std::size_t> nextBlockAfterStray(const Bytes& src, std::size_t stray)
{
    // Colour table bytes for each 3-bit size field, 3 * 2^(n+1): field 2 gives 8 colours, 24
    // bytes.
    static const std::uint16_t tableSize[8] = {6, 12, 24, 48, 96, 192, 384, 768};
    std::size_t at = stray + 1;
    while (at < src.size()) {
        const std::uint8_t byte = src[at];
        if (byte == 0x3B)
            return at;
        if (byte == 0x21) {
            if (at + 1 >= src.size())
                return std::nullopt;
            const std::uint8_t label = src[at + 1];
            const auto end = afterSubBlocks(src, at + 2);
            if (!end)
                return std::nullopt;
            // Plain text, graphic control and labels from 0xFA up end the skip, but only once
            // their sub-blocks fit; other labels are skipped whole.
            if (label == 0x01 || label == 0xF9 || label >= 0xFA)
                return at;
            at = *end;
        } else if (byte == 0x2C) {
            // The packed byte is the ninth after 0x2C and the code size follows it or the local
            // table: packed 0x81 adds 12 table bytes, putting the code size at at + 22.
            if (at + 9 >= src.size())
                return std::nullopt;
            const std::uint8_t packed = src[at + 9];
            const std::size_t codeSizeAt = at + 10 + (packed & 0x80 ? tableSize[packed & 7] : 0);
            if (codeSizeAt >= src.size())
                return std::nullopt;
            const auto end = afterSubBlocks(src, codeSizeAt + 1);
            if (!end)
                return std::nullopt;
            // An image whose code size lies outside 2..11 is skipped whole, like an unknown
            // extension.
            if (src[codeSizeAt] >= 2 && src[codeSizeAt] <= 11)
                return at;
            at = *end;
        } else {
            // Any other byte, 0x00 among them, is stray too.
            ++at;
        }
    }
    return std::nullopt;
}

}  // namespace

Run jpegPass(const Bytes& source)
{
    Files f(source);
    std::int64_t result = 0;
    // Counts what the pass takes, from a base of 1.
    std::int64_t junk = 1;
    std::uint8_t cur = 0, marker = 0;
    Run run;
    auto getWord = [&] {
        const std::uint8_t hi = f.get();
        const std::uint8_t lo = f.get();
        return static_cast<std::uint16_t>(hi << 8 | lo);
    };
    // Non-FF bytes before a marker and all but the last FF of a run count as junk; a source that
    // ends during the search, or on the marker byte itself, gives 0.
    auto nextMarker = [&]() -> std::uint8_t {
        do {
            cur = f.get();
            if (cur != 0xFF)
                ++junk;
        } while (cur != 0xFF && !f.eof());
        if (f.eof())
            return 0;
        do {
            cur = f.get();
            if (cur == 0xFF)
                ++junk;
        } while (cur == 0xFF && !f.eof());
        if (f.eof())
            return 0;
        // Every marker except APP0 to APP15 other than APP14, and COM, is written at once; those
        // are written, if at all, by doSegment.
        if (!((cur >= 0xE0 && cur <= 0xEF && cur != 0xEE) || cur == 0xFE)) {
            f.put(0xFF);
            f.put(cur);
        }
        return cur;
    };
    auto doSegment = [&](bool drop) {
        std::uint16_t len = getWord();
        // A length with high byte 0xFF after a marker with no defined length is read as a new
        // marker: its low byte becomes the marker, the next word the length, and the segment is
        // kept, its marker written here unless it is APP0.
        if (len > 0xFEFF && !definedWithLength(marker)) {
            marker = static_cast<std::uint8_t>(len & 0xFF);
            junk += 4;
            len = getWord();
            drop = false;
            if (marker != 0xE0) {
                f.put(0xFF);
                f.put(marker);
            }
        }
        // A length below 2 ends the segment with nothing more read or written.
        if (len < 2)
            return;
        if (marker == 0xE0) {
            // APP0 is kept only at length 16, whatever drop said; nextMarker held its marker back
            // so a dropped one leaves no trace.
            drop = len != 16;
            if (!drop) {
                f.put(0xFF);
                f.put(0xE0);
            }
        }
        // A dropped segment adds its length plus the two marker bytes to junk; its body is still
        // read so the position lands after it.
        if (drop) {
            junk += len + 2;
        } else {
            f.put(static_cast<std::uint8_t>(len >> 8));
            f.put(static_cast<std::uint8_t>(len));
        }
        for (int i = 0; i < len - 2; ++i) {
            cur = f.get();
            if (!drop)
                f.put(cur);
        }
    };

    try {
        const std::uint8_t a = f.get();
        const std::uint8_t b = f.get();
        // SOI is written before the check, so a file that doesn't start with it still leaves FF D8
        // in the copy, with result -1.
        f.put(0xFF);
        f.put(0xD8);
        if (!(a == 0xFF && b == 0xD8)) {
            result = -1;
            throw 0;
        }
        for (;;) {
            marker = nextMarker();
            // A source that ends while seeking a marker stops the pass with result 0.
            if (f.eof())
                throw 0;
            // SOS and EOI were already written by nextMarker and end the walk; a marker without a
            // length stands alone unless the next byte is 0xFF, when the next two bytes are read
            // as its length; the index is in range because eof was just ruled out.
            if (inDropMarkers(marker))
                doSegment(true);
            else if (marker == 0xDA || marker == 0xD9)
                break;
            else if (!(withoutLength(marker) && f.src[f.pos] != 0xFF))
                doSegment(false);
            if (f.eof() || marker == 0xDA || marker == 0xD9)
                break;
        }
        // Result is 1 when nothing was counted, junk minus its base when bytes remain after SOS or
        // EOI, which are copied unchanged, and junk itself when the source ended inside the walk.
        result = junk;
        if (junk == 1) {
            result = 1;
        } else if (!f.eof()) {
            result = junk - 1;
            while (!f.eof())
                f.put(f.get());
        }
    } catch (const OutOfData&) {
        // The result is only set after the walk, so a run that fails here reports 0.
        run.failed = true;
    } catch (int) {
    }
    run.result = result;
    run.copy = f.copy;
    run.source = f.src;
    return run;
}

Run gifPass(const Bytes& source)
{
    static const std::uint16_t tableSize[8] = {6, 12, 24, 48, 96, 192, 384, 768};
    Files f(source);
    std::int64_t count = 1;
    Run run;
    bool trailerOrUnknown = false;
    try {
        // Reads 14 bytes, one past the signature and screen descriptor, so a shorter source fails
        // before anything is written.
        std::uint8_t head[14];
        for (auto& b : head)
            b = f.get();
        // A wrong signature returns result -1 with an empty copy.
        if (std::memcmp(head, "GIF87a", 6) != 0 && std::memcmp(head, "GIF89a", 6) != 0) {
            run.result = -1;
            run.source = f.src;
            return run;
        }
        for (auto b : head)
            f.put(b);
        // Byte 10 is the screen descriptor's packed field; the table copy starts at position 14
        // because head[13] already holds the table's first byte.
        if (head[10] & 0x80)
            for (int i = 0; i < tableSize[head[10] & 7]; ++i)
                f.put(f.get());
        // Stepping both back undoes the read-ahead: the loop rereads that byte and put overwrites
        // it, so a 24-byte table leaves both at 13 + 24 = 37.
        --f.pos;
        --f.copyPos;
        for (;;) {
            if (f.eof())
                break;  // no trailer: the normal end of such a file
            const std::uint8_t block = f.get();
            if (block == 0x00) {
                f.put(0);
            } else if (block == 0x3B) {
                f.put(0x3B);
                trailerOrUnknown = true;
                break;
            } else if (block == 0x2C) {
                f.put(0x2C);
                // Nine descriptor bytes plus one more, the code size or a local table's first
                // byte; in the latter case the table copy reads one past the table and so takes
                // the code size.
                std::uint8_t desc[10];  // one read, one write
                for (auto& b : desc)
                    b = f.get();
                for (auto b : desc)
                    f.put(b);
                if (desc[8] & 0x80)
                    for (int i = 0; i < tableSize[desc[8] & 7]; ++i)
                        f.put(f.get());
                for (;;) {
                    const std::uint8_t size = f.get();
                    f.put(size);
                    if (size == 0)
                        break;
                    Bytes data;  // one read, one write
                    for (int i = 0; i < size; ++i)
                        data.push_back(f.get());
                    for (auto b : data)
                        f.put(b);
                }
            } else if (block == 0x21) {
                const std::uint8_t label = f.get();
                std::uint8_t size = f.get();
                // An extension with no sub-blocks: labels below 0xFA are copied as 21 label 00,
                // others count 3 and are dropped.
                if (size == 0) {
                    if (label < 0xFA) {
                        f.put(0x21);
                        f.put(label);
                        f.put(0);
                    } else {
                        count += 3;
                    }
                } else {
                    bool first = true, written = false;
                    for (;;) {
                        Bytes data;
                        for (int i = 0; i < size; ++i)
                            data.push_back(f.get());
                        // Labels from 0xFA up are dropped unless the first block has at least 11
                        // bytes starting with NETSCAPE2.0; later blocks follow the first one's
                        // fate, since only a kept block sets written.
                        const bool drop = label >= 0xFA &&
                                          (first ? size < 11 || std::memcmp(data.data(), "NETSCAPE2.0", 11) != 0
                                                 : !written);
                        if (drop) {
                            // Each dropped block adds its size plus 3 to count.
                            count += size + 3;
                        } else {
                            if (first) {
                                f.put(0x21);
                                f.put(label);
                            }
                            f.put(size);
                            for (auto b : data)
                                f.put(b);
                            written = true;
                        }
                        first = false;
                        size = f.get();
                        if (size == 0) {
                            // The terminator is written only when the extension's introducer was.
                            if (!(label >= 0xFA && !written))
                                f.put(0);
                            break;
                        }
                    }
                }
            } else {
                // Any other byte starts a skip to the next block; with none ahead, count becomes 2
                // and the pass stops as at a trailer.
                const std::size_t stray = f.pos - 1;
                const auto next = nextBlockAfterStray(f.src, stray);
                if (!next) {
                    count = 2;
                    trailerOrUnknown = true;
                    break;
                }
                count += static_cast<std::int64_t>(*next - stray);
                f.pos = *next;
            }
        }
        // After a trailer or an unresolved stray byte, a source longer than the copy makes count
        // the difference, and the source is cut at the read position.
        if (trailerOrUnknown && f.src.size() > f.copy.size()) {
            count = static_cast<std::int64_t>(f.src.size() - f.copy.size());
            f.src.resize(f.pos);
        }
    } catch (const OutOfData&) {
        run.failed = true;
    }
    run.result = count;
    run.copy = f.copy;
    run.source = f.src;
    return run;
}

bool gifCopyAgrees(const Run& reference, const Bytes& copy)
{
    // A run that didn't fail and has result above 1 must match exactly; otherwise a prefix is
    // enough, so a 40-byte copy equal to the reference's first 40 bytes agrees, while one longer
    // than the reference does not.
    if (!reference.failed && reference.result > 1)
        return copy == reference.copy;
    return copy.size() <= reference.copy.size() && std::equal(copy.begin(), copy.end(), reference.copy.begin());
}

}  // namespace rizuvor::test::reference
