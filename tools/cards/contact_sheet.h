#pragma once

#include <QString>

namespace art {

// Reads the stored pictures back from outDir, lays them out on green at 1x
// and 3x in sheetDir, each with its name under it, and copies each stored
// file to sheetDir/cards/.
// Returns false, having said why on stderr, when a picture is missing.
bool WriteContactSheets(const QString& outDir, const QString& sheetDir);

} // namespace art
