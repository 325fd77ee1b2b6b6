// How many pieces a file of a given size makes, shared by the size and count
// controls of the Split tab.
#pragma once

#include <cstdint>

namespace tornavel {

// The count for s bytes in pieces of p bytes. The quotient is formed in
// floating point: for a positive p it is rounded up (1 when s is 0); for a
// negative p (a free space that could not be read) it is truncated toward
// zero, plus one. p = 0 throws FloatError, as the division would.
std::int64_t PieceCountFor(std::int32_t s, std::int32_t p);

// s / n in floating point, rounded up: the smallest piece size with which n
// pieces hold s bytes. n must be positive.
std::int32_t PieceSizeFor(std::int32_t s, std::int32_t n);

}  // namespace tornavel
