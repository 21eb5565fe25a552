// pelloway-odds: what a pay table is worth under best play, and whether to
// let a bet ride on the cards seen.
#include "tools/odds/odds_cli.h"

#include <iostream>

int main(int argc, char** argv)
{
    return odds_cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
