// LoadSettings and SaveSettings on a real settings file in a temporary
// folder: what a start shows for each kind of file, and what an end writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/failing_settings_storage.h"
#include "settings/ini_file.h"
#include "support/form_fixture.h"

namespace tornavel {
namespace {

using testing::Exists;
using testing::ReadFile;
using testing::WriteFile;

// The file a first start leaves behind once the window has been closed
// with every control as the defaults set it.
const std::string kFirstRunFile =
    "[Main]\n"
    "ReggedFileTypes=1\n"
    "\n"
    "[Split]\n"
    "LastFile=\n"
    "LastDir=/media/floppy0/\n"
    "CBSuppress=0\n"
    "CBPrompt=1\n"
    "CBWipe=0\n"
    "CBBatch=1\n"
    "CBDelete=0\n"
    "CBOverwrite=1\n"
    "CBBeginEnd=1\n"
    "\n"
    "[Window]\n"
    "Top=100\n"
    "Left=200\n"
    "Height=444\n"
    "Width=345\n"
    "\n"
    "[Merge]\n"
    "LastFile=\n"
    "LastDir=/media/floppy0/\n"
    "CBSuppress=0\n"
    "CBPrompt=1\n"
    "CBDelete=0\n"
    "CBOverwrite=1\n"
    "CBBeginEnd=1\n";

// Fixture for the settings-file tests; `dir`, `form`, `os` and StartForm come from
// testing::FormTest, and every test here works on the single file under `dir`/config.
class SettingsFileTest : public testing::FormTest {
protected:
    std::string SettingsPath() { return dir / "config/Tornavel.ini"; }
    void GivenSettings(const std::string& content) { WriteFile(SettingsPath(), content); }
    // The config folder has to exist before GivenSettings can write a file there and before a
    // first start writes its flag, so SetUp creates it.
    void SetUp() override { std::filesystem::create_directories(dir / "config"); }
    // Runs FormDestroy through form->Dispatch rather than calling it directly; the tests below
    // show that this end is the step that writes the Split, Window and Merge sections.
    void End() {
        form->Dispatch([this] { form->FormDestroy(); });
    }
};

// With no file, a start registers the file types (a non-empty registry log) and writes only the
// Main flag. The window and the check boxes take the built-in defaults: left 200, top 100, width
// 345, height 444.
TEST_F(SettingsFileTest, NoFileOpensWithTheDefaultsAndRegisters) {
    TForm1& f = StartForm();
    EXPECT_EQ(f.Bounds().left, 200);
    EXPECT_EQ(f.Bounds().top, 100);
    EXPECT_EQ(f.Bounds().width, 345);
    EXPECT_EQ(f.Bounds().height, 444);
    EXPECT_EQ(f.FilnamnEdit.Text(), "");
    EXPECT_EQ(f.FilnamnEdit2.Text(), "");
    EXPECT_EQ(f.DestinationEdit1.Text(), "/media/floppy0/");
    EXPECT_EQ(f.DestinationEdit2.Text(), "/media/floppy0/");
    // All seven boxes are also enabled because neither CBSuppress nor CBSuppress2 is checked.
    for (CheckBox* on : {&f.CBCreateBatch, &f.CBPromptDisk, &f.CBOverwrite, &f.CBBeginEnd,
                         &f.CBPromptDisk2, &f.CBOverwrite2, &f.CBBeginEnd2}) {
        EXPECT_TRUE(on->Checked()) << on->Name();
        EXPECT_TRUE(on->Enabled()) << on->Name();
    }
    for (CheckBox* off : {&f.CBDeleteOrgFile, &f.CBWipeDisk, &f.CBSuppress, &f.CBDeleteSplitFiles,
                          &f.CBSuppress2}) {
        EXPECT_FALSE(off->Checked()) << off->Name();
    }
    EXPECT_FALSE(os.registry.log.empty());
    // A start writes the flag at once, but the remaining sections are written only at End, so the
    // file holds nothing else yet.
    EXPECT_EQ(ReadFile(SettingsPath()), "[Main]\nReggedFileTypes=1\n");
    EXPECT_TRUE(os.ui.boxes.empty());
}

// Main comes first because the start already wrote it. Split, Window and Merge then follow in the
// order the end writes them, each new section preceded by a blank line.
TEST_F(SettingsFileTest, AFirstRunLeavesMainThenSplitWindowMerge) {
    StartForm();
    End();
    EXPECT_EQ(ReadFile(SettingsPath()), kFirstRunFile);
    EXPECT_TRUE(os.ui.boxes.empty());
}

// Each case gives one settings text and a check run on the form started from it; the case name
// says which reading rule is being pinned down.
TEST_F(SettingsFileTest, EdgeCasesOfLoading) {
    const struct {
        const char* name;
        std::string file;
        std::function<void(TForm1&)> check;
    } cases[] = {
        {"CBPrompt=2 is no 1", "[Split]\nCBPrompt=2\n",
         [](TForm1& f) { EXPECT_FALSE(f.CBPromptDisk.Checked()); }},
        {"CBPrompt=yes is no number: the default 1", "[Split]\nCBPrompt=yes\n",
         [](TForm1& f) { EXPECT_TRUE(f.CBPromptDisk.Checked()); }},
        {"CBPrompt=0x1 is hexadecimal 1", "[Split]\nCBPrompt=0x1\n",
         [](TForm1& f) { EXPECT_TRUE(f.CBPromptDisk.Checked()); }},
        {"CBPrompt=-1", "[Split]\nCBPrompt=-1\n",
         [](TForm1& f) { EXPECT_FALSE(f.CBPromptDisk.Checked()); }},
        {"CBSuppress=yes: the default 0", "[Split]\nCBSuppress=yes\n",
         [](TForm1& f) {
             EXPECT_FALSE(f.CBSuppress.Checked());
             EXPECT_TRUE(f.CBPromptDisk.Enabled());
         }},
        {"Split CBSuppress=1 disables the three prompt boxes, each keeping its own state",
         "[Split]\nCBSuppress=1\nCBPrompt=0\nCBOverwrite=1\nCBBeginEnd=0\n",
         [](TForm1& f) {
             EXPECT_TRUE(f.CBSuppress.Checked());
             EXPECT_FALSE(f.CBPromptDisk.Enabled());
             EXPECT_FALSE(f.CBOverwrite.Enabled());
             EXPECT_FALSE(f.CBBeginEnd.Enabled());
             EXPECT_FALSE(f.CBPromptDisk.Checked());
             EXPECT_TRUE(f.CBOverwrite.Checked());
             EXPECT_FALSE(f.CBBeginEnd.Checked());
             EXPECT_TRUE(f.CBPromptDisk2.Enabled());  // the Merge tab is its own
         }},
        {"Merge CBSuppress=1 disables the Merge prompt boxes",
         "[Merge]\nCBSuppress=1\nCBPrompt=1\nCBOverwrite=0\nCBBeginEnd=1\n",
         [](TForm1& f) {
             EXPECT_TRUE(f.CBSuppress2.Checked());
             EXPECT_FALSE(f.CBPromptDisk2.Enabled());
             EXPECT_FALSE(f.CBOverwrite2.Enabled());
             EXPECT_FALSE(f.CBBeginEnd2.Enabled());
             EXPECT_TRUE(f.CBPromptDisk2.Checked());
             EXPECT_FALSE(f.CBOverwrite2.Checked());
             EXPECT_TRUE(f.CBBeginEnd2.Checked());
             EXPECT_TRUE(f.CBPromptDisk.Enabled());
         }},
        {"every box from the file",
         "[Split]\nCBWipe=1\nCBBatch=0\nCBDelete=1\nCBOverwrite=0\nCBBeginEnd=0\n"
         "[Merge]\nCBPrompt=0\nCBDelete=1\nCBWipe=0\n",
         [](TForm1& f) {
             EXPECT_TRUE(f.CBWipeDisk.Checked());
             EXPECT_FALSE(f.CBCreateBatch.Checked());
             EXPECT_TRUE(f.CBDeleteOrgFile.Checked());
             EXPECT_FALSE(f.CBOverwrite.Checked());
             EXPECT_FALSE(f.CBBeginEnd.Checked());
             EXPECT_FALSE(f.CBPromptDisk2.Checked());
             EXPECT_TRUE(f.CBDeleteSplitFiles.Checked());
         }},
        {"section and key names in small letters",
         "[split]\nlastfile=/data/x.bin\nlastdir=/out\n[window]\nleft=7\n[merge]\nLASTFILE=/"
         "m.TVL\n",
         [](TForm1& f) {
             EXPECT_EQ(f.FilnamnEdit.Text(), "/data/x.bin");
             EXPECT_EQ(f.DestinationEdit1.Text(), "/out");  // as stored, no '/' added
             EXPECT_EQ(f.Bounds().left, 7);
             EXPECT_EQ(f.FilnamnEdit2.Text(), "/m.TVL");
         }},
        {"a window off the screen is applied unchanged",
         "[Window]\nTop=-3000\nLeft=99999\nHeight=5\nWidth=$4E20\n",
         [](TForm1& f) {
             EXPECT_EQ(f.Bounds().top, -3000);
             EXPECT_EQ(f.Bounds().left, 99999);
             EXPECT_EQ(f.Bounds().height, 5);
             EXPECT_EQ(f.Bounds().width, 20000);
             // Tab width follows the window width as (width - 20) / 4; the hexadecimal $4E20 reads
             // as 20000, giving (20000 - 20) / 4 = 4995.
             EXPECT_EQ(f.PageControl1.TabWidth(), (20000 - 20) / 4);
         }},
        {"window values that are no number keep their defaults",
         "[Window]\nTop=\nLeft=left\nHeight=1e3\n",
         [](TForm1& f) {
             EXPECT_EQ(f.Bounds().top, 100);
             EXPECT_EQ(f.Bounds().left, 200);
             // "1e3" is not read as a number, so height keeps its default 444, just as the empty
             // Top and the word "left" do.
             EXPECT_EQ(f.Bounds().height, 444);
         }},
        {"texts without their blanks and cut to 2047 characters",
         "[Split]\nLastFile=   /a file   \n[Merge]\nLastDir=" + std::string(3000, 'd') + "\n",
         [](TForm1& f) {
             EXPECT_EQ(f.FilnamnEdit.Text(), "/a file");
             // The 3000 characters of LastDir are cut to their first 2047.
             EXPECT_EQ(f.DestinationEdit2.Text(), std::string(2047, 'd'));
         }},
        {"an empty LastDir stays empty", "[Split]\nLastDir=\n",
         [](TForm1& f) { EXPECT_EQ(f.DestinationEdit1.Text(), ""); }},
        {"the floppy mount points from [Drives] give the output folder's default",
         "[drives]\nA=/mnt/fd0\nB=/mnt/fd1/\n",
         [](TForm1& f) {
             EXPECT_EQ(f.FloppyMountA, "/mnt/fd0");
             EXPECT_EQ(f.FloppyMountB, "/mnt/fd1/");
             // The output folder's default is mount point A with a '/' added, while FloppyMountB
             // is kept exactly as stored, trailing '/' included.
             EXPECT_EQ(f.DestinationEdit1.Text(), "/mnt/fd0/");
             EXPECT_EQ(f.DestinationEdit2.Text(), "/mnt/fd0/");
         }},
        {"an empty mount point keeps the built-in one", "[Drives]\nA=\n",
         [](TForm1& f) {
             EXPECT_EQ(f.FloppyMountA, "/media/floppy0");
             EXPECT_EQ(f.DestinationEdit1.Text(), "/media/floppy0/");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Main flag is appended after each case's own text so that no case triggers
        // registration. Clearing the boxes first lets the check at the end see only the messages
        // of this start.
        GivenSettings(c.file + "[Main]\nReggedFileTypes=1\n");
        os.ui.boxes.clear();
        c.check(StartForm());
        EXPECT_TRUE(os.ui.boxes.empty());
        // Dropping the form before the next case lets each start read its own file afresh; End is
        // never called, so no case writes the Split, Window or Merge sections.
        form.reset();
    }
}

// Registration runs only when ReggedFileTypes reads as 0. An empty value, a missing key, "yes" and
// "0x0" all read as 0, while 2, -1 and hexadecimal $1 skip registration. Key names match whatever
// their case.
TEST_F(SettingsFileTest, RegistersExactlyWhenTheFlagReadsZero) {
    const struct {
        const char* main;
        bool registers;
    } cases[] = {
        {"ReggedFileTypes=1\n", false},  {"ReggedFileTypes=2\n", false},
        {"ReggedFileTypes=-1\n", false}, {"reggedfiletypes=$1\n", false},
        {"ReggedFileTypes=\n", true},    {"", true},
        {"ReggedFileTypes=0\n", true},   {"ReggedFileTypes=yes\n", true},
        {"ReggedFileTypes=0x0\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main);
        const std::string before = "[Main]\n" + std::string(c.main);
        GivenSettings(before);
        os.registry.log.clear();
        StartForm();
        EXPECT_EQ(!os.registry.log.empty(), c.registers);
        // After registering, the flag is written as 1; IniFile is asked with default 0 so that a
        // missing key would fail the check.
        if (c.registers) {
            IniFile after(os.settings, SettingsPath());
            EXPECT_EQ(after.ReadInteger("Main", "ReggedFileTypes", 0), 1);
        } else {
            // Without registration the start leaves the file byte for byte as it was.
            EXPECT_EQ(ReadFile(SettingsPath()), before);
        }
        form.reset();
    }
}

// An end touches only the keys it owns and keeps the rest of the file: the comment, the other
// sections, CRLF line ends, and the small letters of "[split]" and "lastfile". A key already
// present is rewritten in place, keeping its name and the blank before '=' but dropping the one
// after it. Missing keys are added at the end of their section, and missing sections are added at
// the end of the file.
TEST_F(SettingsFileTest, AnEndWritesTheWindowAndLeavesEverythingElseAlone) {
    GivenSettings(
        "; kept by hand\r\n"
        "[Other]\r\n"
        "Keep=this\r\n"
        "\r\n"
        "[split]\r\n"
        "lastfile = /old.bin\r\n"
        "Unknown=stays\r\n"
        "CBWipe=1\r\n"
        "\r\n"
        "[Main]\r\n"
        "ReggedFileTypes=1\r\n"
        "[Drives]\r\n"
        "A=/mnt/a\r\n");
    TForm1& f = StartForm();
    f.FilnamnEdit.SetText("/new file.bin");
    // Written back as "/out"; the end stores the text as typed and adds no '/'.
    f.DestinationEdit1.SetText("/out");  // typed without a final '/'
    f.FilnamnEdit2.SetText("");
    f.DestinationEdit2.SetText("/m/");
    f.CBWipeDisk.SetChecked(false);
    f.CBSuppress2.SetChecked(true);
    f.CBBeginEnd2.SetChecked(false);
    // A negative left is stored unchanged, as the Window section of the expected file shows.
    f.SetLeft(-10);
    f.SetTop(20);
    f.SetWidth(500);
    f.SetHeight(600);
    End();
    EXPECT_EQ(ReadFile(SettingsPath()),
              "; kept by hand\r\n"
              "[Other]\r\n"
              "Keep=this\r\n"
              "\r\n"
              "[split]\r\n"
              "lastfile =/new file.bin\r\n"
              "Unknown=stays\r\n"
              "CBWipe=0\r\n"
              "LastDir=/out\r\n"
              "CBSuppress=0\r\n"
              "CBPrompt=1\r\n"
              "CBBatch=1\r\n"
              "CBDelete=0\r\n"
              "CBOverwrite=1\r\n"
              "CBBeginEnd=1\r\n"
              "\r\n"
              "[Main]\r\n"
              "ReggedFileTypes=1\r\n"
              "[Drives]\r\n"
              "A=/mnt/a\r\n"
              "\r\n"
              "[Window]\r\n"
              "Top=20\r\n"
              "Left=-10\r\n"
              "Height=600\r\n"
              "Width=500\r\n"
              "\r\n"
              "[Merge]\r\n"
              "LastFile=\r\n"
              "LastDir=/m/\r\n"
              "CBSuppress=1\r\n"
              "CBPrompt=1\r\n"
              "CBDelete=0\r\n"
              "CBOverwrite=1\r\n"
              "CBBeginEnd=0\r\n");
}

// Round trip: what one end writes is what the next start shows. Registration happens only on the
// first start, because that start leaves ReggedFileTypes=1.
TEST_F(SettingsFileTest, WhatAnEndWritesTheNextStartShows) {
    TForm1& first = StartForm();
    first.FilnamnEdit.SetText("/x/data.bin");
    first.DestinationEdit2.SetText("/merged/");
    first.CBSuppress.SetChecked(true);
    first.CBDeleteSplitFiles.SetChecked(true);
    first.SetWidth(424);
    End();
    os.registry.log.clear();
    TForm1& second = StartForm();
    EXPECT_TRUE(os.registry.log.empty());  // registered once
    EXPECT_EQ(second.FilnamnEdit.Text(), "/x/data.bin");
    EXPECT_EQ(second.DestinationEdit2.Text(), "/merged/");
    EXPECT_TRUE(second.CBSuppress.Checked());
    // The reloaded CBSuppress=1 disables CBOverwrite again on the new start.
    EXPECT_FALSE(second.CBOverwrite.Enabled());
    EXPECT_TRUE(second.CBDeleteSplitFiles.Checked());
    // Width 424 gives a tab width of (424 - 20) / 4 = 101.
    EXPECT_EQ(second.PageControl1.TabWidth(), 101);
}

TEST_F(SettingsFileTest, AFailingWriteAtTheEndKeepsTheKeysBeforeIt) {
    GivenSettings("[Main]\nReggedFileTypes=1\n");
    // The failing storage wraps the real one, and the platform is built with it in place of
    // os.settings. The form is created here directly instead of through StartForm so that it gets
    // this platform.
    testing::FailingSettingsStorage failing(os.settings);
    Platform platform{os.platform.paths, os.files, os.ui,     os.shell,
                      os.registry,       failing,  os.process};
    form = std::make_unique<TForm1>(platform);
    form->Create();
    form->FilnamnEdit.SetText("/f.bin");
    // The count starts from the writes already made, so the end's first three keys (LastFile,
    // LastDir, CBSuppress) succeed and the fourth, CBPrompt, fails.
    failing.failAtWrite = failing.writes + 4;  // the fourth key: Split / CBPrompt
    End();
    // The three keys written before the failure stay in the file; nothing from the fourth key on
    // appears.
    EXPECT_EQ(ReadFile(SettingsPath()),
              "[Main]\nReggedFileTypes=1\n\n[Split]\nLastFile=/f.bin\n"
              "LastDir=/media/floppy0/\nCBSuppress=0\n");
    ASSERT_EQ(os.ui.boxes.size(), 1u);
    EXPECT_EQ(os.ui.boxes[0].text, "Unable to write to " + SettingsPath() + ".");
    EXPECT_EQ(os.ui.boxes[0].kind, BoxKind::Error);
    // The write counter stopped at the failing write, so the end made no further attempt after the
    // error box.
    EXPECT_EQ(failing.writes, failing.failAtWrite);  // nothing tried after the failure
    form.reset();
}

}  // namespace
}  // namespace tornavel
