#pragma once

#include "platform/widgets/forms.h"

namespace platform {
class TLabel;
class TShape;
} // namespace platform

// The About box: the game's name between two red chips and an OK button.
// It is created once and only hidden.
class TformAbout : public platform::TForm {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 275;
    static constexpr int kClientHeight = 162;

    explicit TformAbout(QWidget* owner = nullptr);

    void btnOkClick(QObject* Sender);

protected:
    void CreateContents() override;

public:
    platform::TLabel* Label1 = nullptr;
    platform::TShape* Chip3 = nullptr;
    platform::TShape* Shape1 = nullptr;
    platform::TBitBtn* btnOk = nullptr;
};

// The one About box, set by whoever creates it.
extern TformAbout* formAbout;
