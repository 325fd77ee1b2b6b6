// Reading an information file (.TVL): the magic "TVL", then the recorded
// name, size and piece count, each ended by a 00 byte, then an optional
// version field that files of format 1.2 and older lack.
//
// The reader works on the bytes alone, through ReadOneByte and IsAtFileEnd,
// so that the window, the command line and the fuzz target share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/platform.h"

namespace tornavel {

// No name or number comes near this; a longer field means a damaged or
// crafted file, and reading on would only fill memory.
inline constexpr std::size_t kMaxInfoFieldLength = std::size_t{64} * 1024;

// A field of an information file ran past kMaxInfoFieldLength.
class InfoFieldTooLongError : public TornavelError {
public:
    explicit InfoFieldTooLongError(const std::string& path);
};

// What an information file held, filled in field by field as each one
// completes: a caller that meets an error still sees the fields read before
// it (the window keeps them, mixed with the previous file's).
struct InfoFileFields {
    // False when the first three bytes are not "TVL"; nothing else is read then.
    bool magicMatches = false;
    std::optional<std::string> name;
    std::optional<std::int32_t> size;
    std::optional<std::int32_t> pieceCount;
    // The version field's text, or "1.2 or older" when the file ends after
    // the piece count.
    std::optional<std::string> version;
};

// Reads from the file's current position, which must be its start. Throws
// IoError 100 when the file ends inside the magic or inside a field,
// ConversionError for a size or piece count that is no integer, and
// InfoFieldTooLongError. Bytes behind the version field are never read.
// The file is left open: its owner closes it.
void ReadInfoFields(BlockFile& file, InfoFileFields& fields);

}  // namespace tornavel
