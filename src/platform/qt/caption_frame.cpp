#include "platform/qt/caption_frame.h"

#include <QPainter>

namespace tornavel::qt {

void CaptionFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int lineY = metrics.height() / 2;
    const QRect frame = rect().adjusted(0, lineY, -2, -2);

    // Etched: a dark line with a light one beside it.
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(frame.translated(1, 1));

    const int textLeft = metrics.averageCharWidth();
    const QRect textRect(textLeft, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    p.fillRect(textRect, palette().color(QPalette::Window));
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignCenter, title());
}

}  // namespace tornavel::qt
