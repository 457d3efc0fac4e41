#include "platform/format/date_format.h"

#include "platform/format/conversion_error.h"
#include "platform/format/format_settings.h"

#include <QRegularExpression>

#include <cmath>

namespace mavren::format {

namespace {

const char* const ShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const LongDays[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                "quinta-feira", "sexta-feira", "sábado"};
const char* const ShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                   "jul", "ago", "set", "out", "nov", "dez"};
const char* const LongMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                  "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};

const QDate Epoch(1899, 12, 30);

QString two(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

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

// Works on the date and the time alone: a QDateTime in local time would make Qt consult the
// time zone for every value formatted.
QString formatParts(const QString& pattern, const QDate& date, const QTime& time)
{
    if (pattern == ShortDateFormat)
        return dateText(date);
    if (pattern == LongTimeFormat)
        return timeText(time);
    const int weekday = date.dayOfWeek() % 7; // 0 = Sunday
    bool twelveHour = false;
    {
        const QString lower = pattern.toLower();
        twelveHour = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"))
            || lower.contains(QLatin1String("ampm"));
    }
    QString out;
    bool afterHour = false;
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        if (c == u'"' || c == u'\'') {
            const int end = int(pattern.indexOf(c, i + 1));
            const int stop = end < 0 ? int(pattern.size()) : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lc == u'd') {
            const int n = countRun(pattern, i, u'd');
            if (n == 1) out += QString::number(date.day());
            else if (n == 2) out += two(date.day());
            else if (n == 3) out += QString::fromUtf8(ShortDays[weekday]);
            else if (n == 4) out += QString::fromUtf8(LongDays[weekday]);
            else if (n == 5) out += dateText(date);
            else out += formatParts(QStringLiteral("d 'de' mmmm 'de' yyyy"), date, time);
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u'm' && !startsWithCi(pattern, i, "am/pm") && !startsWithCi(pattern, i, "ampm")) {
            const int n = countRun(pattern, i, u'm');
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            } else if (n == 1) out += QString::number(date.month());
            else if (n == 2) out += two(date.month());
            else if (n == 3) out += QString::fromUtf8(ShortMonths[date.month() - 1]);
            else out += QString::fromUtf8(LongMonths[date.month() - 1]);
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u'y') {
            const int n = countRun(pattern, i, u'y');
            out += n <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
            i += n;
            continue;
        }
        if (lc == u'h') {
            const int n = countRun(pattern, i, u'h');
            int hour = time.hour();
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : two(hour);
            i += n;
            afterHour = true;
            continue;
        }
        if (lc == u'n') {
            const int n = countRun(pattern, i, u'n');
            out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u's') {
            const int n = countRun(pattern, i, u's');
            out += n == 1 ? QString::number(time.second()) : two(time.second());
            i += n;
            afterHour = false;
            continue;
        }
        if (lc == u'z') {
            const int n = countRun(pattern, i, u'z');
            out += n >= 3 ? QString::number(time.msec()).rightJustified(3, u'0')
                          : QString::number(time.msec());
            i += n;
            continue;
        }
        if (lc == u't') {
            const int n = countRun(pattern, i, u't');
            out += n >= 2 ? timeText(time) : timeText(time).left(5);
            i += n;
            continue;
        }
        if (lc == u'c') {
            out += dateText(date);
            if (time.hour() || time.minute() || time.second() || time.msec())
                out += u' ' + timeText(time);
            ++i;
            continue;
        }
        if (startsWithCi(pattern, i, "am/pm")) {
            const QString s = time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            out += c.isUpper() ? s.toUpper() : s;
            i += 5;
            continue;
        }
        if (startsWithCi(pattern, i, "a/p")) {
            const QString s = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            out += c.isUpper() ? s.toUpper() : s;
            i += 3;
            continue;
        }
        if (startsWithCi(pattern, i, "ampm")) {
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        if (c == u'/') {
            out += DateSeparator;
        } else if (c == u':') {
            out += TimeSeparator;
        } else {
            out += c;
        }
        ++i;
    }
    return out;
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
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) {
        // Within 50 years of the current year, as the system reads two-digit years.
        const int now = QDate::currentDate().year();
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
    if (!date.isValid() || !time.isValid())
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return QDateTime(date, time);
}

QDate strToDate(const QString& text)
{
    const QDateTime dt = strToDateTime(text);
    if (dt.time() != QTime(0, 0))
        throw ConversionError(QStringLiteral("'%1' não é uma data válida").arg(text));
    return dt.date();
}

double dateTimeToFloat(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    const double days = double(Epoch.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime floatToDateTime(double days)
{
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    const QDate date = Epoch.addDays(qint64(whole));
    const int msecs = int(std::llround(fraction * 86400000.0));
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

} // namespace mavren::format
