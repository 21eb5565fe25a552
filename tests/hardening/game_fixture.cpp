/*
 * Runs the program's forms for one test at a time; StopGame does nothing once table is null, so a
 * test may stop the game itself before TearDown.
 */
#include "game_fixture.h"

#include <QApplication>

namespace hardening {

void SettleEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void GameTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
}

void GameTest::TearDown()
{
    StopGame();
}

void GameTest::StartGame(const QString& storePath)
{
    CreateForms(storePath.isEmpty() ? RegistryPath() : storePath);
    table = FormMain;
    table->show();
    SettleEvents();
}

void GameTest::StopGame()
{
    if (!table) return;
    DestroyForms();
    table = nullptr;
}

} // namespace hardening
