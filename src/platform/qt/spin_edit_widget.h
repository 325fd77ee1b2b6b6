// A number box with up and down arrows. A line edit and two small buttons
// rather than QSpinBox, which would reformat and limit the text by its own
// rules; here the model decides what the text becomes.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace tornavel::qt {

class SpinEditWidget final : public QWidget {
public:
    explicit SpinEditWidget(QWidget* parent);
    QLineEdit* Edit() const { return edit_; }
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace tornavel::qt
