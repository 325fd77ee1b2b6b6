// The merge offered at start-up for an information file named as the first
// argument.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/form_fixture.h"
#include "support/merge_sets.h"
#include "support/temp_dir.h"

namespace tornavel::testing {
namespace {

using std::string_literals::operator""s;

class MergeOfferTest : public FormTest {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkdir(src.c_str(), 0755), 0);
        // 300000 bytes in pieces of 145750 make three pieces: two full ones and one of 8500 bytes.
        set = MakeSet(src, "movie.avi", "movie", PatternBytes(300000, 11), 145750);
        // The offer comes after start-up has loaded the settings.
        Settings("");
        NewForm();
    }
    void Settings(const std::string& mergeKeys) {
        // LastDir points at an out folder that does not exist yet, and the extra merge keys go in
        // before the [Main] section.
        WriteSettings("[Merge]\nLastDir=" + (dir / "out") + "\nCBPrompt=0\n" + mergeKeys +
                      "[Main]\nReggedFileTypes=1\n");
    }
    void Start() {
        // Create followed by the first activation is the sequence the offer is expected to follow.
        form->Create();
        form->UserFirstActivate();
    }
    std::string Offer(const std::string& path, const std::string& name, const std::string& size,
                      const std::string& count, const std::string& folder) const {
        // Lines are joined with \r\n, and folder is LastDir as written, without a trailing slash.
        return "Loaded file: " + path + "\r\nOrig. Name: " + name + "\r\nOrig. Size: " + size +
               "\r\nPieces: " + count + "\r\nThe files will be merged to folder " + folder +
               "\r\nPress OK to proceed, Press Cancel to change file information";
    }

    const std::string src = dir / "set/";
    MergeSet set;
};

TEST_F(MergeOfferTest, NoArgumentNoOffer) {
    Start();
    EXPECT_TRUE(os.ui.boxes.empty());
    EXPECT_EQ(form->PageControl1.ActivePageIndex(), 0);
    // With no argument the window is not even repainted.
    EXPECT_EQ(os.ui.repaintCount, 0);
}

TEST_F(MergeOfferTest, AnArgumentThatNamesNoFileIsIgnored) {
    os.process.arguments = {dir / "missing.TVL"};
    Start();
    EXPECT_TRUE(os.ui.boxes.empty());
    EXPECT_EQ(form->PageControl1.ActivePageIndex(), 0);
    // An argument naming no file neither switches to the Merge tab nor fills the path box.
    EXPECT_EQ(form->FilnamnEdit2.Text(), "");
}

TEST_F(MergeOfferTest, TheOfferShowsTheFileAndCancelMergesNothing) {
    // Only the first argument is used; "ignored" is never read.
    os.process.arguments = {set.infoPath, "ignored"};
    int repaintsBeforeBox = -1;
    // Records the repaint count when the box appears, showing the window is painted once before
    // the offer.
    os.ui.onBox = [&](const headless::ShownBox&) { repaintsBeforeBox = os.ui.repaintCount; };
    Start();
    EXPECT_EQ(repaintsBeforeBox, 1);
    EXPECT_EQ(form->PageControl1.ActivePageIndex(), 1);
    EXPECT_EQ(form->FilnamnEdit2.Text(), set.infoPath);
    EXPECT_EQ(form->EditVersion.Text(), "1.35");
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(os.ui.boxes[0].text, Offer(set.infoPath, "movie.avi", "300000", "3", dir / "out"));
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Confirm);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::OkCancel);
    // Cancel leaves the out folder unmade.
    EXPECT_FALSE(Exists(dir / "out"));
}

TEST_F(MergeOfferTest, TheOfferComesOnlyOnce) {
    os.process.arguments = {set.infoPath};
    Start();
    // A second activation, and a cancelled file dialog followed by another activation, must not
    // bring the offer back.
    form->UserFirstActivate();
    // Other boxes and dialogs of the program later bring no second offer.
    os.ui.fileAnswers.push_back(std::nullopt);
    form->UserClick(form->SpeedButton3);
    form->UserFirstActivate();
    EXPECT_EQ(os.ui.boxes.size(), 1u);
}

TEST_F(MergeOfferTest, OkMergesAsTheButtonDoes) {
    os.process.arguments = {set.infoPath};
    form->CBBeginEnd2.SetChecked(true);
    // Answers are used in order: OK to the offer, then Yes to making the missing out folder.
    os.ui.boxAnswers = {kIdOk, kIdYes};  // the offer, then the directory question
    Start();
    const std::string out = dir / "out/";
    ASSERT_EQ(os.ui.boxes.size(), 4u);
    EXPECT_EQ(os.ui.boxes[1].text, "Directory " + dir / "out" + " doesn't exist! Create it?");
    EXPECT_EQ(os.ui.boxes[2].text,
              "Creating file: " + out + "movie.avi from 3 pieces.\r Press OK when done.");
    EXPECT_EQ(os.ui.boxes[3].text, "Merging performed successfully!");
    EXPECT_EQ(ReadFile(out + "movie.avi"), set.original);
    // The destination takes LastDir with a slash added.
    EXPECT_EQ(form->DestinationEdit2.Text(), out);
    EXPECT_EQ(form->ProgressBar2.Position(), 100);
}

TEST_F(MergeOfferTest, SuppressedPromptsStillGetTheOffer) {
    os.process.arguments = {set.infoPath};
    Settings("CBSuppress=1\nCBBeginEnd=1\n");
    os.ui.boxAnswers = {kIdOk};
    Start();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::OkCancel);
    EXPECT_EQ(ReadFile(dir / "out/movie.avi"), set.original);
}

TEST_F(MergeOfferTest, NotAnInformationFileOffersErrorAndOkIsRefused) {
    const std::string other = dir / "notes.txt";
    WriteFile(other, "hello");
    os.process.arguments = {other};
    Settings("CBSuppress=1\n");
    os.ui.boxAnswers = {kIdOk};
    Start();
    ASSERT_EQ(os.ui.boxes.size(), 2u);
    // The offer still comes, with the unreadable values ERROR, -1 and -1, and OK is then refused
    // with a box even though CBSuppress=1.
    EXPECT_EQ(os.ui.boxes[0].text, Offer(other, "ERROR", "-1", "-1", dir / "out"));
    EXPECT_EQ(os.ui.boxes[1].text, "No valid information file has been read!");
    EXPECT_FALSE(Exists(dir / "out/ERROR"));
}

TEST_F(MergeOfferTest, ABrokenFileEndsBeforeTheOffer) {
    const std::string broken = dir / "broken.TVL";
    WriteFile(broken, "TVLmovie.avi\0003000"s);
    os.process.arguments = {broken};
    Start();
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    // The read error ends start-up handling before any offer, though by then the Merge tab and the
    // path are already set.
    EXPECT_EQ(os.ui.boxes[0].text, "Read beyond end of file.");
    EXPECT_EQ(form->PageControl1.ActivePageIndex(), 1);
    EXPECT_EQ(form->FilnamnEdit2.Text(), broken);
}

// Closing the window during the offered merge only hides it; the merge runs
// to its end and the window comes back.
TEST_F(MergeOfferTest, ClosingDuringTheOfferedMergeHidesTheWindow) {
    os.process.arguments = {set.infoPath};
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    form->CBBeginEnd2.SetChecked(true);
    std::vector<bool> shown;
    int ends = 0;
    form->OnShowWindow = [&](bool visible) { shown.push_back(visible); };
    form->OnEndWindow = [&] { ++ends; };
    os.ui.boxAnswers = {kIdOk};
    // At the third message pump, which falls during the merge, a close is requested.
    os.ui.onPump = [&](int pump) {
        if (pump == 3) form->RequestClose();
    };
    Start();
    EXPECT_EQ(ReadFile(dir / "out/movie.avi"), set.original);
    // The window is hidden when the close is requested and shown again when the merge ends;
    // OnEndWindow never runs.
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_EQ(ends, 0);
    // The boxes after closing answered at once: only the offer and the begin prompt were shown.
    EXPECT_EQ(os.ui.boxes.size(), 2u);
    // The close request is dropped once the merge has finished.
    EXPECT_FALSE(form->CloseRequested());
}

}  // namespace
}  // namespace tornavel::testing
