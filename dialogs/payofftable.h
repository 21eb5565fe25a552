#pragma once

#include "platform/widgets/controls.h"
#include "platform/widgets/forms.h"
#include "rules/pay_lines.h"
#include "store/score_store.h"

#include <array>

class MainWindowLink;

// The Pay-Off Table dialog. Its nine edits are the pay table in play: the
// settlement reads the text of the paying hand's edit each time it pays.
// The dialog makes its controls when it is first shown or an edit is first
// asked for; until then it keeps the nine texts the edits will start with.
// Made at start-up, its labels and edits would cost 2.7 M instructions
// before the table's first frame, more than the start-up goals leave room
// for (bench/README.md).
class TformPayOffTable : public platform::TForm {
    Q_OBJECT

public:
    // Each edit takes at most this many typed characters.
    static constexpr int kTypedPayLength = 3;

    explicit TformPayOffTable(MainWindowLink& mainWindow, QWidget* parent = nullptr);

    // Pay1 .. Pay9, made with the other controls if they are not made yet.
    platform::TEdit* Pay(int line);
    // The text of Pay1 .. Pay9, whether or not the edits are made yet.
    QString PayText(int line) const;
    void SetPayText(int line, const QString& text);

    // Saves the nine edits in order, then hides the dialog.
    void BitBtn1Click(QObject* Sender);

    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TShape* Shape1 = nullptr;
    platform::TShape* Chip3 = nullptr;
    platform::TBitBtn* BitBtn1 = nullptr;

protected:
    void CreateContents() override;

private:
    MainWindowLink& mainWindow_;
    std::array<platform::TEdit*, rules::kPayLines> pays_{};
    // The edits' texts until the edits are made.
    std::array<QString, rules::kPayLines> payTexts_;
};

extern TformPayOffTable* formPayOffTable;
