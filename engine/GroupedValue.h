#pragma once

#include <string>
#include <string_view>

// Value texts with their digits grouped, as the listings write them
// ("2,097,152.00", "2.097.152,00", "2 097 152,00" with U+202F), read back.
namespace ovel::engine {

// Whether `text` groups its integer digits as a listing does, and then the
// text without the grouping in `ungrouped` (anything after the digits, such
// as the decimals or a glued unit, copied as it is). Well formed means: an
// optional sign, a first group of one to three digits not starting with 0,
// then groups of exactly three digits, each after one `thousands`, and no
// `thousands` anywhere else. False (and `ungrouped` untouched) when the text
// holds no `thousands`, when `thousands` is empty, and when the grouping is
// not well formed: such a text is left to fail as a number, since "1,5" or
// "12,3456" could mean more than one value.
bool ungroupValue(std::string_view text, std::string_view thousands, std::string &ungrouped);

} // namespace ovel::engine
