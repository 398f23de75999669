/*
 * Tests the choice of decimal and group separators in layers: one character checked alone, then
 * the pair, then a pair made from raw locale settings, and last the pair read from the C library's
 * current locale. The checks return a message, and an empty one means the text can be used. The
 * last layer depends on process-wide locale state, which its fixture sets up and puts back.
 */
#include "engine/NumericLocale.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

using ovel::test::PrintTo;

using namespace ovel::engine;

struct SeparatorCase
{
    const char *name;
    std::string text;
    bool usable;
};

class SeparatorProblem : public testing::TestWithParam<SeparatorCase>
{
};

TEST_P(SeparatorProblem, RefusesWhatMakesTheListingLie)
{
    const SeparatorCase &c = GetParam();
    // The message is printed as well, so an unexpected refusal shows its reason.
    EXPECT_EQ(separatorProblem(c.text).empty(), c.usable) << separatorProblem(c.text);
}

// Length counts in characters, not bytes: U+202F takes three bytes and passes, while "ab" and the
// lone lead byte C3 fail. Digits, signs and the exponent letter are refused because they already
// have a meaning inside a number.
INSTANTIATE_TEST_SUITE_P(
    Characters, SeparatorProblem,
    testing::Values(SeparatorCase{"Comma", ",", true}, SeparatorCase{"FullStop", ".", true},
                    SeparatorCase{"Apostrophe", "'", true}, SeparatorCase{"NoBreakSpace", "\u00A0", true},
                    SeparatorCase{"NarrowNoBreakSpace", "\u202F", true},
                    SeparatorCase{"ArabicDecimalSeparator", "\u066B", true},
                    SeparatorCase{"Empty", "", false}, SeparatorCase{"TwoCharacters", "ab", false},
                    SeparatorCase{"BrokenUtf8", "\xC3", false}, SeparatorCase{"Zero", "0", false},
                    SeparatorCase{"Nine", "9", false}, SeparatorCase{"Plus", "+", false},
                    SeparatorCase{"Minus", "-", false}, SeparatorCase{"MinusSign", "\u2212", false},
                    SeparatorCase{"CapitalE", "E", false}, SeparatorCase{"SmallE", "e", false},
                    SeparatorCase{"Blank", " ", false}, SeparatorCase{"Tab", "\t", false},
                    SeparatorCase{"Newline", "\n", false}, SeparatorCase{"Escape", "\x1b", false},
                    SeparatorCase{"Delete", "\x7f", false}, SeparatorCase{"C1Control", "\u009B", false},
                    SeparatorCase{"EmSpace", "\u2003", false}, SeparatorCase{"IdeographicSpace", "\u3000", false},
                    SeparatorCase{"RightToLeftOverride", "\u202E", false},
                    SeparatorCase{"ZeroWidthSpace", "\u200B", false}, SeparatorCase{"SoftHyphen", "\u00AD", false},
                    SeparatorCase{"ByteOrderMark", "\uFEFF", false}),
    ovel::test::RowName());

TEST(SeparatorPair, EqualOrEmptyDecimalIsRefusedNoGroupingIsNot)
{
    EXPECT_EQ(separatorPairProblem({".", ","}), "");
    // An empty group separator means no grouping; an empty decimal separator has no such meaning
    // and is refused below.
    EXPECT_EQ(separatorPairProblem({",", ""}), "");
    EXPECT_NE(separatorPairProblem({",", ","}), "");
    EXPECT_NE(separatorPairProblem({"", ","}), "");
    // Being different is not enough: each member must also be acceptable by itself, and a minus
    // sign is not.
    EXPECT_NE(separatorPairProblem({".", "-"}), "");
}

struct SettingsCase
{
    const char *name;
    std::string decimal, thousands;       // as the locale gives them, in UTF-8
    std::string decimalTaken, thousandsTaken;
};

class FromSettings : public testing::TestWithParam<SettingsCase>
{
};

TEST_P(FromSettings, GivesAPairThatCanServe)
{
    const SettingsCase &c = GetParam();
    const Separators s = separatorsFromSettings(c.decimal, c.thousands);
    EXPECT_EQ(s.decimal, c.decimalTaken);
    EXPECT_EQ(s.thousands, c.thousandsTaken);
    // Whatever the settings were, the result has to pass the same check as a pair given directly.
    EXPECT_EQ(separatorPairProblem(s), "");
}

// The decimal separator is settled first and the grouping then has to differ from it. With an
// empty decimal and "." for grouping, the decimal becomes ".", which now equals the grouping, so
// the grouping is dropped. Next to a good decimal, a blank or newline as grouping is dropped too.
INSTANTIATE_TEST_SUITE_P(
    Settings, FromSettings,
    testing::Values(SettingsCase{"English", ".", ",", ".", ","}, SettingsCase{"German", ",", ".", ",", "."},
                    SettingsCase{"NoGrouping", ".", "", ".", ""},
                    SettingsCase{"EqualDropsGrouping", ",", ",", ",", ""},
                    SettingsCase{"LongerThanOneCharacter", "::", "''", ".", ","},
                    SettingsCase{"EmptyDecimal", "", ",", ".", ","},
                    SettingsCase{"EmptyDecimalAgainstFullStop", "", ".", ".", ""},
                    SettingsCase{"DigitDecimal", "0", ",", ".", ","},
                    SettingsCase{"BlankGrouping", ",", " ", ",", ""},
                    SettingsCase{"ControlGrouping", ".", "\n", ".", ""}),
    ovel::test::RowName());

struct LocaleCase
{
    const char *name;
    const char *numeric; // LC_NUMERIC
    const char *ctype;   // LC_CTYPE, whose character set need not be the numeric one's
    std::string decimal, thousands;
};

class FromTheCLibrary : public testing::TestWithParam<LocaleCase>
{
protected:
    // glibc looks for locales in LOCPATH, so it must be set before the first setlocale call of the
    // suite.
    static void SetUpTestSuite() { setenv("LOCPATH", OVEL_TEST_LOCALES, 1); }
    void TearDown() override
    {
        // The locale belongs to the whole process. TearDown also runs after a failed assertion, so
        // later tests start from "C" either way.
        std::setlocale(LC_NUMERIC, "C");
        std::setlocale(LC_CTYPE, "C");
    }
};

TEST_P(FromTheCLibrary, ReadsTheNumericSettingsInTheirCharacterSet)
{
    const LocaleCase &c = GetParam();
    // A failed setlocale leaves the old locale in force, and the test would then read the wrong
    // settings; hence the assertion.
    ASSERT_NE(std::setlocale(LC_NUMERIC, c.numeric), nullptr) << c.numeric << " is not in " OVEL_TEST_LOCALES;
    ASSERT_NE(std::setlocale(LC_CTYPE, c.ctype), nullptr) << c.ctype;
    const Separators s = numericSeparators();
    EXPECT_EQ(s.decimal, c.decimal);
    EXPECT_EQ(s.thousands, c.thousands);
}

// In ISO-8859-1 the no-break space is the single byte A0, which is not valid UTF-8 alone. With a
// UTF-8 LC_CTYPE it still has to come out as U+00A0, so the conversion must follow the character
// set of LC_NUMERIC.
INSTANTIATE_TEST_SUITE_P(
    Locales, FromTheCLibrary,
    testing::Values(LocaleCase{"C", "C", "C", ".", ""},
                    LocaleCase{"English", "en_US.UTF-8", "en_US.UTF-8", ".", ","},
                    LocaleCase{"German", "de_DE.UTF-8", "de_DE.UTF-8", ",", "."},
                    LocaleCase{"Swedish", "sv_SE.UTF-8", "sv_SE.UTF-8", ",", "\u202F"},
                    LocaleCase{"FrenchLatin1", "fr_FR.ISO-8859-1", "fr_FR.ISO-8859-1", ",", "\u00A0"},
                    LocaleCase{"FrenchLatin1NumbersUtf8Text", "fr_FR.ISO-8859-1", "en_US.UTF-8", ",", "\u00A0"},
                    LocaleCase{"SameForBoth", "xx_SAME.UTF-8", "en_US.UTF-8", ",", ""}),
    ovel::test::RowName());

} // namespace
