/*
 * Asks the player something and waits for the answer: AskYesNo with a message box, InputBox with a
 * dialog put together here. Both live on the stack, take the active window as parent and block in
 * exec, which runs an event loop of its own. The widgets made with new belong to them and go when
 * the function returns.
 */
#include "message_boxes.h"

#include "forms.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

int AskYesNo(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Information, caption, QString(), QMessageBox::NoButton, QApplication::activeWindow());
    // Set so that a text with markup in it is shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("Yes"));
    no->setObjectName(QStringLiteral("No"));
    box.setDefaultButton(yes);
    // Esc counts as No, so the function returns mrYes only for a click on Yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? mrYes : mrNo;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& initial)
{
    QDialog dialog(QApplication::activeWindow(),
                   Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(caption);
    auto* label = new QLabel(prompt, &dialog);
    label->setTextFormat(Qt::PlainText);
    auto* edit = new QLineEdit(initial, &dialog);
    edit->setObjectName(QStringLiteral("Edit"));
    // This also cuts an initial text that is longer.
    edit->setMaxLength(kInputMaxLength);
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
    // The size hint comes from the layout, so every widget must be in it by now.
    dialog.setFixedSize(dialog.sizeHint());
    // Cancelling gives a null string, which isEmpty() does not tell from an empty entry confirmed
    // with OK.
    return dialog.exec() == QDialog::Accepted ? edit->text() : QString();
}

} // namespace platform
