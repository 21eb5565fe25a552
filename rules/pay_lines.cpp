#include "rules/pay_lines.h"

namespace rules {

int Classify(const Hand& cards)
{
    for (const PayLine& line : kPayLinesBestFirst)
        if (line.holds(cards)) return line.number;
    return kNoPayLine;
}

} // namespace rules
