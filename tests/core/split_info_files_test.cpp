// The information file and the batch file of a split set, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"
#include "split/info_writer.h"
#include "split_fixture.h"

namespace tornavel::testing {
namespace {

using namespace std::string_literals;

// The s suffix applies to the whole joined literal, so the embedded NULs stay in the string. The
// tag is followed by four NUL-ended fields: the base name, the measured size, the piece count and
// the fixed text 1.35. That makes 3 + 10 + 8 + 2 + 5 = 28 bytes.
const std::string kWorkedInfo =
    "TVL"
    "movie.avi\0"
    "3000000\0"
    "3\0"
    "1.35\0"s;
// One line with no line ending. It is 8 characters for the command, then three quoted names of 15
// characters joined by two plus signs, then a space and the quoted target: 8 + 47 + 12 = 67.
const std::string kWorkedBatch =
    R"(COPY /B "movie.avi.001"+"movie.avi.002"+"movie.avi.003" "movie.avi")";

class InfoFiles : public SplitTest {};

TEST_F(InfoFiles, TheWorkedExample) {
    Start();
    // Only the base name reaches the file; the directory in the edit box is dropped.
    form->FilnamnEdit.SetText("/data/movie.avi");
    form->SplitSourceSize = 3000000;
    const std::string info = dir / "movie.TVL";
    const std::string batch = dir / "movie.BAT";
    // The two numbers are the remainder and the count of full pieces. Since 3000000 = 2 × 1457500
    // + 85000, the count field reads 3.
    form->WriteInfoFile(info, 85000, 2);
    // The batch writer takes the total count directly, not a remainder and full pieces.
    form->WriteBatchFile(batch, "movie.avi", 3);

    const std::string bytes = ReadFile(info);
    EXPECT_EQ(bytes.size(), 28u);
    EXPECT_EQ(bytes, kWorkedInfo);
    // The first three bytes are checked again, written as raw byte escapes.
    EXPECT_EQ(bytes.substr(0, 3), "\x54\x56\x4C");
    EXPECT_EQ(ReadFile(batch).size(), 67u);
    EXPECT_EQ(ReadFile(batch), kWorkedBatch);
}

TEST_F(InfoFiles, WithoutRemainderTheCountIsTheFullPieces) {
    Start();
    form->FilnamnEdit.SetText(dir / "README");
    form->SplitSourceSize = 4096;
    const std::string info = dir / "README.TVL";
    // A remainder of 0 adds no piece, so the count is just the 2 full pieces.
    form->WriteInfoFile(info, 0, 2);
    EXPECT_EQ(ReadFile(info),
              "TVLREADME\0"s
              "4096\0"s
              "2\0"s
              "1.35\0"s);
    // An existing file is emptied first.
    form->SplitSourceSize = -5;
    // The size field holds the signed value as set. A remainder of 7 with no full pieces still
    // counts as one piece.
    form->WriteInfoFile(info, 7, 0);
    EXPECT_EQ(ReadFile(info),
              "TVLREADME\0"s
              "-5\0"s
              "1\0"s
              "1.35\0"s);
}

TEST_F(InfoFiles, AMissingDirectoryIsTheIoError) {
    Start();
    form->FilnamnEdit.SetText("movie.avi");
    try {
        // FAIL() inside the try reports a call that returns without throwing.
        form->WriteInfoFile(dir / "missing/movie.TVL", 1, 1);
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Code(), IoError::kFileNotFound);
    }
    EXPECT_THROW(form->WriteBatchFile(dir / "missing/movie.BAT", "movie.avi", 1), IoError);
}

TEST(BatchFileBytes, LengthFollowsTheCountAndNameLength) {
    // Every one of these fits in one line.
    for (const std::string name : {"x", "README", "a.b.c", "movie.avi"}) {
        // The one-character name runs to 999, the last count with three-digit numbers. The longer
        // names stop at 450 so the line stays within the limit; for "movie.avi" that is 7219
        // characters.
        for (std::int32_t count : {1, 2, 10, 120, name.size() == 1 ? 999 : 450}) {
            // Each piece is two quotes, the name, a dot and three digits (L + 6). One plus sign
            // goes between pieces, then a space and the quoted target (L + 3). For "movie.avi"
            // with 3 pieces: 8 + 45 + 2 + 12 = 67, the worked example.
            const std::size_t expected = 8 + count * (name.size() + 6) +
                                         static_cast<std::size_t>(count - 1) + name.size() + 3;
            const std::string text = BatchFileBytes(name, count);
            EXPECT_EQ(text.size(), expected) << name << " " << count;
            // No carriage return means the whole command stayed on one line.
            EXPECT_EQ(text.find('\r'), std::string::npos);
        }
    }
    // With no pieces, nothing stands between the command and the target, which leaves two spaces.
    EXPECT_EQ(BatchFileBytes("x", 0), R"(COPY /B  "x")");
    EXPECT_EQ(BatchFileBytes("x", 1000).substr(0, 21), R"(COPY /B "x.001"+"x.00)");
    // Numbers are padded to three digits and widen to four at 1000, so the size formula above
    // stops holding there.
    EXPECT_NE(BatchFileBytes("x", 1000).find(R"("x.1000" "x")"), std::string::npos);
}

TEST(BatchFileBytes, PercentSignsAreDoubled) {
    // Every % is doubled, the target's too; in a batch file a single % starts a variable
    // reference.
    EXPECT_EQ(BatchFileBytes("100%.txt", 2),
              R"(COPY /B "100%%.txt.001"+"100%%.txt.002" "100%%.txt")");
}

// Runs the chain of COPY /B lines the way the interpreter would, on names:
// gives the pieces appended to the target, in order, and checks the form of
// every line.
std::vector<std::string> JoinedPieces(const std::string& text, const std::string& target) {
    // Lines are split on CRLF. The last line has no line ending, so it is added after the loop.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));

    std::vector<std::string> joined;
    const std::string quotedTarget = '"' + target + '"';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_LE(line.size(), kBatchLineLimit);
        EXPECT_EQ(line.substr(0, 8), "COPY /B ");
        const std::string tail = " " + quotedTarget;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
        std::string sources = line.substr(8, line.size() - 8 - tail.size());
        std::vector<std::string> names;
        std::size_t from = 0;
        // Each split point is the closing quote, plus and opening quote between two names. A name
        // runs from its opening quote through its closing one, and the next name starts two
        // characters on, at its own opening quote.
        for (std::size_t plus; (plus = sources.find("\"+\"", from)) != std::string::npos;
             from = plus + 2) {
            names.push_back(sources.substr(from, plus + 1 - from));
        }
        names.push_back(sources.substr(from));
        if (i > 0) {
            // Later lines append to what the earlier ones made.
            EXPECT_EQ(names.front(), quotedTarget);
            names.erase(names.begin());
        }
        // Strips the surrounding quotes. Names are kept as written, so a doubled %% stays doubled.
        for (const std::string& n : names) joined.push_back(n.substr(1, n.size() - 2));
    }
    return joined;
}

TEST(BatchFileBytes, LongSetsBecomeAChainThatJoinsTheSameFile) {
    // 10 + C * (L + 7) + L characters: 91 pieces of an 82-character name
    // make exactly 8191, still one line; a 92nd piece needs a chain.
    const std::string name = std::string(78, 'n') + ".bin";
    ASSERT_EQ(name.size(), 82u);
    const std::string one = BatchFileBytes(name, 91);
    // A line exactly at the limit is still one line.
    EXPECT_EQ(one.size(), kBatchLineLimit);
    EXPECT_EQ(one.find('\r'), std::string::npos);

    // At 2000 pieces the numbers also widen to four digits inside the chain.
    for (std::int32_t count : {92, 500, 2000}) {
        const std::string text = BatchFileBytes(name, count);
        EXPECT_NE(text.find("\r\n"), std::string::npos) << count;
        // The chain does not end with a line break.
        EXPECT_NE(text.substr(text.size() - 2), "\r\n");
        std::vector<std::string> expected;
        for (std::int32_t n = 1; n <= count; ++n) expected.push_back(name + "." + PadNumber(3, n));
        EXPECT_EQ(JoinedPieces(text, name), expected) << count;
    }

    const std::string percent = BatchFileBytes("50%_" + name, 300);
    std::vector<std::string> expected;
    for (std::int32_t n = 1; n <= 300; ++n) {
        expected.push_back("50%%_" + name + "." + PadNumber(3, n));
    }
    // The target is passed in its doubled form because JoinedPieces compares text as written and
    // does not undo the escaping.
    EXPECT_EQ(JoinedPieces(percent, "50%%_" + name), expected);
}

}  // namespace
}  // namespace tornavel::testing
