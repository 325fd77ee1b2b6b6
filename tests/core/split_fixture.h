// A started window on the headless platform whose file system a test can
// script (free space, a floppy mount point, failing writes), with helpers
// that act on the Split tab as a user would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fault_file_system.h"
#include "support/form_fixture.h"
#include "support/temp_dir.h"

namespace tornavel::testing {

class SplitTest : public FormTest {
protected:
    SplitTest()
        : faults(os.files), platform{os.platform.paths, faults,      os.ui,     os.shell,
                                     os.registry,       os.settings, os.process} {}
    ~SplitTest() override { form.reset(); }

    // The window after its start-up, on the scriptable file system. Unless a
    // test wrote its own, the settings file gives the controls the states they
    // are built with, so that each test ticks what it needs.
    TForm1& Start() {
        if (!Exists(dir / "config/Tornavel.ini")) {
            WriteSettings(
                "[Main]\nReggedFileTypes=1\n"
                "[Split]\nLastDir=\nCBSuppress=0\nCBPrompt=1\nCBWipe=0\nCBBatch=0\nCBDelete=0\n"
                "CBOverwrite=0\nCBBeginEnd=0\n");
        }
        form = std::make_unique<TForm1>(platform);
        form->Create();
        return *form;
    }

    // A file of n pattern bytes in a folder of its own; its path.
    std::string MakeSource(std::size_t n, const std::string& name = "movie.avi") {
        std::filesystem::create_directories(dir / "src");
        const std::string path = dir / ("src/" + name);
        WriteFile(path, PatternBytes(n, static_cast<std::uint32_t>(n)));
        return path;
    }
    // An existing folder below the temporary directory, with a trailing '/'.
    std::string MakeDir(const std::string& name) {
        std::filesystem::create_directories(dir / name);
        return dir / (name + "/");
    }

    // The user types the path and presses Enter.
    void Accept(const std::string& path) {
        form->UserType(form->FilnamnEdit, path);
        form->UserKeyPress(form->FilnamnEdit, kKeyEnter);
    }
    void TypeSize(const std::string& text) { form->UserType(form->StorlekComboBox, text); }
    void SetOutput(const std::string& path) { form->UserType(form->DestinationEdit1, path); }
    void Tick(CheckBox& box, bool checked) {
        if (box.Checked() != checked) form->UserClick(box);
    }
    void Split() { form->UserClick(form->BitBtnSplitFile); }

    // Names in a folder, sorted.
    static std::vector<std::string> Listing(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Boxes() const { return os.ui.BoxTexts(); }

    // A started window with a source of size pattern bytes accepted, a piece
    // size typed (none when empty) and an empty output folder; the source's path.
    std::string Prepare(std::size_t size, const std::string& pieceSize,
                        const std::string& name = "movie.avi") {
        Start();
        source = MakeSource(size, name);
        data = ReadFile(source);
        Accept(source);
        if (!pieceSize.empty()) TypeSize(pieceSize);
        out = MakeDir("out");
        SetOutput(out);
        return source;
    }
    // Every end of a run gives the button back with its caption.
    void ExpectButtonBack() {
        EXPECT_TRUE(form->BitBtnSplitFile.Enabled());
        EXPECT_EQ(form->BitBtnSplitFile.Caption(), "Split File");
    }

    std::string source;
    std::string data;
    std::string out;

    FaultFileSystem faults;
    Platform platform;
};

}  // namespace tornavel::testing
