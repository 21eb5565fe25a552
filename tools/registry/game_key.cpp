#include "tools/registry/game_key.h"

#include "store/score_store.h"

namespace regfile {

QString ApplicationKeyPath()
{
    return QStringLiteral("HKEY_USERS\\") + store::ScoreStore::kApplicationKey;
}

bool IsApplicationKey(const QString& path)
{
    return path.toCaseFolded() == ApplicationKeyPath().toCaseFolded();
}

bool IsAncestorOfApplicationKey(const QString& path)
{
    return ApplicationKeyPath().toCaseFolded().startsWith(path.toCaseFolded() + QLatin1Char('\\'));
}

} // namespace regfile
