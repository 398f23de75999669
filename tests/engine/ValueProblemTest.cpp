/*
 * Checks how valueProblem sorts a typed text into no problem, not a number or out of range. Each
 * table row pairs a text with a decimal separator and the answer expected, and the one
 * parameterised test compares them.
 */
#include "engine/ValueProblem.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ovel::engine;

struct ProblemCase
{
    const char *name;
    std::string text;
    // The separator decides the answer as much as the text does: "1.5" has no problem under "."
    // but is not a number under ",".
    std::string decimal;
    ValueProblem problem;
};

class Problem : public testing::TestWithParam<ProblemCase> {};

TEST_P(Problem, SaysWhyThereIsNoListing)
{
    const ProblemCase &c = GetParam();
    // The quotes make blanks visible in a failure message, as in the row of three spaces.
    EXPECT_EQ(valueProblem(c.text, c.decimal), c.problem) << '"' << c.text << '"';
}

// None does not promise a number: empty text, blanks and a lone separator give it too. Form is
// judged before range, so "1,5e5000" under "." is NotANumber despite its huge exponent.
INSTANTIATE_TEST_SUITE_P(Texts, Problem, testing::Values(
    ProblemCase{"NothingTyped", "", ".", ValueProblem::None},
    ProblemCase{"OnlyBlanks", "   ", ".", ValueProblem::None},
    ProblemCase{"AValue", " 1.5 ", ".", ValueProblem::None},
    ProblemCase{"Zero", "0", ".", ValueProblem::None},
    ProblemCase{"SeparatorAlone", ",", ",", ValueProblem::None},
    ProblemCase{"UnderflowIsZero", "1e-4999", ".", ValueProblem::None},
    ProblemCase{"CommaInAnEnglishLocale", "1,5", ".", ValueProblem::NotANumber},
    ProblemCase{"PointInAGermanLocale", "1.5", ",", ValueProblem::NotANumber},
    ProblemCase{"GroupedAsEnglishWritesIt", "1,572,864.00", ".", ValueProblem::NotANumber},
    ProblemCase{"NarrowNoBreakSpaceGrouping", "1\u202f024,5", ",", ValueProblem::NotANumber},
    ProblemCase{"Letters", "abc", ".", ValueProblem::NotANumber},
    ProblemCase{"LettersAfterAnExponent", "1e5x", ".", ValueProblem::NotANumber},
    ProblemCase{"TwoExponents", "1e5e5", ".", ValueProblem::NotANumber},
    ProblemCase{"BeyondTheExtendedRange", "1e4933", ".", ValueProblem::OutOfRange},
    ProblemCase{"NegativeBeyondTheRange", "-2E4932", ".", ValueProblem::OutOfRange},
    ProblemCase{"ExponentTooLongToRead", "0.0001e5003", ".", ValueProblem::OutOfRange},
    ProblemCase{"NegativeExponentTooLong", "1e-50000 ", ".", ValueProblem::OutOfRange},
    ProblemCase{"ForeignSeparatorAndLongExponent", "1,5e5000", ".", ValueProblem::NotANumber}),
    ovel::test::RowName());

} // namespace
