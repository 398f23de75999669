#include "engine/ExactRounding.h"

#include "base/LongDoubleBits.h"

#include <cstdint>
#include <vector>

namespace ovel::engine {

namespace {

// A natural number as 32-bit words, the lowest first.
using Natural = std::vector<std::uint32_t>;

constexpr int FiveChunk = 13; // 5^13 is the largest power of five in 32 bits
constexpr std::uint32_t FiveToThe13 = 1220703125;

std::uint32_t powerOfFive(int k)
{
    std::uint32_t p = 1;
    while (k-- > 0)
        p *= 5;
    return p;
}

void multiply(Natural &n, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &word : n) {
        const std::uint64_t product = std::uint64_t(word) * factor + carry;
        word = std::uint32_t(product);
        carry = product >> 32;
    }
    if (carry != 0)
        n.push_back(std::uint32_t(carry));
}

// n = floor(n / divisor). Floors compose: floor(floor(n / a) / b) is
// floor(n / ab), so a power divides chunk by chunk.
void divide(Natural &n, std::uint32_t divisor)
{
    std::uint64_t rest = 0;
    for (auto word = n.rbegin(); word != n.rend(); ++word) {
        const std::uint64_t part = (rest << 32) | *word;
        *word = std::uint32_t(part / divisor);
        rest = part % divisor;
    }
    while (!n.empty() && n.back() == 0)
        n.pop_back();
}

void shiftLeft(Natural &n, int bits)
{
    n.insert(n.begin(), std::size_t(bits / 32), 0);
    if (const int shift = bits % 32; shift != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t &word : n) {
            const std::uint32_t next = word >> (32 - shift);
            word = (word << shift) | carry;
            carry = next;
        }
        if (carry != 0)
            n.push_back(carry);
    }
}

bool bitAt(const Natural &n, int bit)
{
    const std::size_t word = std::size_t(bit / 32);
    return word < n.size() && ((n[word] >> (bit % 32)) & 1) != 0;
}

} // namespace

unsigned __int128 roundedAtPlace(long double x, int twos, int tens, int place)
{
    const base::LongDoubleBits bits = base::bitsOf(x);
    const int field = bits.signAndExponent & base::ExponentField;
    if (bits.mantissa == 0)
        return 0;
    // |x| = mantissa x 2^e; a denormal's exponent is the smallest normal one.
    const int e = (field == 0 ? 1 : field) - base::ExponentBias - 63;

    // The quotient is mantissa x 2^(e + twos + t) x 5^t with t = tens - place:
    // n x 2^-shift / 5^fives, with n an integer.
    const int t = tens - place;
    Natural n{std::uint32_t(bits.mantissa), std::uint32_t(bits.mantissa >> 32)};
    for (int k = t; k > 0; k -= FiveChunk)
        multiply(n, k >= FiveChunk ? FiveToThe13 : powerOfFive(k));
    int shift = -(e + twos + t);
    // At least one bit below the integer part, the one that says "half".
    if (shift < 1) {
        shiftLeft(n, 1 - shift);
        shift = 1;
    }
    for (int k = -t; k > 0; k -= FiveChunk)
        divide(n, k >= FiveChunk ? FiveToThe13 : powerOfFive(k));
    // Half or more of the unit at `place` rounds up: the bit below the
    // integer part, whatever the floors dropped (they only add less than one
    // to what lies below it).
    unsigned __int128 result = 0;
    for (int bit = 126; bit >= 0; --bit)
        result = (result << 1) | unsigned(bitAt(n, bit + shift));
    return result + unsigned(bitAt(n, shift - 1));
}

} // namespace ovel::engine
