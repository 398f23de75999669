#pragma once

#include <QString>

#include <string_view>

// The Qt-free parts speak UTF-8 in string views, which need not end in a
// NUL: their texts come to the windows through here, length and all.
inline QString fromUtf8(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}
