// A FileSystem for tests that passes everything to a real one, except what
// a test chooses to script: the free space, extra mount points (a floppy
// drive in a temporary folder), 64-bit file sizes, refused paths, failing
// or short reads and writes of block files, and write errors that a buffer
// deferred. It also counts the block files open and logs what is erased.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/platform.h"

namespace tornavel::testing {

class FaultFileSystem final : public FileSystem {
public:
    explicit FaultFileSystem(FileSystem& inner) : inner_(inner) {}

    // ---- what a test may script
    // Replaces the free space of every query when set.
    std::function<std::int64_t(const std::string& path)> freeSpace;
    // Replaces FileSize64 when set.
    std::function<std::int64_t(const std::string& path)> fileSize64;
    // Folders that count as mount points of file systems of their own
    // (absolute, without a trailing '/'); paths below them belong to them.
    std::vector<std::string> mountPoints;
    // Opening, creating or erasing these paths fails with IoError 5.
    std::set<std::string> deniedPaths;
    // Block-file writes and reads are counted over every file opened
    // through this object, from 1. At failWriteAt the write throws
    // IoError(failWriteCode); at shortWriteAt only half the bytes are
    // written and that count returned; at failReadAt the read throws
    // IoError(failReadCode). 0 never.
    int failWriteAt = 0;
    int failWriteCode = IoError::kDiskFull;
    int shortWriteAt = 0;
    int failReadAt = 0;
    int failReadCode = 1117;
    // Files made with CreateBlockFile take this many bytes in all; later
    // writes fall short (a disk that fills up without saying so).
    std::optional<std::int64_t> createdBytesLimit;
    // Flush of a created file throws "Disk full" (an error that the buffer
    // deferred).
    bool failFlushOfCreated = false;

    // Back to passing everything through (the counters and logs stay).
    void ClearFaults() {
        freeSpace = nullptr;
        fileSize64 = nullptr;
        mountPoints.clear();
        deniedPaths.clear();
        failWriteAt = shortWriteAt = failReadAt = 0;
        createdBytesLimit.reset();
        failFlushOfCreated = false;
    }

    // ---- what a test may look at
    std::vector<std::string> freeSpaceAsked;
    int writeCalls = 0;
    int readCalls = 0;
    // Block files open now (made and neither closed nor destroyed).
    int openFiles = 0;
    std::vector<std::string> erased;

    // ---- FileSystem
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path) override {
        Check(path);
        return Wrap(inner_.OpenBlockFile(path), false);
    }
    std::unique_ptr<BlockFile> CreateBlockFile(const std::string& path) override {
        Check(path);
        return Wrap(inner_.CreateBlockFile(path), true);
    }
    std::unique_ptr<TextFile> CreateTextFile(const std::string& path) override {
        Check(path);
        return inner_.CreateTextFile(path);
    }
    void EraseFile(const std::string& path) override {
        Check(path);
        inner_.EraseFile(path);
        erased.push_back(path);
    }
    std::string ReadWholeFile(const std::string& path) override {
        return inner_.ReadWholeFile(path);
    }
    bool FileIsPresent(const std::string& path) override { return inner_.FileIsPresent(path); }
    bool DirectoryIsPresent(const std::string& path) override {
        return inner_.DirectoryIsPresent(path);
    }
    bool MakeDirectory(const std::string& path) override { return inner_.MakeDirectory(path); }
    std::vector<DirectoryEntry> ScanDirectory(const std::string& dir) override {
        return inner_.ScanDirectory(dir);
    }
    std::int64_t FreeSpace(const std::string& path) override {
        freeSpaceAsked.push_back(path);
        return freeSpace ? freeSpace(path) : inner_.FreeSpace(path);
    }
    std::string MountPointOf(const std::string& path) override {
        std::string best;
        const std::string probe = WithSlash(path);
        for (const std::string& m : mountPoints) {
            const std::string mount = WithSlash(m);
            if (probe.compare(0, mount.size(), mount) == 0 && mount.size() > best.size()) {
                best = mount;
            }
        }
        return best.empty() ? inner_.MountPointOf(path) : best;
    }
    bool IsMountPoint(const std::string& path) override {
        const std::string probe = WithSlash(path);
        const bool listed =
            std::any_of(mountPoints.begin(), mountPoints.end(),
                        [&](const std::string& m) { return WithSlash(m) == probe; });
        return listed || inner_.IsMountPoint(path);
    }
    std::optional<FileIdentity> IdentityOf(const std::string& path) override {
        return inner_.IdentityOf(path);
    }
    std::int64_t FileSize64(const std::string& path) override {
        return fileSize64 ? fileSize64(path) : inner_.FileSize64(path);
    }

private:
    class FaultBlockFile final : public BlockFile {
    public:
        FaultBlockFile(FaultFileSystem& owner, std::unique_ptr<BlockFile> inner, bool created)
            : owner_(owner), inner_(std::move(inner)), created_(created) {
            ++owner_.openFiles;
        }
        ~FaultBlockFile() override { Release(); }

        std::int32_t ReadBlock(std::span<std::uint8_t> buffer) override {
            if (++owner_.readCalls == owner_.failReadAt) {
                throw IoError(owner_.failReadCode, inner_->Path());
            }
            return inner_->ReadBlock(buffer);
        }
        std::int32_t WriteBlock(std::span<const std::uint8_t> data) override {
            const int call = ++owner_.writeCalls;
            if (call == owner_.failWriteAt) throw IoError(owner_.failWriteCode, inner_->Path());
            std::size_t take = call == owner_.shortWriteAt ? data.size() / 2 : data.size();
            if (created_ && owner_.createdBytesLimit) {
                const std::int64_t room =
                    std::max<std::int64_t>(0, *owner_.createdBytesLimit - written_);
                take = std::min<std::size_t>(take, static_cast<std::size_t>(room));
            }
            const std::int32_t done = inner_->WriteBlock(data.first(take));
            written_ += done;
            return done;
        }
        std::uint8_t ReadOneByte() override { return inner_->ReadOneByte(); }
        std::int32_t GetFilePosition() override { return inner_->GetFilePosition(); }
        std::int32_t GetFileLength() override { return inner_->GetFileLength(); }
        bool IsAtFileEnd() override { return inner_->IsAtFileEnd(); }
        void Flush() override {
            if (created_ && owner_.failFlushOfCreated) {
                throw IoError(IoError::kDiskFull, inner_->Path());
            }
            inner_->Flush();
        }
        void Close() override {
            Release();
            inner_->Close();
        }
        const std::string& Path() const override { return inner_->Path(); }

    private:
        void Release() {
            if (open_) --owner_.openFiles;
            open_ = false;
        }
        FaultFileSystem& owner_;
        std::unique_ptr<BlockFile> inner_;
        bool created_;
        bool open_ = true;
        std::int64_t written_ = 0;
    };

    static std::string WithSlash(const std::string& path) {
        return !path.empty() && path.back() == '/' ? path : path + "/";
    }
    void Check(const std::string& path) const {
        if (deniedPaths.count(path) != 0) throw IoError(IoError::kAccessDenied, path);
    }
    std::unique_ptr<BlockFile> Wrap(std::unique_ptr<BlockFile> file, bool created) {
        return std::make_unique<FaultBlockFile>(*this, std::move(file), created);
    }

    FileSystem& inner_;
};

}  // namespace tornavel::testing
