// The main window: renders every control of TForm1 at its stored place and
// binds to it both ways. What the model changes reaches the widgets through
// the controls' OnViewUpdate; what the user does reaches the model through
// TForm1's User* methods, which run inside its dispatch point.
#pragma once

#include <QFont>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "app/form.h"

namespace tornavel::qt {

class PageTabWidget;
struct CaptionRoom;

// Every caption of a label, check box and button with its stored width in
// screen pixels: what the window's font must fit.
std::vector<CaptionRoom> CaptionRooms(TForm1& form, double scale);

class MainWindow final : public QWidget {
public:
    explicit MainWindow(TForm1& form);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The widget that shows a control (a spin edit's is its whole box).
    QWidget* WidgetOf(const Control& control) const;
    PageTabWidget* Tabs() const { return tabs_; }
    // The font every caption is measured with.
    const QFont& WindowFont() const { return windowFont_; }

    // 96-dpi design pixels to screen pixels and back.
    int ToScreen(int designPixels) const;
    int FromScreen(int screenPixels) const;

    // Puts the window where the model's outer frame says.
    void ApplyFrameGeometry();

    // The window has ended (the Exit tab, or closing once no handler runs).
    bool Ended() const { return ended_; }
    // Runs when the window ends; the program leaves its event loop there.
    std::function<void()> OnEnded;
    // How often the first activation was passed to the model (once at most).
    int FirstActivations() const { return firstActivations_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* Build(Control& control, QWidget* parent);
    QWidget* BuildContainer(Container& container, QWidget* parent);
    QWidget* BuildLabel(Label& label, QWidget* parent);
    QWidget* BuildEdit(Edit& edit, QWidget* parent);
    QWidget* BuildComboBox(ComboBox& box, QWidget* parent);
    QWidget* BuildSpinEdit(SpinEdit& spin, QWidget* parent);
    QWidget* BuildCheckBox(CheckBox& box, QWidget* parent);
    QWidget* BuildButton(Button& button, QWidget* parent);
    QWidget* BuildProgressBar(ProgressBar& bar, QWidget* parent);
    QWidget* BuildMemo(Memo& memo, QWidget* parent);
    void BuildAboutPictures();
    void BindPageControl();
    // Controls that hug an edge of their page follow its size.
    void LayOutPage(QWidget* page);
    void SetTabChain();
    void SyncForm();
    void SyncCommon(const Control& control, QWidget* widget);
    void PlaceStored(const Control& control, QWidget* widget);
    void EndWindow();
    QMargins FrameMargins() const;
    void AdoptFrame();
    QRect ScreenRect(const Geometry& g) const;

    TForm1& form_;
    double scale_ = 1.0;
    QFont windowFont_;
    PageTabWidget* tabs_ = nullptr;
    std::map<const Control*, QWidget*> widgets_;
    QMargins knownFrame_;
    bool ended_ = false;
    bool shownOnce_ = false;
    bool activationQueued_ = false;
    int firstActivations_ = 0;
    // Set while the window tells the model where it was moved.
    bool reportingMove_ = false;
};

}  // namespace tornavel::qt
