// The Linux file layer: the buffered block file, deferred write errors, the
// error codes, and the file-system queries the runs rely on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/errors.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/posix_file.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

using linux_platform::LinuxFileSystem;

// Views the string's bytes in place without copying, so the span is valid only while that string
// lives; a temporary such as "XYZ" lasts until the end of the call it is passed to.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(LinuxFiles, MixedReadsAndWritesKeepOneLogicalPosition) {
    TempDir dir;
    LinuxFileSystem fs;
    // The 600 KiB file is larger than the 2048-byte read and the 300 KiB read below, so bytes
    // remain behind each of them for the comparisons.
    const std::string data = PatternBytes(600 * 1024, 3);
    WriteFile(dir / "f", data);

    auto f = fs.OpenBlockFile(dir / "f");
    EXPECT_EQ(f->GetFileLength(), static_cast<std::int32_t>(data.size()));
    std::vector<std::uint8_t> buf(2048);
    ASSERT_EQ(f->ReadBlock(buf), 2048);
    EXPECT_EQ(std::string(buf.begin(), buf.end()), data.substr(0, 2048));
    // A write after a read lands at the logical position, not where the
    // read-ahead left the descriptor.
    ASSERT_EQ(f->WriteBlock(Bytes("XYZ")), 3);
    // 2048 bytes read plus 3 written gives 2051, and the next read must start there rather than
    // where the read-ahead left the descriptor.
    EXPECT_EQ(f->GetFilePosition(), 2051);
    ASSERT_EQ(f->ReadBlock(std::span<std::uint8_t>(buf.data(), 5)), 5);
    EXPECT_EQ(std::string(buf.begin(), buf.begin() + 5), data.substr(2051, 5));
    // A read larger than the buffer goes straight through.
    std::vector<std::uint8_t> big(300 * 1024);
    // This read starts at 2051 + 5 = 2056, the offset the comparison below checks against.
    ASSERT_EQ(f->ReadBlock(big), static_cast<std::int32_t>(big.size()));
    EXPECT_EQ(std::string(big.begin(), big.end()), data.substr(2056, big.size()));
    f->Close();

    // Only offsets 2048 to 2050 may change: the reads around the write must put nothing else back
    // into the file.
    std::string expected = data;
    expected.replace(2048, 3, "XYZ");
    EXPECT_EQ(ReadFile(dir / "f"), expected);
}

TEST(LinuxFiles, ReadOneByteAtTheEndIsReadBeyondEndOfFile) {
    TempDir dir;
    LinuxFileSystem fs;
    WriteFile(dir / "two", "TV");
    auto f = fs.OpenBlockFile(dir / "two");
    EXPECT_EQ(f->ReadOneByte(), 'T');
    EXPECT_FALSE(f->IsAtFileEnd());
    EXPECT_EQ(f->ReadOneByte(), 'V');
    // The end is reported as soon as the last byte is taken, before any read has failed.
    EXPECT_TRUE(f->IsAtFileEnd());
    try {
        f->ReadOneByte();
        FAIL() << "read past the end";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), 100);
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
}

TEST(LinuxFiles, AWriteErrorHeldInTheBufferSurfacesAtClose) {
    // Every write to /dev/full fails for lack of space, so the real device acts as a full disk.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
    LinuxFileSystem fs;
    auto f = fs.CreateBlockFile("/dev/full");
    // Small writes only fill the buffer: the error comes when it is written out.
    EXPECT_EQ(f->WriteBlock(Bytes("0123456789")), 10);
    try {
        f->Close();
        FAIL() << "a lost write was reported as written";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), IoError::kDiskFull);
        EXPECT_EQ(e.Path(), "/dev/full");
    }
}

TEST(LinuxFiles, AWriteErrorSurfacesAtAnExplicitFlushToo) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full is not available";
    LinuxFileSystem fs;
    auto f = fs.CreateBlockFile("/dev/full");
    f->WriteBlock(Bytes("abc"));
    // The flush raises the held error, and the Close after it must not raise that error a second
    // time.
    EXPECT_THROW(f->Flush(), IoError);
    // Reported once; the file then closes cleanly.
    EXPECT_NO_THROW(f->Close());
}

TEST(LinuxFiles, ErrnoMapsToTheProgramsCodes) {
    // Each pair is an errno and the code the program expects; several errno values share one code,
    // such as ENOSPC, EDQUOT and EFBIG.
    const std::pair<int, int> cases[] = {
        {ENOENT, 2},   {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4},
        {EACCES, 5},   {EPERM, 5},   {EROFS, 5},        {EISDIR, 5}, {ENOSPC, 101},
        {EDQUOT, 101}, {EFBIG, 101}, {EIO, 1117},
    };
    for (const auto& [err, code] : cases) {
        EXPECT_EQ(linux_platform::IoCodeFromErrno(err), code) << err;
    }
}

TEST(LinuxFiles, OpeningFailsWithTheMappedCodes) {
    TempDir dir;
    LinuxFileSystem fs;
    // A path below a missing directory gives code 2, the same as a missing file, and not the 3
    // that ENOTDIR maps to.
    const std::pair<std::string, int> cases[] = {
        {dir / "missing", 2},
        {dir / "missing/deeper", 2},
        {dir.Path(), 5},  // a directory is no block file
    };
    for (const auto& [path, code] : cases) {
        try {
            fs.OpenBlockFile(path);
            ADD_FAILURE() << path;
        } catch (const IoError& e) {
            EXPECT_EQ(e.Code(), code) << path;
        }
    }
}

TEST(LinuxFileSystem, QueriesSeeFilesDirectoriesMountsAndIdentity) {
    TempDir dir;
    LinuxFileSystem fs;
    WriteFile(dir / "a", "1");
    ASSERT_EQ(::link((dir / "a").c_str(), (dir / "hard").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "a").c_str(), (dir / "soft").c_str()), 0);

    EXPECT_TRUE(fs.FileIsPresent(dir / "a"));
    // A directory does not count as a file, and the empty path is found as neither a file nor a
    // directory.
    EXPECT_FALSE(fs.FileIsPresent(dir.Path()));
    EXPECT_FALSE(fs.FileIsPresent(""));
    EXPECT_TRUE(fs.DirectoryIsPresent(dir.Path()));
    EXPECT_FALSE(fs.DirectoryIsPresent(dir / "a"));
    EXPECT_EQ(fs.IdentityOf(dir / "a"), fs.IdentityOf(dir / "hard"));
    // Identity follows a symbolic link to its target, so the hard link and the soft link both
    // compare equal to a; a missing path gives an empty identity.
    EXPECT_EQ(fs.IdentityOf(dir / "a"), fs.IdentityOf(dir / "soft"));
    EXPECT_FALSE(fs.IdentityOf(dir / "none"));

    // One level only.
    EXPECT_FALSE(fs.MakeDirectory(dir / "x/y"));
    EXPECT_TRUE(fs.MakeDirectory(dir / "x"));

    // A path that does not exist yet is asked through its nearest parent.
    EXPECT_GT(fs.FreeSpace(dir / "not/yet/there"), 0);
    EXPECT_TRUE(fs.IsMountPoint("/"));
    EXPECT_FALSE(fs.IsMountPoint(dir / "x"));
    const std::string mount = fs.MountPointOf(dir / "x");
    EXPECT_EQ(mount.back(), '/');
    // mount ends in a slash, so for any mount but the root the slash is dropped before checking
    // that the path starts with it; for the root, the path only has to start with "/".
    EXPECT_EQ((dir / "x").rfind(mount == "/" ? "/" : mount.substr(0, mount.size() - 1), 0), 0u);

    const auto entries = fs.ScanDirectory(dir.Path());
    // The listing leaves out the . and .. entries, and the symbolic link to a file counts as a
    // file, so x is the only directory.
    EXPECT_EQ(entries.size(), 4u);  // a, hard, soft, x
    for (const auto& e : entries) EXPECT_EQ(e.isDirectory, e.name == "x") << e.name;
}

}  // namespace
}  // namespace tornavel::testing
