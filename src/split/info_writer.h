// The two small files of a split set: the information file that the merge
// side reads, and the batch file that joins the pieces with "COPY /B".
#pragma once

#include <cstdint>
#include <string>

namespace tornavel {

// The longest command line the command interpreter runs.
inline constexpr std::size_t kBatchLineLimit = 8191;

// The whole information file: "TVL", the name, the size, the piece count and
// the version, each text ended by one 00 byte.
std::string InfoFileBytes(const std::string& name, std::int32_t size, std::int32_t count);

// The whole batch file for count pieces of name. One line,
//   COPY /B "name.001"+"name.002"+... "name"
// with no line end. A "%" in the name is doubled so that the interpreter
// reads it as itself. Where that line would pass kBatchLineLimit, the file
// is a chain of such lines, joined by CR LF: the first makes name from the
// first pieces, each further one appends more pieces to it
// (COPY /B "name"+"name.NNN"+... "name").
std::string BatchFileBytes(const std::string& name, std::int32_t count);

}  // namespace tornavel
