/*
 * Reads and rewrites an INI text file, opening it anew on each call with nothing cached between
 * calls. The raw bytes are split into lines, findSection and findKey locate the header and key
 * line by case-insensitive name, and a write edits that line list before joining it back and
 * saving it through QSaveFile. One line ending, taken from the file, is used for every line on
 * writing.
 */
#include "profile_file.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

#include <optional>

namespace {

// The file as lines without their ends; other lines go back byte for byte.
struct ProfileText {
    QList<QByteArray> lines;
    // Stays "\n" for an empty or new file.
    QByteArray lineEnd = "\n";
};

ProfileText splitLines(const QByteArray& content)
{
    ProfileText text;
    if (content.isEmpty())
        return text;
    text.lines = content.split('\n');
    // "a\nb\n" splits into "a", "b" and ""; the empty last piece is dropped. A file without a
    // final newline keeps its last line, and joinLines adds the newline.
    if (content.endsWith('\n'))
        text.lines.removeLast();
    for (QByteArray& line : text.lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
            // A single line ending in CR makes every line be written back with CRLF.
            text.lineEnd = "\r\n";
        }
    }
    return text;
}

QByteArray joinLines(const ProfileText& text)
{
    QByteArray content;
    for (const QByteArray& line : text.lines)
        content += line + text.lineEnd;
    return content;
}

// Gives the text between '[' and the first ']', trimmed; anything after ']' is ignored, and a '['
// without ']' is not a header.
std::optional<QByteArray> sectionName(const QByteArray& line)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return std::nullopt;
    // For "[ab]" close is 3, and mid(1, 2) gives "ab".
    return trimmed.mid(1, close - 1).trimmed();
}

bool isComment(const QByteArray& line)
{
    return line.trimmed().startsWith(';');
}

bool sameName(const QByteArray& name, const QString& wanted)
{
    return QString::fromUtf8(name).compare(wanted, Qt::CaseInsensitive) == 0;
}

// Lines [begin, end) of a section: begin is its header line.
struct SectionRange {
    qsizetype begin = -1;
    qsizetype end = -1;
};

// The range starts at the first matching header and ends at the next header of any name, so a
// later section with the same name is never searched. When nothing matches, both ends stay -1.
SectionRange findSection(const QList<QByteArray>& lines, const QString& section)
{
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i]);
        if (!name)
            continue;
        // This check comes before the name match, so a following header closes the range even when
        // it repeats the same name.
        if (range.begin >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(*name, section))
            range.begin = i;
    }
    if (range.begin >= 0)
        range.end = lines.size();
    return range;
}

qsizetype findKey(const QList<QByteArray>& lines, const SectionRange& range, const QString& key)
{
    // begin + 1 skips the header; for a range of -1/-1 the loop does not run at all.
    for (qsizetype i = range.begin + 1; i < range.end; ++i) {
        const QByteArray& line = lines[i];
        const qsizetype equals = line.indexOf('=');
        // equals > 0 ignores lines that start with '='; comment lines are skipped even when they
        // contain '='.
        if (equals > 0 && !isComment(line) && sameName(line.left(equals).trimmed(), key))
            return i;
    }
    return -1;
}

QByteArray unquoted(QByteArray value)
{
    // Strips one matching pair of quotes: "'x'" gives x, while a lone quote or mismatched quotes
    // stay as they are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

std::optional<QByteArray> readRawFile(const QString& fileName)
{
    // Only a plain file is read: a pipe at this name would hold the start up
    // until someone writes to it, a device may never end.
    if (!QFileInfo(fileName).isFile())
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace

ProfileWriteError::ProfileWriteError(const QString& fileName)
    : std::runtime_error(("Unable to write to " + fileName).toStdString())
{
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto content = readRawFile(fileName_);
    if (!content)
        return defaultValue;
    const ProfileText text = splitLines(*content);
    const SectionRange range = findSection(text.lines, section);
    if (range.begin < 0)
        return defaultValue;
    const qsizetype index = findKey(text.lines, range, key);
    if (index < 0)
        return defaultValue;
    const QByteArray& line = text.lines[index];
    // The value is everything after the first '=', trimmed and then unquoted: k = "a b" gives a b.
    return QString::fromUtf8(unquoted(line.mid(line.indexOf('=') + 1).trimmed()));
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // A missing key yields an empty string, which toInt rejects, so the default is returned.
    const int value = readString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool ProfileFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default is passed in as 1 or 0, so a missing or non-numeric value gives back
    // defaultValue.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void ProfileFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QFileInfo info(fileName_);
    ProfileText text;
    // A missing file starts as an empty line list and is created by the save.
    if (info.exists()) {
        // An existing file we cannot read back would lose its other lines.
        const auto content = readRawFile(fileName_);
        if (!content || !info.isWritable())
            throw ProfileWriteError(info.absoluteFilePath());
        text = splitLines(*content);
    }

    // Written as key=value, with no spaces around '=' and the key spelled as given.
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    const SectionRange range = findSection(text.lines, section);
    if (range.begin < 0) {
        text.lines.append('[' + section.toUtf8() + ']');
        text.lines.append(entry);
    } else if (const qsizetype index = findKey(text.lines, range, key); index >= 0) {
        text.lines[index] = entry;
    } else {
        // Skips trailing blank lines so the entry follows the section's last non-blank line: for
        // [S], a=1, "", [T] the range is 0..3, last drops from 2 to 1, and the entry goes in at 2.
        // An empty section puts it right after the header.
        qsizetype last = range.end - 1;
        while (last > range.begin && text.lines[last].trimmed().isEmpty())
            --last;
        text.lines.insert(last + 1, entry);
    }

    QSaveFile file(fileName_);
    // A writable file in a directory that takes no new files is written in place.
    file.setDirectWriteFallback(true);
    // commit replaces the file only after a complete write; any failure throws and leaves the file
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(joinLines(text)) < 0 || !file.commit())
        throw ProfileWriteError(info.absoluteFilePath());
}

void ProfileFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void ProfileFile::writeBool(const QString& section, const QString& key, bool value)
{
    // Stored as "1" or "0", which readBool reads back through readInteger.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
