#pragma once

#include "platform/widgets/controls.h"
#include "platform/widgets/forms.h"
#include "store/score_entry.h"

#include <array>

class MainWindowLink;

// The High Scores dialog: the ten best cash-outs, one row a place, and a
// "Clear" that resets the stored table. Modal from the menu; shown without
// being modal by a cash-out that ranks.
class TformScores : public platform::TForm {
    Q_OBJECT

public:
    explicit TformScores(MainWindowLink& mainWindow, QWidget* parent = nullptr);

    // The row of a place, 1 .. 10.
    platform::TLabel* Name(int place) const { return names_.at(std::size_t(place - 1)); }
    platform::TLabel* Dollars(int place) const { return dollars_.at(std::size_t(place - 1)); }
    // Shows an entry in the row of its place.
    void ShowEntry(int place, const QString& name, const QString& dollars);

    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);

    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TBitBtn* BitBtn1 = nullptr;
    platform::TBitBtn* BitBtn2 = nullptr;

private:
    MainWindowLink& mainWindow_;
    std::array<platform::TLabel*, store::kPlaces> names_{};
    std::array<platform::TLabel*, store::kPlaces> dollars_{};
};

extern TformScores* formScores;
