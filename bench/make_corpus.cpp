// rizuvor-bench-corpus: makes the benchmark's generated files, the same
// bytes for the same arguments on every machine.
//
//   ppm W H SEED                   a photo-like picture as PPM on stdout (for cjpeg)
//   camera BASE THUMB OUT SEED     BASE with camera metadata in front of its
//                                  frame: EXIF (maker note, THUMB as thumbnail),
//                                  XMP, ICC profile, IPTC and a comment
//   tree BASE THUMB DIR COUNT      COUNT small camera files in a tree under DIR
//   photos DIR COUNT SEED THUMB... -- BASE...
//                                  COUNT camera files of sizes as people have
//                                  them, from BASES ordered by size
//   gif OUT W H FRAMES SEED        an animated GIF89a with comment and XMP
//                                  extensions between its frames
//   huge BASE OUT SIZE             a camera JPEG of SIZE bytes whose scan data
//                                  is a hole: sparse, no real disk
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class Random {
public:
    // Scrambles the seed and adds one, so seed 0 still starts from state 1; an xorshift state of
    // zero would stay zero.
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint32_t next()
    {
        // Xorshift step with shifts 13, 7 and 17; the result is bits 16 to 47 of the state, and
        // fixed-width types make the sequence the same on every machine.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ >> 16);
    }
    // Plain modulo draw; n must not be zero.
    std::uint32_t below(std::uint32_t n) { return next() % n; }

private:
    std::uint64_t state_;
};

// Reads in 64 KiB chunks until fread returns nothing; throws only when the file cannot be opened.
Bytes readFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("cannot read " + path);
    Bytes data;
    std::uint8_t chunk[65536];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, f))
        data.insert(data.end(), chunk, chunk + got);
    std::fclose(f);
    return data;
}

void writeFile(const std::string& path, const Bytes& data)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // Throws when the open, a short write or the close fails.
    if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

void append(Bytes& out, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}
void append(Bytes& out, const std::string& text)
{
    append(out, text.data(), text.size());
}
void appendBE16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
// Big-endian, as JPEG lengths, ICC headers and IPTC sizes are written.
void appendBE32(Bytes& out, std::uint32_t v)
{
    appendBE16(out, v >> 16);
    appendBE16(out, v & 0xFFFF);
}
void appendRandom(Bytes& out, Random& random, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(static_cast<std::uint8_t>(random.next()));
}

// --- PPM ---------------------------------------------------------------

int makePpm(int width, int height, std::uint32_t seed)
{
    // One generator draws the highlight centre and then every pixel's noise in row order, so the
    // picture depends only on W, H and SEED; width and height must be positive for below.
    Random random(seed);
    std::printf("P6\n%d %d\n255\n", width, height);
    // One row buffer of RGB triples, reused and written out after each row under the text header.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    const int cx = static_cast<int>(random.below(static_cast<std::uint32_t>(width)));
    const int cy = static_cast<int>(random.below(static_cast<std::uint32_t>(height)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Soft gradients, a round highlight and sensor noise: compresses
            // about as a camera picture does.
            const int dx = x - cx, dy = y - cy;
            // Glow falls with squared distance from the centre scaled by the width: with width
            // 999, a pixel 100 away gets 120 - 10000/1000 = 110, and it reaches 0 about 346 pixels
            // away.
            const int glow = std::max(0, 120 - (dx * dx + dy * dy) / (width + 1));
            const int noise = static_cast<int>(random.below(24));
            row[x * 3 + 0] = static_cast<std::uint8_t>(std::min(255, x * 200 / width + glow / 2 + noise));
            row[x * 3 + 1] = static_cast<std::uint8_t>(std::min(255, y * 180 / height + glow / 3 + noise));
            // Each channel is clamped to 255; blue's diagonal term wraps every 256 steps of
            // 3(x+y), giving ramps of 0 to 127.
            row[x * 3 + 2] = static_cast<std::uint8_t>(std::min(255, ((x + y) * 3 & 255) / 2 + glow + noise / 2));
        }
        std::fwrite(row.data(), 1, row.size(), stdout);
    }
    return 0;
}

// --- camera metadata -----------------------------------------------------

// A little-endian TIFF structure as cameras write it into APP1: IFD0, the
// Exif IFD, IFD1 pointing at the thumbnail, then the values that do not fit
// in an entry, then the thumbnail.
class Tiff {
public:
    // One IFD entry: value holds its bytes in file order, count is in units of the type, and the
    // bytes sit inline when there are at most four.
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count;
        Bytes value;
    };

    static Entry ascii(std::uint16_t tag, const std::string& text)
    {
        Bytes v(text.begin(), text.end());
        v.push_back(0);
        // The count includes the terminating NUL.
        return {tag, 2, static_cast<std::uint32_t>(v.size()), v};
    }
    static Entry shortValue(std::uint16_t tag, std::uint16_t value) { return {tag, 3, 1, le(value, 2)}; }
    static Entry longValue(std::uint16_t tag, std::uint32_t value) { return {tag, 4, 1, le(value, 4)}; }
    static Entry rational(std::uint16_t tag, std::uint32_t num, std::uint32_t den)
    {
        Bytes v = le(num, 4);
        const Bytes d = le(den, 4);
        append(v, d.data(), d.size());
        return {tag, 5, 1, v};
    }
    static Entry undefined(std::uint16_t tag, Bytes value)
    {
        // The count is taken before the move empties value.
        const auto count = static_cast<std::uint32_t>(value.size());
        return {tag, 7, count, std::move(value)};
    }

    // Offsets count from the start of the TIFF header and are fixed before writing; with
    // exifSegment's 8 IFD0 entries plus the pointer and 10 Exif entries, exifAt = 8 + (2 + 9·12 +
    // 4) = 122, ifd1At = 122 + 126 = 248 and valuesAt = 248 + 42 = 290.
    static Bytes build(std::vector<Entry> ifd0, const std::vector<Entry>& exif, const Bytes& thumbnail)
    {
        const std::uint32_t ifd0At = 8;
        const std::uint32_t exifAt = ifd0At + ifdSize(ifd0.size() + 1);
        const std::uint32_t ifd1At = exifAt + ifdSize(exif.size());
        const std::uint32_t valuesAt = ifd1At + ifdSize(3);
        // Added after the sizes, which already counted it; its value is the Exif IFD's offset.
        ifd0.push_back(longValue(0x8769, exifAt));

        Bytes values;
        Bytes ifds;
        // Values are laid out in call order; IFD0 links to IFD1, while the Exif IFD and IFD1 end
        // their chains with 0.
        writeIfd(ifds, ifd0, ifd1At, valuesAt, values);
        writeIfd(ifds, exif, 0, valuesAt, values);
        // IFD1's three entries all fit inline and add no values, so the thumbnail starts exactly
        // where the values end; an empty thumbnail gets length 0.
        const auto thumbAt = static_cast<std::uint32_t>(valuesAt + values.size());
        writeIfd(ifds,
                 {shortValue(0x0103, 6), longValue(0x0201, thumbAt),
                  longValue(0x0202, static_cast<std::uint32_t>(thumbnail.size()))},
                 0, valuesAt, values);

        // "II" marks little-endian, then 42, then offset 8 for IFD0 right after this header.
        Bytes out = {'I', 'I', 42, 0, 8, 0, 0, 0};
        append(out, ifds.data(), ifds.size());
        append(out, values.data(), values.size());
        append(out, thumbnail.data(), thumbnail.size());
        return out;
    }

private:
    // The low size bytes of value, least significant first.
    static Bytes le(std::uint32_t value, int size)
    {
        Bytes v;
        for (int i = 0; i < size; ++i)
            v.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return v;
    }
    // A two-byte count, twelve bytes per entry and a four-byte next offset.
    static std::uint32_t ifdSize(std::size_t entries) { return static_cast<std::uint32_t>(2 + entries * 12 + 4); }

    static void writeIfd(Bytes& out, const std::vector<Entry>& entries, std::uint32_t next, std::uint32_t valuesAt,
                         Bytes& values)
    {
        auto put = [&](std::uint32_t v, int size) {
            const Bytes b = le(v, size);
            append(out, b.data(), b.size());
        };
        put(static_cast<std::uint32_t>(entries.size()), 2);
        for (const Entry& e : entries) {
            put(e.tag, 2);
            put(e.type, 2);
            put(e.count, 4);
            // Short values are zero-padded to four bytes inside the entry.
            if (e.value.size() <= 4) {
                Bytes v = e.value;
                v.resize(4, 0);
                append(out, v.data(), 4);
            } else {
                // Longer values go to the end of the values area with their offset in the entry;
                // padding to an even length keeps every later value on a word boundary.
                put(static_cast<std::uint32_t>(valuesAt + values.size()), 4);
                append(values, e.value.data(), e.value.size());
                if (values.size() % 2)
                    values.push_back(0);
            }
        }
        put(next, 4);
    }
};

void appendSegment(Bytes& out, std::uint8_t marker, const Bytes& payload)
{
    // The length field counts its own two bytes, so a payload can hold at most 65533 bytes.
    if (payload.size() + 2 > 0xFFFF)
        throw std::runtime_error("segment too long");
    out.push_back(0xFF);
    out.push_back(marker);
    appendBE16(out, static_cast<unsigned>(payload.size() + 2));
    append(out, payload.data(), payload.size());
}

std::string dateFor(Random& random)
{
    char text[32];
    // Years 2010 to 2025, days only up to 28 so every month is valid.
    std::snprintf(text, sizeof text, "20%02u:%02u:%02u %02u:%02u:%02u", 10 + random.below(16), 1 + random.below(12),
                  1 + random.below(28), random.below(24), random.below(60), random.below(60));
    return text;
}

// The draw order fixes the bytes: date, model number and firmware first, then the maker note, then
// the Exif values.
Bytes exifSegment(Random& random, const Bytes& thumbnail, std::size_t makerNoteSize, int width, int height,
                  std::uint16_t orientation = 1)
{
    const std::string date = dateFor(random);
    const std::vector<Tiff::Entry> ifd0 = {
        Tiff::ascii(0x010F, "RIZUCAM"),
        Tiff::ascii(0x0110, "RIZUCAM Bench " + std::to_string(100 + random.below(900))),
        Tiff::shortValue(0x0112, orientation),
        Tiff::rational(0x011A, 72, 1),
        Tiff::rational(0x011B, 72, 1),
        Tiff::shortValue(0x0128, 2),
        Tiff::ascii(0x0131, "Firmware 1." + std::to_string(random.below(10))),
        Tiff::ascii(0x0132, date),
    };
    Bytes makerNote;
    // The maker note is random bytes of the asked size, stored in the values area; the four-byte
    // version entry stays inline, and the 0x8827 value is one of 100, 200, 400, 800, 1600.
    appendRandom(makerNote, random, makerNoteSize);
    const std::vector<Tiff::Entry> exif = {
        Tiff::rational(0x829A, 1, 60 + random.below(1000)),
        Tiff::rational(0x829D, 18 + random.below(60), 10),
        Tiff::shortValue(0x8827, static_cast<std::uint16_t>(100 << random.below(5))),
        Tiff::undefined(0x9000, {'0', '2', '3', '1'}),
        Tiff::ascii(0x9003, date),
        Tiff::ascii(0x9004, date),
        Tiff::rational(0x920A, 35 + random.below(500), 10),
        Tiff::undefined(0x927C, makerNote),
        Tiff::longValue(0xA002, static_cast<std::uint32_t>(width)),
        Tiff::longValue(0xA003, static_cast<std::uint32_t>(height)),
    };
    Bytes payload;
    // Six-byte identifier ending in two NULs, then the TIFF structure.
    append(payload, "Exif\0\0", 6);
    const Bytes tiff = Tiff::build(ifd0, exif, thumbnail);
    append(payload, tiff.data(), tiff.size());
    return payload;
}

Bytes xmpSegment(Random& random, std::size_t padding)
{
    Bytes payload;
    // 29 bytes: the namespace text and its terminating NUL.
    append(payload, "http://ns.adobe.com/xap/1.0/", 29);
    append(payload,
           "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\"\n"
           "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
           "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           "    xmp:CreatorTool=\"RIZUCAM Bench\"\n"
           "    xmp:Rating=\"" +
               std::to_string(random.below(6)) +
               "\">\n"
               "   <dc:creator><rdf:Seq><rdf:li>Bench Photographer " +
               std::to_string(random.below(1000)) +
               "</rdf:li></rdf:Seq></dc:creator>\n"
               "   <dc:subject><rdf:Bag><rdf:li>bench</rdf:li><rdf:li>corpus</rdf:li></rdf:Bag></dc:subject>\n"
               "  </rdf:Description>\n"
               " </rdf:RDF>\n"
               "</x:xmpmeta>\n");
    // Padding in 100-byte lines, rounded up: 2500 adds 25 lines, 2501 adds 26, 0 none.
    for (std::size_t i = 0; i < padding; i += 100)
        append(payload, std::string(99, ' ') + "\n");
    append(payload, "<?xpacket end=\"w\"?>");
    return payload;
}

// size must be at least 132, the 128-byte header plus the tag count, and it is written as the
// profile's own length, so declared and actual sizes agree.
Bytes iccSegment(Random& random, std::size_t size)
{
    Bytes profile;
    appendBE32(profile, static_cast<std::uint32_t>(size));
    append(profile, "RIZU", 4);
    appendBE32(profile, 0x04300000);
    append(profile, "mntrRGB XYZ ", 12);
    appendBE16(profile, 2020);
    for (int i = 0; i < 5; ++i)
        appendBE16(profile, 1);
    append(profile, "acspAPPL", 8);
    // Zeros fill the rest of the 128-byte header.
    profile.resize(128, 0);
    appendBE32(profile, 0);  // no tags: the rest is opaque calibration data
    appendRandom(profile, random, size - profile.size());
    Bytes payload;
    append(payload, "ICC_PROFILE\0", 12);
    // Chunk 1 of 1, as the whole profile fits in one segment.
    payload.push_back(1);
    payload.push_back(1);
    append(payload, profile.data(), profile.size());
    return payload;
}

Bytes iptcSegment(Random& random)
{
    Bytes iptc;
    // Each record: 0x1C, record 2, the dataset, a big-endian length, then the text.
    auto record = [&](std::uint8_t dataset, const std::string& text) {
        iptc.push_back(0x1C);
        iptc.push_back(2);
        iptc.push_back(dataset);
        appendBE16(iptc, static_cast<unsigned>(text.size()));
        append(iptc, text);
    };
    record(0, std::string("\0\4", 2));
    record(5, "Bench picture " + std::to_string(random.below(100000)));
    record(25, "bench");
    record(116, "(c) Bench Photographer");
    // Keeps the resource data even-sized.
    if (iptc.size() % 2)
        iptc.push_back(0);
    Bytes payload;
    append(payload, "Photoshop 3.0\0", 14);
    append(payload, "8BIM", 4);
    appendBE16(payload, 0x0404);
    // An empty name in two zero bytes, then the data size and the data.
    appendBE16(payload, 0);
    appendBE32(payload, static_cast<std::uint32_t>(iptc.size()));
    append(payload, iptc.data(), iptc.size());
    return payload;
}

// What a camera file carries in front of its frame.
struct Metadata {
    // Count of random maker-note bytes; 0 gives an empty inline entry.
    std::size_t makerNote = 0;
    std::uint16_t orientation = 1;
    // Empty still leaves IFD1 pointing at a zero-length thumbnail.
    Bytes thumbnail;
    bool xmp = false;
    std::size_t xmpPadding = 0;
    std::size_t icc = 0;  // profile size; 0: none
    bool iptc = false;
    bool comment = false;
};

// SOI, the base's JFIF header if any, then the metadata, then the rest of the base.
Bytes cameraFile(const Bytes& base, const Metadata& metadata, Random& random, std::uint32_t seed)
{
    // The base must start with SOI and hold at least four bytes.
    if (base.size() < 4 || base[0] != 0xFF || base[1] != 0xD8)
        throw std::runtime_error("the base is no JPEG");
    std::size_t rest = 2;
    Bytes out = {0xFF, 0xD8};
    if (base[2] == 0xFF && base[3] == 0xE0) {
        // A JFIF APP0 is kept right after SOI; its length counts itself but not the marker, so
        // length 16 gives rest = 20 and copies bytes 2 to 19.
        rest = 4 + (base[4] << 8 | base[5]);
        append(out, base.data() + 2, rest - 2);
    }
    // EXIF always comes first among the added segments, then XMP, ICC, IPTC and comment; the
    // base's later segments follow unchanged.
    appendSegment(out, 0xE1, exifSegment(random, metadata.thumbnail, metadata.makerNote, 4000, 3000, metadata.orientation));
    if (metadata.xmp)
        appendSegment(out, 0xE1, xmpSegment(random, metadata.xmpPadding));
    if (metadata.icc)
        appendSegment(out, 0xE2, iccSegment(random, metadata.icc));
    if (metadata.iptc)
        appendSegment(out, 0xED, iptcSegment(random));
    if (metadata.comment) {
        const std::string comment = "Bench frame " + std::to_string(seed);
        appendSegment(out, 0xFE, Bytes(comment.begin(), comment.end()));
    }
    append(out, base.data() + rest, base.size() - rest);
    return out;
}

// The files of the tree and of the memory runs: all of it, or for a small
// one less.
Bytes cameraFile(const Bytes& base, const Bytes& thumbnail, std::uint32_t seed, bool small)
{
    // Every size and segment body comes from this one generator in a fixed order, so the same seed
    // gives the same bytes.
    Random random(seed);
    Metadata metadata;
    metadata.makerNote = small ? 200 + random.below(800) : 4000 + random.below(20000);
    metadata.thumbnail = thumbnail;
    // When small is false the || skips the draw, so large files use one draw fewer here; small
    // ones get XMP half the time, unpadded.
    metadata.xmp = !small || random.below(2);
    metadata.xmpPadding = small ? 0 : 2000 + random.below(3000);
    // ICC sizes of 560 to 3559 stay well below the segment limit.
    metadata.icc = small ? 0 : 560 + random.below(3000);
    metadata.iptc = !small;
    metadata.comment = true;
    return cameraFile(base, metadata, random, seed);
}

int makeCamera(const std::string& basePath, const std::string& thumbPath, const std::string& out, std::uint32_t seed)
{
    writeFile(out, cameraFile(readFile(basePath), readFile(thumbPath), seed, false));
    return 0;
}

// Photos as people keep them: sizes drawn around 133 KB (most between 50
// and 300 KB, a few of a few KB or a few MB) by picking among BASES, which
// come from small to large; maker notes of a few hundred bytes to tens of
// KB, a thumbnail mostly, XMP, ICC, IPTC and comments now and then, some
// turned by their orientation.
int makePhotos(const std::string& dir, int count, std::uint32_t seed, const std::vector<std::string>& thumbPaths,
               const std::vector<std::string>& basePaths)
{
    // Both lists must be nonempty; main ensures at least one path on each side of --.
    std::vector<Bytes> thumbnails;
    for (const std::string& path : thumbPaths)
        thumbnails.push_back(readFile(path));
    std::vector<Bytes> bases;
    for (const std::string& path : basePaths)
        bases.push_back(readFile(path));
    std::filesystem::create_directories(dir);
    for (int i = 0; i < count; ++i) {
        // Each file seeds its own generator from SEED plus its index, so file i is the same
        // whatever COUNT is.
        Random random(seed + static_cast<std::uint32_t>(i));
        // The +0.5 keeps both uniforms strictly between 0 and 1, so the logarithms stay finite.
        const double uniform1 = (random.below(1 << 20) + 0.5) / (1 << 20);
        const double uniform2 = (random.below(1 << 20) + 0.5) / (1 << 20);
        // Box–Muller turns the uniforms into a standard normal; the wanted size is log-normal, and
        // normal 1 gives 133e3 · e^0.85 ≈ 311 KB.
        const double normal = std::sqrt(-2 * std::log(uniform1)) * std::cos(6.283185307179586 * uniform2);
        const double wanted = std::clamp(133e3 * std::exp(0.85 * normal), 2e3, 3e6);
        // Picks the base nearest by ratio, not bytes: for 133 KB wanted, 100 KB (ratio 0.75) beats
        // 180 KB (1.35); ties keep the earlier base.
        const Bytes* base = &bases.front();
        for (const Bytes& candidate : bases)
            if (std::abs(std::log(candidate.size() / wanted)) < std::abs(std::log(base->size() / wanted)))
                base = &candidate;

        Metadata metadata;
        // The maker-note size reuses the same uniforms with roles swapped; its median is 6 KB,
        // kept between 300 bytes and 40 KB.
        const double noteNormal = std::sqrt(-2 * std::log(uniform2)) * std::sin(6.283185307179586 * uniform1);
        metadata.makerNote = static_cast<std::size_t>(std::clamp(6e3 * std::exp(1.1 * noteNormal), 300.0, 40e3));
        // Nine in ten get a thumbnail; the rest keep the empty one.
        if (random.below(10) < 9)
            metadata.thumbnail = thumbnails[random.below(static_cast<std::uint32_t>(thumbnails.size()))];
        static constexpr std::uint16_t kTurned[] = {6, 8, 3};
        // One in five is turned, to orientation 6, 8 or 3.
        metadata.orientation = random.below(5) == 0 ? kTurned[random.below(3)] : 1;
        metadata.xmp = random.below(100) < 35;
        metadata.xmpPadding = random.below(6000);
        // ICC in three of ten, sized 548 or 3144.
        if (random.below(100) < 30)
            metadata.icc = random.below(2) ? 548 : 3144;
        metadata.iptc = random.below(10) == 0;
        metadata.comment = random.below(10) == 0;
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%04d.JPG", i);
        // The generator carries on into cameraFile, and the comment holds the index rather than
        // SEED.
        writeFile(dir + name, cameraFile(*base, metadata, random, static_cast<std::uint32_t>(i)));
    }
    return 0;
}

int makeTree(const std::string& basePath, const std::string& thumbPath, const std::string& dir, int count)
{
    const Bytes base = readFile(basePath);
    const Bytes thumbnail = readFile(thumbPath);
    constexpr int kPerDirectory = 100;
    constexpr int kDirectoriesPerLevel = 10;
    for (int i = 0; i < count; ++i) {
        // A hundred files per leaf folder and ten leaves per top folder: file 1234 goes to
        // DIR/d1/e2/IMG_01234.JPG.
        const int leaf = i / kPerDirectory;
        const std::string folder = dir + "/d" + std::to_string(leaf / kDirectoriesPerLevel) + "/e" +
                                   std::to_string(leaf % kDirectoriesPerLevel);
        // Files come in index order, so each leaf folder is made once, at its first file.
        if (i % kPerDirectory == 0)
            std::filesystem::create_directories(folder);
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%05d.JPG", i);
        writeFile(folder + name, cameraFile(base, thumbnail, static_cast<std::uint32_t>(i), true));
    }
    return 0;
}

int makeHuge(const std::string& basePath, const std::string& out, std::int64_t size)
{
    const Bytes base = readFile(basePath);
    // The first 30000 bytes of the base, or fewer, serve as the thumbnail; seed 1 and the full
    // metadata fix the header.
    Bytes file = cameraFile(base, Bytes(base.begin(), base.begin() + std::min<std::size_t>(base.size(), 30000)), 1, false);
    // Keep everything up to the scan's first data byte; the scan data is a hole.
    std::size_t at = 2;
    // Steps from SOI by segment lengths until the scan marker, taking every segment before it to
    // carry a length.
    while (at + 4 <= file.size() && !(file[at] == 0xFF && file[at + 1] == 0xDA))
        at += 2 + (file[at + 2] << 8 | file[at + 3]);
    // Keeps the scan header too: a scan at offset 5000 with length 12 leaves 5014 bytes.
    file.resize(at + 2 + (file[at + 2] << 8 | file[at + 3]));
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::uint8_t eoi[2] = {0xFF, 0xD9};
    // Truncating to SIZE-2 extends the file without writing, leaving the gap as a hole, and the
    // end marker fills the last two bytes; SIZE must exceed the kept header by at least two.
    if (fd < 0 || ::pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size()) ||
        ::ftruncate(fd, size - 2) != 0 || ::pwrite(fd, eoi, 2, size - 2) != 2 || ::close(fd) != 0)
        throw std::runtime_error("cannot write " + out);
    return 0;
}

// --- GIF -----------------------------------------------------------------

// LZW without compression: every pixel its own 9-bit code, a clear code
// often enough that the code width never grows. Valid for every decoder.
Bytes lzwLiteral(const Bytes& pixels)
{
    // After each clear the decoder's table starts at 258 and every later code adds one entry; 250
    // codes add at most 249, reaching 507, below 512 where codes would need 10 bits.
    constexpr unsigned kClear = 256, kEnd = 257, kCodeBits = 9, kCodesPerClear = 250;
    Bytes packed;
    std::uint32_t bits = 0;
    int held = 0;
    auto put = [&](unsigned code) {
        // Codes are packed least significant bit first; at most 7 bits wait between calls, so 16
        // fit easily in bits.
        bits |= code << held;
        held += kCodeBits;
        while (held >= 8) {
            packed.push_back(static_cast<std::uint8_t>(bits));
            bits >>= 8;
            held -= 8;
        }
    };
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (i % kCodesPerClear == 0)
            put(kClear);
        put(pixels[i]);
    }
    put(kEnd);
    // Flushes the last partial byte.
    if (held > 0)
        packed.push_back(static_cast<std::uint8_t>(bits));

    // Minimum code size 8 makes 256 the clear and 257 the end code; the data follows in sub-blocks
    // of at most 255 bytes, closed by a zero block.
    Bytes out = {8};  // minimum code size
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        append(out, packed.data() + at, n);
    }
    out.push_back(0);
    return out;
}

void appendSubBlocks(Bytes& out, const Bytes& data)
{
    // Empty data gives only the terminating zero.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        append(out, data.data() + at, n);
    }
    out.push_back(0);
}

void appendLE16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

int makeGif(const std::string& outPath, int width, int height, int frames, std::uint32_t seed)
{
    Random random(seed);
    Bytes out;
    append(out, "GIF89a", 6);
    appendLE16(out, static_cast<unsigned>(width));
    appendLE16(out, static_cast<unsigned>(height));
    // Low three bits 7 give 2^(7+1) = 256 entries; then background index and aspect ratio, both 0.
    out.push_back(0xF7);  // global colour table of 256 entries
    out.push_back(0);
    out.push_back(0);
    // Entry i is (i, 255-i, 7i mod 256).
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<std::uint8_t>(i));
        out.push_back(static_cast<std::uint8_t>(255 - i));
        out.push_back(static_cast<std::uint8_t>(i * 7));
    }
    // The looping extension only for animations: a three-byte sub-block, id 1, loop count 0,
    // terminator.
    if (frames > 1) {
        out.push_back(0x21);
        out.push_back(0xFF);
        out.push_back(11);
        append(out, "NETSCAPE2.0", 11);
        const std::uint8_t loop[] = {3, 1, 0, 0, 0};
        append(out, loop, sizeof loop);
    }
    // XMP as application extension.
    out.push_back(0x21);
    out.push_back(0xFF);
    out.push_back(11);
    // An 11-byte identifier and code; the XMP packet follows as ordinary sub-blocks.
    append(out, "XMP DataXMP", 11);
    appendSubBlocks(out, xmpSegment(random, 1000 + random.below(2000)));

    Bytes pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Phase shifts the gradient per picture; the pixel buffer is reused for every frame.
    const std::uint32_t phase = random.below(256);
    for (int f = 0; f < frames; ++f) {
        // Each frame gets a comment padded with up to 399 dots, so its size varies.
        const std::string comment = "Bench frame " + std::to_string(f) + " of picture " + std::to_string(seed) +
                                    std::string(random.below(400), '.');
        out.push_back(0x21);
        out.push_back(0xFE);
        appendSubBlocks(out, Bytes(comment.begin(), comment.end()));
        // Graphic control: four data bytes, flags 0x04, delay 10, transparent index 0, terminator.
        const std::uint8_t control[] = {0x21, 0xF9, 4, 0x04, 10, 0, 0, 0};
        append(out, control, sizeof control);
        // An image descriptor over the whole canvas at 0,0, with no local colour table.
        out.push_back(0x2C);
        appendLE16(out, 0);
        appendLE16(out, 0);
        appendLE16(out, static_cast<unsigned>(width));
        appendLE16(out, static_cast<unsigned>(height));
        out.push_back(0);
        // A diagonal gradient moving about 3 levels per frame plus 0 to 3 of noise; the cast wraps
        // it into a byte.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y) * width + x] =
                    static_cast<std::uint8_t>((x + y * 2 + f * 9 + phase) / 3 + random.below(4));
        const Bytes data = lzwLiteral(pixels);
        append(out, data.data(), data.size());
    }
    // A last 40-byte comment after the frames, then the trailer 0x3B.
    out.push_back(0x21);
    out.push_back(0xFE);
    appendSubBlocks(out, Bytes(40, 'z'));
    out.push_back(0x3B);
    writeFile(outPath, out);
    return 0;
}

int usage()
{
    std::fputs("Usage: rizuvor-bench-corpus ppm W H SEED | camera BASE THUMB OUT SEED |\n"
               "       tree BASE THUMB DIR COUNT | photos DIR COUNT SEED THUMB... -- BASE... |\n"
               "       gif OUT W H FRAMES SEED | huge BASE OUT SIZE\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // args leaves out the program name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // stoll and at throw on bad or missing numbers; the catch turns that into status 1.
    auto number = [&](std::size_t i) { return std::stoll(args.at(i)); };
    try {
        if (args.size() == 4 && args[0] == "ppm")
            return makePpm(static_cast<int>(number(1)), static_cast<int>(number(2)), static_cast<std::uint32_t>(number(3)));
        if (args.size() == 5 && args[0] == "camera")
            return makeCamera(args[1], args[2], args[3], static_cast<std::uint32_t>(number(4)));
        if (args.size() == 5 && args[0] == "tree")
            return makeTree(args[1], args[2], args[3], static_cast<int>(number(4)));
        // photos needs DIR, COUNT, SEED, one THUMB at least, -- and one BASE at least; the split
        // is searched from the first thumbnail, and any other shape falls through to usage.
        if (args.size() >= 7 && args[0] == "photos") {
            const auto split = std::find(args.begin() + 4, args.end(), "--");
            if (split != args.begin() + 4 && split != args.end() && split + 1 != args.end())
                return makePhotos(args[1], static_cast<int>(number(2)), static_cast<std::uint32_t>(number(3)),
                                  {args.begin() + 4, split}, {split + 1, args.end()});
        }
        if (args.size() == 6 && args[0] == "gif")
            return makeGif(args[1], static_cast<int>(number(2)), static_cast<int>(number(3)),
                           static_cast<int>(number(4)), static_cast<std::uint32_t>(number(5)));
        if (args.size() == 4 && args[0] == "huge")
            return makeHuge(args[1], args[2], number(3));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rizuvor-bench-corpus: %s\n", e.what());
        return 1;
    }
    // Unknown commands and wrong argument counts give the usage text and status 2.
    return usage();
}
