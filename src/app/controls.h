// The window's controls as plain objects. Each holds its state and keeps the
// change-event rules of the component library the program was designed on:
//  - setting a check box's state from code runs its click handler when the
//    state changes;
//  - setting the spin edit's value from code runs its change handler at once
//    when its text changes;
//  - setting the combo box's text from code runs no handler.
// A view (the Qt window) listens through OnViewUpdate and pushes the user's
// actions back through the User* methods, which TForm1 calls inside its
// dispatch point.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tornavel {

struct Geometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr char kKeyEnter = 13;

class Control {
public:
    Control(std::string name, Control* parent, Geometry geometry, int tabOrder = -1)
        : name_(std::move(name)), parent_(parent), geometry_(geometry), tabOrder_(tabOrder) {}
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Control* Parent() const { return parent_; }
    const Geometry& Bounds() const { return geometry_; }
    // -1 for controls that never take the focus.
    int TabOrder() const { return tabOrder_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // The tool tip (speed buttons) or the hidden data of a label's hint.
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }

    // The view's hook: called after every change of state.
    std::function<void()> OnViewUpdate;

protected:
    void Changed() const {
        if (OnViewUpdate) OnViewUpdate();
    }

private:
    std::string name_;
    Control* parent_;
    Geometry geometry_;
    int tabOrder_;
    bool enabled_ = true;
    bool visible_ = true;
    std::string hint_;
};

// Tab sheets, group boxes, panels: a caption (maybe empty) around children.
class Container : public Control {
public:
    Container(std::string name, Control* parent, Geometry g, std::string caption, int tabOrder = -1)
        : Control(std::move(name), parent, g, tabOrder), caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }

private:
    std::string caption_;
};

class Label : public Control {
public:
    Label(std::string name, Control* parent, Geometry g, std::string caption)
        : Control(std::move(name), parent, g), caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    std::function<void()> OnClick;
    void UserClick();

private:
    std::string caption_;
};

using KeyHandler = std::function<void(char& key)>;

class Edit : public Control {
public:
    using Control::Control;
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    KeyHandler OnKeyPress;
    // The user replaces the whole text (typing, pasting).
    void UserType(std::string text);
    // The user presses a key; the handler may swallow it by setting it to 0.
    void UserKeyPress(char key);

private:
    std::string text_;
    bool readOnly_ = false;
};

class ComboBox : public Control {
public:
    using Control::Control;
    const std::string& Text() const { return text_; }
    // From code: no handler runs.
    void SetText(std::string text);
    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);

    std::function<void()> OnChange;
    KeyHandler OnKeyPress;
    void UserType(std::string text);
    void UserPickItem(int index);
    void UserKeyPress(char key);

private:
    std::string text_;
    std::vector<std::string> items_;
};

class SpinEdit : public Control {
public:
    using Control::Control;
    const std::string& Text() const { return text_; }
    // The text as an integer, or the minimum when it is no integer; not limited.
    std::int32_t Value() const;
    // Limited to minimum and maximum, then shown; runs OnChange when the text changes.
    void SetValue(std::int64_t value);
    std::int32_t MinValue() const { return min_; }
    std::int32_t MaxValue() const { return max_; }
    void SetMaxValue(std::int32_t max) { max_ = max; }
    void SetMinValue(std::int32_t min) { min_ = min; }
    // An integer of the control's own, free for its owner.
    int Tag = 0;

    std::function<void()> OnChange;
    KeyHandler OnKeyPress;
    std::function<void()> OnBeep;
    // Characters the box takes: digits, signs, the decimal separator and
    // control characters other than Enter. Others are dropped with a beep.
    static bool TakesCharacter(char c);
    void UserType(std::string text);
    void UserKeyPress(char key);
    void UserStep(int delta);  // the up and down buttons and arrow keys
    void UserLeave();          // the focus leaves: the limits are applied

private:
    void SetTextAndNotify(std::string text);
    std::string text_ = "0";
    std::int32_t min_ = 0;
    std::int32_t max_ = 0;
};

class CheckBox : public Control {
public:
    CheckBox(std::string name, Control* parent, Geometry g, std::string caption, bool checked,
             int tabOrder)
        : Control(std::move(name), parent, g, tabOrder),
          caption_(std::move(caption)),
          checked_(checked) {}
    const std::string& Caption() const { return caption_; }
    bool Checked() const { return checked_; }
    // From code: runs OnClick when the state changes.
    void SetChecked(bool checked);
    std::function<void()> OnClick;
    void UserClick();

private:
    std::string caption_;
    bool checked_;
};

// Push buttons and the flat speed buttons.
class Button : public Control {
public:
    Button(std::string name, Control* parent, Geometry g, std::string caption, int tabOrder = -1)
        : Control(std::move(name), parent, g, tabOrder), caption_(std::move(caption)) {}
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // The speed buttons get their folder picture at start-up.
    bool HasGlyph() const { return hasGlyph_; }
    void SetHasGlyph(bool hasGlyph);
    std::function<void()> OnClick;
    void UserClick();

private:
    std::string caption_;
    bool hasGlyph_ = false;
};

class ProgressBar : public Control {
public:
    using Control::Control;
    int Position() const { return position_; }
    // Clamped to 0..100. Views are told only when the whole percent changes.
    void SetPosition(std::int64_t position);

private:
    int position_ = 0;
};

class Memo : public Control {
public:
    using Control::Control;
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetLines(std::vector<std::string> lines);

private:
    std::vector<std::string> lines_;
};

class PageControl : public Control {
public:
    using Control::Control;
    int ActivePageIndex() const { return active_; }
    // From code: no handler runs.
    void SetActivePageIndex(int index);
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int width);
    std::function<void()> OnChange;
    void UserSelectPage(int index);

private:
    int active_ = 0;
    int tabWidth_ = 80;
};

}  // namespace tornavel
