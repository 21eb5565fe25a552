/*
 * Puts the program's global forms up and down for a test; table is the fixture's copy of FormMain,
 * and null means no forms exist.
 */
#include "tests/game/table_fixture.h"

#include <QApplication>

void SettleEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void TableTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    if (start_ == Start::AtSetUp) CreateTable(RegistryPath());
}

void TableTest::TearDown()
{
    StopGame();
}

void TableTest::CreateTable(const QString& storePath)
{
    CreateForms(storePath);
    table = FormMain;
}

void TableTest::ShowTable()
{
    table->show();
    SettleEvents();
}

void TableTest::StartGame(const QString& storePath)
{
    CreateTable(storePath.isEmpty() ? RegistryPath() : storePath);
    ShowTable();
}

void TableTest::StopGame()
{
    // A test may stop the game itself before TearDown does, so the second call finds null and
    // returns.
    if (!table) return;
    DestroyForms();
    table = nullptr;
}

void TableTest::SetCards(const std::array<int, 5>& numbers)
{
    const auto images = FormMain->Cards();
    for (std::size_t i = 0; i < 5; ++i)
        images[i]->SetCardNumber(FCardNumberSet(numbers[i]));
}

void TableTest::DealRigged(const std::array<int, 5>& numbers)
{
    // The click comes first so that the chosen cards replace the dealt ones.
    table->Deal->click();
    SetCards(numbers);
}
