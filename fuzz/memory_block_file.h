// A block file over bytes in memory, for the fuzz targets.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/platform.h"

namespace tornavel::fuzzing {

// Serves reads from a byte string held in memory, with a cursor that only moves forward; writes
// are dropped and the path is fixed.
class MemoryBlockFile final : public BlockFile {
public:
    explicit MemoryBlockFile(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int32_t ReadBlock(std::span<std::uint8_t> buffer) override {
        // Copies only what is left after the cursor, so the cursor never passes the end. With 10
        // bytes, the cursor at 8 and a 4-byte buffer, 2 bytes are copied and 2 is returned. At the
        // end, 0 is returned and nothing is copied.
        const std::size_t n = std::min(buffer.size(), bytes_.size() - pos_);
        std::memcpy(buffer.data(), bytes_.data() + pos_, n);
        pos_ += n;
        return static_cast<std::int32_t>(n);
    }
    // Writes store nothing and report zero bytes written.
    std::int32_t WriteBlock(std::span<const std::uint8_t>) override { return 0; }
    std::uint8_t ReadOneByte() override {
        // Unlike ReadBlock, a one-byte read at the end raises kReadBeyondEnd instead of returning
        // a short count.
        if (pos_ >= bytes_.size()) throw IoError(IoError::kReadBeyondEnd);
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::int32_t GetFilePosition() override { return static_cast<std::int32_t>(pos_); }
    std::int32_t GetFileLength() override { return static_cast<std::int32_t>(bytes_.size()); }
    bool IsAtFileEnd() override { return pos_ >= bytes_.size(); }
    void Flush() override {}
    void Close() override {}
    const std::string& Path() const override { return path_; }
    std::size_t Position() const { return pos_; }

private:
    std::string bytes_;
    std::size_t pos_ = 0;
    std::string path_ = "fuzz.TVL";
};

}  // namespace tornavel::fuzzing
