// The window's life through the headless platform: first start, resize,
// the suppress toggles, the browse buttons, the Exit tab, the error report.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/errors.h"
#include "support/form_fixture.h"

namespace tornavel::testing {
namespace {

using AppStartup = FormTest;

// StartForm points the global Form1 at the new form. With no Readme.txt, the memo holds one
// disabled line, the spin edit starts at 0 with a maximum of 999, and no box is shown.
TEST_F(AppStartup, FirstStartWithoutReadmeShowsTheMissingLineAndVersion) {
    TForm1& f = StartForm();
    EXPECT_EQ(Form1, &f);
    EXPECT_EQ(f.Caption(), "Tornavel v1.35");
    EXPECT_EQ(f.Label4.Caption(), "Tornavel v1.35");
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 0);
    EXPECT_EQ(f.Label3.Caption(), "Filesize:");
    EXPECT_EQ(f.SpinEdit1.Text(), "0");
    EXPECT_EQ(f.SpinEdit1.MaxValue(), 999);
    EXPECT_EQ(f.Memo1.Lines(), std::vector<std::string>{"File Readme.txt not found!"});
    EXPECT_FALSE(f.Memo1.Enabled());
    for (Button* b : {&f.SpeedButton1, &f.SpeedButton2, &f.SpeedButton3, &f.SpeedButton4}) {
        EXPECT_TRUE(b->HasGlyph()) << b->Name();
    }
    EXPECT_TRUE(os.ui.boxes.empty());
}

TEST_F(AppStartup, ReadmeBesideTheExecutableFillsTheMemo) {
    // CRLF and bare LF both end a line, and the empty line is kept, giving four lines.
    WriteFile(dir / "Readme.txt", "Tornavel\r\n\r\nline three\nlast");
    // The Readme is looked for beside the executable, so pointing executablePath into the temp
    // folder is enough.
    os.process.executablePath = dir / "tornavel";
    TForm1& f = StartForm();
    EXPECT_EQ(f.Memo1.Lines(), (std::vector<std::string>{"Tornavel", "", "line three", "last"}));
    EXPECT_TRUE(f.Memo1.Enabled());
}

TEST_F(AppStartup, ReadmeInTheDocumentationFolderIsFoundToo) {
    WriteFile(dir / "Readme.txt", "installed copy");
    os.process.documentationDirectory = dir.Path();
    TForm1& f = StartForm();
    EXPECT_EQ(f.Memo1.Lines(), std::vector<std::string>{"installed copy"});
}

TEST_F(AppStartup, TabWidthFollowsTheWindowWidth) {
    TForm1& f = StartForm();
    // The pairs fit (width − 20) / 4 rounded down. For example, 423 gives 403 / 4 = 100 and 424
    // gives 404 / 4 = 101, so the 420 to 424 cases mark where the width steps.
    const std::pair<int, int> cases[] = {{345, 81},  {500, 120}, {420, 100}, {421, 100},
                                         {422, 100}, {423, 100}, {424, 101}};
    for (const auto& [width, tab] : cases) {
        f.UserResize(width, 444);
        EXPECT_EQ(f.PageControl1.TabWidth(), tab) << width;
    }
}

TEST_F(AppStartup, SuppressTogglesKeepTheStatesOfTheBoxesTheyDisable) {
    TForm1& f = StartForm();
    struct Group {
        CheckBox& suppress;
        std::vector<CheckBox*> others;
    };
    Group groups[] = {{f.CBSuppress, {&f.CBPromptDisk, &f.CBOverwrite, &f.CBBeginEnd}},
                      {f.CBSuppress2, {&f.CBPromptDisk2, &f.CBOverwrite2, &f.CBBeginEnd2}}};
    for (Group& g : groups) {
        // Boxes 1 and 2 are set to opposite states and box 0 keeps its start state, so the restore
        // is checked for true, false and the original value.
        g.others[1]->SetChecked(true);
        g.others[2]->SetChecked(false);
        const bool first = g.others[0]->Checked();
        f.UserClick(g.suppress);
        ASSERT_TRUE(g.suppress.Checked());
        for (CheckBox* b : g.others) EXPECT_FALSE(b->Enabled()) << b->Name();
        // A disabled box ignores clicks and keeps its state.
        f.UserClick(*g.others[1]);
        EXPECT_TRUE(g.others[1]->Checked());
        f.UserClick(g.suppress);
        for (CheckBox* b : g.others) EXPECT_TRUE(b->Enabled()) << b->Name();
        EXPECT_EQ(g.others[0]->Checked(), first);
        EXPECT_TRUE(g.others[1]->Checked());
        EXPECT_FALSE(g.others[2]->Checked());
    }
    // Setting the same state from code runs nothing.
    f.CBSuppress.SetChecked(false);
    EXPECT_TRUE(f.CBPromptDisk.Enabled());
}

TEST_F(AppStartup, BrowseAddsOneSeparatorAndCancelKeepsTheText) {
    TForm1& f = StartForm();
    f.DestinationEdit1.SetText("/kept");
    // One answer is used per click. nullopt is a cancel, /tmp/out gains a separator, / already
    // ends in one, and the empty answer changes nothing.
    os.ui.folderAnswers = {std::nullopt, std::string("/tmp/out"), std::string("/"),
                           std::string("")};
    f.UserClick(f.SpeedButton2);
    EXPECT_EQ(f.DestinationEdit1.Text(), "/kept");
    f.UserClick(f.SpeedButton2);
    EXPECT_EQ(f.DestinationEdit1.Text(), "/tmp/out/");
    f.UserClick(f.SpeedButton4);
    EXPECT_EQ(f.DestinationEdit2.Text(), "/");
    // An empty answer names no folder and changes nothing.
    f.UserClick(f.SpeedButton4);
    EXPECT_EQ(f.DestinationEdit2.Text(), "/");
    // Each of the four clicks opened a dialog with the same title, including the cancelled and
    // empty ones.
    EXPECT_EQ(os.ui.folderTitles, std::vector<std::string>(4, "Select Directory"));
}

TEST_F(AppStartup, ExitTabEndsTheWindowAtOnceWhenIdle) {
    TForm1& f = StartForm();
    int ended = 0;
    f.OnEndWindow = [&] { ++ended; };
    // Page 1 is an ordinary tab; only page 3 ends the window, and it still becomes the active
    // page.
    f.UserSelectPage(1);
    EXPECT_EQ(ended, 0);
    f.UserSelectPage(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(f.PageControl1.ActivePageIndex(), 3);
}

TEST_F(AppStartup, ClosingDuringAHandlerEndsAfterItAndLaterBoxesCancel) {
    TForm1& f = StartForm();
    int ended = 0;
    f.OnEndWindow = [&] { ++ended; };
    int answer = 0;
    // Dispatch runs the lambda as a handler. RequestClose inside it only marks the close, the
    // later box returns kIdCancel without being shown, and the window ends once the handler
    // returns.
    f.Dispatch([&] {
        f.RequestClose();
        EXPECT_EQ(ended, 0);
        answer = f.ShowMessageBox("Output file x already exists! Overwrite?", BoxKind::Confirm,
                                  BoxButtons::YesNo);
    });
    EXPECT_EQ(answer, kIdCancel);
    EXPECT_TRUE(os.ui.boxes.empty());
    EXPECT_EQ(ended, 1);
}

TEST_F(AppStartup, AnErrorInAHandlerReachesTheReportAndTheWindowGoesOn) {
    TForm1& f = StartForm();
    // Each thrown error becomes its own Error box with an OK button. An empty registry name shows
    // as ''.
    f.Dispatch([] { throw IoError(IoError::kDiskFull); });
    f.Dispatch([] { throw RegistryError(""); });
    ASSERT_EQ(os.ui.boxes.size(), 2u);
    EXPECT_EQ(os.ui.boxes[0].text, "Disk full.");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(os.ui.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_EQ(os.ui.boxes[1].text, "Failed to set data for ''");
    EXPECT_FALSE(f.Busy());
}

TEST_F(AppStartup, AboutLinkOpensTheHomePage) {
    TForm1& f = StartForm();
    // The link label's hint is the address handed to the shell with the Open verb.
    f.UserClick(f.URLLabel);
    ASSERT_EQ(os.shell.opened.size(), 1u);
    EXPECT_EQ(os.shell.opened[0].first, "Open");
    EXPECT_EQ(os.shell.opened[0].second, f.URLLabel.Hint());
    EXPECT_NE(f.URLLabel.Hint().find("example.org"), std::string::npos);
}

TEST_F(AppStartup, ControlsKeepTheirStoredTabOrderAndItems) {
    TForm1& f = NewForm();
    const auto& items = f.StorlekComboBox.Items();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[3], " 1 400 000");
    // \xC2\xA0 is the UTF-8 no-break space. The literal is split after each escape, because a hex
    // escape would otherwise swallow the digits that follow. Item 3 uses plain spaces.
    EXPECT_EQ(items[4],
              " 1\xC2\xA0"
              "457\xC2\xA0"
              "500");
    EXPECT_EQ(items[0],
              "    362\xC2\xA0"
              "400");
    EXPECT_EQ(items[6], "Autodetect");
    // Within each parent the focusable controls have distinct tab orders.
    std::map<const Control*, std::set<int>> seen;
    for (Control* c : f.AllControls()) {
        // Controls with a negative tab order are skipped, and insert fails on an order repeated
        // within one parent.
        if (c->TabOrder() < 0) continue;
        EXPECT_TRUE(seen[c->Parent()].insert(c->TabOrder()).second) << c->Name();
    }
}

}  // namespace
}  // namespace tornavel::testing
