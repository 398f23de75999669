#include "engine/Digits.h"

#include "base/LongDoubleBits.h"
#include "engine/DigitsDetail.h"
#include "engine/PowersOfTen.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

// The digits come from y = |x| x 10^s, with s chosen so that y has 19 or 20
// integer digits: its integer part holds the 18 digits and the one or two
// below them, and whether y has a fraction settles the ties. The power of ten
// comes from tables cut to 192 bits, so y is known to within a few parts in
// 2^190; that is enough for every value unless y lies almost exactly on an
// integer. Exact integers are recognised by divisibility, and anything else
// that close is settled exactly on big integers; none of millions of random
// values across the range has come that close.
namespace ovel::engine {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr u128 TenTo18 = 1'000'000'000'000'000'000u;
constexpr u128 TenTo19 = TenTo18 * 10;

// base^k for k = 0..N-1.
template<std::size_t N>
constexpr std::array<u64, N> powersOf(u64 base)
{
    std::array<u64, N> powers{};
    u64 power = 1;
    for (u64 &p : powers) {
        p = power;
        power *= base;
    }
    return powers;
}

// The powers of five and of ten that fit in 64 bits.
constexpr std::array<u64, 28> PowerOf5 = powersOf<28>(5);
constexpr std::array<u64, 20> TenToThe = powersOf<20>(10);

// n / 10^j for each j below N, a function each: the compiler turns a
// division by a constant into a multiplication, where a division
// instruction took as long as the rest of a short number's digits.
template<std::size_t... J>
constexpr std::array<u64 (*)(u64), sizeof...(J)> dividersByTenToThe(std::index_sequence<J...>)
{
    return {+[](u64 n) { return n / TenToThe[J]; }...};
}
constexpr auto DividedByTenToThe = dividersByTenToThe(std::make_index_sequence<TenToThe.size()>());

// "00" "01" ... "99": the two digits of each number below 100.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int n = 0; n < 100; ++n) {
        pairs[std::size_t(2 * n)] = char('0' + n / 10);
        pairs[std::size_t(2 * n + 1)] = char('0' + n % 10);
    }
    return pairs;
}();

// An extended value's fields, read from its bits: the magnitude is
// mantissa x 2^exponent, and field is the biased exponent (0 for zero and
// denormals, 0x7FFF for infinities and NaN). Reading bits instead of
// comparing spares a denormal the processor's slow path for it.
struct Binary
{
    u64 mantissa;
    int exponent;
    int field;
    bool negative;
};

Binary binaryOf(const base::LongDoubleBits &bits)
{
    Binary b;
    b.mantissa = bits.mantissa;
    b.field = bits.signAndExponent & base::ExponentField;
    b.exponent = b.field - base::ExponentBias - 63;
    b.negative = (bits.signAndExponent & base::SignBit) != 0;
    return b;
}

// The scale s that puts |x| x 10^s in [10^18, 10^20): |x| lies in
// [2^t, 2^(t+1)) and 2^t in [10^k, 10^(k+1)) with k = floor(t log10 2).
// The shift by 52 gives that floor for every t within +-16700, which covers
// the products x x 2^twos that stay within 10^+-4950 as well.
int scaleFor(const Binary &b)
{
    const __int128 t = b.exponent + 63;
    return 18 - int((t * powers::Log10Of2) >> 52);
}

// 10^scale as a 192-bit mantissa and exponent, below the true power by less
// than 3 units of the mantissa's last place: a block power times a small one.
constexpr powers::Power productOfPowers(int scale)
{
    const int block = scale >= 0 ? scale / powers::Step : -((-scale + powers::Step - 1) / powers::Step);
    const powers::Power &big = powers::Block[block - powers::MinBlock];
    const powers::Power &small = powers::Small[scale - block * powers::Step];

    // The product of the two mantissas, 384 bits, of which the top 192 stay.
    u64 product[6] = {};
    for (int i = 0; i < 3; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 3; ++j) {
            const u128 sum = u128(big.word[i]) * small.word[j] + product[i + j] + carry;
            product[i + j] = u64(sum);
            carry = sum >> 64;
        }
        product[i + 3] = u64(carry);
    }
    powers::Power power;
    power.exponent = big.exponent + small.exponent;
    if (product[5] >> 63) {
        for (int k = 0; k < 3; ++k)
            power.word[k] = product[k + 3];
        power.exponent += 192;
    } else {
        for (int k = 0; k < 3; ++k)
            power.word[k] = (product[k + 3] << 1) | (product[k + 2] >> 63);
        power.exponent += 191;
    }
    return power;
}

// The products for the scales that ordinary values need, made while
// compiling: the product costs as much as the rest of the digits.
constexpr int CommonMin = -128;
constexpr int CommonCount = 256;
constexpr std::array<powers::Power, CommonCount> Common = [] {
    std::array<powers::Power, CommonCount> table{};
    for (int i = 0; i < CommonCount; ++i)
        table[std::size_t(i)] = productOfPowers(CommonMin + i);
    return table;
}();

powers::Power powerOfTen(int scale)
{
    const unsigned index = unsigned(scale - CommonMin);
    return index < unsigned(CommonCount) ? Common[index] : productOfPowers(scale);
}

// An unsigned 320-bit number, words low to high.
struct Wide
{
    u64 word[5];
};

// mantissa x power + addend (the sum stays below 2^256 for the addends used).
Wide multiplyAdd(u64 mantissa, const powers::Power &power, u128 addend)
{
    Wide w;
    u128 carry = addend;
    for (int j = 0; j < 3; ++j) {
        const u128 product = u128(mantissa) * power.word[j] + u64(carry);
        w.word[j] = u64(product);
        carry = (carry >> 64) + (product >> 64);
    }
    w.word[3] = u64(carry);
    w.word[4] = 0;
    return w;
}

// digits x power, below 2^320.
Wide multiply(u128 digits, const powers::Power &power)
{
    Wide w = multiplyAdd(u64(digits), power, 0);
    const Wide high = multiplyAdd(u64(digits >> 64), power, 0);
    u128 carry = 0;
    for (int i = 1; i < 5; ++i) {
        const u128 sum = u128(w.word[i]) + high.word[i - 1] + carry;
        w.word[i] = u64(sum);
        carry = sum >> 64;
    }
    return w;
}

// The 128 bits of w from bit `shift` up (0 <= shift <= 320).
u128 bitsFrom(const Wide &w, int shift)
{
    const int word = shift / 64;
    const int bit = shift % 64;
    const auto at = [&](int i) -> u128 { return i < 5 ? w.word[i] : 0; };
    if (bit == 0)
        return at(word) | (at(word + 1) << 64);
    return (at(word) >> bit) | (at(word + 1) << (64 - bit)) | (at(word + 2) << (128 - bit));
}

// Whether the bits of w below bit `shift` are all zero.
bool lowBitsZero(const Wide &w, int shift)
{
    const int word = shift / 64;
    for (int i = 0; i < word; ++i)
        if (w.word[i] != 0)
            return false;
    return shift % 64 == 0 || (w.word[word] & ((u64(1) << (shift % 64)) - 1)) == 0;
}

// Whether mantissa x 2^exponent x 10^scale is an integer. With s >= 0 that is
// m x 5^s x 2^(e+s); with s < 0 it is m x 2^(e+s) / 5^-s, and 5^-s can only
// divide a 64-bit mantissa up to 5^27.
bool isInteger(const Binary &b, int scale)
{
    const int twos = __builtin_ctzll(b.mantissa) + b.exponent + scale;
    if (twos < 0)
        return false;
    return scale >= 0 || (-scale < int(PowerOf5.size()) && b.mantissa % PowerOf5[std::size_t(-scale)] == 0);
}

// A non-negative big integer, 32-bit limbs low to high.
using Big = std::vector<std::uint32_t>;

Big bigOf(u128 value)
{
    Big big;
    for (; value != 0; value >>= 32)
        big.push_back(std::uint32_t(value));
    return big;
}

void multiplyBy(Big &big, std::uint32_t factor)
{
    u64 carry = 0;
    for (std::uint32_t &limb : big) {
        const u64 product = u64(limb) * factor + carry;
        limb = std::uint32_t(product);
        carry = product >> 32;
    }
    if (carry != 0)
        big.push_back(std::uint32_t(carry));
}

void multiplyByPowerOf5(Big &big, int count)
{
    constexpr std::uint32_t FiveTo13 = 1'220'703'125;
    for (; count >= 13; count -= 13)
        multiplyBy(big, FiveTo13);
    multiplyBy(big, std::uint32_t(PowerOf5[std::size_t(count)]));
}

void shiftLeft(Big &big, int bits)
{
    if (big.empty())
        return;
    big.insert(big.begin(), std::size_t(bits / 32), 0);
    if (bits % 32 != 0) {
        std::uint32_t carry = 0;
        for (std::size_t i = std::size_t(bits / 32); i < big.size(); ++i) {
            const std::uint32_t limb = big[i];
            big[i] = (limb << (bits % 32)) | carry;
            carry = limb >> (32 - bits % 32);
        }
        if (carry != 0)
            big.push_back(carry);
    }
}

// -1, 0 or 1 as a < b, a == b, a > b (no leading zero limbs).
int compare(const Big &a, const Big &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// floor(|x| x 10^s) and whether anything follows the point, for s = scaleFor.
struct Scaled
{
    u128 integer;
    bool fraction;
    int scale;
};

bool scaledAtLeast(const Binary &b, int scale, unsigned __int128 n);

Scaled scaled(const Binary &b, bool settleExactly)
{
    Scaled result;
    result.scale = scaleFor(b);
    const powers::Power power = powerOfTen(result.scale);
    const int shift = -(b.exponent + power.exponent);
    // The true y x 2^shift lies in [low, low + 3 x mantissa).
    const Wide low = multiplyAdd(b.mantissa, power, 0);
    const Wide high = multiplyAdd(b.mantissa, power, u128(b.mantissa) * 3 - 1);
    const u128 lower = bitsFrom(low, shift);
    const u128 upper = bitsFrom(high, shift);

    if (isInteger(b, result.scale)) {
        result.fraction = false;
        result.integer = lowBitsZero(low, shift) ? lower : lower + 1;
    } else {
        result.fraction = true;
        result.integer = lower;
        if (settleExactly || upper != lower) {
            // Start one below the bound and step up while y reaches the next
            // integer, so that both answers of the comparison are used.
            result.integer = lower - 1;
            while (scaledAtLeast(b, result.scale, result.integer + 1))
                ++result.integer;
        }
    }
    return result;
}

// y / Divisor and y % Divisor for y < 2^67, in 64-bit halves by constants,
// sparing a 128-bit division: y = high x 2^64 + low and 2^64 = q x Divisor + r.
template<u64 Divisor>
std::pair<u64, u64> dividedBy(u128 y)
{
    constexpr u64 q = ~u64(0) / Divisor;
    constexpr u64 r = ~u64(0) % Divisor + 1;
    const u64 high = u64(y >> 64);
    const u64 low = u64(y);
    const u64 part = high * r + low % Divisor;
    return {high * q + low / Divisor + part / Divisor, part % Divisor};
}

// The digits of a non-zero b, whose exponent may lie outside the extended
// range as long as its value stays within 10^-4950 .. 10^4950.
Digits digitsOf(const Binary &b, bool settleExactly)
{
    Digits result;
    result.negative = b.negative;

    const Scaled y = scaled(b, settleExactly);
    // Round the 19 or 20 digits to 18, to nearest with ties to even.
    const bool twenty = y.integer >= TenTo19;
    const u64 divisor = twenty ? 100 : 10;
    const auto [quotient, rest] = twenty ? dividedBy<100>(y.integer) : dividedBy<10>(y.integer);
    u64 lead = quotient;
    if (rest > divisor / 2 || (rest == divisor / 2 && (y.fraction || lead % 2 == 1)))
        ++lead;
    result.exponent = (twenty ? 20 : 19) - y.scale;
    if (lead == TenTo18) {
        lead /= 10;
        ++result.exponent;
    }
    result.count = Digits::Max;
    // Two halves of nine digits on 32 bits, which do not wait on each other,
    // each two digits at a time from its last pair to its first digit.
    const auto putNine = [&result](std::uint32_t value, int at) {
        for (int i = at + 7; i > at; i -= 2) {
            const std::size_t pair = std::size_t(value % 100) * 2;
            value /= 100;
            result.digit[std::size_t(i)] = DigitPairs[pair];
            result.digit[std::size_t(i) + 1] = DigitPairs[pair + 1];
        }
        result.digit[std::size_t(at)] = char('0' + value);
    };
    static_assert(Digits::Max == 18);
    constexpr u64 TenTo9 = 1'000'000'000;
    putNine(std::uint32_t(lead / TenTo9), 0);
    putNine(std::uint32_t(lead % TenTo9), 9);
    return result;
}

Digits digitsOf(long double x, bool settleExactly)
{
    const Binary b = binaryOf(base::bitsOf(x));
    if (b.field == base::ExponentField)
        throw std::overflow_error("Floating point overflow");
    if (b.field == 0) // zero and denormals print as zero
        return Digits{};
    return digitsOf(b, settleExactly);
}

bool scaledAtLeast(const Binary &b, int scale, unsigned __int128 n)
{
    // Compare mantissa x 5^s x 2^(e+s) with n for s >= 0, and
    // mantissa x 2^(e+s) with n x 5^-s for s < 0.
    Big left = bigOf(b.mantissa);
    Big right = bigOf(n);
    if (scale >= 0)
        multiplyByPowerOf5(left, scale);
    else
        multiplyByPowerOf5(right, -scale);
    const int twos = b.exponent + scale;
    if (twos >= 0)
        shiftLeft(left, twos);
    else
        shiftLeft(right, -twos);
    return compare(left, right) >= 0;
}

} // namespace

Digits significantDigits(long double x)
{
    return digitsOf(x, false);
}

Digits significantDigits(long double x, int twos)
{
    Binary b = binaryOf(base::bitsOf(x));
    if (b.field == base::ExponentField)
        throw std::overflow_error("Floating point overflow");
    if (b.mantissa == 0)
        return Digits{};
    if (b.field == 0) // a denormal's exponent is that of the smallest normal values
        ++b.exponent;
    // The top bit in place, as the scale and the tables expect.
    const int leadingZeros = __builtin_clzll(b.mantissa);
    b.mantissa <<= leadingZeros;
    b.exponent += twos - leadingZeros;
    return digitsOf(b, false);
}

Digits cutDigits(Digits digits, int w)
{
    if (digits.isZero() || w < 0)
        return Digits{};
    if (w < digits.count) {
        const bool roundUp = digits.digit[w] >= '5';
        digits.count = w;
        if (roundUp) {
            int i = w - 1;
            while (i >= 0 && digits.digit[i] == '9')
                --i;
            if (i >= 0) {
                ++digits.digit[i];
                digits.count = i + 1; // the nines that carried are zeros now
            } else {
                digits.digit[0] = '1';
                digits.count = 1;
                ++digits.exponent;
            }
        }
    }
    while (digits.count > 0 && digits.digit[digits.count - 1] == '0')
        --digits.count;
    if (digits.isZero())
        return Digits{};
    return digits;
}

// The answer comes through a reference rather than an optional, which the
// caller read back through memory more slowly than the rest of the work.
bool shortHundredths(long double x, std::uint64_t &hundredths)
{
    return shortHundredths(base::bitsOf(x), hundredths);
}

bool shortHundredths(const base::LongDoubleBits &bits, std::uint64_t &hundredths)
{
    const Binary b = binaryOf(bits);
    if (b.field == 0 || b.field == base::ExponentField)
        return false;
    // |x| = odd x 2^twos exactly.
    const int zeros = __builtin_ctzll(b.mantissa);
    const u64 odd = b.mantissa >> zeros;
    const int twos = b.exponent + zeros;
    constexpr u64 HundredthsMax = TenTo18 - 1; // below 10^16
    if (twos >= 0) {
        // An integer below 10^16 < 2^54 has at most 16 digits.
        if (twos > 53 || (u128(odd) << twos) > HundredthsMax / 100)
            return false;
        hundredths = (odd << twos) * 100;
        return true;
    }
    // |x| = odd x 5^k / 10^k, below 2^127 over a power of ten.
    const int k = -twos;
    if (k >= int(PowerOf5.size()))
        return false;
    const u128 exact = u128(odd) * PowerOf5[std::size_t(k)];
    // The 18 significant digits, ties to even, as significantDigits has them:
    // |x| = kept x 10^(dropped - k).
    u128 kept = exact;
    int dropped = 0;
    if (exact >= TenTo18) {
        while (exact >= TenTo18 * TenToThe[std::size_t(dropped)])
            if (++dropped == int(TenToThe.size()))
                return false; // 10^10 at least
        // Dropping more digits than the k decimals means 10^16 at least.
        if (dropped > k)
            return false;
        // exact / 10^dropped is m / 2^dropped for m = odd x 5^(k - dropped):
        // the quotient and the rest come from shifts, where a 128-bit
        // division cost as much as the whole number's text.
        const u128 m = u128(odd) * PowerOf5[std::size_t(k - dropped)];
        kept = m >> dropped;
        const u128 rest = m & ((u128(1) << dropped) - 1);
        const u128 half = u128(1) << (dropped - 1);
        if (rest > half || (rest == half && kept % 2 == 1))
            ++kept;
    }
    // Those digits cut after the second decimal, half away from zero.
    const int scale = dropped - k + 2;
    if (scale >= 0) { // at most 2, as dropped <= k
        const u128 scaled = kept * TenToThe[std::size_t(scale)];
        hundredths = u64(scaled);
        return scaled <= HundredthsMax;
    }
    // Half a hundredth is 5 x 10^(-scale - 1); from -scale = 20 on it exceeds
    // the 18 digits.
    if (-scale >= 20) {
        hundredths = 0;
        return true;
    }
    const u64 hundredth = TenToThe[std::size_t(-scale)];
    hundredths = DividedByTenToThe[std::size_t(-scale)](u64(kept) + hundredth / 2);
    return hundredths <= HundredthsMax;
}

std::optional<long double> nearestValue(unsigned __int128 digits, int exponent)
{
    if (digits == 0 || digits >> 127 != 0 || exponent > powers::MaxScale)
        return std::nullopt;
    if (exponent < powers::MinScale) // below 10^38 x 10^-4990, under half the smallest denormal
        return 0.0L;
    // The true product lies in [low, low + 3 x digits) x 2^power.exponent.
    const powers::Power power = powerOfTen(exponent);
    const Wide low = multiply(digits, power);
    int topWord = 4;
    while (low.word[topWord] == 0) // the power alone is above 2^191
        --topWord;
    const int length = 64 * topWord + 64 - __builtin_clzll(low.word[topWord]);
    // Cut after 64 significant bits, or fewer where the result is denormal
    // (its last bit stays at 2^-16445).
    const int binaryExponent = length - 64 + power.exponent;
    const int field = binaryExponent + 63 + base::ExponentBias;
    const int denormalBits = field < 1 ? 1 - field : 0;
    constexpr u64 Half = u64(1) << 63;
    constexpr u64 Margin = 16;
    if (field >= base::ExponentField)
        return std::nullopt;
    if (denormalBits > 64) {
        // Below half the smallest denormal, so zero, unless the error could
        // carry the value into the next binary place, up to that half.
        if (denormalBits == 65 && u64(bitsFrom(low, length - 64)) >= ~u64(0) - Margin)
            return std::nullopt;
        return 0.0L;
    }
    const int cut = length - 64 + denormalBits;

    u64 mantissa = u64(bitsFrom(low, cut));
    // The 64 bits below the cut decide the rounding. The error, below
    // 4 x digits, lies more than 60 bits below them (the power has 192 bits,
    // of which the cut keeps 64 and looks at 64 more), so it carries at most
    // 1 into them, and a margin of 16 around the half and the top is safe.
    const u64 below = u64(bitsFrom(low, cut - 64));
    bool up;
    if (below < Half - Margin)
        up = false;
    else if (below >= Half + Margin && below < ~u64(0) - Margin)
        up = true;
    else
        return std::nullopt;

    int newField = denormalBits > 0 ? 0 : field;
    if (up && ++mantissa == 0) { // all ones carried into a new binary digit
        mantissa = Half;
        ++newField;
    } else if (denormalBits > 0 && mantissa >> 63 != 0) {
        newField = 1; // a denormal rounded up to the smallest normal value
    }
    if (newField >= base::ExponentField)
        return std::nullopt;
    return base::longDoubleOf({mantissa, std::uint16_t(newField)});
}

namespace detail {

bool scaledAtLeast(long double x, int scale, unsigned __int128 n)
{
    return ovel::engine::scaledAtLeast(binaryOf(base::bitsOf(x)), scale, n);
}

Digits significantDigitsSettledExactly(long double x)
{
    return digitsOf(x, true);
}

} // namespace detail

} // namespace ovel::engine
