// A file system that passes everything to a real one but can make the
// output of a run fail the way a full disk does, and counts the block files
// that are open, so that tests can see every end of a run release them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/platform.h"

namespace tornavel::testing {

struct MergeFaults {
    // Files made with CreateBlockFile take this many bytes in all; later
    // writes fall short (a disk that fills up without saying so).
    std::optional<std::int64_t> shortWriteAfter;
    // Flush of a created file throws "Disk full" (an error that the buffer
    // deferred).
    bool failFlush = false;
    // Opening this path is refused ("File access denied").
    std::string refuseOpenOf;
};

class MergeFaultFileSystem final : public FileSystem {
public:
    explicit MergeFaultFileSystem(FileSystem& inner) : inner_(inner) {}

    MergeFaults faults;
    // Block files open now (made and neither closed nor destroyed).
    int openFiles = 0;
    std::vector<std::string> erased;

    std::unique_ptr<BlockFile> OpenBlockFile(const std::string& path) override {
        if (!faults.refuseOpenOf.empty() && path == faults.refuseOpenOf) {
            throw IoError(IoError::kAccessDenied, path);
        }
        return std::make_unique<File>(*this, inner_.OpenBlockFile(path), false);
    }
    std::unique_ptr<BlockFile> CreateBlockFile(const std::string& path) override {
        return std::make_unique<File>(*this, inner_.CreateBlockFile(path), true);
    }
    std::unique_ptr<TextFile> CreateTextFile(const std::string& path) override {
        return inner_.CreateTextFile(path);
    }
    void EraseFile(const std::string& path) override {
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
    std::int64_t FreeSpace(const std::string& path) override { return inner_.FreeSpace(path); }
    std::string MountPointOf(const std::string& path) override { return inner_.MountPointOf(path); }
    bool IsMountPoint(const std::string& path) override { return inner_.IsMountPoint(path); }
    std::optional<FileIdentity> IdentityOf(const std::string& path) override {
        return inner_.IdentityOf(path);
    }
    std::int64_t FileSize64(const std::string& path) override { return inner_.FileSize64(path); }

private:
    class File final : public BlockFile {
    public:
        File(MergeFaultFileSystem& fs, std::unique_ptr<BlockFile> inner, bool created)
            : fs_(fs), inner_(std::move(inner)), created_(created) {
            ++fs_.openFiles;
        }
        ~File() override { Release(); }

        std::int32_t ReadBlock(std::span<std::uint8_t> buffer) override {
            return inner_->ReadBlock(buffer);
        }
        std::int32_t WriteBlock(std::span<const std::uint8_t> data) override {
            std::size_t take = data.size();
            if (created_ && fs_.faults.shortWriteAfter) {
                const std::int64_t room =
                    std::max<std::int64_t>(0, *fs_.faults.shortWriteAfter - written_);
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
            if (created_ && fs_.faults.failFlush) throw IoError(IoError::kDiskFull, Path());
            inner_->Flush();
        }
        void Close() override {
            Release();
            inner_->Close();
        }
        const std::string& Path() const override { return inner_->Path(); }

    private:
        void Release() {
            if (open_) --fs_.openFiles;
            open_ = false;
        }
        MergeFaultFileSystem& fs_;
        std::unique_ptr<BlockFile> inner_;
        bool created_;
        bool open_ = true;
        std::int64_t written_ = 0;
    };

    FileSystem& inner_;
};

}  // namespace tornavel::testing
