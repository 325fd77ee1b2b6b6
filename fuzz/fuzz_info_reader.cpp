// The information-file reader on any bytes: it either reads the fields or
// raises one of its defined errors, never reads past the version field, and
// never holds a field longer than its bound.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "memory_block_file.h"
#include "merge/info_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tornavel;
    fuzzing::MemoryBlockFile file(std::string(reinterpret_cast<const char*>(data), size));
    InfoFileFields fields;
    try {
        ReadInfoFields(file, fields);
        if (fields.magicMatches) {
            if (!fields.name || !fields.size || !fields.pieceCount || !fields.version) std::abort();
        } else if (file.Position() != 3 || fields.name) {
            std::abort();
        }
    } catch (const IoError& e) {
        if (e.Code() != IoError::kReadBeyondEnd) std::abort();
    } catch (const ConversionError&) {
    } catch (const InfoFieldTooLongError&) {
    }
    if (fields.name && fields.name->size() > kMaxInfoFieldLength) std::abort();
    return 0;
}
