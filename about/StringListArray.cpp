#include "about/StringListArray.h"

#include <stdexcept>
#include <string>

namespace {

// The same message a string list gives for a bad index, so callers and the
// error box show one wording whichever path raised it.
[[noreturn]] void throwIndexError(int key)
{
    throw std::out_of_range("List index out of bounds (" + std::to_string(key) + ")");
}

void checkKey(const QStringList &list, int key)
{
    if (key < 0 || key >= list.size())
        throwIndexError(key);
}

} // namespace

TdpStringListArray::TdpStringListArray(int highestLanguage)
    : Lists(static_cast<std::size_t>(highestLanguage < 0 ? 0 : highestLanguage + 1))
{
    for (QStringList &list : Lists) {
        list.reserve(KeyCount);
        for (int key = 0; key < KeyCount; ++key)
            list.append(QString());
    }
}

void TdpStringListArray::setText(int lang, int key, const QString &text)
{
    QStringList &list = Lists.at(static_cast<std::size_t>(lang));
    checkKey(list, key);
    list[key] = text;
}

QString GetLangText(int lang, const TdpStringListArray &table, int key)
{
    const QStringList &list = table.Lists.at(static_cast<std::size_t>(lang));
    checkKey(list, key);
    if (!list.at(key).isEmpty())
        return list.at(key);
    const QStringList &fallback = table.Lists.at(0);
    checkKey(fallback, key);
    return fallback.at(key);
}
