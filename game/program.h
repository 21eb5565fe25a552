#pragma once

#include <QString>

class QApplication;

// Program start: sets the title, creates the main window and then the four
// dialogs, each in its global reference. `registryPath` selects the store
// file (the player's own when empty).
void CreateForms(const QString& registryPath = QString());
// Frees the five forms, the main window last.
void DestroyForms();
// Runs the message loop until the main window has closed.
int RunPelloway(QApplication& app);
