// The real window, offscreen: what the user does reaches the model and its
// handlers, and what the model changes reaches the widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "platform/qt/pick_combo_box.h"
#include "platform/qt/spin_edit_widget.h"
#include "platform/qt/tab_widget.h"
#include "platform/qt/window_font.h"
#include "window_fixture.h"

namespace tornavel::testing {
namespace {

using qt::MainWindow;

TEST_F(WindowTest, OpensOnTheSplitTabWithTheVersionCaptionAndTabsOf81) {
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tornavel v1.35"));
    EXPECT_EQ(window->Tabs()->currentIndex(), 0);
    EXPECT_EQ(form->PageControl1.TabWidth(), 81);
    EXPECT_EQ(window->Tabs()->Bar()->tabRect(0).width(), 81);
    EXPECT_EQ(window->frameGeometry().width(), 345);
    EXPECT_EQ(form->Bounds().width, 345);
    EXPECT_EQ(WidgetOf<QPlainTextEdit>(form->Memo1)->toPlainText(),
              QStringLiteral("File Readme.txt not found!"));
    EXPECT_FALSE(WidgetOf<QPlainTextEdit>(form->Memo1)->isEnabled());
}

TEST_F(WindowTest, FirstActivationRunsOnceAfterTheWindowIsDrawn) {
    Open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->FirstActivations() > 0; }, 2000));
    EXPECT_EQ(window->FirstActivations(), 1);
    // A box and another activation of the window do not run it again.
    WhenBoxShows([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    form->ShowMessageBox("Any question", BoxKind::Confirm, BoxButtons::YesNo);
    window->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->FirstActivations(), 1);
}

struct ResizeCase {
    int outerWidth;
    int tabWidth;
};

class WindowResizeTest : public WindowTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(WindowResizeTest, OuterWidthReachesTheModelAndSetsTheTabWidth) {
    Open();
    // The user drags the frame: Qt sizes the inside, the model gets the outside.
    const int frame = window->frameGeometry().width() - window->width();
    window->resize(GetParam().outerWidth - frame, window->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Bounds().width, GetParam().outerWidth);
    EXPECT_EQ(form->PageControl1.TabWidth(), GetParam().tabWidth);
    EXPECT_EQ(window->Tabs()->Bar()->tabRect(3).width(), GetParam().tabWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, WindowResizeTest,
                         ::testing::Values(ResizeCase{420, 100}, ResizeCase{423, 100},
                                           ResizeCase{424, 101}, ResizeCase{500, 120}));

TEST_F(WindowTest, ModelGeometryMovesAndSizesTheFrame) {
    Open();
    form->SetWidth(400);
    form->SetLeft(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->frameGeometry().width(), 400);
    EXPECT_EQ(window->frameGeometry().left(), 50);
    EXPECT_EQ(form->PageControl1.TabWidth(), 95);
}

TEST_F(WindowTest, ClickingATabSelectsThePageInTheModelAndBack) {
    Open();
    auto* bar = window->Tabs()->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(form->PageControl1.ActivePageIndex(), 1);
    EXPECT_EQ(window->Tabs()->currentIndex(), 1);

    form->PageControl1.SetActivePageIndex(2);
    EXPECT_EQ(window->Tabs()->currentIndex(), 2);
    EXPECT_EQ(ends, 0);
}

TEST_F(WindowTest, TheExitTabEndsTheWindow) {
    Open();
    auto* bar = window->Tabs()->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(window->Ended());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(form->PageControl1.ActivePageIndex(), 3);
}

TEST_F(WindowTest, ClosingWhileAHandlerRunsEndsTheWindowAfterIt) {
    Open();
    form->Dispatch([&] {
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(ends, 0);
        // Every later box answers Cancel at once, without showing.
        EXPECT_EQ(form->ShowMessageBox("Go on?", BoxKind::Confirm, BoxButtons::YesNo), kIdCancel);
    });
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, ClosingWhenIdleEndsTheWindowAtOnce) {
    Open();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ends, 1);
}

TEST_F(WindowTest, SuppressCheckBoxDisablesTheThreePromptBoxesInModelAndWidgets) {
    Open();
    auto* suppress = WidgetOf<QCheckBox>(form->CBSuppress);
    ASSERT_NE(suppress, nullptr);
    const bool promptDisk = form->CBPromptDisk.Checked();
    const bool overwrite = form->CBOverwrite.Checked();
    QTest::mouseClick(suppress, Qt::LeftButton, {}, QPoint(6, suppress->height() / 2));
    EXPECT_TRUE(form->CBSuppress.Checked());
    EXPECT_TRUE(suppress->isChecked());
    for (CheckBox* box : {&form->CBPromptDisk, &form->CBOverwrite, &form->CBBeginEnd}) {
        EXPECT_FALSE(box->Enabled()) << box->Name();
        EXPECT_FALSE(WidgetOf<QCheckBox>(*box)->isEnabled()) << box->Name();
    }
    // Their own states stay as they were.
    EXPECT_EQ(WidgetOf<QCheckBox>(form->CBPromptDisk)->isChecked(), promptDisk);
    EXPECT_EQ(WidgetOf<QCheckBox>(form->CBOverwrite)->isChecked(), overwrite);

    QTest::mouseClick(suppress, Qt::LeftButton, {}, QPoint(6, suppress->height() / 2));
    EXPECT_FALSE(form->CBSuppress.Checked());
    EXPECT_TRUE(WidgetOf<QCheckBox>(form->CBBeginEnd)->isEnabled());
    EXPECT_EQ(form->CBPromptDisk.Checked(), promptDisk);
}

TEST_F(WindowTest, ModelCheckedStateReachesTheWidget) {
    Open();
    form->CBSuppress2.SetChecked(true);
    EXPECT_TRUE(WidgetOf<QCheckBox>(form->CBSuppress2)->isChecked());
    EXPECT_FALSE(WidgetOf<QCheckBox>(form->CBOverwrite2)->isEnabled());
}

TEST_F(WindowTest, TypingInAnEditReachesTheModelAndTheModelReachesTheEdit) {
    Open();
    auto* edit = WidgetOf<QLineEdit>(form->DestinationEdit1);
    form->DestinationEdit1.SetText("");
    QTest::keyClicks(edit, "/tmp/out");
    EXPECT_EQ(form->DestinationEdit1.Text(), "/tmp/out");

    form->FilnamnEdit.SetText("/srv/data/big.iso");
    EXPECT_EQ(WidgetOf<QLineEdit>(form->FilnamnEdit)->text(), QStringLiteral("/srv/data/big.iso"));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
}

TEST_F(WindowTest, EnterReachesTheKeyHandlersOfTheFileNameAndTheSizeBox) {
    Open();
    std::vector<char> fileKeys;
    std::vector<char> sizeKeys;
    form->FilnamnEdit.OnKeyPress = [&](char& key) { fileKeys.push_back(key); };
    form->StorlekComboBox.OnKeyPress = [&](char& key) { sizeKeys.push_back(key); };

    QTest::keyClick(WidgetOf<QLineEdit>(form->FilnamnEdit), 'a');
    QTest::keyClick(WidgetOf<QLineEdit>(form->FilnamnEdit), Qt::Key_Return);
    QTest::keyClick(WidgetOf<QComboBox>(form->StorlekComboBox), Qt::Key_Enter);
    EXPECT_EQ(fileKeys, (std::vector<char>{'a', kKeyEnter}));
    EXPECT_EQ(sizeKeys, (std::vector<char>{kKeyEnter}));
}

TEST_F(WindowTest, SpinEditDropsWhatItDoesNotTakeAndStepsWithTheArrowKeys) {
    Open();
    auto* spin = dynamic_cast<qt::SpinEditWidget*>(window->WidgetOf(form->SpinEdit1));
    ASSERT_NE(spin, nullptr);
    QLineEdit* edit = spin->Edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "7x");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form->SpinEdit1.Text(), "7");
    EXPECT_EQ(edit->text(), QStringLiteral("7"));

    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(form->SpinEdit1.Text(), "8");
    QTest::mouseClick(spin->DownButton(), Qt::LeftButton);
    EXPECT_EQ(form->SpinEdit1.Text(), "7");
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

TEST_F(WindowTest, SpinEditKeepsATypedValueOverTheLimitUntilTheFocusLeaves) {
    Open();
    QLineEdit* edit = dynamic_cast<qt::SpinEditWidget*>(window->WidgetOf(form->SpinEdit1))->Edit();
    window->activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, "5000");
    EXPECT_EQ(form->SpinEdit1.Text(), "5000");
    WidgetOf<QLineEdit>(form->DestinationEdit1)->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(form->SpinEdit1.Text(), "999");
    EXPECT_EQ(edit->text(), QStringLiteral("999"));
}

TEST_F(WindowTest, SizeBoxTypingAndPickingReachTheModel) {
    Open();
    auto* combo = WidgetOf<qt::PickComboBox>(form->StorlekComboBox);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->itemText(4), QString::fromUtf8(" 1\u00A0457\u00A0500"));
    EXPECT_TRUE(combo->currentText().isEmpty());

    int changes = 0;
    form->StorlekComboBox.OnChange = [&] { ++changes; };
    QTest::keyClicks(combo, "12");
    EXPECT_EQ(form->StorlekComboBox.Text(), "12");
    EXPECT_EQ(changes, 2);

    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(form->StorlekComboBox.Text(), form->StorlekComboBox.Items()[0]);
    EXPECT_EQ(changes, 3);

    form->StorlekComboBox.SetText("Autodetect");
    EXPECT_EQ(combo->currentText(), QStringLiteral("Autodetect"));
    EXPECT_EQ(changes, 3);
}

TEST_F(WindowTest, ModelStateReachesButtonsBarsLabelsAndTheMemo) {
    Open();
    form->ProgressBar1.SetPosition(40);
    EXPECT_EQ(WidgetOf<QProgressBar>(form->ProgressBar1)->value(), 40);

    form->BitBtnSplitFile.SetEnabled(false);
    form->BitBtnSplitFile.SetCaption("Wiping...");
    auto* split = WidgetOf<QPushButton>(form->BitBtnSplitFile);
    EXPECT_FALSE(split->isEnabled());
    EXPECT_EQ(split->text(), QStringLiteral("Wiping..."));

    form->Label3.SetCaption("Filesize: 1457500 bytes");
    auto* label = WidgetOf<QLabel>(form->Label3);
    EXPECT_EQ(label->text(), QStringLiteral("Filesize: 1457500 bytes"));
    EXPECT_GE(label->width(), label->sizeHint().width());

    form->Memo1.SetEnabled(true);
    form->Memo1.SetLines({"first", "second"});
    auto* memo = WidgetOf<QPlainTextEdit>(form->Memo1);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(WindowTest, OnlyTheFourSpeedButtonsHaveToolTipsAndTheyGetTheirGlyphAtStartUp) {
    form = std::make_unique<TForm1>(platform);
    window = std::make_unique<MainWindow>(*form);
    auto* open = WidgetOf<QToolButton>(form->SpeedButton1);
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->icon().isNull());
    form->Create();
    EXPECT_FALSE(open->icon().isNull());

    QStringList tips;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->toolTip().isEmpty()) tips << w->toolTip();
    }
    tips.sort();
    EXPECT_EQ(tips, (QStringList{"Browse Directory", "Browse Directory", "Open File to Merge From",
                                 "Open file to split"}));
}

TEST_F(WindowTest, ClickingTheLinkOpensTheHomePage) {
    Open();
    auto* link = WidgetOf<QLabel>(form->URLLabel);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0].second, kHomePage);
}

TEST_F(WindowTest, ReadOnlyFieldsAreBorderlessSmallMaroonAndReadOnly) {
    Open();
    for (Edit* e :
         {&form->EditOrgfName, &form->EditOrgfSize, &form->EditPieces, &form->EditVersion}) {
        auto* field = WidgetOf<QLineEdit>(*e);
        EXPECT_FALSE(field->hasFrame()) << e->Name();
        EXPECT_TRUE(field->isReadOnly()) << e->Name();
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0x80, 0x00, 0x00)) << e->Name();
        EXPECT_EQ(field->font().pixelSize(), window->ToScreen(8)) << e->Name();
    }
}

// The stored sizes were made for a small bitmap font: the window's font must
// keep every caption whole in them.
TEST_F(WindowTest, EveryCaptionFitsItsStoredWidth) {
    form = std::make_unique<TForm1>(platform);
    window = std::make_unique<MainWindow>(*form);
    const double scale = window->ToScreen(1000) / 1000.0;
    const std::vector<qt::CaptionRoom> rooms = qt::CaptionRooms(*form, scale);
    ASSERT_GE(rooms.size(), 20u);
    for (const qt::CaptionRoom& room : rooms) {
        EXPECT_LE(qt::NeededWidth(room, window->WindowFont()), room.width)
            << room.caption.toStdString() << " in " << window->WindowFont().family().toStdString()
            << " " << window->WindowFont().pixelSize() << "px";
    }
    // And the window really uses that font for them.
    auto* box = WidgetOf<QCheckBox>(form->CBWipeDisk);
    EXPECT_LE(box->sizeHint().width(), box->width());
    auto* button = WidgetOf<QPushButton>(form->BitBtnMergeFiles);
    EXPECT_LE(button->sizeHint().width(), button->width());
}

}  // namespace
}  // namespace tornavel::testing
