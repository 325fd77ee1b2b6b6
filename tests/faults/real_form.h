// A started window on the real Linux file system, for faults that are set up
// for real: the settings give every option a known state, and helpers act on
// the Split and Merge tabs as a user would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "faults/fault_support.h"
#include "support/form_fixture.h"
#include "support/temp_dir.h"

namespace tornavel::testing {

class RealFormTest : public FormTest {
protected:
    ~RealFormTest() override { form.reset(); }

    // No prompts but the ones a test ticks; nothing registered.
    TForm1& Start() {
        WriteSettings(
            "[Main]\nReggedFileTypes=1\n"
            "[Split]\nLastDir=\nCBSuppress=0\nCBPrompt=0\nCBWipe=0\nCBBatch=0\nCBDelete=0\n"
            "CBOverwrite=0\nCBBeginEnd=0\n"
            "[Merge]\nLastDir=\nCBSuppress=0\nCBPrompt=0\nCBDelete=0\nCBOverwrite=0\n"
            "CBBeginEnd=0\n");
        return StartForm();
    }

    std::string MakeDir(const std::string& name) {
        std::filesystem::create_directories(dir / name);
        return dir / (name + "/");
    }
    void Tick(CheckBox& box, bool checked) {
        if (box.Checked() != checked) form->UserClick(box);
    }

    // Split tab: the source typed and accepted with Enter, a piece size, an
    // output directory.
    void PrepareSplit(const std::string& source, const std::string& pieceSize,
                      const std::string& out) {
        form->UserType(form->FilnamnEdit, source);
        form->UserKeyPress(form->FilnamnEdit, kKeyEnter);
        form->UserType(form->StorlekComboBox, pieceSize);
        form->UserType(form->DestinationEdit1, out);
    }
    void Split() { form->UserClick(form->BitBtnSplitFile); }

    // Merge tab: the information file read as the open dialog would, an
    // output directory.
    void PrepareMerge(const std::string& info, const std::string& out) {
        os.ui.fileAnswers.push_back(info);
        form->UserClick(form->SpeedButton3);
        form->UserType(form->DestinationEdit2, out);
    }
    void Merge() { form->UserClick(form->BitBtnMergeFiles); }

    std::vector<std::string> Boxes() const { return os.ui.BoxTexts(); }
    bool Shown(const std::string& text) const {
        for (const std::string& b : Boxes()) {
            if (b == text) return true;
        }
        return false;
    }
};

// A started window whose output folder "out/" is a tmpfs of its own,
// mounted for the test and unmounted after it; skipped where mounting is
// refused.
class MountedOutputTest : public RealFormTest {
protected:
    void Mount(const std::string& options, bool readOnly) {
        out = MakeDir("out");
        disk = std::make_unique<TmpfsMount>(out, options);
        if (!disk->Mounted()) GTEST_SKIP() << disk->Why();
        if (readOnly && !disk->MakeReadOnly()) GTEST_SKIP() << disk->Why();
        Start();
    }
    void TearDown() override {
        form.reset();
        disk.reset();
    }

    std::string out;
    std::unique_ptr<TmpfsMount> disk;
};

}  // namespace tornavel::testing
