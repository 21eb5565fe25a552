#include "dialogs/scores.h"

#include "dialogs/main_window_link.h"
#include "dialogs/name_label.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/message_boxes.h"
#include "store/score_store.h"

TformScores* formScores = nullptr;

namespace {

platform::TLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QRect box, QFont font,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto* label = new platform::TLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setGeometry(box);
    label->setAlignment(alignment);
    return label;
}

} // namespace

TformScores::TformScores(MainWindowLink& mainWindow, QWidget* parent) : TForm(parent), mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("formScores"));
    setWindowTitle(QStringLiteral("High Scores"));
    setFont(platform::PixelFont(11));
    SetClientSize(286, 324);

    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Name"), {13, 8, 42, 16},
                       platform::PixelFont(13, true));
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Dollars"), {208, 8, 51, 16},
                       platform::PixelFont(13, true));
    for (int place = 1; place <= store::kPlaces; ++place) {
        const int top = 40 + 24 * (place - 1);
        // A longer name is cut off at the label's right edge.
        auto* name = new TNameLabel(this);
        name->setObjectName(QStringLiteral("Name%1").arg(place));
        name->setFont(platform::PixelFont(11));
        name->setGeometry(16, top, 161, 13);
        name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        names_[std::size_t(place - 1)] = name;
        dollars_[std::size_t(place - 1)] =
            MakeLabel(this, QStringLiteral("Dollars%1").arg(place), QString(), {202, top, 65, 13},
                      platform::PixelFont(11), Qt::AlignHCenter | Qt::AlignTop);
    }
    BitBtn1 = new platform::TBitBtn(platform::TBitBtn::Kind::OK, QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(64, 288, 75, 33);
    BitBtn2 = new platform::TBitBtn(platform::TBitBtn::Kind::Cancel, QStringLiteral("Clear"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(152, 288, 73, 33);
    setTabOrder(BitBtn1, BitBtn2);
    platform::Bind(BitBtn1, &QPushButton::clicked, this, &TformScores::BitBtn1Click);
    platform::Bind(BitBtn2, &QPushButton::clicked, this, &TformScores::BitBtn2Click);
}

// Places count from 1. Name and Dollars look the row up with at(), so place 0 or one past the last
// throws std::out_of_range before either text changes.
void TformScores::ShowEntry(int place, const QString& name, const QString& dollars)
{
    Name(place)->setText(name);
    Dollars(place)->setText(dollars);
}

void TformScores::BitBtn1Click(QObject*)
{
    Hide();
}

void TformScores::BitBtn2Click(QObject*)
{
    if (platform::AskYesNo(QStringLiteral("Information"),
                           QStringLiteral("Are you sure you want to clear the high scores?")) != platform::mrYes)
        return;
    store::ScoreDollars.Fill(0);
    mainWindow_.UseRegistry([](store::TRegistry& registry) { store::ScoreStore(registry).ClearScores(); });
    mainWindow_.RetrieveValues();
}
