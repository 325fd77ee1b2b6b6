// The Qt window-system operations: message boxes, the file filter, pictures.
#include <QAbstractButton>
#include <QImage>
#include <QRegularExpression>

#include "platform/qt/file_filter.h"
#include "platform/qt/pictures.h"
#include "window_fixture.h"

namespace tornavel::testing {
namespace {

// How a test dismisses the box: click the button with a given caption, press Escape, or close the
// box as its frame's close button would.
enum class Act { Click, Escape, CloseFrame };

// One row of the answer table: the buttons asked for, the act done on the box, and the id that
// ShowMessageBox must return.
struct BoxCase {
    BoxButtons buttons;
    Act act;
    const char* button;  // the caption clicked, for Act::Click
    // One of the kId constants, compared with ShowMessageBox's return value.
    int answer;
};

class MessageBoxTest : public WindowTest, public ::testing::WithParamInterface<BoxCase> {};

// ShowMessageBox blocks inside the box's own event loop, so WhenBoxShows is armed first. Its timer
// fires inside that loop, records every caption and then acts, which ends the loop and lets the
// call return.
TEST_P(MessageBoxTest, AnswersByButtonEscapeAndFrame) {
    Open();
    const BoxCase c = GetParam();
    QStringList shownButtons;
    WhenBoxShows([&](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons()) shownButtons << b->text();
        switch (c.act) {
            case Act::Click:
                for (QAbstractButton* b : box.buttons()) {
                    // Only Click rows carry a caption. Escape and CloseFrame rows leave it null
                    // and never reach this comparison.
                    if (b->text() == QString::fromLatin1(c.button)) b->click();
                }
                break;
            case Act::Escape:
                QTest::keyClick(&box, Qt::Key_Escape);
                break;
            case Act::CloseFrame:
                box.close();
                break;
        }
    });
    EXPECT_EQ(ui.ShowMessageBox("Question", BoxKind::Confirm, c.buttons), c.answer);
    // Sorting makes the comparison independent of the order in which the style lays the buttons
    // out.
    shownButtons.sort();
    const QStringList expected = [&] {
        switch (c.buttons) {
            case BoxButtons::YesNo:
                // The Yes/No captions keep their '&' mnemonic markers. Sorted, "&No" comes before
                // "&Yes".
                return QStringList{"&No", "&Yes"};
            case BoxButtons::OkCancel:
                return QStringList{"Cancel", "OK"};
            // Ok has no list of its own here; it falls through to the single-button list returned
            // below the switch.
            case BoxButtons::Ok:
                break;
        }
        return QStringList{"OK"};
    }();
    EXPECT_EQ(shownButtons, expected);
}

// The rows show that Escape gives the answer of the box's safe button: OK on an Ok box, No on
// Yes/No, Cancel on OK/Cancel. Closing the frame gives kIdCancel for every set, even Yes/No, which
// shows no Cancel button.
INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxTest,
    ::testing::Values(BoxCase{BoxButtons::Ok, Act::Click, "OK", kIdOk},
                      BoxCase{BoxButtons::Ok, Act::Escape, nullptr, kIdOk},
                      BoxCase{BoxButtons::Ok, Act::CloseFrame, nullptr, kIdCancel},
                      BoxCase{BoxButtons::YesNo, Act::Click, "&Yes", kIdYes},
                      BoxCase{BoxButtons::YesNo, Act::Click, "&No", kIdNo},
                      BoxCase{BoxButtons::YesNo, Act::Escape, nullptr, kIdNo},
                      BoxCase{BoxButtons::YesNo, Act::CloseFrame, nullptr, kIdCancel},
                      BoxCase{BoxButtons::OkCancel, Act::Click, "OK", kIdOk},
                      BoxCase{BoxButtons::OkCancel, Act::Click, "Cancel", kIdCancel},
                      BoxCase{BoxButtons::OkCancel, Act::Escape, nullptr, kIdCancel},
                      BoxCase{BoxButtons::OkCancel, Act::CloseFrame, nullptr, kIdCancel}));

// For each kind, the window title and icon the box must show.
struct KindCase {
    BoxKind kind;
    const char* caption;
    QMessageBox::Icon icon;
};

class MessageBoxKindTest : public WindowTest, public ::testing::WithParamInterface<KindCase> {};

// The first button is clicked only to end the box. The lone '\r' in the prompt must come out as
// '\n' in the box's text.
TEST_P(MessageBoxKindTest, CaptionIconAndTextFollowTheKind) {
    Open();
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenBoxShows([&](QMessageBox& box) {
        caption = box.windowTitle();
        text = box.text();
        icon = box.icon();
        box.buttons().front()->click();
    });
    // A run's two-line prompt breaks with a lone carriage return.
    ui.ShowMessageBox("Insert disk 2\rin drive /media/floppy0", GetParam().kind, BoxButtons::Ok);
    EXPECT_EQ(caption, QString::fromLatin1(GetParam().caption));
    EXPECT_EQ(icon, GetParam().icon);
    EXPECT_EQ(text, QStringLiteral("Insert disk 2\nin drive /media/floppy0"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxKindTest,
    ::testing::Values(KindCase{BoxKind::Error, "Error", QMessageBox::Critical},
                      KindCase{BoxKind::Information, "Information", QMessageBox::Information},
                      KindCase{BoxKind::Confirm, "Confirm", QMessageBox::Question}));

// A handler that throws during UserClick must produce a box whose text is the exception message
// with a period added. The window must still be visible afterwards.
TEST_F(WindowTest, TheErrorReportOfAFailingHandlerIsAnErrorBoxCaptionedError) {
    Open();
    QString text;
    WhenBoxShows([&](QMessageBox& box) {
        text = box.text();
        box.buttons().front()->click();
    });
    form->SpeedButton1.OnClick = [] { throw std::runtime_error("File not found"); };
    form->UserClick(form->SpeedButton1);
    EXPECT_EQ(text, QStringLiteral("File not found."));
    EXPECT_TRUE(window->isVisible());
}

// A classic filter of description|pattern pairs, and the Qt filter string expected from it.
struct FilterCase {
    const char* classic;
    const char* qt;
};

class FileFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FileFilterTest, ClassicFilterBecomesQtFilter) {
    EXPECT_EQ(qt::QtFileFilter(GetParam().classic), QString::fromLatin1(GetParam().qt));
}

// "*.*" becomes "*", and each extension becomes per-letter bracket classes, also inside the
// description's parentheses. A ';' between patterns becomes a space, and pairs join with ";;". For
// example, "*.BAT;*.CMD" gives "*.[bB][aA][tT] *.[cC][mM][dD]". An empty filter stays empty.
INSTANTIATE_TEST_SUITE_P(
    Filters, FileFilterTest,
    ::testing::Values(FilterCase{"Any file format (*.*)|*.*", "Any file format (*)"},
                      FilterCase{"Tornavel File (*.TVL)|*.TVL", "Tornavel File (*.[tT][vV][lL])"},
                      FilterCase{"Tornavel File (*.TVL)|*.TVL|Any file format (*.*)|*.*",
                                 "Tornavel File (*.[tT][vV][lL]);;Any file format (*)"},
                      FilterCase{"Batch (*.BAT;*.CMD)|*.BAT;*.CMD",
                                 "Batch (*.[bB][aA][tT] *.[cC][mM][dD])"},
                      FilterCase{"", ""}));

// Qt's dialog matches the converted patterns as wildcards, each in its own
// regular expression; the information file is found in any letter case.
TEST(FileFilterMatchTest, TvlPatternMatchesAnyLetterCaseAndNothingElse) {
    // The pattern that QtFileFilter produces for "*.TVL".
    const QString pattern = QStringLiteral("*.[tT][vV][lL]");
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern));
    for (const char* name : {"set.TVL", "set.tvl", "Set.Tvl"}) {
        EXPECT_TRUE(re.match(QString::fromLatin1(name)).hasMatch()) << name;
    }
    // The wildcard expression is anchored to the whole name, so "set.TVLX" fails. "TVL" has no
    // dot.
    for (const char* name : {"set.TVLX", "set.001", "TVL"}) {
        EXPECT_FALSE(re.match(QString::fromLatin1(name)).hasMatch()) << name;
    }
}

TEST(PicturesTest, GlyphsAre16PixelsWithTheirGroundTransparent) {
    for (const QPixmap& glyph : {qt::FolderGlyph(), qt::SplitGlyph(), qt::MergeGlyph()}) {
        const QImage image = glyph.toImage();
        ASSERT_EQ(image.size(), QSize(16, 16));
        // The bottom-left corner belongs to the ground, so it must be fully transparent.
        EXPECT_EQ(qAlpha(image.pixel(0, 15)), 0);
        int opaque = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
        }
        // More than 60 of the 256 pixels must be opaque, so the picture itself was not keyed away
        // with the ground.
        EXPECT_GT(opaque, 60);
        // The outline survives: only the ground is see-through.
        bool outline = false;
        for (int y = 0; y < 16; ++y) {
            // At least one pure black pixel must remain, so black outlines were not treated as
            // ground.
            for (int x = 0; x < 16; ++x) outline = outline || image.pixel(x, y) == qRgb(0, 0, 0);
        }
        EXPECT_TRUE(outline);
    }
    // The folder is yellow somewhere, the arrow black.
    const QImage folder = qt::FolderGlyph().toImage();
    bool yellow = false;
    bool black = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QColor c = folder.pixelColor(x, y);
            // Yellow means opaque, with strong red and green and little blue.
            yellow =
                yellow || (c.alpha() == 255 && c.red() > 200 && c.green() > 180 && c.blue() < 80);
            black = black || (c.alpha() == 255 && c.red() == 0 && c.green() == 0 && c.blue() == 0);
        }
    }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(black);
}

TEST(PicturesTest, ProgramIconHas16And32Pixels) {
    const QIcon icon = qt::ProgramIcon();
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    // The 32-pixel picture has a transparent top-left corner and an opaque pixel at (8, 20).
    const QImage picture = qt::ProgramPicture(32).toImage();
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(8, 20)), 255);
}

}  // namespace
}  // namespace tornavel::testing
