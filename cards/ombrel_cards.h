#pragma once

#include "cards/card_types.h"
#include "platform/widgets/controls.h"

// An image control that shows one playing card, face or back, at 71 x 95.
// It knows the card only as a number (with its suit and rank), a side and a
// back design; every write of these reloads the matching picture by name.
class TOmbrelCards : public platform::TImage {
    Q_OBJECT

public:
    static constexpr int kWidth = 71;
    static constexpr int kHeight = 95;

    // A new card shows the face of the ace of clubs.
    explicit TOmbrelCards(QWidget* owner = nullptr);

    FCardSuitSet CardSuit() const { return suit_; }
    FCardRankSet CardRank() const { return rank_; }
    FCardNumberSet CardNumber() const { return number_; }
    FDesignsAvailableSet CardDesign() const { return design_; }
    FCardSideSet CardSide() const { return side_; }

    // Sets the suit; the number follows from it and the stored rank.
    void SetCardSuit(FCardSuitSet suit);
    // Sets the rank; the number follows from it and the stored suit.
    void SetCardRank(FCardRankSet rank);
    // Sets the number; for 1..52 suit and rank follow from it.
    void SetCardNumber(FCardNumberSet number);
    void SetCardDesign(FDesignsAvailableSet design);
    void SetCardSide(FCardSideSet side);

    // Applies the five values in the order a window layout stores them:
    // suit, rank, number, design, side, each through its write.
    void ApplyLayout(FCardSuitSet suit, FCardRankSet rank, FCardNumberSet number, FDesignsAvailableSet design,
                     FCardSideSet side);

    // The name of the picture the control shows now, or empty when none.
    QString ShownResource() const { return shown_; }

Q_SIGNALS:
    // Sent at every write of suit, rank, number, design or side, once the
    // picture and the name a screen reader says have followed it, so that a
    // watcher sees each step of a change made one value at a time.
    void Refreshed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RefreshPicture();
    void LoadPicture(const QString& name);

    FCardSuitSet suit_ = sClubs;
    FCardRankSet rank_ = rAce;
    FCardNumberSet number_ = 1;
    FCardSideSet side_ = sFront;
    FDesignsAvailableSet design_ = 1;
    QString shown_;
};
