// The window's pictures, drawn in code so that no image file has to travel
// with the program.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace tornavel::qt {

// 16 x 16: an open yellow folder with a black arrow, on dark red drawn
// transparent (the speed buttons).
QPixmap FolderGlyph();
// 16 x 16: a white page torn in two by a zigzag crack (Split File).
QPixmap SplitGlyph();
// 16 x 16: a white page with a coloured band down its middle (Merge Files).
QPixmap MergeGlyph();
// A floppy disk cracked in two, size x size pixels on a transparent ground.
QPixmap ProgramPicture(int size);
// The program's icon: the cracked floppy disk at 16, 32 and 48 pixels.
QIcon ProgramIcon();

}  // namespace tornavel::qt
