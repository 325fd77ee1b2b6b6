// Writing the information file and the batch file of a split set.
#include "split/info_writer.h"

#include <memory>

#include "app/form.h"
#include "platform/text.h"
#include "split/split_set_names.h"

namespace tornavel {

namespace {

std::string Terminated(const std::string& text) { return text + '\0'; }

std::string EscapePercent(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        out.push_back(c);
        if (c == '%') out.push_back('%');
    }
    return out;
}

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

}  // namespace

std::string InfoFileBytes(const std::string& name, std::int32_t size, std::int32_t count) {
    return kInfoMagic + Terminated(name) + Terminated(IntToText(size)) +
           Terminated(IntToText(count)) + Terminated(kInfoVersion);
}

std::string BatchFileBytes(const std::string& name, std::int32_t count) {
    const std::string target = Quoted(EscapePercent(name));
    const std::string head = "COPY /B ";
    const std::string tail = " " + target;

    std::string out;
    std::string line = head;
    bool lineHasSources = false;
    for (std::int32_t n = 1; n <= count; ++n) {
        const std::string entry = Quoted(EscapePercent(name + "." + PadNumber(3, n)));
        const std::size_t grown = line.size() + (lineHasSources ? 1 : 0) + entry.size();
        // The check is skipped while the line has no sources yet, so an entry too long for any
        // line still goes out alone rather than leaving an empty COPY line.
        if (lineHasSources && grown + tail.size() > kBatchLineLimit) {
            // Finish this line and go on appending to the joined file.
            out += line + tail + "\r\n";
            line = head + target;
        }
        // Only the first line's first entry gets no '+'; after a break the line already holds the
        // target, so the next piece becomes "+name.NNN", appending to the joined file.
        if (line.size() > head.size()) line.push_back('+');
        line += entry;
        lineHasSources = true;
    }
    // The last line gets no line end, matching the single-line form.
    out += line + tail;
    return out;
}

void TForm1::WriteInfoFile(const std::string& path, std::int32_t remainder,
                           std::int32_t fullPieces) {
    // A remainder adds one short last piece: 3 full pieces with remainder 10 give a count of 4;
    // remainder 0 gives 3.
    const std::int32_t count = remainder != 0 ? fullPieces + 1 : fullPieces;
    const std::string name = Paths().NamePartOf(FilnamnEdit.Text());
    std::unique_ptr<TextFile> file = Os().files.CreateTextFile(path);
    // The recorded size is SplitSourceSize as it stands at this call.
    file->WriteTextString(InfoFileBytes(name, SplitSourceSize, count));
    file->Close();
}

void TForm1::WriteBatchFile(const std::string& path, const std::string& name, std::int32_t count) {
    std::unique_ptr<TextFile> file = Os().files.CreateTextFile(path);
    file->WriteTextString(BatchFileBytes(name, count));
    file->Close();
}

}  // namespace tornavel
