#include "platform/qt/pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace tornavel::qt {

namespace {

constexpr int kGlyphSize = 16;

// Every pixel of the bottom-left pixel's colour becomes transparent, the way
// the glyphs were designed to be shown; so that corner must stay ground.
QPixmap TransparentByBottomLeft(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb ground = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == ground) image.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return QPixmap::fromImage(image);
}

QImage Ground(QColor color) {
    QImage image(kGlyphSize, kGlyphSize, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

void DrawPolygon(QPainter& p, std::initializer_list<QPoint> points, QColor fill) {
    p.setBrush(fill);
    p.drawPolygon(QPolygon(QList<QPoint>(points)));
}

}  // namespace

QPixmap FolderGlyph() {
    QImage image = Ground(QColor(0x80, 0x00, 0x00));
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        // The folder's back with its tab, then the open front leaf.
        DrawPolygon(p, {{1, 4}, {5, 4}, {6, 5}, {12, 5}, {12, 14}, {1, 14}},
                    QColor(0xC0, 0xA0, 0x00));
        DrawPolygon(p, {{1, 14}, {4, 8}, {15, 8}, {12, 14}}, QColor(0xFF, 0xE0, 0x20));
        // A black arrow pointing into the folder.
        p.setBrush(Qt::black);
        p.drawLine(10, 1, 14, 1);
        p.drawLine(14, 1, 14, 4);
        DrawPolygon(p, {{12, 4}, {15, 4}, {14, 6}, {13, 6}}, Qt::black);
    }
    return TransparentByBottomLeft(image);
}

QPixmap SplitGlyph() {
    QImage image = Ground(QColor(0xC0, 0xC0, 0xC0));
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        // The two halves of one page, pulled apart along a zigzag.
        DrawPolygon(p, {{1, 2}, {6, 2}, {7, 5}, {5, 8}, {7, 11}, {6, 14}, {1, 14}}, Qt::white);
        DrawPolygon(p, {{9, 1}, {14, 1}, {14, 13}, {9, 13}, {10, 9}, {8, 6}, {10, 3}}, Qt::white);
        p.setPen(QColor(0x80, 0x80, 0x80));
        for (const int y : {5, 8, 11}) p.drawLine(2, y, 4, y);
        for (const int y : {3, 6, 9}) p.drawLine(12, y, 13, y);
    }
    return TransparentByBottomLeft(image);
}

QPixmap MergeGlyph() {
    QImage image = Ground(QColor(0xC0, 0xC0, 0xC0));
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        DrawPolygon(p, {{2, 1}, {13, 1}, {13, 14}, {2, 14}}, Qt::white);
        p.fillRect(QRect(6, 2, 4, 12), QColor(0x00, 0x80, 0x00));
    }
    return TransparentByBottomLeft(image);
}

namespace {

// One floppy disk in a 32 x 32 design space.
void DrawFloppy(QPainter& p) {
    QPainterPath body;
    body.moveTo(2, 2);
    body.lineTo(27, 2);
    body.lineTo(30, 5);
    body.lineTo(30, 30);
    body.lineTo(2, 30);
    body.closeSubpath();
    p.setPen(QPen(QColor(0x10, 0x18, 0x40), 1));
    p.setBrush(QColor(0x28, 0x48, 0xA8));
    p.drawPath(body);
    // Metal shutter with its window, and the paper label.
    p.setBrush(QColor(0xC8, 0xC8, 0xD0));
    p.drawRect(QRectF(8, 2, 15, 10));
    p.setBrush(QColor(0x28, 0x48, 0xA8));
    p.drawRect(QRectF(17, 4, 4, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 17, 20, 13));
    p.setPen(QColor(0x90, 0x90, 0xC0));
    for (const double y : {21.0, 24.5, 28.0}) p.drawLine(QPointF(8, y), QPointF(24, y));
}

}  // namespace

QPixmap ProgramPicture(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    // The crack runs from top to bottom; each half is drawn nudged away
    // from it, so that a gap shows between them.
    const QList<QPointF> crack = {{15, 0}, {18, 7}, {13, 13}, {19, 20}, {14, 26}, {17, 32}};
    QPainterPath left;
    left.moveTo(0, 0);
    for (const QPointF& c : crack) left.lineTo(c);
    left.lineTo(0, 32);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(32, 0);
    for (const QPointF& c : crack) right.lineTo(c);
    right.lineTo(32, 32);
    right.closeSubpath();

    p.save();
    p.setClipPath(left);
    p.translate(-1.0, 0.5);
    p.rotate(-2.0);
    DrawFloppy(p);
    p.restore();
    p.save();
    p.setClipPath(right);
    p.translate(1.5, -0.5);
    p.rotate(2.0);
    DrawFloppy(p);
    p.restore();
    p.end();
    return QPixmap::fromImage(image);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48}) icon.addPixmap(ProgramPicture(size));
    return icon;
}

}  // namespace tornavel::qt
