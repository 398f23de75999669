// Any extended value: the fast digits equal the old exact method's (and so
// do the fixed form's short hundredths), and
// scaling by a power of two on the bits equals the processor's multiplication.
// Any integer of up to 128 bits and exponent: the value the tables read
// equals the C library's.
#include "engine/Digits.h"
#include "engine/PowerOfTwo.h"
#include "tests/engine/ReferenceDigits.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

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
    // The fixed form's fast path, where it answers, agrees with the digits.
    if (std::uint64_t hundredths = 0; ovel::engine::shortHundredths(x, hundredths))
        check(hundredths == ovel::engine::reference::fixedHundredths(x));

    // Steps of up to +-127, which cross into and out of the denormal range.
    const int exponent = static_cast<std::int8_t>(data[10]);
    const long double expected = x * std::ldexp(1.0L, exponent);
    const long double got = ovel::engine::timesPowerOfTwo(x, exponent);
    check(std::memcmp(&expected, &got, 10) == 0);

    if (size < 29)
        return 0;
    std::uint64_t low, high;
    std::uint16_t exponentBits;
    std::memcpy(&low, data + 11, sizeof low);
    std::memcpy(&high, data + 19, sizeof high);
    std::memcpy(&exponentBits, data + 27, sizeof exponentBits);
    const unsigned __int128 digits = ((unsigned __int128)high << 64 | low) >> (data[10] & 0x7F);
    const int decimalExponent = int(exponentBits % 10000) - 5000;
    const std::optional<long double> nearest = ovel::engine::nearestValue(digits, decimalExponent);
    if (nearest) {
        std::string text;
        for (unsigned __int128 rest = digits; rest != 0; rest /= 10)
            text.insert(text.begin(), char('0' + int(rest % 10)));
        text += 'e';
        text += std::to_string(decimalExponent);
        const long double library = std::strtold(text.c_str(), nullptr);
        check(std::memcmp(&*nearest, &library, 10) == 0);
    }
    return 0;
}
