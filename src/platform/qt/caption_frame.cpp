#include "platform/qt/caption_frame.h"

#include <QPainter>
#include <QRegion>

namespace tornavel::qt {

void CaptionFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, lineY, -2, -2);
    const int textLeft = metrics.averageCharWidth();
    const QRect textRect(textLeft, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());

    // Etched: a dark line with a light one beside it, broken where the
    // caption sits so that the page's own ground shows behind it.
    p.save();
    p.setClipRegion(QRegion(rect()).subtracted(QRegion(textRect)));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(frame.translated(1, 1));
    p.restore();

    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignCenter, title());
}

}  // namespace tornavel::qt
