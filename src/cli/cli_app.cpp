/*
 * Runs the command-line tool by building one TForm1 per command over console services and driving
 * it the way a person would. RunCli parses the arguments and hands a split, merge or info command
 * to its routine. Split and Merge set the form's check boxes and edits from the options and feed
 * the file through the same user actions and handlers as the window. They then check outputs the
 * window would not ask about and press the run button while the console draws progress from the
 * form's progress bar. Info reads only the information file and the pieces' sizes, without a form.
 */
#include "cli/cli_app.h"

#include <algorithm>
#include <variant>

#include "app/form.h"
#include "cli/cli_options.h"
#include "merge/info_reader.h"
#include "platform/console/console_window_system.h"
#include "platform/console/null_services.h"
#include "platform/text.h"
#include "split/split_set_names.h"

namespace tornavel::cli {

namespace {

// Exit codes as the usage text gives them: success, a failed or early-ended run, and a wrong
// command line.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// One window's worth of logic, without a window.
struct Session {
    // Members are built in declaration order, so ui, shell, registry and settings exist before
    // platform binds references to them, and platform exists before form takes it; reordering the
    // members would bind to unbuilt objects.
    Session(CliEnvironment& env, const RunOptions& run)
        : ui(env.terminal, console::ConsoleOptions{run.assumeYes}),
          platform{PathRules::Linux(), env.files, ui, shell, registry, settings, env.process},
          form(platform) {
        // What start-up does to the controls, without the settings file.
        form.SpinEdit1.SetMaxValue(999);
    }
    console::ConsoleWindowSystem ui;
    console::NoShell shell;
    console::NoRegistry registry;
    console::NoSettings settings;
    Platform platform;
    TForm1 form;

    // A run has failed once the console window system has counted any error; Split and Merge check
    // this after each step that can report one.
    bool Failed() const { return ui.ErrorCount() > 0; }
    void Error(const std::string& text) { ui.ShowMessageBox(text, BoxKind::Error, BoxButtons::Ok); }
};

// The output directory as the user gave it (the runs add the separator).
std::string OutputText(const RunOptions& run) {
    // An empty directory stands for the current one; the edits get this text, while OutputDir adds
    // the separator for paths built here.
    return run.outputDir.empty() ? "." : run.outputDir;
}

std::string OutputDir(const RunOptions& run) {
    return PathRules::Linux().WithTrailingSeparator(OutputText(run));
}

// An existing output is replaced only after a question or with --force; the
// window's overwrite question covers the pieces of a split and the merged
// file, this covers what it leaves out.
bool MayReplace(Session& s, const RunOptions& run, const std::vector<std::string>& paths) {
    // --force accepts every path without looking at any of them.
    if (run.force) return true;
    for (const std::string& path : paths) {
        if (!s.platform.files.FileIsPresent(path)) continue;
        // With -q no question may be asked, so the first existing path ends the check with an
        // error.
        if (run.quiet) {
            s.Error(path + " already exists; --force overwrites it");
            return false;
        }
        // Any answer other than Yes refuses, and later paths are not asked about.
        if (s.ui.ShowMessageBox("Output file " + path + " already exists! Overwrite?",
                                BoxKind::Confirm, BoxButtons::YesNo) != kIdYes) {
            return false;
        }
    }
    // Also true when none of the paths exist or the list is empty.
    return true;
}

void ApplyRunOptions(CheckBox& suppress, CheckBox& promptDisk, CheckBox& overwrite,
                     CheckBox& beginEnd, const RunOptions& run) {
    // The three prompt boxes first: a checked suppress box disables them.
    promptDisk.SetChecked(run.promptDisk);
    // The overwrite box stays checked unless --force is given, so without it the handlers keep
    // their own overwrite question.
    overwrite.SetChecked(!run.force);
    beginEnd.SetChecked(run.beginEnd);
    suppress.SetChecked(run.quiet);
}

int Split(const SplitCommand& c, CliEnvironment& env) {
    Session s(env, c.run);
    TForm1& f = s.form;
    const PathRules& rules = PathRules::Linux();
    ApplyRunOptions(f.CBSuppress, f.CBPromptDisk, f.CBOverwrite, f.CBBeginEnd, c.run);
    f.CBCreateBatch.SetChecked(c.batch);
    f.CBDeleteOrgFile.SetChecked(c.deleteOriginal);
    f.CBWipeDisk.SetChecked(c.wipe);
    f.DestinationEdit1.SetText(OutputText(c.run));

    // Type the name and press Enter, as in the window.
    f.UserType(f.FilnamnEdit, c.file);
    // Enter runs the name edit's key handler through the dispatch point, as a key in the window
    // would; the check after it stops the command once an error has been counted.
    f.UserKeyPress(f.FilnamnEdit, kKeyEnter);
    if (s.Failed()) return kExitFailed;

    switch (c.sizeMode) {
        // The piece size stays as accepting the file left it.
        case SizeMode::WholeFile:
            break;
        case SizeMode::Bytes:
            f.UserType(f.StorlekComboBox, IntToText(c.value));
            break;
        case SizeMode::Preset:
            // Presets are numbered from 1 on the command line and the list from 0: --preset 3
            // picks item 2.
            f.UserPickItem(f.StorlekComboBox, c.value - 1);
            break;
        case SizeMode::Autodetect:
            // Item 6, the list's seventh entry, is the one the usage text names as preset 7,
            // Autodetect.
            f.UserPickItem(f.StorlekComboBox, 6);
            break;
        case SizeMode::Pieces:
            f.UserType(f.SpinEdit1, IntToText(c.value));
            // The count is typed and then the edit is left, the two steps a person takes in the
            // window.
            f.UserLeave(f.SpinEdit1);
            break;
    }
    if (s.Failed()) return kExitFailed;

    const std::string dir = OutputDir(c.run);
    const std::string name = rules.NamePartOf(c.file);
    // The information file and, with --batch, the batch file are checked in every mode, since the
    // window's overwrite question covers only the pieces.
    std::vector<std::string> replaced = {InfoFilePath(rules, dir, name)};
    if (c.batch) replaced.push_back(BatchFilePath(rules, dir, name));
    // The piece count is the ceiling of size over piece size, in 64 bits so the sum cannot
    // overflow: 5000 bytes in pieces of 2048 gives (5000 + 2047) / 2048 = 3, so pieces 1 to 3 are
    // checked.
    if (c.run.quiet && f.PieceSize > 0) {
        // No overwrite question comes with -q: look at every piece now.
        const std::int64_t pieces =
            (static_cast<std::int64_t>(f.SplitSourceSize) + f.PieceSize - 1) / f.PieceSize;
        for (std::int64_t i = 1; i <= pieces; ++i) replaced.push_back(PiecePath(dir, name, i));
    }
    if (!MayReplace(s, c.run, replaced)) return kExitFailed;

    // The console's progress source: the bar's position as a percentage and the bytes it stands
    // for, a 5000-byte file at 40 giving 2000. It holds f by reference, so it must not outlive s.
    s.ui.progress = [&f] {
        return console::ProgressSample{
            true, f.ProgressBar1.Position(),
            static_cast<std::int64_t>(f.SplitSourceSize) * f.ProgressBar1.Position() / 100};
    };
    // The whole split runs inside this click; FinishProgress then closes the console's progress
    // display.
    f.UserClick(f.BitBtnSplitFile);
    s.ui.FinishProgress();
    // Success needs both no counted error and LastRunCompleted, so a run that ended early without
    // an error still exits 1.
    return !s.Failed() && f.LastRunCompleted ? kExitOk : kExitFailed;
}

int Merge(const MergeCommand& c, CliEnvironment& env) {
    Session s(env, c.run);
    TForm1& f = s.form;
    ApplyRunOptions(f.CBSuppress2, f.CBPromptDisk2, f.CBOverwrite2, f.CBBeginEnd2, c.run);
    f.CBDeleteSplitFiles.SetChecked(c.deletePieces);
    f.DestinationEdit2.SetText(OutputText(c.run));
    // A missing information file is reported before anything reads it and ends the command at
    // once.
    if (!s.platform.files.FileIsPresent(c.infoFile)) {
        s.Error("File " + c.infoFile + " doesn't exist!");
        return kExitFailed;
    }
    f.FilnamnEdit2.SetText(c.infoFile);
    // Read through the dispatch point so an exception becomes the window's error report instead of
    // leaving RunCli.
    f.Dispatch([&] { f.ReadInfoFile(c.infoFile); });
    if (s.Failed()) return kExitFailed;
    // Only with -q is the merged file checked here; otherwise the merge's own overwrite question
    // covers it. The output is the name part of the recorded original inside the output directory.
    if (c.run.quiet &&
        !MayReplace(s, c.run,
                    {OutputDir(c.run) + PathRules::Linux().NamePartOf(f.MergeOrigName)})) {
        return kExitFailed;
    }
    s.ui.progress = [&f] {
        return console::ProgressSample{
            true, f.ProgressBar2.Position(),
            static_cast<std::int64_t>(f.MergeOrigSize) * f.ProgressBar2.Position() / 100};
    };
    f.UserClick(f.BitBtnMergeFiles);
    s.ui.FinishProgress();
    return !s.Failed() && f.LastRunCompleted ? kExitOk : kExitFailed;
}

// Declared here because RunCli, below, dispatches to it while its definition follows RunCli.
int Info(const InfoCommand& c, CliEnvironment& env);

}  // namespace

int RunCli(const std::vector<std::string>& args, CliEnvironment& env) {
    const ParseResult parsed = ParseCommandLine(args);
    // A parse failure prints its reason and a pointer to --help on standard error and exits 2.
    if (!parsed.command) {
        env.terminal.WriteError("tornavel-cli: " + parsed.error +
                                "\nTry 'tornavel-cli --help' for more information.\n");
        return kExitUsage;
    }
    const Command& command = *parsed.command;
    if (std::holds_alternative<HelpCommand>(command)) {
        env.terminal.WriteOutput(kUsage);
        return kExitOk;
    }
    if (std::holds_alternative<VersionCommand>(command)) {
        env.terminal.WriteOutput("tornavel-cli 1.35\n");
        return kExitOk;
    }
    // Whatever is not help, version, split or merge is taken to be info.
    if (const auto* split = std::get_if<SplitCommand>(&command)) return Split(*split, env);
    if (const auto* merge = std::get_if<MergeCommand>(&command)) return Merge(*merge, env);
    return Info(std::get<InfoCommand>(command), env);
}

namespace {

// What a split set holds, without touching it: the recorded fields and, for
// each piece where the window would look for it, its presence and size.
int Info(const InfoCommand& c, CliEnvironment& env) {
    const PathRules& rules = PathRules::Linux();
    InfoFileFields fields;
    // Any exception from the checks or reads, the explicit ones included, prints one line to
    // standard error and exits 1.
    try {
        if (!env.files.FileIsPresent(c.infoFile)) {
            throw TornavelError("File " + c.infoFile + " doesn't exist!");
        }
        auto file = env.files.OpenBlockFile(c.infoFile);
        ReadInfoFields(*file, fields);
        file->Close();
        // The magic test comes after Close, so the file is closed whatever the fields hold.
        if (!fields.magicMatches)
            throw TornavelError(c.infoFile + " is not a Tornavel information file");
    } catch (const std::exception& e) {
        env.terminal.WriteError("tornavel-cli: " + std::string(e.what()) + "\n");
        return kExitFailed;
    }
    // Missing fields read as empty or zero; a count of zero then leaves the set incomplete below.
    const std::string name = fields.name.value_or("");
    const std::int64_t size = fields.size.value_or(0);
    const std::int64_t count = fields.pieceCount.value_or(0);
    std::string out = "Name:    " + name + "\nSize:    " + IntToText(size) +
                      " bytes\nPieces:  " + IntToText(count) +
                      "\nVersion: " + fields.version.value_or("") + "\n";
    bool complete = count >= 1;
    std::int64_t total = 0;
    // A crafted count must not make this list run for ever.
    const std::int64_t listed = std::min<std::int64_t>(count, 9999);
    for (std::int64_t i = 1; i <= listed; ++i) {
        // Each piece is looked for where a merge of this information file would look, with -1
        // marking a missing one.
        const std::string piece = MergePiecePath(rules, c.infoFile, name, i);
        const std::int64_t bytes =
            env.files.FileIsPresent(piece) ? env.files.FileSize64(piece) : -1;
        if (bytes < 0) {
            complete = false;
            out += "piece " + IntToText(i) + ": " + piece + "  missing\n";
            continue;
        }
        total += bytes;
        out += "piece " + IntToText(i) + ": " + piece + "  " + IntToText(bytes) + " bytes\n";
    }
    // Counts above 9999 are listed only in part and so never count as complete.
    if (listed < count) complete = false;
    env.terminal.WriteOutput(out);
    // Incompleteness is reported first, so the total check below runs only when every listed piece
    // was found; the listing is printed either way.
    if (!complete) {
        env.terminal.WriteError("tornavel-cli: the set is incomplete\n");
        return kExitFailed;
    }
    // A recorded 5000 bytes passes with pieces of 2048, 2048 and 904 bytes; any other sum exits 1.
    if (total != size) {
        env.terminal.WriteError("tornavel-cli: the pieces hold " + IntToText(total) +
                                " bytes, the information file records " + IntToText(size) + "\n");
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

}  // namespace tornavel::cli
