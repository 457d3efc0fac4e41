/*
 * Formats date-times through letter patterns, writes and reads the fixed dd/mm/yyyy and hh:nn:ss
 * texts, and converts date-times to and from a day count since 30/12/1899. formatParts walks a
 * pattern once with a PatternPass. At each position it tries a quoted literal, then a run of date
 * or time letters, then an am/pm marker, and otherwise copies the character. The appenders share
 * the pass's output and its afterHour flag. Parsing goes through one regular expression in
 * strToDateTime, which strToDate narrows to midnight values.
 */
#include "platform/format/date_format.h"

#include "platform/format/conversion_error.h"
#include "platform/format/format_settings.h"

#include <QRegularExpression>

#include <cmath>

namespace mavren::format {

namespace {

// Day tables start at Sunday as 0, matching dayOfWeek() % 7 in appendDay; month tables start at
// January as 0.
const char* const ShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const LongDays[] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                                "quinta-feira", "sexta-feira",   "sábado"};
const char* const ShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
const char* const LongMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                  "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// Day zero of dateTimeToFloat and floatToDateTime; days before it count negative.
const QDate Epoch(1899, 12, 30);

QString two(int v)
{
    // At least two digits: 7 gives "07", while 123 stays "123", since rightJustified does not cut.
    return QString::number(v).rightJustified(2, u'0');
}

// Length of the run at i of characters whose lower case is c, so "Dd" counts 2; c must be lower
// case.
int countRun(const QString& p, int i, QChar c)
{
    int n = 0;
    while (i + n < p.size() && p[i + n].toLower() == c)
        ++n;
    return n;
}

bool startsWithCi(const QString& p, int i, const char* text)
{
    return p.mid(i, int(qstrlen(text))).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

QString dateText(const QDate& date)
{
    // Fixed ten characters; the year writes four digits, so year 5 gives "0005".
    QString out(10, u'0');
    const int d = date.day(), m = date.month(), y = date.year();
    out[0] = QChar(u'0' + d / 10);
    out[1] = QChar(u'0' + d % 10);
    out[2] = DateSeparator;
    out[3] = QChar(u'0' + m / 10);
    out[4] = QChar(u'0' + m % 10);
    out[5] = DateSeparator;
    out[6] = QChar(u'0' + (y / 1000) % 10);
    out[7] = QChar(u'0' + (y / 100) % 10);
    out[8] = QChar(u'0' + (y / 10) % 10);
    out[9] = QChar(u'0' + y % 10);
    return out;
}

QString timeText(const QTime& time)
{
    QString out(8, u'0');
    const int h = time.hour(), n = time.minute(), s = time.second();
    out[0] = QChar(u'0' + h / 10);
    out[1] = QChar(u'0' + h % 10);
    out[2] = TimeSeparator;
    out[3] = QChar(u'0' + n / 10);
    out[4] = QChar(u'0' + n % 10);
    out[5] = TimeSeparator;
    out[6] = QChar(u'0' + s / 10);
    out[7] = QChar(u'0' + s % 10);
    return out;
}

// One pass over a format pattern. Each specifier appends its text and returns how many
// characters of the pattern it took.
struct PatternPass {
    const QString& pattern;
    QDate date;
    QTime time;
    bool twelveHour = false;
    bool afterHour = false; // "m" right after an hour is the minute
    QString out;
};

// Declared ahead because appendDay formats the long date by calling it again.
QString formatParts(const QString& pattern, const QDate& date, const QTime& time);

// Text between quotes, as written; an unclosed quote runs to the end.
int appendQuoted(PatternPass& p, int i)
{
    const QChar quote = p.pattern[i];
    const int end = int(p.pattern.indexOf(quote, i + 1));
    const int stop = end < 0 ? int(p.pattern.size()) : end;
    p.out += p.pattern.mid(i + 1, stop - i - 1);
    // For 'de' at i = 0 the closing quote is at 3 and 4 characters are taken; an unclosed quote
    // steps past the end, which ends the caller's loop.
    return stop + 1 - i;
}

int appendDay(PatternPass& p, int n)
{
    const int weekday = p.date.dayOfWeek() % 7; // 0 = Sunday
    // One d gives the day unpadded, ddddd the short date, and six or more the long date, such as
    // "5 de março de 2024".
    if (n == 1)
        p.out += QString::number(p.date.day());
    else if (n == 2)
        p.out += two(p.date.day());
    else if (n == 3)
        p.out += QString::fromUtf8(ShortDays[weekday]);
    else if (n == 4)
        p.out += QString::fromUtf8(LongDays[weekday]);
    else if (n == 5)
        p.out += dateText(p.date);
    else
        p.out += formatParts(QStringLiteral("d 'de' mmmm 'de' yyyy"), p.date, p.time);
    p.afterHour = false;
    return n;
}

int appendMonthOrMinute(PatternPass& p, int n)
{
    // Only m or mm right after an hour read as minutes; literal text such as ":" in "hh:mm" leaves
    // afterHour set, while any other letter clears it. mmm and longer always give the month name.
    if (p.afterHour && n <= 2)
        p.out += n == 1 ? QString::number(p.time.minute()) : two(p.time.minute());
    else if (n == 1)
        p.out += QString::number(p.date.month());
    else if (n == 2)
        p.out += two(p.date.month());
    else if (n == 3)
        p.out += QString::fromUtf8(ShortMonths[p.date.month() - 1]);
    else
        p.out += QString::fromUtf8(LongMonths[p.date.month() - 1]);
    p.afterHour = false;
    return n;
}

int appendHour(PatternPass& p, int n)
{
    int hour = p.time.hour();
    // In 12-hour mode hour 0 reads 12 and hour 13 reads 1.
    if (p.twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    p.out += n == 1 ? QString::number(hour) : two(hour);
    p.afterHour = true;
    return n;
}

// "n" and "s": one letter without a leading zero, more with one.
int appendMinuteOrSecond(PatternPass& p, int n, int value)
{
    p.out += n == 1 ? QString::number(value) : two(value);
    p.afterHour = false;
    return n;
}

// "am/pm" and "a/p" keep the letter case of their first letter; "ampm" is always upper case.
int appendDayHalf(PatternPass& p, int i)
{
    const bool morning = p.time.hour() < 12;
    // Case follows the first letter alone: "Am/pm" writes "AM".
    const bool upper = p.pattern[i].isUpper();
    if (startsWithCi(p.pattern, i, "am/pm")) {
        const QString s = morning ? QStringLiteral("am") : QStringLiteral("pm");
        p.out += upper ? s.toUpper() : s;
        return 5;
    }
    if (startsWithCi(p.pattern, i, "a/p")) {
        const QString s = morning ? QStringLiteral("a") : QStringLiteral("p");
        p.out += upper ? s.toUpper() : s;
        return 3;
    }
    if (startsWithCi(p.pattern, i, "ampm")) {
        p.out += morning ? QStringLiteral("AM") : QStringLiteral("PM");
        return 4;
    }
    return 0;
}

// The date and time letters; 0 when the character at `i` is none of them.
int appendDateTimeLetter(PatternPass& p, int i)
{
    const QChar lc = p.pattern[i].toLower();
    // The run is counted case-insensitively and every letter but c consumes all of it; c takes one
    // letter, so "cc" writes the date twice.
    const int n = countRun(p.pattern, i, lc);
    switch (lc.unicode()) {
    case u'd':
        return appendDay(p, n);
    case u'm':
        if (startsWithCi(p.pattern, i, "am/pm") || startsWithCi(p.pattern, i, "ampm"))
            return 0;
        return appendMonthOrMinute(p, n);
    case u'y':
        // y and yy give the last two digits (2024 gives "24"); yyy and longer give at least four.
        p.out += n <= 2 ? two(p.date.year() % 100) : QString::number(p.date.year()).rightJustified(4, u'0');
        return n;
    case u'h':
        return appendHour(p, n);
    case u'n':
        return appendMinuteOrSecond(p, n, p.time.minute());
    case u's':
        return appendMinuteOrSecond(p, n, p.time.second());
    case u'z':
        // z and zz give milliseconds unpadded; zzz and longer pad them to three, so 7 gives "007".
        p.out += n >= 3 ? QString::number(p.time.msec()).rightJustified(3, u'0') : QString::number(p.time.msec());
        return n;
    case u't':
        p.out += n >= 2 ? timeText(p.time) : timeText(p.time).left(5);
        return n;
    case u'c':
        p.out += dateText(p.date);
        if (p.time.hour() || p.time.minute() || p.time.second() || p.time.msec())
            p.out += u' ' + timeText(p.time);
        return 1;
    default:
        return 0;
    }
}

// Works on the date and the time alone: a QDateTime in local time would make Qt consult the
// time zone for every value formatted.
QString formatParts(const QString& pattern, const QDate& date, const QTime& time)
{
    // The standard patterns skip the pass only on an exact, case-sensitive match; "DD/MM/YYYY"
    // runs the loop and gives the same text.
    if (pattern == ShortDateFormat)
        return dateText(date);
    if (pattern == LongTimeFormat)
        return timeText(time);
    const QString lower = pattern.toLower();
    // Checked over the whole pattern, quoted text included: one marker anywhere makes every hour
    // 12-hour.
    const bool twelveHour = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
        || lower.contains(QLatin1String("ampm"));
    PatternPass p{pattern, date, time, twelveHour, false, QString()};
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            i += appendQuoted(p, i);
        } else if (const int n = appendDateTimeLetter(p, i)) {
            i += n;
        } else if (const int half = appendDayHalf(p, i)) {
            i += half;
        } else {
            p.out += c == u'/' ? DateSeparator : c == u':' ? TimeSeparator : c;
            ++i;
        }
    }
    return p.out;
}

} // namespace

QString formatDateTime(const QString& pattern, const QDateTime& value)
{
    if (!value.isValid())
        return {};
    if (pattern.isEmpty())
        return dateTimeToStr(value);
    return formatParts(pattern, value.date(), value.time());
}

QString dateTimeToStr(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    QString out = dateText(value.date());
    const QTime t = value.time();
    // Milliseconds count too: one millisecond past midnight still adds " 00:00:00".
    if (t.hour() || t.minute() || t.second() || t.msec())
        out += u' ' + timeText(t);
    return out;
}

QString dateToStr(const QDate& value)
{
    return value.isValid() ? dateText(value) : QString();
}

QString timeToStr(const QTime& value)
{
    return value.isValid() ? timeText(value) : QString();
}

QDateTime strToDateTime(const QString& text)
{
    // Day first, then month; the year has two or four digits. Seconds are optional and read 0 when
    // absent, since an empty capture converts to 0.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // Within 50 years of the current year, as the system reads two-digit years.
        const int now = QDate::currentDate().year();
        // Adds the current century, then moves 100 years into the window: in 2024, "80" gives
        // 2080, more than 50 years ahead, so 1980, while "74" stays 2074.
        year += (now / 100) * 100;
        if (year > now + 50)
            year -= 100;
        else if (year <= now - 50)
            year += 100;
    }
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    QTime time(0, 0);
    if (!m.captured(4).isEmpty())
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // Out-of-range parts such as 31/02 or hour 25 make QDate or QTime invalid and are refused
    // rather than normalized.
    if (!date.isValid() || !time.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return QDateTime(date, time);
}

QDate strToDate(const QString& text)
{
    const QDateTime dt = strToDateTime(text);
    // A text with a time is refused unless that time is exactly midnight: "01/02/2024 00:00" reads
    // as a date.
    if (dt.time() != QTime(0, 0))
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return dt.date();
}

double dateTimeToFloat(const QDateTime& value)
{
    // An invalid date-time gives 0, the same as the epoch's midnight.
    if (!value.isValid())
        return 0;
    const double days = double(Epoch.daysTo(value.date()));
    // 06:00 on 29/12/1899 gives days -1 and fraction 0,25, so -1,25: the integer part is the day
    // and the fraction's size is the time.
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime floatToDateTime(double days)
{
    // Reverses dateTimeToFloat: -1,25 truncates to -1 and keeps 0,25, giving 29/12/1899 06:00.
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const QDate date = Epoch.addDays(qint64(whole));
    // A fraction that rounds to a full 86400000 ms carries into the next day through addMSecs.
    const int msecs = int(std::llround(fraction * 86400000.0));
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

} // namespace mavren::format
