// One run of the Split File button, and what its piece routines need to
// know about it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form.h"
#include "platform/platform.h"

namespace tornavel {

inline constexpr const char* kNoOutputDirectoryText = "No output directory given!";

// "Output file <path> is the file being split!"
std::string OverSourceText(const std::string& path);

// True when both names exist and are one file (links included).
bool SameFile(FileSystem& files, const std::string& a, const std::string& b);

class SplitRun {
public:
    explicit SplitRun(TForm1& form);
    // Every end of a run: closes the source and the piece file and gives
    // the Split File button back its caption and its click.
    ~SplitRun();
    SplitRun(const SplitRun&) = delete;
    SplitRun& operator=(const SplitRun&) = delete;

    void Execute();

    // The file being split, which no member of the set may overwrite.
    bool IsSource(const std::string& path) const;
    // The source, and every file this run has written: a wipe of a disk
    // that was not changed must leave them.
    bool MustKeep(const std::string& path) const;

private:
    struct Plan {
        std::int32_t fullPieces = 0;  // F
        std::int32_t remainder = 0;   // R
        std::int32_t pieces = 0;      // F, plus one when R is not 0
    };

    bool PrepareOutputDirectory();
    bool EntryTestPasses();
    void ShowEntryFailure();
    bool SizesAreUsable();
    Plan MakePlan() const;
    bool NoMemberOverSource(const Plan& plan);
    bool StartPiece(std::int32_t number, const Plan& plan);
    bool WriteSmallFiles(const std::string& dir, const Plan& plan);
    bool RefuseOverSource(const std::string& path);
    std::int32_t CopyWholeBlocks();
    void CopyTail(std::int32_t wholeBlocks);
    void CopyToSourceEnd();
    std::int32_t ReadFromSource(std::int64_t count);
    void WriteToPiece(std::int32_t count);
    void UpdateProgress();
    void ClosePiece();
    void NoteWritten(const std::string& path);
    bool Suppressed() const;
    int Show(const std::string& text, BoxKind kind, BoxButtons buttons);

    TForm1& form_;
    FileSystem& files_;
    bool buttonTaken_ = false;
    std::unique_ptr<BlockFile> source_;
    std::string sourcePath_;
    std::optional<FileIdentity> sourceId_;
    std::vector<FileIdentity> written_;
    std::int64_t bytesWritten_ = 0;
    // The size that the information file records; none when the set has no
    // information file (one short piece).
    std::optional<std::int32_t> recordedSize_;
    std::array<std::uint8_t, kBlockSize> buffer_{};
};

}  // namespace tornavel
