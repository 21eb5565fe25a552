/*
 * Turns observed counts into a chi-square statistic and that into an upper-tail probability. The
 * tail is a regularized gamma function, computed by a series or a continued fraction, whichever
 * suits x.
 */
#include "tests/hardening/chi_square.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace hardening {
namespace {

constexpr int kMaxIterations = 100000;
constexpr double kEpsilon = 1e-15;

// P(a, x) by its series: e^-x x^a / Γ(a+1) · Σ x^n / ((a+1)...(a+n)).
double LowerBySeries(double a, double x)
{
    // Starting at 1/a turns the formula's Γ(a+1) into the Γ(a) divided out below.
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < kMaxIterations; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
    }
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction e^-x x^a / Γ(a) · 1/(x+1-a- 1·(1-a)/(x+3-a- ...)).
double UpperByContinuedFraction(double a, double x)
{
    constexpr double tiny = std::numeric_limits<double>::min() / kEpsilon;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < kMaxIterations; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        // Keeps d off zero before it is inverted; c likewise divides in the next round.
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1.0) < kEpsilon) break;
    }
    return h * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

} // namespace

double UpperRegularizedGamma(double a, double x)
{
    if (!(a > 0.0) || x < 0.0) throw std::domain_error("UpperRegularizedGamma needs a > 0 and x >= 0");
    if (x == 0.0) return 1.0;
    // Below a + 1 each series term is smaller than the last, as x / (a + n) < 1.
    if (x < a + 1.0) return 1.0 - LowerBySeries(a, x);
    return UpperByContinuedFraction(a, x);
}

double ChiSquarePValue(double statistic, double degreesOfFreedom)
{
    // Statistic 6 with 2 degrees gives a = 1, x = 3 and e^-3, about 0.0498.
    return UpperRegularizedGamma(degreesOfFreedom / 2.0, statistic / 2.0);
}

double ChiSquareStatistic(const std::vector<std::int64_t>& observed, double expected)
{
    double sum = 0.0;
    for (const std::int64_t count : observed) {
        const double diff = double(count) - expected;
        // Counts 8 and 12 with expected 10 add 0.4 each, giving 0.8.
        sum += diff * diff / expected;
    }
    return sum;
}

} // namespace hardening
