#include "platform/qt/window_font.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtMath>
#include <algorithm>

namespace tornavel::qt {

namespace {

// Helvetica-like faces first: they are narrow enough for the stored sizes at
// a readable size. fontconfig maps the names it lacks to the nearest it has,
// so each candidate is measured as it really resolves.
const char* const kFamilies[] = {
    "Nimbus Sans", "Liberation Sans",       "Arimo",       "Arial",     "Helvetica",
    "FreeSans",    "DejaVu Sans Condensed", "DejaVu Sans", "Sans Serif"};
constexpr int kLargestPixelSize = 11;  // the original design's character height
constexpr int kSmallestPixelSize = 9;
constexpr int kIconSize = 16;

}  // namespace

int NeededWidth(const CaptionRoom& room, const QFont& font) {
    switch (room.kind) {
        case CaptionKind::Label: {
            QLabel label(room.caption);
            label.setFont(font);
            return label.sizeHint().width();
        }
        case CaptionKind::CheckBox: {
            QCheckBox box(room.caption);
            box.setFont(font);
            return box.sizeHint().width();
        }
        case CaptionKind::Button:
            break;
    }
    QPushButton button(room.caption);
    button.setFont(font);
    if (room.hasIcon) {
        QPixmap blank(kIconSize, kIconSize);
        blank.fill(Qt::transparent);
        button.setIcon(QIcon(blank));
        button.setIconSize(QSize(kIconSize, kIconSize));
    }
    return button.sizeHint().width();
}

QFont ChooseWindowFont(const std::vector<CaptionRoom>& rooms, double scale) {
    QFont best;
    int fewestMisfits = -1;
    for (const char* family : kFamilies) {
        for (int size = kLargestPixelSize; size >= kSmallestPixelSize; --size) {
            QFont font(QString::fromLatin1(family));
            font.setStyleHint(QFont::SansSerif);
            font.setPixelSize(std::max(1, qRound(size * scale)));
            const auto misfits = std::count_if(rooms.begin(), rooms.end(), [&](const auto& r) {
                return NeededWidth(r, font) > r.width;
            });
            if (misfits == 0) return font;
            if (fewestMisfits < 0 || misfits < fewestMisfits) {
                fewestMisfits = static_cast<int>(misfits);
                best = font;
            }
        }
    }
    return best;
}

}  // namespace tornavel::qt
