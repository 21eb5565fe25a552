#pragma once

#include "fake_sound.h"
#include "main_form.h"
#include "modal.h"
#include "program.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace hardening {

// The whole program's forms on a store of their own in a fresh folder, with
// sounds recorded and error boxes collected.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the forms on `storePath` (RegistryPath() when empty), shows the
    // table and lets its first activation run.
    void StartGame(const QString& storePath = QString());
    void StopGame();
    QString RegistryPath() const { return dir.filePath(QStringLiteral("registry.db")); }

    QTemporaryDir dir;
    testing_support::RecordingSound sound;
    testing_support::ErrorBoxRecorder errors;
    TFormMain* table = nullptr;
};

// Lets queued events (activation, deferred clicks) run.
void SettleEvents();

} // namespace hardening
