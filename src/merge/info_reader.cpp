#include "merge/info_reader.h"

#include "platform/text.h"
#include "split/split_set_names.h"

namespace tornavel {

namespace {

// Bytes up to the next 00 byte, which is consumed and dropped.
std::string ReadField(BlockFile& file) {
    std::string text;
    for (;;) {
        const std::uint8_t byte = file.ReadOneByte();
        if (byte == 0) return text;
        if (text.size() >= kMaxInfoFieldLength) throw InfoFieldTooLongError(file.Path());
        text.push_back(static_cast<char>(byte));
    }
}

}  // namespace

InfoFieldTooLongError::InfoFieldTooLongError(const std::string& path)
    : TornavelError("Information file " + path + " holds a field longer than " +
                    IntToText(static_cast<std::int64_t>(kMaxInfoFieldLength)) + " bytes") {}

void ReadInfoFields(BlockFile& file, InfoFileFields& fields) {
    // All three bytes are read whatever they are, so that a file shorter
    // than the magic fails the same way as a file cut inside a field.
    const std::string magic = kInfoMagic;
    bool matches = true;
    for (const char expected : magic) {
        if (file.ReadOneByte() != static_cast<std::uint8_t>(expected)) matches = false;
    }
    fields.magicMatches = matches;
    if (!matches) return;

    fields.name = ReadField(file);
    fields.size = TextToInt(ReadField(file));
    fields.pieceCount = TextToInt(ReadField(file));
    fields.version = file.IsAtFileEnd() ? std::string(kOldVersionText) : ReadField(file);
}

}  // namespace tornavel
