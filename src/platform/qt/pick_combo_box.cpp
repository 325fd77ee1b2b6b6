#include "platform/qt/pick_combo_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

namespace tornavel::qt {

PickComboBox::PickComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Enter must not add the typed text to the presets, and no completion
    // may change the text behind the user's back.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setDuplicatesEnabled(true);
}

bool PickComboBox::TakeUserPick() {
    const bool picked = userPick_;
    userPick_ = false;
    return picked;
}

// A pick activates within the same event; the mark is gone after it.
void PickComboBox::MarkPick() {
    userPick_ = true;
    QTimer::singleShot(0, this, [this] { userPick_ = false; });
}

void PickComboBox::hidePopup() {
    MarkPick();
    QComboBox::hidePopup();
}

void PickComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            MarkPick();
            break;
        default:
            break;
    }
    QComboBox::keyPressEvent(event);
}

void PickComboBox::wheelEvent(QWheelEvent* event) {
    MarkPick();
    QComboBox::wheelEvent(event);
}

}  // namespace tornavel::qt
