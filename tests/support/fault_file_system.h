// A FileSystem for tests that passes everything to a real one, except what
// a test chooses to script: the free space, extra mount points (a floppy
// drive in a temporary folder), 64-bit file sizes, refused paths and failing
// or short reads and writes of block files.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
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

    // Back to passing everything through (the counters and logs stay).
    void ClearFaults() {
        freeSpace = nullptr;
        fileSize64 = nullptr;
        mountPoints.clear();
        deniedPaths.clear();
        failWriteAt = shortWriteAt = failReadAt = 0;
    }

    // ---- what a test may look at
    std::vector<std::string> freeSpaceAsked;
    int writeCalls = 0;
    int readCalls = 0;

    // ---- FileSystem
    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path) override {
        Check(path);
        return Wrap(inner_.OpenBlockFile(path));
    }
    std::unique_ptr<BlockFile> CreateBlockFile(const std::string& path) override {
        Check(path);
        return Wrap(inner_.CreateBlockFile(path));
    }
    std::unique_ptr<TextFile> CreateTextFile(const std::string& path) override {
        Check(path);
        return inner_.CreateTextFile(path);
    }
    void EraseFile(const std::string& path) override {
        Check(path);
        inner_.EraseFile(path);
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
        FaultBlockFile(FaultFileSystem& owner, std::unique_ptr<BlockFile> inner)
            : owner_(owner), inner_(std::move(inner)) {}
        std::int32_t ReadBlock(std::span<std::uint8_t> buffer) override {
            if (++owner_.readCalls == owner_.failReadAt) {
                throw IoError(owner_.failReadCode, inner_->Path());
            }
            return inner_->ReadBlock(buffer);
        }
        std::int32_t WriteBlock(std::span<const std::uint8_t> data) override {
            const int call = ++owner_.writeCalls;
            if (call == owner_.failWriteAt) throw IoError(owner_.failWriteCode, inner_->Path());
            if (call == owner_.shortWriteAt) return inner_->WriteBlock(data.first(data.size() / 2));
            return inner_->WriteBlock(data);
        }
        std::uint8_t ReadOneByte() override { return inner_->ReadOneByte(); }
        std::int32_t GetFilePosition() override { return inner_->GetFilePosition(); }
        std::int32_t GetFileLength() override { return inner_->GetFileLength(); }
        bool IsAtFileEnd() override { return inner_->IsAtFileEnd(); }
        void Close() override { inner_->Close(); }
        const std::string& Path() const override { return inner_->Path(); }

    private:
        FaultFileSystem& owner_;
        std::unique_ptr<BlockFile> inner_;
    };

    static std::string WithSlash(const std::string& path) {
        return !path.empty() && path.back() == '/' ? path : path + "/";
    }
    void Check(const std::string& path) const {
        if (deniedPaths.count(path) != 0) throw IoError(IoError::kAccessDenied, path);
    }
    std::unique_ptr<BlockFile> Wrap(std::unique_ptr<BlockFile> file) {
        return std::make_unique<FaultBlockFile>(*this, std::move(file));
    }

    FileSystem& inner_;
};

}  // namespace tornavel::testing
