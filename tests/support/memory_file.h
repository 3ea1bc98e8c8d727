// A RawFile held in memory, for byte-exact pass tests.
#pragma once

#include "raw_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rizuvor::test {

using Bytes = std::vector<std::uint8_t>;

class MemoryFile : public RawFile {
public:
    // The file's bytes live in data, which outlives the file and shows what
    // was written.
    MemoryFile(std::shared_ptr<Bytes> data, std::string path = "memory") : data_(std::move(data)), path_(std::move(path)) {}

    std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) override;
    void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) override;
    std::int64_t size() override { return static_cast<std::int64_t>(data_->size()); }
    void truncate(std::int64_t length) override { data_->resize(static_cast<std::size_t>(length)); }
    void close() override {}
    const std::string& path() const override { return path_; }

private:
    std::shared_ptr<Bytes> data_;
    std::string path_;
};

// Building fixtures: Bytes{0xFF, 0xD8} + ascii("GIF89a") + repeat(0, 3).
Bytes operator+(Bytes a, const Bytes& b);
Bytes ascii(const std::string& text);
Bytes repeat(std::uint8_t value, std::size_t count);

}  // namespace rizuvor::test
