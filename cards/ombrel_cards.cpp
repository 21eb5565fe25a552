#include "cards/ombrel_cards.h"

#include "platform/bitmap_loader.h"

namespace {

// Where the build compiles the card pictures in (resources/CMakeLists.txt).
const QString kPictureFolder = QStringLiteral(":/cards");

} // namespace

TOmbrelCards::TOmbrelCards(QWidget* owner) : TImage(owner)
{
    resize(kWidth, kHeight);
    // The values are set directly, without a refresh.
    LoadPicture(QStringLiteral("AC"));
}

void TOmbrelCards::SetCardSuit(FCardSuitSet suit)
{
    number_ = FCardNumberSet(cards::CardNumberOf(suit, rank_));
    suit_ = suit;
    RefreshPicture();
}

void TOmbrelCards::SetCardRank(FCardRankSet rank)
{
    number_ = FCardNumberSet(cards::CardNumberOf(suit_, rank));
    rank_ = rank;
    RefreshPicture();
}

void TOmbrelCards::SetCardNumber(FCardNumberSet number)
{
    if (cards::IsCardNumber(number)) {
        rank_ = cards::RankOf(number);
        suit_ = cards::SuitOf(number);
    }
    number_ = number;
    RefreshPicture();
}

void TOmbrelCards::SetCardDesign(FDesignsAvailableSet design)
{
    design_ = design;
    RefreshPicture();
}

void TOmbrelCards::SetCardSide(FCardSideSet side)
{
    side_ = side;
    RefreshPicture();
}

void TOmbrelCards::ApplyLayout(FCardSuitSet suit, FCardRankSet rank, FCardNumberSet number, FDesignsAvailableSet design,
                               FCardSideSet side)
{
    SetCardSuit(suit);
    SetCardRank(rank);
    SetCardNumber(number);
    SetCardDesign(design);
    SetCardSide(side);
}

void TOmbrelCards::RefreshPicture()
{
    if (side_ != sFront) {
        if (cards::IsDesign(design_)) LoadPicture(cards::BackResourceName(design_));
    } else if (cards::IsCardNumber(number_)) {
        LoadPicture(cards::FaceResourceName(number_));
    }
    // The screen reader says what the player sees. Told only of a change:
    // the layout sets a card's properties one by one.
    QString name = accessibleName();
    if (side_ != sFront)
        name = QStringLiteral("Card face down");
    else if (cards::IsCardNumber(number_))
        name = cards::CardDisplayName(number_);
    if (name != accessibleName()) setAccessibleName(name);
    Q_EMIT Refreshed();
}

void TOmbrelCards::LoadPicture(const QString& name)
{
    // The resource is looked up and read at once; a missing one leaves an
    // empty picture. The picture is decoded when it is drawn or asked for,
    // so a card whose properties are set one after another decodes only the
    // last one, and turned into colours once, so that painting it is a plain
    // copy. No cache: every refresh decodes its picture anew.
    std::optional<QByteArray> bytes = platform::BitmapResourceBytes(kPictureFolder, name);
    if (!bytes) {
        SetPicture(QImage());
        shown_.clear();
        return;
    }
    SetPictureLater([bytes = std::move(*bytes)] {
        return platform::DecodeDib(bytes).value_or(QImage()).convertToFormat(QImage::Format_RGB32);
    });
    shown_ = name;
}

void TOmbrelCards::paintEvent(QPaintEvent* event)
{
    TImage::paintEvent(event);
    // Any other size lasts only until the next paint; the position is never
    // touched, so the cards can be moved freely.
    if (width() != kWidth || height() != kHeight) resize(kWidth, kHeight);
}
