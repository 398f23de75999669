#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The rows of a parameterised suite, named, so that ctest and
// --gtest_list_tests show "Texts/Parse.ReadsTheWholeTextOrNothing/LeadingTab"
// rather than a row number or a dump of the row's bytes.
namespace ovel::test {

// A row's name as a test name, which holds only ASCII letters, digits and
// underscores: these are kept, each run of anything else is dropped and the
// word after it capitalised: "utf-16 little endian" becomes
// "Utf16LittleEndian".
inline std::string testName(const std::string &name)
{
    std::string out;
    bool wordStart = true;
    for (const char c : name) {
        const bool lower = c >= 'a' && c <= 'z';
        if (!(lower || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
            wordStart = true;
            continue;
        }
        out += wordStart && lower ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return out;
}

// Names each row: by its `name` field, or, where the name is made from the
// row's values, by a nameOf(row) declared beside its type.
//   INSTANTIATE_TEST_SUITE_P(Texts, Parse, testing::Values(...), ovel::test::RowName());
struct RowName
{
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row> &info) const
    {
        if constexpr (requires { info.param.name; })
            return testName(info.param.name);
        else
            return testName(nameOf(info.param));
    }
};

// Prints a row with a `name` field as that name, where GoogleTest would
// otherwise dump its bytes. A test file brings it beside its row types with
//   using ovel::test::PrintTo;
// in the namespace that holds them, so that GoogleTest's lookup finds it.
template <class Row>
    requires requires(const Row &row) { row.name; }
void PrintTo(const Row &row, std::ostream *out)
{
    *out << row.name;
}

} // namespace ovel::test
