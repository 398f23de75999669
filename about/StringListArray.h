#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// User-interface texts for several languages under small integer keys.
// Language 0 is the fallback for any text missing in another language.
class TdpStringListArray
{
public:
    static constexpr int KeyCount = 100;

    // Languages 0..highestLanguage, each with KeyCount empty texts.
    explicit TdpStringListArray(int highestLanguage);

    // One list per language; callers replace entries in place. Use setText()
    // for a checked replacement.
    std::vector<QStringList> Lists;

    // Replaces the text of key in language lang; a key outside 0..99 throws
    // "List index out of bounds (key)".
    void setText(int lang, int key, const QString &text);
};

// The text of key in lang, or language 0's when that one is empty. A key
// outside 0..99 throws "List index out of bounds (key)" before any fallback.
QString GetLangText(int lang, const TdpStringListArray &table, int key);
