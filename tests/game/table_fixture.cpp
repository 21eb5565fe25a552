#include "table_fixture.h"

#include <QApplication>
#include <QTest>

void TableTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    CreateForms(RegistryPath());
    table = FormMain;
}

void TableTest::TearDown()
{
    DestroyForms();
}

void TableTest::ShowTable()
{
    table->show();
    QApplication::processEvents();
    QApplication::processEvents();
}

void TableTest::SetCards(const std::array<int, 5>& numbers)
{
    const auto images = FormMain->Cards();
    for (std::size_t i = 0; i < 5; ++i)
        images[i]->SetCardNumber(FCardNumberSet(numbers[i]));
}

void TableTest::DealRigged(const std::array<int, 5>& numbers)
{
    table->Deal->click();
    SetCards(numbers);
}
