// A group box drawn the classic way: an etched frame whose top line runs
// through the middle of the caption. Qt's styles put the caption above the
// frame, which leaves no room at the stored places of the first row.
#pragma once

#include <QGroupBox>

namespace tornavel::qt {

class CaptionFrame final : public QGroupBox {
public:
    CaptionFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tornavel::qt
