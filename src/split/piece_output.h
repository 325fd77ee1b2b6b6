// Helpers of the piece output routines (TForm1::OpenPieceFile and
// TForm1::WipeDirectory live in piece_output.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tornavel {

// The Windows drive number of a drive letter: 1 for A or a, 2 for B or b,
// ... 26 for Z; the character code minus 64 in 8 bits, so "@" gives 0 (the
// current drive) and any other character a number that names no drive.
std::uint8_t DriveNumber(char letter);

// True when dir lies on the file system mounted at mount (a floppy drive's
// mount point), and something is mounted there at all.
bool LiesOnMount(FileSystem& files, const std::string& dir, const std::string& mount);

}  // namespace tornavel
