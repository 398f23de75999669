#include "about/StringListArray.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

std::string errorOf(auto &&call)
{
    try {
        call();
    } catch (const std::out_of_range &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(StringListArray, CreatesOneListPerLanguageWithHundredEmptyTexts)
{
    const TdpStringListArray table(5);
    ASSERT_EQ(table.Lists.size(), 6u);
    for (const QStringList &list : table.Lists) {
        ASSERT_EQ(list.size(), 100);
        for (const QString &text : list)
            EXPECT_TRUE(text.isEmpty());
    }
}

TEST(StringListArray, FallsBackToLanguageZeroForEmptyTexts)
{
    TdpStringListArray table(5);
    table.setText(0, 3, QStringLiteral("Version"));
    table.setText(1, 4, QStringLiteral("Tack"));
    table.setText(0, 4, QStringLiteral("Thanks"));
    table.setText(0, 99, QStringLiteral("last"));
    table.setText(1, 7, QStringLiteral("only Swedish"));

    for (int lang = 0; lang <= 5; ++lang)
        EXPECT_EQ(GetLangText(lang, table, 3), QStringLiteral("Version")) << lang;
    EXPECT_EQ(GetLangText(1, table, 4), QStringLiteral("Tack"));
    EXPECT_EQ(GetLangText(2, table, 4), QStringLiteral("Thanks"));
    EXPECT_EQ(GetLangText(5, table, 99), QStringLiteral("last"));
    EXPECT_TRUE(GetLangText(3, table, 50).isEmpty());
    // A text only in another language is never borrowed by language 0.
    EXPECT_TRUE(GetLangText(0, table, 7).isEmpty());

    // Emptying a text again brings back the fallback.
    table.setText(1, 4, QString());
    EXPECT_EQ(GetLangText(1, table, 4), QStringLiteral("Thanks"));
}

TEST(StringListArray, SetTextReplacesRatherThanInserts)
{
    TdpStringListArray table(1);
    table.setText(1, 10, QStringLiteral("a"));
    table.setText(1, 10, QStringLiteral("b"));
    EXPECT_EQ(table.Lists[1].size(), 100);
    EXPECT_EQ(table.Lists[1][10], QStringLiteral("b"));
    EXPECT_TRUE(table.Lists[1][11].isEmpty());

    // Direct replacement in Lists is read the same way.
    table.Lists[1][12] = QStringLiteral("direct");
    EXPECT_EQ(GetLangText(1, table, 12), QStringLiteral("direct"));
}

class StringListArrayBadKey : public testing::TestWithParam<int>
{
};

TEST_P(StringListArrayBadKey, IsRefusedWithTheIndexError)
{
    const int key = GetParam();
    TdpStringListArray table(2);
    const std::string expected = "List index out of bounds (" + std::to_string(key) + ")";

    EXPECT_EQ(errorOf([&] { GetLangText(0, table, key); }), expected);
    EXPECT_EQ(errorOf([&] { GetLangText(2, table, key); }), expected);
    EXPECT_EQ(errorOf([&] { table.setText(1, key, QStringLiteral("x")); }), expected);
    for (const QStringList &list : table.Lists)
        EXPECT_EQ(list.size(), 100);
}

TEST(StringListArray, BadKeyFailsOnTheRequestedLanguageBeforeAnyFallback)
{
    // Language 0 is longer than language 1 here, so only a check on
    // language 1's own list refuses key 100.
    TdpStringListArray table(1);
    table.Lists[0].append(QStringLiteral("beyond"));
    EXPECT_EQ(errorOf([&] { GetLangText(1, table, 100); }), "List index out of bounds (100)");
    EXPECT_EQ(GetLangText(0, table, 100), QStringLiteral("beyond"));
}

// Named by the key, a minus sign spelt out, since a test name holds only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, StringListArrayBadKey, testing::Values(100, -1, 1000, -2147483647 - 1),
                         [](const testing::TestParamInfo<int> &info) {
                             const long long key = info.param;
                             return key < 0 ? "Minus" + std::to_string(-key) : std::to_string(key);
                         });
