#pragma once

#include "game/main_form.h"
#include "game/program.h"
#include "tests/support/fake_sound.h"
#include "tests/support/modal.h"
#include "tests/support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The whole program's forms on a store of their own in a fresh folder, with
// sounds recorded and error boxes collected. The forms are made in SetUp on
// RegistryPath(); a fixture that picks its store or starts the game itself
// passes Start::Later and calls StartGame.
class TableTest : public ::testing::Test {
protected:
    enum class Start { AtSetUp, Later };
    explicit TableTest(Start start = Start::AtSetUp) : start_(start) {}

    void SetUp() override;
    void TearDown() override;

    // Shows the table and lets its first activation run.
    void ShowTable();
    // Creates the forms on `storePath` (RegistryPath() when empty) and shows
    // the table.
    void StartGame(const QString& storePath = QString());
    // Creates the forms on `storePath` without showing the table.
    void CreateTable(const QString& storePath);
    // Destroys the forms, if there are any.
    void StopGame();
    // Deals and then sets the five cards on the table, positions 1..5.
    void DealRigged(const std::array<int, 5>& numbers);
    static void SetCards(const std::array<int, 5>& numbers);
    // Card numbers for readable hands: Number(rAce, sSpades).
    static int Number(FCardRankSet rank, FCardSuitSet suit) { return cards::CardNumberOf(suit, rank); }
    QString RegistryPath() const { return dir.filePath(QStringLiteral("registry.db")); }

    QTemporaryDir dir;
    testing_support::RecordingSound sound;
    testing_support::ErrorBoxRecorder errors;
    TFormMain* table = nullptr;

private:
    Start start_;
};

// Lets queued events (activation, deferred clicks) run.
void SettleEvents();
