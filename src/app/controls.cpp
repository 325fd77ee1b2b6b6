/*
 * Implements the controls' state changes. Each setter stores the new value and calls Changed so
 * the view redraws, and most skip both when the value is unchanged. The User* methods stand for
 * what the user does: they reach the same setters and then run the owner's handler, so a handler
 * runs for a user change but, apart from the check box and spin edit, not for a change from code.
 * The spin edit keeps its value as text and converts or limits it on demand.
 */
#include "app/controls.h"

#include <algorithm>

#include "platform/text.h"

namespace tornavel {

void Control::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Changed();
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Changed();
}

void Label::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Changed();
}

void Label::UserClick() {
    if (OnClick) OnClick();
}

void Edit::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    Changed();
}

void Edit::UserType(std::string text) {
    if (readOnly_) return;
    SetText(std::move(text));
}

void Edit::UserKeyPress(char key) {
    if (OnKeyPress) OnKeyPress(key);
}

void ComboBox::SetText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    Changed();
}

void ComboBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    Changed();
}

void ComboBox::UserType(std::string text) {
    // Typing unchanged text runs no OnChange; changed text is stored first, so the handler reads
    // the new text.
    if (text_ == text) return;
    SetText(std::move(text));
    if (OnChange) OnChange();
}

void ComboBox::UserPickItem(int index) {
    // Out-of-range indexes are ignored, and so is any index on an empty list.
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    // Picking an item is a change even when the text is already that item.
    SetText(items_[static_cast<std::size_t>(index)]);
    if (OnChange) OnChange();
}

void ComboBox::UserKeyPress(char key) {
    if (OnKeyPress) OnKeyPress(key);
}

std::int32_t SpinEdit::Value() const {
    std::int32_t value = 0;
    // Text that is no integer, such as an empty box, reads as the minimum; the value is not
    // clamped here.
    return TryTextToInt(text_, value) ? value : min_;
}

void SpinEdit::SetValue(std::int64_t value) {
    // Clamped in 64 bits, so Value() plus a step cannot overflow. With minimum 0 and maximum 999,
    // 1000 becomes 999 and -1 becomes 0.
    value = std::clamp<std::int64_t>(value, min_, max_);
    SetTextAndNotify(IntToText(value));
}

void SpinEdit::SetTextAndNotify(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    Changed();
    if (OnChange) OnChange();
}

bool SpinEdit::TakesCharacter(char c) {
    if (c >= '0' && c <= '9') return true;
    if (c == '+' || c == '-' || c == '.') return true;
    const auto u = static_cast<unsigned char>(c);
    // Control characters such as backspace pass, but Enter is refused and so beeps.
    return u < 32 && c != kKeyEnter;
}

void SpinEdit::UserType(std::string text) { SetTextAndNotify(std::move(text)); }

void SpinEdit::UserKeyPress(char key) {
    if (!TakesCharacter(key)) {
        if (OnBeep) OnBeep();
        return;
    }
    if (OnKeyPress) OnKeyPress(key);
}

void SpinEdit::UserStep(int delta) { SetValue(static_cast<std::int64_t>(Value()) + delta); }

void SpinEdit::UserLeave() {
    const std::int32_t v = Value();
    // Only a value outside the limits is rewritten; SetValue then changes the text and runs
    // OnChange.
    if (v < min_ || v > max_) SetValue(v);
}

void CheckBox::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Changed();
    // OnClick runs after Changed, so the handler sees the new state, and it runs for changes from
    // code too.
    if (OnClick) OnClick();
}

void CheckBox::UserClick() {
    if (!Enabled()) return;
    SetChecked(!checked_);
}

void Button::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Changed();
}

void Button::SetHasGlyph(bool hasGlyph) {
    hasGlyph_ = hasGlyph;
    Changed();
}

void Button::UserClick() {
    if (!Enabled()) return;
    if (OnClick) OnClick();
}

void ProgressBar::SetPosition(std::int64_t position) {
    // Clamped before comparing, so setting 150 after 100 leaves 100 and notifies no view.
    const int clamped = static_cast<int>(std::clamp<std::int64_t>(position, 0, 100));
    if (clamped == position_) return;
    position_ = clamped;
    Changed();
}

void Memo::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    Changed();
}

void PageControl::SetActivePageIndex(int index) {
    if (active_ == index) return;
    active_ = index;
    Changed();
}

void PageControl::SetTabWidth(int width) {
    if (tabWidth_ == width) return;
    tabWidth_ = width;
    Changed();
}

void PageControl::UserSelectPage(int index) {
    if (active_ == index) return;
    SetActivePageIndex(index);
    if (OnChange) OnChange();
}

}  // namespace tornavel
