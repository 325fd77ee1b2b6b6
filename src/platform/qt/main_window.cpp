/*
 * Builds one Qt widget for each control of TForm1 and keeps the two in step. The constructor
 * scales 96-dpi design pixels by the screen's dpi, picks a font that fits every caption, then
 * builds widgets parent first through Build and records each in widgets_, which LayOutPage,
 * SetTabChain and the destructor look up later. Each Build* method installs the control's
 * OnViewUpdate to copy model state into its widget, and wires widget signals and event hooks to
 * TForm1's User* methods. The window's outer geometry lives in the model: resize and move events
 * report it, ApplyFrameGeometry applies it, and knownFrame_ converts between outer and inner
 * sizes. Closing is routed through the model, which ends the window through EndWindow.
 */
#include "platform/qt/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>

#include "platform/qt/caption_frame.h"
#include "platform/qt/event_hook.h"
#include "platform/qt/pick_combo_box.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/spin_edit_widget.h"
#include "platform/qt/tab_widget.h"
#include "platform/qt/window_font.h"

namespace tornavel::qt {

namespace {

// scale_ is the screen's logical dpi over this value, so 144 dpi gives 1.5 and a 16-pixel glyph
// becomes 24 screen pixels.
constexpr double kDesignDpi = 96.0;
// Tab height in design pixels; the tab width comes from the page control's TabWidth.
constexpr int kTabHeight = 20;
constexpr int kGlyphSize = 16;
// Pixel size of the read-only fields' font, in design pixels, scaled through ToScreen.
constexpr int kSmallFieldPixelSize = 8;
const QColor kMaroon(0x80, 0x00, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kLinkBlue(0x00, 0x00, 0xFF);
// The read-only fields lie on the colour of an active window's border: a
// grey a shade darker than the window, so that the four read as one panel.
constexpr int kActiveBorderDarker = 108;

// The character a key press types, as the model's key handlers know it:
// Enter is 13; keys that type nothing (arrows, Delete, function keys) give 0.
// A character beyond ASCII gives its first UTF-8 byte, which no handler takes.
char TypedChar(const QKeyEvent& event) {
    // Return and the keypad's Enter both count as Enter.
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return kKeyEnter;
    // Delete types nothing whatever text the platform attaches to it; a bare DEL byte is also
    // dropped below.
    if (event.key() == Qt::Key_Delete) return 0;
    // Only the first UTF-8 byte is kept; empty text, as from modifiers or arrows, gives 0.
    const QByteArray bytes = event.text().toUtf8();
    if (bytes.isEmpty() || bytes.at(0) == '\x7f') return 0;
    return bytes.at(0);
}

// Non-null only for key presses, so callers test and cast in one step; key releases and other
// events give null.
const QKeyEvent* AsKeyPress(QEvent* event) {
    return event->type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(event) : nullptr;
}

// Equal text is skipped, so a model update does not move the cursor while the user types.
// Otherwise the cursor keeps its place, clamped to the new length: cursor 7 with new text of 4
// characters lands at 4.
void SetTextKeepingCursor(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
}

QStringList ToQtList(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& t : texts) list << ToQt(t);
    return list;
}

}  // namespace

// Labels and buttons with an empty caption are left out; check boxes are always included. Widths
// are scaled and rounded: 75 design pixels at scale 1.25 gives 94.
std::vector<CaptionRoom> CaptionRooms(TForm1& form, double scale) {
    std::vector<CaptionRoom> rooms;
    const auto width = [scale](const Control& c) { return qRound(c.Bounds().width * scale); };
    for (Control* c : form.AllControls()) {
        if (const auto* label = dynamic_cast<const Label*>(c)) {
            if (!label->Caption().empty()) {
                rooms.push_back({ToQt(label->Caption()), width(*c), CaptionKind::Label});
            }
        } else if (const auto* box = dynamic_cast<const CheckBox*>(c)) {
            rooms.push_back({ToQt(box->Caption()), width(*c), CaptionKind::CheckBox});
        } else if (const auto* button = dynamic_cast<const Button*>(c)) {
            if (!button->Caption().empty()) {
                rooms.push_back({ToQt(button->Caption()), width(*c), CaptionKind::Button, true});
            }
        }
    }
    return rooms;
}

// The flags omit a maximize button; the frame keeps a title, system menu, minimize and close.
MainWindow::MainWindow(TForm1& form)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      form_(form) {
    // A non-positive dpi falls back to scale 1.
    scale_ = logicalDpiX() > 0 ? logicalDpiX() / kDesignDpi : 1.0;
    // The font is set before any widget exists, so every child widget inherits it.
    windowFont_ = ChooseWindowFont(CaptionRooms(form_, scale_), scale_);
    setFont(windowFont_);
    setWindowIcon(ProgramIcon());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new PageTabWidget(this);
    layout->addWidget(tabs_);
    // The page control maps to the tab widget itself, so its tab sheets find their parent in
    // widgets_.
    widgets_[&form_.PageControl1] = tabs_;

    for (Control* control : form_.AllControls()) {
        if (control == &form_.PageControl1) continue;
        // AllControls must list every parent before its children: widgets_.at throws for a parent
        // that has not been built yet.
        Build(*control, widgets_.at(control->Parent()));
    }
    // These run only after every widget exists, since they look controls up in widgets_ with at().
    BuildAboutPictures();
    BindPageControl();
    SetTabChain();

    // The window shows and ends when the model says so.
    EventHook::Install(tabs_, [this](QEvent* event) {
        // The first activation waits until the window has been drawn once.
        if (event->type() == QEvent::Paint && !activationQueued_) {
            // Set on the first paint, so later paints pass through and the first activation is
            // queued at most once.
            activationQueued_ = true;
            // By the first paint the window manager has framed the window, so the inside shrinks
            // to the model's outer size before activation.
            AdoptFrame();
            // A zero-delay timer delivers the activation after the current paint has finished.
            QTimer::singleShot(0, this, [this] {
                ++firstActivations_;
                form_.UserFirstActivate();
            });
        }
        // Returning false lets every event still reach the tab widget.
        return false;
    });
    form_.OnViewUpdate = [this] { SyncForm(); };
    form_.OnEndWindow = [this] { EndWindow(); };
    form_.OnShowWindow = [this](bool visible) {
        setVisible(visible);
        if (visible) {
            raise();
            activateWindow();
        }
    };
    // Applies title and geometry before the window is shown; not yet visible, FrameMargins returns
    // knownFrame_, which is still zero.
    SyncForm();
}

MainWindow::~MainWindow() {
    // Every model callback is cleared first, so nothing the model does later calls into this
    // window.
    for (Control* control : form_.AllControls()) control->OnViewUpdate = nullptr;
    form_.OnViewUpdate = nullptr;
    form_.OnEndWindow = nullptr;
    form_.OnShowWindow = nullptr;
    // The widgets go first, while the window that their hooks call is whole;
    // nothing they report on the way out reaches the model.
    for (auto& [control, widget] : widgets_) widget->disconnect(this);
    // Filters come off before the widgets are deleted, so their last events do not run hooks that
    // capture this.
    for (EventHook* hook : findChildren<EventHook*>()) hook->parent()->removeEventFilter(hook);
    // Deleting tabs_ deletes every page and its widgets while the members their lambdas use are
    // still alive.
    delete tabs_;
}

QWidget* MainWindow::WidgetOf(const Control& control) const {
    const auto it = widgets_.find(&control);
    // Null for a control that was never built.
    return it == widgets_.end() ? nullptr : it->second;
}

// Both round to nearest: 10 design pixels at scale 1.25 gives 13 (from 12.5), and FromScreen(13)
// gives 10 (from 10.4).
int MainWindow::ToScreen(int designPixels) const { return qRound(designPixels * scale_); }
int MainWindow::FromScreen(int screenPixels) const { return qRound(screenPixels / scale_); }

QRect MainWindow::ScreenRect(const Geometry& g) const {
    // Left, top, width and height are each scaled and rounded on their own.
    return {ToScreen(g.left), ToScreen(g.top), ToScreen(g.width), ToScreen(g.height)};
}

// ---------------------------------------------------------------- building

QWidget* MainWindow::Build(Control& control, QWidget* parent) {
    // The casts are tried in this order; a control matching none becomes a plain widget at its
    // stored place.
    QWidget* widget = nullptr;
    if (auto* c = dynamic_cast<Container*>(&control)) {
        widget = BuildContainer(*c, parent);
    } else if (auto* l = dynamic_cast<Label*>(&control)) {
        widget = BuildLabel(*l, parent);
    } else if (auto* e = dynamic_cast<Edit*>(&control)) {
        widget = BuildEdit(*e, parent);
    } else if (auto* cb = dynamic_cast<ComboBox*>(&control)) {
        widget = BuildComboBox(*cb, parent);
    } else if (auto* s = dynamic_cast<SpinEdit*>(&control)) {
        widget = BuildSpinEdit(*s, parent);
    } else if (auto* x = dynamic_cast<CheckBox*>(&control)) {
        widget = BuildCheckBox(*x, parent);
    } else if (auto* b = dynamic_cast<Button*>(&control)) {
        widget = BuildButton(*b, parent);
    } else if (auto* p = dynamic_cast<ProgressBar*>(&control)) {
        widget = BuildProgressBar(*p, parent);
    } else if (auto* m = dynamic_cast<Memo*>(&control)) {
        widget = BuildMemo(*m, parent);
    } else {
        widget = new QWidget(parent);
        PlaceStored(control, widget);
    }
    widgets_[&control] = widget;
    // Runs the update the builder just installed, so the widget starts out with the model's state.
    if (control.OnViewUpdate) control.OnViewUpdate();
    return widget;
}

void MainWindow::PlaceStored(const Control& control, QWidget* widget) {
    widget->setGeometry(ScreenRect(control.Bounds()));
}

void MainWindow::SyncCommon(const Control& control, QWidget* widget) {
    widget->setEnabled(control.Enabled());
    // isHidden equals Visible exactly when widget and model disagree, so setVisible runs only on a
    // change; isHidden, unlike isVisible, ignores whether the window itself is shown.
    if (widget->isHidden() == control.Visible()) widget->setVisible(control.Visible());
}

QWidget* MainWindow::BuildContainer(Container& container, QWidget* parent) {
    // A container whose parent is the page control is a tab sheet.
    if (container.Parent() == &form_.PageControl1) {
        // A tab sheet: the tab widget places it; some controls hug its edges.
        auto* page = new QWidget;
        // addTab gives the page its parent, the tab widget.
        tabs_->addTab(page, ToQt(container.Caption()));
        EventHook::Install(page, [this, page](QEvent* event) {
            // Each resize of a page lays out its edge-hugging controls again.
            if (event->type() == QEvent::Resize) LayOutPage(page);
            return false;
        });
        container.OnViewUpdate = [this, &container, page] {
            // Only the enabled state is synced; the tab widget handles the sheet's geometry and
            // visibility.
            page->setEnabled(container.Enabled());
        };
        return page;
    }
    QWidget* widget = nullptr;
    if (container.Caption().empty()) {
        widget = new QWidget(parent);  // a panel without bevel or border
    } else {
        widget = new CaptionFrame(ToQt(container.Caption()), parent);
    }
    PlaceStored(container, widget);
    container.OnViewUpdate = [this, &container, widget] { SyncCommon(container, widget); };
    return widget;
}

QWidget* MainWindow::BuildLabel(Label& label, QWidget* parent) {
    auto* widget = new QLabel(parent);
    widget->setTextFormat(Qt::PlainText);
    if (&label == &form_.URLLabel) {
        QFont font = widget->font();
        font.setUnderline(true);
        widget->setFont(font);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, kLinkBlue);
        widget->setPalette(palette);
        widget->setCursor(Qt::PointingHandCursor);
        // Its hint holds the address and is never shown as a tool tip.
        EventHook::Install(widget, [this, &label, widget](QEvent* event) {
            // Only a left-button release inside the label counts, so a press dragged off the label
            // and released outside does nothing.
            if (event->type() != QEvent::MouseButtonRelease) return false;
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->pos())) {
                form_.UserClick(label);
            }
            return false;
        });
    }
    // Labels size themselves to their captions.
    label.OnViewUpdate = [this, &label, widget] {
        widget->setText(ToQt(label.Caption()));
        const QRect stored = ScreenRect(label.Bounds());
        const QSize hint = widget->sizeHint();
        // The width follows the text's size hint while the height never drops below the stored
        // one: stored 13 high with a hint of 15 gives 15, a hint of 11 keeps 13.
        widget->setGeometry(stored.left(), stored.top(), std::max(0, hint.width()),
                            std::max(stored.height(), hint.height()));
        SyncCommon(label, widget);
    };
    return widget;
}

QWidget* MainWindow::BuildEdit(Edit& edit, QWidget* parent) {
    auto* widget = new QLineEdit(parent);
    PlaceStored(edit, widget);
    QPalette palette = widget->palette();
    // These four fields are read-only displays, drawn without a frame in small maroon type on the
    // darker grey.
    const bool readOnlyField = &edit == &form_.EditOrgfName || &edit == &form_.EditOrgfSize ||
                               &edit == &form_.EditPieces || &edit == &form_.EditVersion;
    if (readOnlyField) {
        widget->setFrame(false);
        palette.setColor(QPalette::Base,
                         palette.color(QPalette::Window).darker(kActiveBorderDarker));
        palette.setColor(QPalette::Text, kMaroon);
        QFont small = widget->font();
        // A pixel size rather than points, so the font scales only through scale_.
        small.setPixelSize(ToScreen(kSmallFieldPixelSize));
        widget->setFont(small);
    }
    if (&edit == &form_.DestinationEdit1 || &edit == &form_.DestinationEdit2) {
        palette.setColor(QPalette::Text, kNavy);
    }
    widget->setPalette(palette);

    // textEdited fires only for the user's typing, not for setText, so model updates through
    // SetTextKeepingCursor do not come back as UserType.
    connect(widget, &QLineEdit::textEdited, this,
            [this, &edit](const QString& text) { form_.UserType(edit, FromQt(text)); });
    EventHook::Install(widget, [this, &edit](QEvent* event) {
        if (const QKeyEvent* key = AsKeyPress(event)) {
            // The model hears the key while the line edit still types it, since the hook returns
            // false.
            if (const char c = TypedChar(*key)) form_.UserKeyPress(edit, c);
        }
        return false;
    });
    edit.OnViewUpdate = [this, &edit, widget] {
        SetTextKeepingCursor(widget, ToQt(edit.Text()));
        widget->setReadOnly(edit.ReadOnly());
        SyncCommon(edit, widget);
    };
    return widget;
}

QWidget* MainWindow::BuildComboBox(ComboBox& box, QWidget* parent) {
    auto* widget = new PickComboBox(parent);
    PlaceStored(box, widget);
    connect(widget->lineEdit(), &QLineEdit::textEdited, this,
            [this, &box](const QString& text) { form_.UserType(box, FromQt(text)); });
    connect(widget, &QComboBox::activated, this, [this, &box, widget](int index) {
        // After the signal the view is refreshed from the model, which replaces whatever text Qt
        // put into the line edit.
        if (widget->TakeUserPick()) form_.UserPickItem(box, index);
        if (box.OnViewUpdate) box.OnViewUpdate();
    });
    // The combo box holds the focus and hands keys on to its line edit.
    EventHook::Install(widget, [this, &box](QEvent* event) {
        if (const QKeyEvent* key = AsKeyPress(event)) {
            if (const char c = TypedChar(*key)) form_.UserKeyPress(box, c);
        }
        return false;
    });
    box.OnViewUpdate = [this, &box, widget] {
        // Blocked so that clear, addItems and setCurrentIndex do not emit signals that reach the
        // model.
        const QSignalBlocker blocker(widget);
        const QStringList items = ToQtList(box.Items());
        // The list is rebuilt only when the items differ, so an unchanged list keeps its current
        // item; after a rebuild no item is current and the text comes from the model alone.
        bool sameItems = widget->count() == items.size();
        for (int i = 0; sameItems && i < widget->count(); ++i) {
            sameItems = widget->itemText(i) == items[i];
        }
        if (!sameItems) {
            widget->clear();
            widget->addItems(items);
            widget->setCurrentIndex(-1);
        }
        SetTextKeepingCursor(widget->lineEdit(), ToQt(box.Text()));
        SyncCommon(box, widget);
    };
    return widget;
}

QWidget* MainWindow::BuildSpinEdit(SpinEdit& spin, QWidget* parent) {
    auto* widget = new SpinEditWidget(parent);
    PlaceStored(spin, widget);
    QLineEdit* edit = widget->Edit();
    connect(edit, &QLineEdit::textEdited, this,
            [this, &spin](const QString& text) { form_.UserType(spin, FromQt(text)); });
    connect(widget->UpButton(), &QToolButton::clicked, this,
            [this, &spin] { form_.UserStep(spin, 1); });
    connect(widget->DownButton(), &QToolButton::clicked, this,
            [this, &spin] { form_.UserStep(spin, -1); });
    EventHook::Install(edit, [this, &spin](QEvent* event) {
        if (event->type() == QEvent::FocusOut) {
            // Only a move to another control of the window applies the limits,
            // not a box or another program taking the focus for a while.
            const auto reason = static_cast<const QFocusEvent*>(event)->reason();
            // Focus lost because the window was deactivated or a popup opened does not count as
            // leaving.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                form_.UserLeave(spin);
            }
            return false;
        }
        const QKeyEvent* key = AsKeyPress(event);
        if (!key) return false;
        // Up and Down step the value and are swallowed, so the line edit does not act on them.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            form_.UserStep(spin, key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        const char c = TypedChar(*key);
        if (c == 0) return false;
        // The model drops, with a beep, what the box does not take; the
        // line edit must not type it either.
        const bool takes = SpinEdit::TakesCharacter(c);
        form_.UserKeyPress(spin, c);
        // True for a refused character, so QLineEdit does not type it; accepted ones are typed and
        // then also reported through textEdited.
        return !takes;
    });
    spin.OnViewUpdate = [this, &spin, widget] {
        SetTextKeepingCursor(widget->Edit(), ToQt(spin.Text()));
        SyncCommon(spin, widget);
    };
    return widget;
}

QWidget* MainWindow::BuildCheckBox(CheckBox& box, QWidget* parent) {
    auto* widget = new QCheckBox(ToQt(box.Caption()), parent);
    PlaceStored(box, widget);
    // Qt has toggled the box already; the model toggles its own state, runs
    // the handler, and the widget then shows what the model holds.
    connect(widget, &QCheckBox::clicked, this, [this, &box] {
        form_.UserClick(box);
        // Refreshing at once shows the model's state, undoing Qt's toggle if the model did not
        // change.
        if (box.OnViewUpdate) box.OnViewUpdate();
    });
    box.OnViewUpdate = [this, &box, widget] {
        // Blocked so that setting the state from the model emits nothing.
        const QSignalBlocker blocker(widget);
        widget->setChecked(box.Checked());
        widget->setText(ToQt(box.Caption()));
        SyncCommon(box, widget);
    };
    return widget;
}

QWidget* MainWindow::BuildButton(Button& button, QWidget* parent) {
    const QSize glyph(ToScreen(kGlyphSize), ToScreen(kGlyphSize));
    QAbstractButton* widget = nullptr;
    // A negative tab order marks a speed button.
    if (button.TabOrder() < 0) {
        // A speed button: flat, never focused, the only controls with a tip.
        auto* speed = new QToolButton(parent);
        speed->setAutoRaise(true);
        speed->setFocusPolicy(Qt::NoFocus);
        speed->setToolTip(ToQt(button.Hint()));
        widget = speed;
    } else {
        auto* push = new QPushButton(parent);
        push->setAutoDefault(false);
        // Any push button other than BitBtnSplitFile gets the merge glyph.
        push->setIcon(&button == &form_.BitBtnSplitFile ? SplitGlyph() : MergeGlyph());
        widget = push;
    }
    widget->setIconSize(glyph);
    PlaceStored(button, widget);
    connect(widget, &QAbstractButton::clicked, this, [this, &button] { form_.UserClick(button); });
    button.OnViewUpdate = [this, &button, widget] {
        widget->setText(ToQt(button.Caption()));
        // Speed buttons show the folder glyph only while the model says they have one; push
        // buttons keep the icon set when they were built.
        if (button.TabOrder() < 0) widget->setIcon(button.HasGlyph() ? FolderGlyph() : QIcon());
        SyncCommon(button, widget);
    };
    return widget;
}

QWidget* MainWindow::BuildProgressBar(ProgressBar& bar, QWidget* parent) {
    auto* widget = new QProgressBar(parent);
    // Position is shown as a value from 0 to 100.
    widget->setRange(0, 100);
    widget->setTextVisible(false);
    PlaceStored(bar, widget);
    bar.OnViewUpdate = [this, &bar, widget] {
        widget->setValue(bar.Position());
        SyncCommon(bar, widget);
    };
    return widget;
}

QWidget* MainWindow::BuildMemo(Memo& memo, QWidget* parent) {
    auto* widget = new QPlainTextEdit(parent);
    widget->setReadOnly(true);
    widget->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PlaceStored(memo, widget);
    memo.OnViewUpdate = [this, &memo, widget] {
        const QString text = ToQtList(memo.Lines()).join(QLatin1Char('\n'));
        // Replaced only on a change, since setPlainText resets the view.
        if (widget->toPlainText() != text) widget->setPlainText(text);
        SyncCommon(memo, widget);
    };
    return widget;
}

// The program's picture and the line under the names, which the model does
// not hold because nothing ever changes them.
void MainWindow::BuildAboutPictures() {
    // Panel1 must be built by now; at() throws otherwise.
    QWidget* panel = widgets_.at(&form_.Panel1);
    auto* image = new QLabel(panel);
    image->setPixmap(ProgramPicture(ToScreen(32)));
    image->setGeometry(ScreenRect({8, 8, 32, 33}));
    image->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* bevel = new QFrame(panel);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    const QRect line = ScreenRect({8, 80, 313, 10});
    // A 2-pixel sunken line along the bottom of the stored rectangle: at scale 1, top 80 and
    // height 10 give bottom 89, so the line covers rows 88 and 89.
    bevel->setGeometry(line.left(), line.bottom() - 1, line.width(), 2);
}

void MainWindow::BindPageControl() {
    PageControl& pages = form_.PageControl1;
    connect(tabs_, &QTabWidget::currentChanged, this, [this, &pages](int index) {
        // The user's tab change is reported, then the view is refreshed, so the tabs end on
        // whatever page the model made active.
        form_.UserSelectPage(index);
        if (pages.OnViewUpdate) pages.OnViewUpdate();
    });
    pages.OnViewUpdate = [this, &pages] {
        // Blocked so that setCurrentIndex here does not report back as a user change.
        const QSignalBlocker blocker(tabs_);
        tabs_->Bar()->SetTabSize({ToScreen(pages.TabWidth()), ToScreen(kTabHeight)});
        if (tabs_->currentIndex() != pages.ActivePageIndex()) {
            tabs_->setCurrentIndex(pages.ActivePageIndex());
        }
        tabs_->setEnabled(pages.Enabled());
    };
    // Runs once at build so that tab size, page and enabled state start from the model.
    pages.OnViewUpdate();
}

void MainWindow::LayOutPage(QWidget* page) {
    // Progress bars span the page's width at its bottom edge. On TabSheet3, Panel1 takes the top
    // at its stored height and Memo1 the rest: a page 300 high with a 90-high panel puts the memo
    // at 90, 210 high.
    const int width = page->width();
    const int height = page->height();
    const auto hugBottom = [&](const Control& control) {
        QWidget* w = widgets_.at(&control);
        const int h = ToScreen(control.Bounds().height);
        w->setGeometry(0, height - h, width, h);
    };
    if (page == widgets_.at(&form_.TabSheet1)) hugBottom(form_.ProgressBar1);
    if (page == widgets_.at(&form_.TabSheet2)) hugBottom(form_.ProgressBar2);
    if (page == widgets_.at(&form_.TabSheet3)) {
        const int panel = ToScreen(form_.Panel1.Bounds().height);
        widgets_.at(&form_.Panel1)->setGeometry(0, 0, width, panel);
        widgets_.at(&form_.Memo1)->setGeometry(0, panel, width, std::max(0, height - panel));
    }
}

// The keyboard walks each page by the stored tab order, depth first.
void MainWindow::SetTabChain() {
    const std::vector<Control*> all = form_.AllControls();
    std::vector<QWidget*> chain;
    std::function<void(const Control*)> walk = [&](const Control* parent) {
        std::vector<Control*> children;
        for (Control* c : all) {
            // Controls with a negative tab order, the speed buttons, are never focus stops.
            if (c->Parent() == parent && c->TabOrder() >= 0) children.push_back(c);
        }
        // stable_sort keeps the AllControls order among equal tab orders.
        std::stable_sort(children.begin(), children.end(), [](const Control* a, const Control* b) {
            return a->TabOrder() < b->TabOrder();
        });
        for (Control* c : children) {
            // A container is not a stop itself: its children are walked at its place in the order.
            if (dynamic_cast<Container*>(c)) {
                walk(c);
                continue;
            }
            QWidget* w = widgets_.at(c);
            // A spin edit is reached through its line edit, which holds the focus.
            if (auto* spin = dynamic_cast<SpinEditWidget*>(w)) w = spin->Edit();
            // Widgets without tab focus are left out of the chain.
            if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        }
    };
    for (const Control* page :
         {&form_.TabSheet1, &form_.TabSheet2, &form_.TabSheet3, &form_.TabSheet4}) {
        walk(page);
    }
    // The links run through all four pages in turn, so the chain of one page goes on into the
    // next.
    for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---------------------------------------------------------------- the frame

void MainWindow::SyncForm() {
    setWindowTitle(ToQt(form_.Caption()));
    // While a move is being reported, the model's update must not move the window to a position
    // rebuilt from rounded design pixels.
    if (!reportingMove_) ApplyFrameGeometry();
}

QMargins MainWindow::FrameMargins() const {
    // Before the window is shown there is no frame to measure, so the last known margins stand in.
    if (!isVisible()) return knownFrame_;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // Each margin is the gap between the frame's edge and the inside's: a frame from 0 to 809
    // around an inside from 4 to 805 gives 4 on each side.
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// The model's width and height are the outer frame's; Qt sizes the inside.
void MainWindow::ApplyFrameGeometry() {
    const Geometry bounds = form_.Bounds();
    const QMargins frame = FrameMargins();
    // The outer size minus the margins, never below 1: 640 design pixels at scale 1 with 4-pixel
    // sides gives an inside 632 wide.
    const QSize client(std::max(1, ToScreen(bounds.width) - frame.left() - frame.right()),
                       std::max(1, ToScreen(bounds.height) - frame.top() - frame.bottom()));
    const QPoint at(ToScreen(bounds.left), ToScreen(bounds.top));
    // Moving or resizing only on a change avoids events that would report the same geometry back
    // to the model.
    if (pos() != at) move(at);
    if (size() != client) resize(client);
}

// A window manager frames the window after it is shown; the model's size
// is the outer one, so the inside shrinks by the frame once it is known.
void MainWindow::AdoptFrame() {
    const QMargins frame = FrameMargins();
    // Equal margins change nothing, so repeated shows and paints cost no new geometry.
    if (frame == knownFrame_) return;
    knownFrame_ = frame;
    ApplyFrameGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Hidden or minimized sizes are not reported, so the model keeps the last normal size.
    if (!isVisible() || isMinimized()) return;
    knownFrame_ = FrameMargins();
    // The outer size goes back in design pixels: an inside 632 wide plus 4 and 4 at scale 1 gives
    // 640.
    form_.UserResize(FromScreen(width() + knownFrame_.left() + knownFrame_.right()),
                     FromScreen(height() + knownFrame_.top() + knownFrame_.bottom()));
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!isVisible() || isMinimized()) return;
    knownFrame_ = FrameMargins();
    // Remembered in the model so that the settings keep where the user left it.
    reportingMove_ = true;
    // reportingMove_ keeps SyncForm from moving the window if the model's view update runs during
    // SetLeft or SetTop.
    form_.SetLeft(FromScreen(pos().x()));
    form_.SetTop(FromScreen(pos().y()));
    reportingMove_ = false;
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs on every show, since the frame can change once the window is framed again.
    AdoptFrame();
    // The first resize is sent to the model only once.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Showing the window is its first resize.
    form_.Dispatch([this] { form_.FormResize(); });
}

// ---------------------------------------------------------------- the end

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once ended, the close goes through.
    if (ended_) {
        event->accept();
        return;
    }
    // While a handler runs the model only notes the request; it ends the
    // window (EndWindow) once the handler has returned.
    event->ignore();
    // RequestClose can end the window at once through OnEndWindow, and then the close is accepted;
    // otherwise the window stays open until the model ends it.
    form_.RequestClose();
    if (ended_) event->accept();
}

void MainWindow::EndWindow() {
    // Runs once: a later call, such as a close after the window has ended, does nothing.
    if (ended_) return;
    ended_ = true;
    hide();
    // OnEnded is optional; main sets it to leave the event loop.
    if (OnEnded) OnEnded();
}

}  // namespace tornavel::qt
