// The classic surface on the real windows' pixels: the classic colour scheme
// whatever the desktop's theme, text drawn in two colours, and every drawn
// glyph shown pixel for pixel on a scaled screen.
#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "platform/widgets/look.h"
#include "platform/widgets/pixel_glyphs.h"
#include "tests/game/table_fixture.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegion>
#include <QSet>
#include <QStatusBar>
#include <QToolButton>

#include <functional>
#include <tuple>

namespace {

const QColor kFace(192, 192, 192);
const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kBlack(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kGreen(0, 128, 0);

// The widget as its window shows it, at the screen's scale, cropped to the
// widget (and to its window: a label may reach past the window's edge);
// `logical` points into it in the layout's pixels.
class Shot {
public:
    explicit Shot(QWidget* widget)
    {
        QWidget* window = widget->window();
        const QImage whole = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        scale_ = int(whole.devicePixelRatio());
        const QRect box = QRect(widget->mapTo(window, QPoint(0, 0)) * scale_, widget->size() * scale_) & whole.rect();
        image_ = whole.copy(box);
    }
    QColor At(int x, int y) const { return image_.pixelColor(x * scale_, y * scale_); }
    // The colours of the pixels in a rectangle of the layout's pixels.
    QSet<QRgb> Colours(const QRect& logical) const
    {
        QSet<QRgb> colours;
        const QRect box = QRect(logical.topLeft() * scale_, logical.size() * scale_) & image_.rect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                colours.insert(image_.pixel(x, y) | 0xff000000u);
        return colours;
    }

private:
    QImage image_;
    int scale_ = 1;
};

QSet<QRgb> ColourSet(std::initializer_list<QColor> colours)
{
    QSet<QRgb> set;
    for (const QColor& c : colours)
        set.insert(c.rgb());
    return set;
}

std::string Names(const QSet<QRgb>& colours)
{
    std::string names;
    for (QRgb c : colours)
        names += QColor(c).name().toStdString() + " ";
    return names;
}

class ClassicLookTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        ShowTable();
        for (platform::TForm* dialog :
             std::initializer_list<platform::TForm*>{formPayOffTable, formScores, FormHowTo, formAbout})
            dialog->BuildContents();
    }

    // The Game menu open with "&High Scores" highlighted.
    QMenu* OpenGameMenu()
    {
        table->MainMenu1->setActiveAction(table->Game1->menuAction());
        SettleEvents();
        table->Game1->setActiveAction(table->Scores1);
        SettleEvents();
        return table->Game1;
    }
    void TearDown() override
    {
        table->Game1->hide();
        TableTest::TearDown();
    }
};

// The surfaces of every kind of control, sampled where no text lies.
TEST_F(ClassicLookTest, everySurfaceHasTheClassicColours)
{
    const Shot bar(table->MainMenu1);
    EXPECT_EQ(bar.At(table->MainMenu1->width() - 4, 4), kFace) << "menu bar";
    EXPECT_EQ(bar.At(table->MainMenu1->width() - 4, table->MainMenu1->height() - 1), kGrey) << "its bottom line";
    EXPECT_EQ(Shot(table->StatusBar1).At(180, 8), kFace) << "status bar";

    // A button: the face, white towards the light, black and grey away
    // from it.
    const Shot deal(table->Deal);
    const int w = table->Deal->width();
    const int h = table->Deal->height();
    EXPECT_EQ(deal.At(4, 4), kFace);
    EXPECT_EQ(deal.At(0, 0), kWhite);
    EXPECT_EQ(deal.At(w - 1, h - 1), kBlack);
    EXPECT_EQ(deal.At(w - 2, h - 2), kGrey);
    EXPECT_EQ(Shot(table->SpinButton->UpButton()).At(2, 2), kFace) << "wager arrow";

    // A dialog and an edit: the edit sunk into the face, white inside.
    EXPECT_EQ(Shot(formPayOffTable).At(4, 4), kFace);
    platform::TEdit* pay = formPayOffTable->Pay(1);
    const Shot edit(pay);
    EXPECT_EQ(edit.At(0, 0), kGrey);
    EXPECT_EQ(edit.At(1, 1), kBlack);
    EXPECT_EQ(edit.At(pay->width() - 1, pay->height() - 1), kWhite);
    EXPECT_EQ(edit.At(pay->width() - 4, pay->height() / 2), kWhite);
    EXPECT_EQ(Shot(formScores).At(4, 4), kFace);

    // A message box.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pelloway"), QStringLiteral("Text."), QMessageBox::Ok);
    box.adjustSize();
    EXPECT_EQ(Shot(&box).At(2, 2), kFace);

    // An open menu: the face, and the highlighted item navy.
    QMenu* menu = OpenGameMenu();
    ASSERT_TRUE(menu->isVisible());
    const QRect item = menu->actionGeometry(table->Scores1);
    const Shot open(menu);
    EXPECT_EQ(open.At(item.right() - 2, item.center().y()), kNavy);
    const QRect other = menu->actionGeometry(table->PayOffTable1);
    EXPECT_EQ(open.At(other.right() - 2, other.center().y()), kFace);
}

// Text is drawn unsmoothed: the rectangle of a caption holds exactly two
// colours, its own and the ground's, in every kind of window and control.
struct TextCase {
    const char* name;
    std::function<QWidget*(TFormMain*)> widget;
    // The text's rectangle within the widget, in the layout's pixels; empty
    // for the whole widget.
    std::function<QRect(QWidget*)> box;
    QColor text;
    QColor ground;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.name;
}

QRect Whole(QWidget* w)
{
    return w->rect();
}

QRect InsideBevel(QWidget* w)
{
    return w->rect().adjusted(3, 3, -3, -3);
}

QRect InsideFrame(QWidget* w)
{
    return w->rect().adjusted(2, 2, -2, -2);
}

const TextCase kTexts[] = {
    {"CashCaption", [](TFormMain* t) { return t->Label5; }, Whole, Qt::white, kGreen},
    {"WagerCaption", [](TFormMain* t) { return t->Label4; }, Whole, Qt::white, kGreen},
    {"WagerAmount", [](TFormMain* t) { return t->Label1; }, Whole, Qt::white, kGreen},
    {"CashAmount", [](TFormMain* t) { return t->CashLabel; }, Whole, Qt::white, kGreen},
    {"DealButton", [](TFormMain* t) { return t->Deal; }, InsideBevel, kBlack, kFace},
    {"MenuTitle", [](TFormMain* t) { return t->MainMenu1; },
     [](QWidget* w) { return static_cast<QMenuBar*>(w)->actionGeometry(FormMain->File1->menuAction()); }, kBlack,
     kFace},
    {"PayOffHeading", [](TFormMain*) { return formPayOffTable->Label1; }, Whole, kBlack, kFace},
    {"PayEdit", [](TFormMain*) { return formPayOffTable->Pay(9); }, InsideFrame, kBlack, kWhite},
    {"ScoresRow", [](TFormMain*) { return formScores->Name(1); }, Whole, kBlack, kFace},
    {"HowToTitle", [](TFormMain*) { return FormHowTo->Label1; }, Whole, kBlack, kFace},
    {"HowToText", [](TFormMain*) { return FormHowTo->Label4; }, Whole, kBlack, kFace},
    {"NextButton", [](TFormMain*) { return FormHowTo->NextButton; }, InsideBevel, kBlack, kFace},
    {"AboutTitle", [](TFormMain*) { return formAbout->Label1; }, Whole, kBlack, kFace},
};

class TextColoursTest : public ClassicLookTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextColoursTest, aCaptionsRectangleHoldsExactlyTwoColours)
{
    const TextCase& c = GetParam();
    QWidget* widget = c.widget(table);
    ASSERT_NE(widget, nullptr);
    const QRect box = c.box(widget);
    ASSERT_FALSE(box.isEmpty());
    const QSet<QRgb> colours = Shot(widget).Colours(box);
    EXPECT_EQ(colours, ColourSet({c.text, c.ground})) << Names(colours);
}

INSTANTIATE_TEST_SUITE_P(Windows, TextColoursTest, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<TextCase>& param) { return param.param.name; });

// Menus and boxes: the highlighted item white on navy, the others black on
// the face, and a message box's text black on the face.
TEST_F(ClassicLookTest, menusAndBoxesDrawTextInTwoColours)
{
    QMenu* menu = OpenGameMenu();
    const Shot open(menu);
    const QRect highlighted = menu->actionGeometry(table->Scores1);
    EXPECT_EQ(open.Colours(highlighted), ColourSet({kNavy, kWhite})) << Names(open.Colours(highlighted));
    const QRect plain = menu->actionGeometry(table->PayOffTable1);
    EXPECT_EQ(open.Colours(plain), ColourSet({kFace, kBlack})) << Names(open.Colours(plain));

    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pelloway"), QStringLiteral("'x' is not a valid value."),
                    QMessageBox::Ok);
    box.adjustSize();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QSet<QRgb> colours = Shot(label).Colours(label->rect());
    EXPECT_EQ(colours, ColourSet({kFace, kBlack})) << Names(colours);
}

// A disabled caption is grey, embossed in white.
TEST_F(ClassicLookTest, disabledTextIsGreyEmbossedInWhite)
{
    ASSERT_FALSE(FormHowTo->PreviousButton->isEnabled());
    const QSet<QRgb> colours = Shot(FormHowTo->PreviousButton).Colours(InsideBevel(FormHowTo->PreviousButton));
    EXPECT_EQ(colours, ColourSet({kFace, kGrey, kWhite})) << Names(colours);
}

// The default buttons' dark frame is the button's whole size, with the
// button's bevel inside it.
TEST_F(ClassicLookTest, aDefaultButtonsFrameIsItsWholeSize)
{
    const std::pair<const char*, platform::TBitBtn*> buttons[] = {
        {"High Scores", formScores->BitBtn1},
        {"Pay-Off Table", formPayOffTable->BitBtn1},
        {"How To Play", FormHowTo->BitBtn1},
        {"About", formAbout->btnOk},
    };
    for (const auto& [dialog, button] : buttons) {
        SCOPED_TRACE(dialog);
        ASSERT_TRUE(button->isDefault());
        const Shot shot(button);
        const int r = button->width() - 1;
        const int b = button->height() - 1;
        for (const QPoint edge : {QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b), QPoint(r / 2, 0),
                                  QPoint(r / 2, b), QPoint(0, b / 2), QPoint(r, b / 2)})
            EXPECT_EQ(shot.At(edge.x(), edge.y()), kBlack) << edge.x() << "," << edge.y();
        EXPECT_EQ(shot.At(1, 1), kWhite);
        EXPECT_EQ(shot.At(r - 1, b - 1), kBlack);
        EXPECT_EQ(shot.At(r - 2, b - 2), kGrey);
    }
}

// ---- Pixel for pixel on a scaled screen ------------------------------------

// The widget drawn as a screen of that scale draws it.
QImage RenderAt(QWidget* widget, int scale)
{
    QImage image(widget->size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

// A ring of `width` pixels along the inside of `rect`.
QRegion Ring(const QRect& rect, int width)
{
    return QRegion(rect) - QRegion(rect.adjusted(width, width, -width, -width));
}

struct GlyphCase {
    const char* name;
    std::function<QWidget*(TFormMain*)> widget;
    // What is drawn without text, in the layout's pixels; empty for the
    // whole widget.
    std::function<QRegion(QWidget*, const QImage& atScaleOne)> region;
};

void PrintTo(const GlyphCase& c, std::ostream* out)
{
    *out << c.name;
}

QRegion WholeRegion(QWidget* w, const QImage&)
{
    return QRegion(w->rect());
}

const GlyphCase kGlyphs[] = {
    {"Chip", [](TFormMain* t) { return t->Chip1; }, WholeRegion},
    {"Holder", [](TFormMain* t) { return t->Holder1; }, WholeRegion},
    {"DialogChip", [](TFormMain*) { return formAbout->Chip3; }, WholeRegion},
    {"Card", [](TFormMain* t) { return t->Card1; }, WholeRegion},
    {"DealBevel", [](TFormMain* t) { return t->Deal; }, [](QWidget* w, const QImage&) { return Ring(w->rect(), 3); }},
    {"EditFrame", [](TFormMain*) { return formPayOffTable->Pay(1); },
     [](QWidget* w, const QImage&) { return Ring(w->rect(), 2); }},
    {"MenuBarLine", [](TFormMain* t) { return t->MainMenu1; },
     [](QWidget* w, const QImage&) { return QRegion(0, w->height() - 2, w->width(), 2); }},
    {"DefaultButtonFrame", [](TFormMain*) { return formScores->BitBtn1; },
     [](QWidget* w, const QImage&) { return Ring(w->rect(), 3); }},
    {"ButtonFrame", [](TFormMain*) { return formScores->BitBtn2; },
     [](QWidget* w, const QImage&) { return Ring(w->rect(), 2); }},
};

class PixelForPixelTest : public ClassicLookTest, public ::testing::WithParamInterface<std::tuple<GlyphCase, int>> {};

// Each pixel the control draws at a scale of 1 is an exact N x N block of
// the same colour at a scale of N. Drawn in pictures of those scales, from a
// screen at 1x (a widget picks its icons' pictures by its screen's scale, so
// the icons are checked on the screen itself, below).
void ExpectBlocks(QWidget* widget, const QRegion& region, int scale)
{
    const QImage one = RenderAt(widget, 1);
    const QImage scaled = RenderAt(widget, scale);
    int wrong = 0;
    for (const QRect& rect : region) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb want = one.pixel(x, y);
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        if (scaled.pixel(x * scale + dx, y * scale + dy) != want && ++wrong <= 3)
                            ADD_FAILURE()
                                << "pixel " << x << "," << y << ": " << QColor(want).name().toStdString() << " at 1x, "
                                << QColor(scaled.pixel(x * scale + dx, y * scale + dy)).name().toStdString() << " at "
                                << x * scale + dx << "," << y * scale + dy;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(PixelForPixelTest, eachPixelBecomesABlock)
{
    if (qApp->devicePixelRatio() != 1.0) GTEST_SKIP() << "compares with a picture at a scale of 1";
    const auto& [c, scale] = GetParam();
    QWidget* widget = c.widget(table);
    ASSERT_NE(widget, nullptr);
    const QRegion region = c.region(widget, RenderAt(widget, 1));
    ASSERT_FALSE(region.isEmpty());
    ExpectBlocks(widget, region, scale);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, PixelForPixelTest,
                         ::testing::Combine(::testing::ValuesIn(kGlyphs), ::testing::Values(2, 3)),
                         [](const ::testing::TestParamInfo<std::tuple<GlyphCase, int>>& param) {
                             return std::string(std::get<0>(param.param).name) + "At" +
                                    std::to_string(std::get<1>(param.param)) + "x";
                         });

// The same in an open menu for its frame, the check mark and a separator,
// and for the open title's frame on the bar.
TEST_F(ClassicLookTest, menusArePixelForPixel)
{
    if (qApp->devicePixelRatio() != 1.0) GTEST_SKIP() << "compares with a picture at a scale of 1";
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        QMenu* game = OpenGameMenu();
        ASSERT_TRUE(table->mnuSounds->isChecked());
        const QRect sounds = game->actionGeometry(table->mnuSounds);
        ExpectBlocks(game, Ring(game->rect(), 3) + QRect(sounds.left(), sounds.top(), 14, sounds.height()), scale);
        const QRect title = table->MainMenu1->actionGeometry(table->Game1->menuAction());
        ExpectBlocks(table->MainMenu1, Ring(title, 1), scale);
        game->hide();

        table->MainMenu1->setActiveAction(table->File1->menuAction());
        SettleEvents();
        ExpectBlocks(table->File1, table->File1->actionGeometry(table->N1), scale);
        table->File1->hide();
    }
}

// The glyphs as the screen shows them, at the scale this run's screen has
// (the suite runs at 1x, and again at 2x and 3x): each pixel of the glyph is
// an exact block of the screen's pixels, the glyph's colour where it is
// drawn and the button's face around it.
struct ScreenGlyph {
    const char* name;
    std::function<QWidget*(TFormMain*)> widget;
    std::function<QImage()> glyph;
    bool disabled;
};

QImage Arrow(bool up)
{
    QImage glyph = platform::TSpinButton::ArrowGlyph(up).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixelColor(x, y) != kBlack) glyph.setPixelColor(x, y, Qt::transparent);
    return glyph;
}

const ScreenGlyph kScreenGlyphs[] = {
    {"UpArrow", [](TFormMain* t) { return t->SpinButton->UpButton(); }, [] { return Arrow(true); }, false},
    {"DownArrow", [](TFormMain* t) { return t->SpinButton->DownButton(); }, [] { return Arrow(false); }, false},
    {"DisabledUpArrow", [](TFormMain* t) { return t->SpinButton->UpButton(); },
     [] { return platform::EmbossedGlyph(Arrow(true)); }, true},
    {"OkGlyph", [](TFormMain*) { return formScores->BitBtn1; }, [] { return platform::OkGlyph(); }, false},
    {"CancelGlyph", [](TFormMain*) { return formScores->BitBtn2; }, [] { return platform::CancelGlyph(); }, false},
    {"AboutOkGlyph", [](TFormMain*) { return formAbout->btnOk; }, [] { return platform::OkGlyph(); }, false},
};

void PrintTo(const ScreenGlyph& c, std::ostream* out)
{
    *out << c.name;
}

// The drawn pixels' bounding box.
QRect DrawnBox(const QImage& glyph)
{
    QRect box;
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) != 0) box |= QRect(x, y, 1, 1);
    return box;
}

class ScreenGlyphTest : public ClassicLookTest, public ::testing::WithParamInterface<ScreenGlyph> {};

TEST_P(ScreenGlyphTest, eachGlyphPixelIsABlockOfTheScreen)
{
    const ScreenGlyph& c = GetParam();
    QWidget* widget = c.widget(table);
    ASSERT_NE(widget, nullptr);
    if (c.disabled) table->SpinButton->setEnabled(false);
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (c.disabled) table->SpinButton->setEnabled(true);
    const int scale = int(shown.devicePixelRatio());
    const QImage glyph = c.glyph();
    const QRect drawn = DrawnBox(glyph);
    // The first drawn pixel of the top row, and its colour.
    int firstInRow = drawn.left();
    while (qAlpha(glyph.pixel(firstInRow, drawn.top())) == 0)
        ++firstInRow;
    const QColor first = glyph.pixelColor(firstInRow, drawn.top());
    // Where the glyph lies: the first screen pixel of that colour, from the
    // top, inside the bevel.
    QPoint found(-1, -1);
    for (int y = 3 * scale; y < shown.height() - 3 * scale && found.x() < 0; ++y)
        for (int x = 3 * scale; x < shown.width() - 3 * scale; ++x)
            if (shown.pixelColor(x, y) == first) {
                found = QPoint(x, y);
                break;
            }
    ASSERT_GE(found.x(), 0) << "no glyph on the button";
    const QPoint origin = found - QPoint(firstInRow, drawn.top()) * scale;
    int wrong = 0;
    for (int y = 0; y < glyph.height(); ++y) {
        for (int x = 0; x < glyph.width(); ++x) {
            const QColor want = qAlpha(glyph.pixel(x, y)) != 0 ? glyph.pixelColor(x, y) : kFace;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) {
                    const QPoint at = origin + QPoint(x * scale + dx, y * scale + dy);
                    if (shown.pixelColor(at) != want && ++wrong <= 3)
                        ADD_FAILURE() << "glyph pixel " << x << "," << y << " should be " << want.name().toStdString()
                                      << ", is " << shown.pixelColor(at).name().toStdString() << " at " << at.x() << ","
                                      << at.y();
                }
        }
    }
    EXPECT_EQ(wrong, 0) << "at a scale of " << scale;
}

INSTANTIATE_TEST_SUITE_P(Screen, ScreenGlyphTest, ::testing::ValuesIn(kScreenGlyphs),
                         [](const ::testing::TestParamInfo<ScreenGlyph>& param) { return param.param.name; });

// A desktop with a dark theme, as a theme gives it: dark palettes for the
// application and for the classes a theme names, set before the look.
class DarkDesktopTest : public TableTest {
protected:
    DarkDesktopTest() : TableTest(Start::Later) {}
    void SetUp() override
    {
        TableTest::SetUp();
        QPalette dark;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button,
                                                   QPalette::AlternateBase, QPalette::Light, QPalette::Midlight})
                dark.setColor(group, role, QColor(35, 38, 41));
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                dark.setColor(group, role, QColor(239, 240, 241));
            dark.setColor(group, QPalette::Highlight, QColor(61, 174, 233));
        }
        QApplication::setPalette(dark);
        for (const char* className : {"QLineEdit", "QMenu", "QMenuBar", "QAbstractButton", "QLabel", "QToolButton"})
            QApplication::setPalette(dark, className);
        platform::ApplyClassicLook(*qApp);
        StartGame();
        formPayOffTable->BuildContents();
    }
    void TearDown() override
    {
        TableTest::TearDown();
        platform::ApplyClassicLook(*qApp);
    }
};

TEST_F(DarkDesktopTest, theTableAndItsDialogsKeepTheClassicColours)
{
    platform::TEdit* pay = formPayOffTable->Pay(9);
    const QSet<QRgb> colours = Shot(pay).Colours(InsideFrame(pay));
    EXPECT_EQ(colours, ColourSet({kBlack, kWhite})) << "the pay edit: " << Names(colours);
    EXPECT_EQ(Shot(formPayOffTable).At(4, 4), kFace);
    EXPECT_EQ(Shot(formPayOffTable->Label1).Colours(formPayOffTable->Label1->rect()), ColourSet({kFace, kBlack}));
    EXPECT_EQ(Shot(table->MainMenu1).At(table->MainMenu1->width() - 4, 4), kFace);
    EXPECT_EQ(Shot(table->Deal).At(4, 4), kFace);
    EXPECT_EQ(Shot(table->SpinButton->UpButton()).At(2, 2), kFace);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Pelloway"), QStringLiteral("Text."), QMessageBox::Ok);
    box.adjustSize();
    EXPECT_EQ(Shot(&box).At(2, 2), kFace);
}

} // namespace
