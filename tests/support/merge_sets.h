// Split sets for merge tests: pieces cut by coreutils split, information
// files written byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace tornavel::testing {

// The bytes of an information file: "TVL", the fields each ended by 00, and
// the version field unless it is left out (format 1.2 and older).
inline std::string InfoBytes(const std::string& name, const std::string& size,
                             const std::string& count,
                             const std::optional<std::string>& version = "1.35") {
    std::string bytes = "TVL";
    bytes += name;
    bytes.push_back('\0');
    bytes += size;
    bytes.push_back('\0');
    bytes += count;
    bytes.push_back('\0');
    if (version) {
        bytes += *version;
        bytes.push_back('\0');
    }
    return bytes;
}

// Cuts the file at source into dir + name + ".001", ".002", ... with
// coreutils split; the piece count.
inline int CutWithCoreutils(const std::string& source, const std::string& dir,
                            const std::string& name, std::int64_t pieceSize) {
    const std::string command = "split -b " + std::to_string(pieceSize) +
                                " -d -a 3 --numeric-suffixes=1 '" + source + "' '" + dir + name +
                                ".'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "split failed: " << command;
        return 0;
    }
    int count = 0;
    while (Exists(dir + name + "." +
                  (count + 1 < 10    ? "00"
                   : count + 1 < 100 ? "0"
                                     : "") +
                  std::to_string(count + 1))) {
        ++count;
    }
    return count;
}

// A whole set in dir: the pieces of content cut at pieceSize and the
// information file base + ".TVL" recording name, the size and the count.
// The original is kept at dir + "original.bin" for comparison.
struct MergeSet {
    std::string original;
    std::string infoPath;
    int pieces = 0;
};

inline MergeSet MakeSet(const std::string& dir, const std::string& name, const std::string& base,
                        const std::string& content, std::int64_t pieceSize,
                        const std::optional<std::string>& version = "1.35") {
    MergeSet set;
    set.original = content;
    const std::string source = dir + "original.bin";
    WriteFile(source, content);
    set.pieces = CutWithCoreutils(source, dir, name, pieceSize);
    set.infoPath = dir + base + ".TVL";
    WriteFile(set.infoPath,
              InfoBytes(name, std::to_string(content.size()), std::to_string(set.pieces), version));
    return set;
}

}  // namespace tornavel::testing
