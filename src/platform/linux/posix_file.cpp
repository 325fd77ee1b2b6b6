/*
 * Wraps POSIX descriptors for the block and text file interfaces. UniqueFd owns a descriptor.
 * PosixBlockFile puts one 256 KiB buffer in front of it, holding either read-ahead or pending
 * writes, never both, with mode_ telling which. Each switch between reading and writing first
 * flushes the writes or seeks back over the unread bytes. Errors become IoError through
 * IoCodeFromErrno, and PosixTextFile writes strings through a block file of its own.
 */
#include "platform/linux/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/errors.h"

namespace tornavel::linux_platform {

// Several errno values share one code, so the code alone cannot tell which errno caused it.
int IoCodeFromErrno(int err) {
    switch (err) {
        case ENOENT:
            return IoError::kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return IoError::kInvalidFilename;
        case EMFILE:
        case ENFILE:
            return IoError::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return IoError::kAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return IoError::kDiskFull;
        case ETXTBSY:
        case EBUSY:
            return 32;  // sharing violation
        case EEXIST:
            return 80;
        case EINVAL:
            return 87;
        default:
            // EIO and whatever else: the code of a device that failed.
            return 1117;
    }
}

void ThrowErrno(int err, const std::string& path) { throw IoError(IoCodeFromErrno(err), path); }

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        // The old descriptor is closed before the new one is taken; the self check keeps a
        // self-move from closing the descriptor it keeps.
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

int UniqueFd::Close() {
    if (fd_ < 0) return 0;
    // Release comes first, so fd_ is -1 even when close fails, and a later Close or the destructor
    // does nothing.
    const int fd = Release();
    // After close fails the descriptor is gone all the same; do not retry.
    return ::close(fd) == 0 ? 0 : errno;
}

// ---------------------------------------------------------------- block file

PosixBlockFile::PosixBlockFile(UniqueFd fd, std::string path)
    : fd_(std::move(fd)), path_(std::move(path)) {
    // Runs read their source front to back.
    ::posix_fadvise(fd_.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

PosixBlockFile::~PosixBlockFile() {
    if (fd_.Get() < 0) return;
    // Unwinding after an error: write out what we can, but never throw here.
    try {
        Flush();
    } catch (...) {
    }
    fd_.Close();
}

void PosixBlockFile::EnsureOpen() const {
    if (fd_.Get() < 0) throw IoError(103, path_);  // file not open
}

void PosixBlockFile::WriteAll(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // write may take only part of the data; the loop goes on from where it stopped, retries
        // after a signal, and reports a zero count as a full disk.
        const ssize_t n = ::write(fd_.Get(), data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, path_);
        }
        if (n == 0) throw IoError(IoError::kDiskFull, path_);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void PosixBlockFile::Flush() {
    if (mode_ != Mode::Writing) return;
    const std::size_t pending = end_;
    // The buffer counts as written whatever happens: a failed flush is
    // reported once, not again at every later call.
    end_ = 0;
    mode_ = Mode::Idle;
    // Example: with 3000 bytes pending on a full disk, end_ is already 0 when WriteAll throws, so
    // the next Flush returns at once.
    WriteAll(buffer_.data(), pending);
}

void PosixBlockFile::DropReadAhead() {
    if (mode_ != Mode::Reading) return;
    // The descriptor stands ahead of the logical position by what is unread.
    if (end_ > begin_) {
        // Example: a read filled 262144 bytes and 2048 were taken. The descriptor stands at 262144
        // while position_ is 2048, so seeking back makes a following write land at 2048.
        if (::lseek(fd_.Get(), position_, SEEK_SET) < 0) ThrowErrno(errno, path_);
    }
    begin_ = end_ = 0;
    mode_ = Mode::Idle;
}

std::int32_t PosixBlockFile::ReadBlock(std::span<std::uint8_t> out) {
    EnsureOpen();
    // Pending writes go out first, so the read sees them and starts at the logical position.
    Flush();
    if (buffer_.empty()) buffer_.resize(kBufferSize);
    mode_ = Mode::Reading;
    std::size_t done = 0;
    // Loops until out is full or the file ends, so a short count means end of file and 0 means
    // nothing was left.
    while (done < out.size()) {
        if (begin_ == end_) {
            // A request as large as the buffer goes straight to the file.
            if (out.size() - done >= buffer_.size()) {
                // The bytes bypass the buffer, but position_ still advances by them.
                const ssize_t n = ::read(fd_.Get(), out.data() + done, out.size() - done);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    ThrowErrno(errno, path_);
                }
                if (n == 0) break;
                done += static_cast<std::size_t>(n);
                position_ += n;
                continue;
            }
            const ssize_t n = ::read(fd_.Get(), buffer_.data(), buffer_.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                ThrowErrno(errno, path_);
            }
            if (n == 0) break;
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
        }
        // With 2048-byte requests, one refill of 262144 bytes serves 128 calls.
        const std::size_t take = std::min(end_ - begin_, out.size() - done);
        std::memcpy(out.data() + done, buffer_.data() + begin_, take);
        begin_ += take;
        done += take;
        position_ += static_cast<std::int64_t>(take);
    }
    return static_cast<std::int32_t>(done);
}

std::int32_t PosixBlockFile::WriteBlock(std::span<const std::uint8_t> data) {
    EnsureOpen();
    // Unread read-ahead is dropped, so the descriptor stands at position_ before any byte is
    // written.
    DropReadAhead();
    if (buffer_.empty()) buffer_.resize(kBufferSize);
    mode_ = Mode::Writing;
    // Data that does not fit behind the pending bytes flushes them; Flush leaves mode_ Idle, so
    // Writing is set again.
    if (end_ + data.size() > buffer_.size()) {
        Flush();
        mode_ = Mode::Writing;
    }
    // Data at least as large as the buffer is written directly, after any pending bytes have gone,
    // so file order is kept.
    if (data.size() >= buffer_.size()) {
        WriteAll(data.data(), data.size());
    } else {
        std::memcpy(buffer_.data() + end_, data.data(), data.size());
        end_ += data.size();
    }
    // position_ counts buffered bytes too, while the descriptor lags until the next flush.
    position_ += static_cast<std::int64_t>(data.size());
    return static_cast<std::int32_t>(data.size());
}

std::uint8_t PosixBlockFile::ReadOneByte() {
    std::uint8_t byte = 0;
    if (ReadBlock(std::span<std::uint8_t>(&byte, 1)) != 1) {
        throw IoError(IoError::kReadBeyondEnd, path_);
    }
    return byte;
}

std::int32_t PosixBlockFile::GetFilePosition() {
    EnsureOpen();
    // Positions past INT32_MAX are reported as INT32_MAX.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(position_, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t PosixBlockFile::GetFileLength() {
    EnsureOpen();
    struct stat st {};
    if (::fstat(fd_.Get(), &st) != 0) ThrowErrno(errno, path_);
    std::int64_t length = st.st_size;
    // fstat does not see bytes still in the buffer, but position_ does. With 2048 bytes written to
    // a new file and not yet flushed, st_size is 0 and the length reported is 2048.
    if (mode_ == Mode::Writing) length = std::max<std::int64_t>(length, position_);
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(length, std::numeric_limits<std::int32_t>::max()));
}

bool PosixBlockFile::IsAtFileEnd() { return GetFilePosition() >= GetFileLength(); }

void PosixBlockFile::Close() {
    EnsureOpen();
    try {
        Flush();
    } catch (...) {
        // If the flush throws, the descriptor is still closed before the error goes on, so the
        // file never stays open.
        fd_.Close();
        throw;
    }
    // Once the flush succeeded, a failing close is thrown as an IoError too; either way fd_ is
    // then -1 and later calls meet EnsureOpen.
    const int err = fd_.Close();
    if (err != 0) ThrowErrno(err, path_);
}

// ---------------------------------------------------------------- text file

PosixTextFile::PosixTextFile(UniqueFd fd, std::string path)
    : file_(std::move(fd), std::move(path)) {}

void PosixTextFile::WriteTextString(const std::string& text) {
    file_.WriteBlock(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Goes through WriteTextString, so each character is buffered like a string.
void PosixTextFile::WriteTextChar(char c) { WriteTextString(std::string(1, c)); }

void PosixTextFile::Close() { file_.Close(); }

}  // namespace tornavel::linux_platform
