/*
 * Turns a file's last-write time into display text: the time is first narrowed to what a DOS date
 * can hold, then written in the locale's formats with the zone field removed. A time that does not
 * fit gives an empty string, not an error.
 */
#include "about/FileDate.h"

std::optional<QDateTime> toDosDateTime(const QDateTime &lastWrite)
{
    if (!lastWrite.isValid())
        return std::nullopt;
    // The year is checked after this conversion, so a moment close to New Year 1980 can pass in
    // one time zone and fail in another.
    const QDateTime local = lastWrite.toLocalTime();
    const QDate date = local.date();
    if (date.year() < 1980 || date.year() > 2107)
        return std::nullopt;
    const QTime time = local.time();
    // DOS keeps seconds in two-second steps.
    const QTime dosTime(time.hour(), time.minute(), time.second() / 2 * 2);
    return QDateTime(date, dosTime);
}

QString timeFormatWithoutZone(const QString &format)
{
    QString out;
    out.reserve(format.size());
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote toggles twice and so leaves the state as it was.
            quoted = !quoted;
            out += c;
        } else if (!quoted && c == QLatin1Char('t')) {
            // Drop the whole run of 't' and the blank that separated it.
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('t'))
                ++i;
            // The blank before the zone is already in the output and has to be taken back.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
        } else {
            out += c;
        }
    }
    return out.trimmed();
}

QString fileDateText(const QDateTime &lastWrite, const QLocale &locale)
{
    const std::optional<QDateTime> dos = toDosDateTime(lastWrite);
    if (!dos)
        return {};
    QString text = locale.toString(dos->date(), locale.dateFormat(QLocale::ShortFormat));
    if (dos->time() != QTime(0, 0)) {
        text += QLatin1Char(' ');
        text += locale.toString(dos->time(), timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat)));
    }
    return text;
}
