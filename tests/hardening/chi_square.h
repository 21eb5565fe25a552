#pragma once

#include <cstdint>
#include <vector>

namespace hardening {

// The regularized upper incomplete gamma function Q(a, x) = Γ(a, x) / Γ(a),
// for a > 0 and x >= 0: a power series below x = a + 1, a continued fraction
// (modified Lentz) above it, both in log space so that large a does not
// overflow.
double UpperRegularizedGamma(double a, double x);

// The chance that a chi-square variable with `degreesOfFreedom` reaches
// `statistic` or more: Q(df / 2, statistic / 2).
double ChiSquarePValue(double statistic, double degreesOfFreedom);

// Pearson's statistic of observed counts against one common expected count.
double ChiSquareStatistic(const std::vector<std::int64_t>& observed, double expected);

} // namespace hardening
