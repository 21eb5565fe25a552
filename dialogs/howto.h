#pragma once

#include "platform/widgets/forms.h"

class QTabWidget;
class QWidget;

namespace platform {
class TLabel;
class TSpeedButton;
} // namespace platform

// The "How To Play" dialog: four pages of rules turned with Prev. and Next.
// It is created once and only hidden, so it opens again on the page where it
// was closed.
class TFormHowTo : public platform::TForm {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 328;
    static constexpr int kClientHeight = 325;
    static constexpr int kPageCount = 4;

    explicit TFormHowTo(QWidget* owner = nullptr);

    // The index (0..3) of the page showing now.
    int CurrentPageIndex() const;
    QWidget* CurrentPage() const;
    // Makes a page current without touching the buttons (for screenshots).
    void ShowPage(int index);

    void NextButtonClick(QObject* Sender);
    void PreviousButtonClick(QObject* Sender);
    void BitBtn1Click(QObject* Sender);

protected:
    void CreateContents() override;

public:
    // The page control with its tabs hidden; only the body of a page shows.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;

    platform::TSpeedButton* PreviousButton = nullptr;
    platform::TSpeedButton* NextButton = nullptr;
    platform::TBitBtn* BitBtn1 = nullptr;

    // Page 1.
    platform::TLabel* Label1 = nullptr;
    platform::TLabel* Label2 = nullptr;
    platform::TLabel* Label3 = nullptr;
    platform::TLabel* Label4 = nullptr;
    platform::TLabel* Label5 = nullptr;
    // Page 2.
    platform::TLabel* Label6 = nullptr;
    platform::TLabel* Label7 = nullptr;
    platform::TLabel* Label8 = nullptr;
    platform::TLabel* Label9 = nullptr;
    platform::TLabel* Label14 = nullptr;
    // Page 3.
    platform::TLabel* Label11 = nullptr;
    platform::TLabel* Label12 = nullptr;
    platform::TLabel* Label13 = nullptr;
    platform::TLabel* Label10 = nullptr;
    platform::TLabel* Label15 = nullptr;
    // Page 4.
    platform::TLabel* Label16 = nullptr;
    platform::TLabel* Label17 = nullptr;
    platform::TLabel* Label18 = nullptr;
    platform::TLabel* Label19 = nullptr;
    platform::TLabel* Label20 = nullptr;

private:
    bool IsCurrent(const QWidget* page) const;
    void MakeCurrent(QWidget* page);
};

// The one How To Play dialog, set by whoever creates it.
extern TFormHowTo* FormHowTo;
