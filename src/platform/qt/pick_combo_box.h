// An editable combo box that tells a real pick (from the list, by the arrow
// keys or the wheel) from Qt matching the typed text to an item when editing
// ends: only a pick runs the model's change handler a second time.
#pragma once

#include <QComboBox>

namespace tornavel::qt {

class PickComboBox final : public QComboBox {
public:
    explicit PickComboBox(QWidget* parent);
    // True once after the user picked; false for any other activation.
    bool TakeUserPick();

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void MarkPick();
    bool userPick_ = false;
};

}  // namespace tornavel::qt
