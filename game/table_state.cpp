/*
 * Defines the table's shared variables, with the money values starting at zero.
 */
#include "game/table_state.h"

rules::DeckArray Deck;
std::int32_t Cash = 0;
std::int32_t Stake = 0;
std::int32_t LastPayOff = 0;

QString WagerCaption(std::int32_t wager)
{
    return QStringLiteral("$%1").arg(wager);
}
