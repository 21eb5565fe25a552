#pragma once

#include "platform/widgets/controls.h"
#include "platform/widgets/forms.h"
#include "store/score_entry.h"

#include <array>

class MainWindowLink;

// The High Scores dialog: the ten best cash-outs, one row a place, and a
// "Clear" that resets the stored table. Modal from the menu; shown without
// being modal by a cash-out that ranks. The dialog makes its controls when
// it is first shown or a row is first asked for; until then it keeps the
// texts the rows will start with.
class TformScores : public platform::TForm {
    Q_OBJECT

public:
    explicit TformScores(MainWindowLink& mainWindow, QWidget* parent = nullptr);

    // The row of a place, made with the other controls if they are not made
    // yet.
    platform::TLabel* Name(int place);
    platform::TLabel* Dollars(int place);
    // Shows an entry in the row of its place, whether or not the row is made.
    void ShowEntry(int place, const QString& name, const QString& dollars);

    void BitBtn1Click(QObject* Sender);
    void BitBtn2Click(QObject* Sender);

    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TBitBtn* BitBtn1 = nullptr;
    platform::TBitBtn* BitBtn2 = nullptr;

protected:
    void CreateContents() override;

private:
    struct EntryTexts {
        QString name;
        QString dollars;
    };

    MainWindowLink& mainWindow_;
    std::array<platform::TLabel*, store::kPlaces> names_{};
    std::array<platform::TLabel*, store::kPlaces> dollars_{};
    // The rows' texts until the rows are made.
    std::array<EntryTexts, store::kPlaces> entries_;
};

extern TformScores* formScores;
