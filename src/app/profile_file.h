// A profile (INI) file read and written the way the Windows profile
// functions do it: section and key names match without regard to case,
// every call goes to the file itself, a write keeps every other line as it
// is, replaces a key in place, adds a new key at the end of its section and
// a new section at the end of the file, and creates a missing file.
// Values are UTF-8.
#pragma once

#include <QString>

#include <stdexcept>

class ProfileWriteError : public std::runtime_error {
public:
    explicit ProfileWriteError(const QString& fileName);
};

class ProfileFile {
public:
    explicit ProfileFile(QString fileName) : fileName_(std::move(fileName)) {}

    const QString& fileName() const { return fileName_; }

    // Reading never fails: what is missing or unreadable gives the default.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Signed 32-bit decimal; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // Read as an integer: 0 is off, any other number on.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // Raise ProfileWriteError ("Unable to write to " + the file's full name);
    // the file is then as it was.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

private:
    QString fileName_;
};
