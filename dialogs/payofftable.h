#pragma once

#include "platform/controls.h"
#include "platform/forms.h"
#include "store/score_store.h"

#include <array>

class MainWindowLink;

// The Pay-Off Table dialog. Its nine edits are the pay table in play: the
// settlement reads the text of the paying hand's edit each time it pays.
class TformPayOffTable : public platform::TForm {
    Q_OBJECT

public:
    // Each edit takes at most this many typed characters.
    static constexpr int kTypedPayLength = 3;

    explicit TformPayOffTable(MainWindowLink& mainWindow, QWidget* parent = nullptr);

    // Pay1 .. Pay9.
    platform::TEdit* Pay(int line) const { return pays_.at(std::size_t(line - 1)); }

    // Saves the nine edits in order, then hides the dialog.
    void BitBtn1Click(QObject* Sender);

    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TShape* Shape1 = nullptr;
    platform::TShape* Chip3 = nullptr;
    platform::TBitBtn* BitBtn1 = nullptr;

private:
    MainWindowLink& mainWindow_;
    std::array<platform::TEdit*, store::kPayLines> pays_{};
};

extern TformPayOffTable* formPayOffTable;
