// The window's font: a sans-serif at the largest pixel size that keeps every
// caption whole at the stored control sizes.
#pragma once

#include <QFont>
#include <QString>
#include <vector>

class QWidget;

namespace tornavel::qt {

enum class CaptionKind { Label, CheckBox, Button };

struct CaptionRoom {
    QString caption;
    int width = 0;  // the control's stored width, in screen pixels
    CaptionKind kind = CaptionKind::Label;
    bool hasIcon = false;
};

// The width that a caption of this kind needs with this font, as Qt's own
// widgets lay it out.
int NeededWidth(const CaptionRoom& room, const QFont& font);

// Tries the preferred families from the largest size down; the first font
// with which every caption fits wins. Sizes are in 96-dpi pixels times scale.
QFont ChooseWindowFont(const std::vector<CaptionRoom>& rooms, double scale);

}  // namespace tornavel::qt
