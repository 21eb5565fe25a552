// An error that quotes the player's text quotes it whole, whatever it holds:
// a NUL or a lone surrogate used to cut or change the message on its way
// through the exception's UTF-8 C string.
#include "platform/conversion.h"
#include "platform/exceptions.h"
#include "platform/widgets/error_box.h"
#include "tests/support/modal.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

QString Quoted(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

TEST(ErrorMessageTest, aConversionErrorQuotesTheWholeText)
{
    const QString texts[] = {
        QString(QChar(u'\0')) + QStringLiteral(" 12"),
        QStringLiteral("12") + QChar(u'\0'),
        QString(QChar(char16_t(0xd800))) + QStringLiteral("7"),
        QStringLiteral("\u00fcber"),
    };
    for (const QString& text : texts) {
        try {
            platform::StrToInt(text);
            ADD_FAILURE() << "converted " << text.toStdString();
        } catch (const platform::EConvertError& error) {
            EXPECT_EQ(error.Message(), Quoted(text));
        }
        testing_support::ErrorBoxRecorder errors;
        platform::Guarded([&] { platform::StrToInt(text); });
        EXPECT_EQ(errors.texts, QStringList{Quoted(text) + u'.'});
    }
}

} // namespace
