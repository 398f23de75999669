/*
 * Tests rewriting a typed value when the unit system changes, so that the new text in the new unit
 * stands for the same quantity. The table covers results that can be written exactly, texts that
 * stay as typed and inputs that give nothing. The separate tests cover a result too long for the
 * field and one beyond the range of long double.
 */
#include "engine/TakeOver.h"
#include "engine/ValueText.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace ovel::engine;

// Zero-based positions in the unit table; the same position is used in the old and the new system.
constexpr int Bit = 0, Kilobyte = 8, Megabyte = 9, Exabyte = 13;
constexpr std::size_t FieldRoom = 30;

struct TakeOverCase
{
    const char *name;
    std::string text;
    std::string decimal;
    UnitSystem from;
    UnitSystem to;
    int unit;
    std::optional<std::string> taken; // nullopt: nothing to take over
};

class TakeOverRow : public testing::TestWithParam<TakeOverCase> {};

TEST_P(TakeOverRow, KeepsTheQuantityInTheNewUnit)
{
    const TakeOverCase &c = GetParam();
    const std::optional<TakenOver> taken = takeOver(c.text, c.decimal, c.from, c.to, c.unit, FieldRoom);
    // This must stop the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(taken.has_value(), c.taken.has_value());
    if (!taken)
        return;
    EXPECT_EQ(taken->text, *c.taken);
    EXPECT_EQ(taken->before, parseValue(c.text, c.decimal));
    // The new value must be what the written text parses to, so text and value cannot drift apart.
    EXPECT_EQ(taken->after, parseValue(taken->text, c.decimal));
}

// A binary kilobyte is 1024 bytes, so 1 becomes 1.024; the other way 1000 / 1024 is 0.9765625.
// Where both units have the same size the text is kept as typed, so "1.50" keeps its zero and
// "2e3" its exponent.
INSTANTIATE_TEST_SUITE_P(Rows, TakeOverRow, testing::Values(
    TakeOverCase{"BinaryKilobyteIsMoreDecimalOnes", "1", ".", UnitSystem::Binary, UnitSystem::Decimal, Kilobyte, "1.024"},
    TakeOverCase{"DecimalKilobyteIsLessOfBinaryOnes", "1", ".", UnitSystem::Decimal, UnitSystem::Binary, Kilobyte, "0.9765625"},
    TakeOverCase{"EveryDigitOfTheExactQuantity", "1", ".", UnitSystem::Binary, UnitSystem::Decimal, Exabyte, "1.152921504606846976"},
    TakeOverCase{"TheLocalesSeparator", "1,5", ",", UnitSystem::Decimal, UnitSystem::Iec, Megabyte, "1,430511474609375"},
    TakeOverCase{"BinaryToIecIsTheSameUnit", "1.50", ".", UnitSystem::Binary, UnitSystem::Iec, Megabyte, "1.50"},
    TakeOverCase{"BitsAreBitsInEverySystem", "2e3", ".", UnitSystem::Binary, UnitSystem::Decimal, Bit, "2e3"},
    TakeOverCase{"ZeroIsNothingToTake", "0", ".", UnitSystem::Binary, UnitSystem::Decimal, Kilobyte, std::nullopt},
    TakeOverCase{"NoNumberIsNothingToTake", "1,5", ".", UnitSystem::Binary, UnitSystem::Decimal, Kilobyte, std::nullopt}),
    ovel::test::RowName());

// Beyond the field's room the nearest extended value is written, in digits
// that read back as it.
TEST(TakeOver, TooManyDigitsForTheFieldGiveTheNearestValue)
{
    // 1000^6 / 1024^6 has 42 characters exactly.
    const std::optional<TakenOver> taken = takeOver("1", ".", UnitSystem::Decimal, UnitSystem::Binary, Exabyte, FieldRoom);
    ASSERT_TRUE(taken);
    EXPECT_LE(taken->text.size(), FieldRoom);
    EXPECT_TRUE(taken->text.starts_with("0.86736173798840354")) << taken->text;
    const long double exact = convert(1.0L, UnitSystem::Decimal, Exabyte, UnitSystem::Binary, Exabyte);
    // Only the ten bytes of the extended format are compared; the rest of a long double is padding
    // with no defined content.
    EXPECT_EQ(std::memcmp(&taken->after, &exact, 10), 0) << taken->text;
}

TEST(TakeOver, AQuantityBeyondTheRangeInTheNewUnitOverflows)
{
    // The factor 1024^6 / 1000^6 is about 1.153, giving about 1.27e4932, above the largest long
    // double of about 1.19e4932. The opposite direction shrinks the number to about 0.95e4932,
    // which fits.
    EXPECT_THROW(takeOver("1.1e4932", ".", UnitSystem::Binary, UnitSystem::Decimal, Exabyte, FieldRoom),
                 std::overflow_error);
    EXPECT_NO_THROW(takeOver("1.1e4932", ".", UnitSystem::Decimal, UnitSystem::Binary, Exabyte, FieldRoom));
}

} // namespace
