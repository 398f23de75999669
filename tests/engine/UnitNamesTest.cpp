#include "engine/UnitNames.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ovel::engine;

// The names a unit goes by, read the plain way: the binary table's symbols
// and names, the IEC table's, the SI symbols and "kb", the first match
// winning. What the lookup table must agree with on every text.
UnitChoice readingByWalk(std::string_view name, UnitSystem listed)
{
    const UnitSystem stepping = listed == UnitSystem::Decimal ? UnitSystem::Decimal : UnitSystem::Binary;
    for (const auto &[table, system] : {std::pair{&Units, stepping}, std::pair{&IecUnits, UnitSystem::Iec}}) {
        for (int i = 0; i < UnitCount; ++i)
            if (unitSymbol((*table)[std::size_t(i)]) == name)
                return {system, i};
        for (int i = 0; i < UnitCount; ++i)
            if ((*table)[std::size_t(i)].selectorText == name)
                return {system, i};
    }
    for (int i = 0; i < UnitCount; ++i)
        if (unitSymbol(DecimalUnits[std::size_t(i)]) == name)
            return {stepping, i};
    if (name == "kb")
        return {stepping, 1};
    return {};
}

// Every name, and texts a byte away from one (another case, a byte cut off
// or added, a zero byte among them), plus random short words, read as the
// walk reads them in each listing.
TEST(UnitNames, ReadAsAWalkThroughTheTablesReadsThem)
{
    std::vector<std::string> texts = {"", "k", "kbi", "KiBi", "bits", "Kilobyte", "exabyte ", " KB", "kilobytes"};
    for (const auto *table : {&Units, &IecUnits, &DecimalUnits})
        for (const Unit &unit : *table)
            for (const std::string_view name : {unitSymbol(unit), unit.selectorText}) {
                const std::string text(name);
                texts.push_back(text);
                texts.push_back(text.substr(1));
                texts.push_back(text.substr(0, text.size() - 1));
                texts.push_back(text + '\0');
                texts.push_back(std::string(1, '\0') + text);
                texts.push_back(text + 's');
                for (std::size_t i = 0; i < text.size(); ++i) {
                    std::string other = text;
                    other[i] = char(other[i] ^ 0x20);
                    texts.push_back(other);
                }
            }
    std::mt19937 random(1536);
    const std::string letters = "bBiIkKmMgGtTpPeEyYt";
    for (int i = 0; i < 20000; ++i) {
        std::string word(std::size_t(1 + random() % 9), ' ');
        for (char &c : word)
            c = letters[random() % letters.size()];
        texts.push_back(word);
    }
    for (const UnitSystem listed : UnitSystems)
        for (const std::string &text : texts) {
            const UnitChoice expected = readingByWalk(text, listed);
            const UnitChoice read = unitFromName(text, listed);
            ASSERT_EQ(read.unit, expected.unit) << '"' << text << "\" in listing " << systemName(listed);
            if (expected.unit >= 0) {
                ASSERT_EQ(read.system, expected.system) << '"' << text << '"';
                // What readers rely on to pass over words that cannot be names.
                for (const char c : text)
                    ASSERT_TRUE(isNameLetter(c)) << '"' << text << '"';
            }
        }
}

} // namespace
