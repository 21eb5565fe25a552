#include "platform/widgets/message_boxes.h"

#include "platform/widgets/dialog_window.h"
#include "platform/widgets/forms.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace platform {

namespace {

// Holds an edit to `max` UTF-16 units as QLineEdit's own limit would (what
// does not fit is cut from the text just put in, which ends at the cursor),
// but never between the two halves of a surrogate pair: the own limit cuts
// a character outside the BMP in two, and the lone half cannot be stored.
class UnitLimit : public QValidator {
public:
    UnitLimit(int max, QObject* parent) : QValidator(parent), max_(max) {}

    State validate(QString& text, int& cursor) const override
    {
        const qsizetype excess = text.size() - max_;
        if (excess <= 0) return Acceptable;
        qsizetype from = cursor - excess;
        qsizetype to = cursor;
        if (from < 0) { // not after an insertion: cut the end
            from = max_;
            to = text.size();
        }
        if (from > 0 && text[from - 1].isHighSurrogate() && text[from].isLowSurrogate()) --from;
        if (to < text.size() && text[to - 1].isHighSurrogate() && text[to].isLowSurrogate()) ++to;
        text.remove(from, to - from);
        cursor = int(from);
        return Acceptable;
    }

private:
    int max_;
};

} // namespace

void SetPlainText(QMessageBox& box, const QString& text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
}

int AskYesNo(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Information, caption, QString(), QMessageBox::NoButton, BoxOwner());
    KeepBoxWindow(&box);
    SetPlainText(box, text);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("Yes"));
    no->setObjectName(QStringLiteral("No"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    ExecBox(&box);
    return box.clickedButton() == yes ? mrYes : mrNo;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& initial)
{
    QDialog dialog(BoxOwner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("InputBox"));
    KeepBoxWindow(&dialog);
    dialog.setWindowTitle(caption);
    auto* label = new QLabel(prompt, &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(initial, &dialog);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setValidator(new UnitLimit(kInputMaxLength, edit));
    edit->setMinimumWidth(260);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setObjectName(QStringLiteral("OK"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.setFixedSize(dialog.sizeHint());
    return ExecBox(&dialog) == QDialog::Accepted ? edit->text() : QString();
}

} // namespace platform
