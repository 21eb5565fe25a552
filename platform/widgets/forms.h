#pragma once

#include <QDialog>
#include <QPoint>
#include <QPushButton>
#include <optional>

class QEventLoop;

namespace platform {

// The result with which a modal showing ends.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// A dialog window of the program. It lives for the whole run and is only
// shown and hidden. It is shown either modally (ShowModal, a nested loop that
// ends when a modal result is set) or without being modal (Show).
class TForm : public QDialog {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);

    // Runs the dialog modally and returns its modal result. Throws
    // EInvalidOperation("Cannot make a visible window modal") if the dialog
    // is already showing.
    int ShowModal();
    // Shows the dialog without making it modal and brings it to the front.
    void Show();
    void Hide();

    int ModalResult() const { return modalResult_; }
    // Inside a modal showing, a result other than mrNone ends the showing
    // once the event being handled (and so any click handler) is done.
    void SetModalResult(int result);

    bool IsModalShowing() const { return loop_ != nullptr; }
    // Fixes the client area; the window cannot be resized.
    void SetClientSize(int width, int height);
    // The button that Esc presses; without one Esc does nothing.
    void SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }
    // The button that Enter presses, made the default again at each showing.
    void SetDefaultButton(QPushButton* button) { defaultButton_ = button; }
    // Builds the controls of a dialog that makes them only when needed;
    // showing the dialog does it first. Once only.
    void BuildContents();
    void setVisible(bool visible) override;

protected:
    // A dialog whose controls cost time to build (text laid out, fonts
    // loaded) makes them here rather than in its constructor, so they are
    // made when it is first shown and not at start-up.
    virtual void CreateContents() {}
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Readies a hidden dialog for a showing: its window kind, its default
    // button and the focus on it.
    void PrepareShowing(bool modal);
    // Hides the dialog and shows it again, a showing going on.
    void ShowAgain();

    int modalResult_ = mrNone;
    QEventLoop* loop_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    bool contentsBuilt_ = false;
    bool showingAgain_ = false;
    std::optional<QPoint> hiddenAt_; // the client area's place at the last hiding
};

// A push button of the OK or cancel kind with its standard glyph. A click
// sets its form's modal result before any click handler bound to it runs.
class TBitBtn : public QPushButton {
    Q_OBJECT

public:
    enum class Kind { OK, Cancel };
    TBitBtn(Kind kind, const QString& caption, TForm* form);

    Kind ButtonKind() const { return kind_; }
    int ButtonModalResult() const { return kind_ == Kind::OK ? mrOk : mrCancel; }

private:
    Kind kind_;
};

} // namespace platform
