/*
 * Lays out a line edit and two arrow buttons, all children of this widget, by hand on each resize;
 * focus given to the widget passes to the edit.
 */
#include "platform/qt/spin_edit_widget.h"

#include <QResizeEvent>

namespace tornavel::qt {

namespace {

// The button never takes focus, so keys stay in the edit, and it repeats its click while held
// down.
QToolButton* ArrowButton(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    return button;
}

}  // namespace

SpinEditWidget::SpinEditWidget(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      up_(ArrowButton(this, Qt::UpArrow)),
      down_(ArrowButton(this, Qt::DownArrow)) {
    setFocusProxy(edit_);
}

void SpinEditWidget::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    // The arrows take a narrow column at the right, as tall as the box.
    const int arrows = std::max(12, size.height() * 3 / 4);
    // For a box 20 pixels tall the column is max(12, 15) = 15 wide, and each arrow is 10 pixels
    // tall.
    const int upper = size.height() / 2;
    edit_->setGeometry(0, 0, size.width() - arrows, size.height());
    up_->setGeometry(size.width() - arrows, 0, arrows, upper);
    down_->setGeometry(size.width() - arrows, upper, arrows, size.height() - upper);
    QWidget::resizeEvent(event);
}

}  // namespace tornavel::qt
