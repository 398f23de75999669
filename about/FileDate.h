#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

// A file's last-write time as a DOS date and time: local time, whole seconds
// rounded down to an even number, years 1980..2107 only. Empty when the time
// is invalid or outside that range.
std::optional<QDateTime> toDosDateTime(const QDateTime &lastWrite);

// The time format without its time-zone field: a DOS time carries no zone,
// so "h:mm:ss AP t" becomes "h:mm:ss AP". Quoted literal text is kept.
QString timeFormatWithoutZone(const QString &format);

// The DOS date in the locale's short date format, then, unless the time is
// exactly midnight, a space and the time in the locale's long time format.
// Empty when the time cannot be held as a DOS date.
QString fileDateText(const QDateTime &lastWrite, const QLocale &locale);
