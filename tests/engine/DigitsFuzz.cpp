// Any extended value: the fast digits equal the old exact method's, and
// scaling by a power of two on the bits equals the processor's multiplication.
#include "Digits.h"
#include "PowerOfTwo.h"
#include "ReferenceDigits.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameDigits(const ovel::engine::Digits &a, const ovel::engine::Digits &b)
{
    return a.count == b.count && a.exponent == b.exponent && a.negative == b.negative
        && std::memcmp(a.digit.data(), b.digit.data(), std::size_t(a.count)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 11)
        return 0;
    // Ten bytes of the extended format, made into a value arithmetic can
    // produce: the explicit top mantissa bit is set exactly for normal values.
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
    std::memcpy(&mantissa, data, sizeof mantissa);
    std::memcpy(&signAndExponent, data + 8, sizeof signAndExponent);
    const int field = signAndExponent & 0x7FFF;
    if (field == 0x7FFF)
        return 0;
    if (field == 0)
        mantissa &= ~(std::uint64_t(1) << 63);
    else
        mantissa |= std::uint64_t(1) << 63;
    long double x = 0.0L;
    std::memcpy(&x, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char *>(&x) + 8, &signAndExponent, sizeof signAndExponent);

    check(sameDigits(ovel::engine::significantDigits(x), ovel::engine::reference::significantDigits(x)));

    // Steps of up to +-127, which cross into and out of the denormal range.
    const int exponent = static_cast<std::int8_t>(data[10]);
    const long double expected = x * std::ldexp(1.0L, exponent);
    const long double got = ovel::engine::timesPowerOfTwo(x, exponent);
    check(std::memcmp(&expected, &got, 10) == 0);
    return 0;
}
