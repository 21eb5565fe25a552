#pragma once

#include <QString>

// The game's key as the .reg files name it: by its full path from
// HKEY_USERS, compared without regard to case as the registry compares it.
namespace regfile {

// "HKEY_USERS\.Default\Software\Ombrel\Pelloway".
QString ApplicationKeyPath();
// Whether `path` names the game's key.
bool IsApplicationKey(const QString& path);
// Whether `path` names a key on the way to it (HKEY_USERS\.Default ...):
// the sections that the registry editor writes for them in a branch export
// hold no values.
bool IsAncestorOfApplicationKey(const QString& path);

} // namespace regfile
