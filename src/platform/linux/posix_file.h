// Block and text files on POSIX descriptors, through a buffer of their own so
// that the 2048-byte blocks of a run cost no system call each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tornavel::linux_platform {

// errno to the program's I/O error codes.
int IoCodeFromErrno(int err);
[[noreturn]] void ThrowErrno(int err, const std::string& path);

// An owned descriptor; closed on destruction.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd();
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes and reports close's errno (0 on success).
    int Close();

private:
    int fd_ = -1;
};

class PosixBlockFile final : public BlockFile {
public:
    static constexpr std::size_t kBufferSize = std::size_t{256} * 1024;

    PosixBlockFile(UniqueFd fd, std::string path);
    ~PosixBlockFile() override;

    std::int32_t ReadBlock(std::span<std::uint8_t> buffer) override;
    std::int32_t WriteBlock(std::span<const std::uint8_t> data) override;
    std::uint8_t ReadOneByte() override;
    std::int32_t GetFilePosition() override;
    std::int32_t GetFileLength() override;
    bool IsAtFileEnd() override;
    void Close() override;
    const std::string& Path() const override { return path_; }

    // Writes out what the buffer holds; throws the deferred error.
    void Flush() override;

private:
    enum class Mode { Idle, Reading, Writing };
    void EnsureOpen() const;
    void WriteAll(const std::uint8_t* data, std::size_t size);
    void DropReadAhead();

    UniqueFd fd_;
    std::string path_;
    std::vector<std::uint8_t> buffer_;
    Mode mode_ = Mode::Idle;
    std::size_t begin_ = 0;      // reading: next unread byte in buffer_
    std::size_t end_ = 0;        // reading: bytes valid; writing: bytes pending
    std::int64_t position_ = 0;  // the logical position in the file
};

class PosixTextFile final : public TextFile {
public:
    PosixTextFile(UniqueFd fd, std::string path);
    void WriteTextString(const std::string& text) override;
    void WriteTextChar(char c) override;
    void Close() override;

private:
    PosixBlockFile file_;
};

}  // namespace tornavel::linux_platform
