// MulDiv: a 64-bit product divided with rounding to nearest, halves away from zero.
#include <win32/Strings.h>

#include <climits>
#include <cstdint>

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(nNumber) * nNumerator;
    int64_t quotient = product / nDenominator;
    const int64_t remainder = product % nDenominator;
    // |remainder| < 2^31, so doubling it cannot overflow.
    const int64_t twiceRemainder = remainder < 0 ? -2 * remainder : 2 * remainder;
    const int64_t divisor = nDenominator < 0 ? -static_cast<int64_t>(nDenominator) : nDenominator;
    if (twiceRemainder >= divisor)
        quotient += (product < 0) != (nDenominator < 0) ? -1 : 1;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return static_cast<int>(quotient);
}
