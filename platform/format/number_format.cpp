#include "platform/format/number_format.h"

#include "platform/format/conversion_error.h"
#include "platform/format/format_settings.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavren::format {

namespace {

// |value| as 15 significant decimal digits and the power of ten of the first one:
// 1234.5 -> "123450000000000", 3. A print run formats thousands of values: the digits stay
// on the stack.
struct Decimal {
    static constexpr int Significant = 15;
    char digits[Significant] = {};
    int count = 0; // 0 for zero, else Significant
    int exponent = 0;
};

Decimal toDecimal(double value)
{
    Decimal d;
    value = std::fabs(value);
    if (value == 0)
        return d;
    // Most values have a few decimals: when value * 10^k comes out whole, below 10^15, that
    // whole number's digits are the value's 15 significant digits rounded (the product is off
    // the exact one by half a unit of its last bit at most, far less than half a unit of the
    // 15th digit).
    constexpr double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (int k = 0; k < int(std::size(powers)); ++k) {
        const double scaled = value * powers[k];
        if (scaled >= 1e15)
            break;
        if (scaled != std::trunc(scaled))
            continue;
        char whole[Decimal::Significant] = {};
        const auto w = std::to_chars(whole, whole + sizeof whole, static_cast<unsigned long long>(scaled));
        const int length = int(w.ptr - whole);
        std::fill(std::copy(whole, w.ptr, d.digits), d.digits + Decimal::Significant, '0');
        d.count = Decimal::Significant;
        d.exponent = length - 1 - k;
        return d;
    }
    // The shortest digits that read back as the value: when there are 15 or fewer, they are
    // also its 15 significant digits rounded (the value lies nearer to them than half a unit
    // of the 15th digit), with zeros after them. Few values need the slower exact rounding,
    // subnormal ones among them: they have fewer bits than that.
    char buffer[40];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* e = std::find(buffer, r.ptr, 'e');
    if (e - buffer > Decimal::Significant + 1 || value < std::numeric_limits<double>::min()) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                          Decimal::Significant - 1);
        e = std::find(buffer, r.ptr, 'e');
    }
    // "d.ddde+XX", or "de+XX" for a single digit
    std::fill(d.digits, d.digits + Decimal::Significant, '0');
    d.digits[0] = buffer[0];
    if (e - buffer > 2)
        std::copy(static_cast<const char*>(buffer) + 2, e, d.digits + 1);
    d.count = Decimal::Significant;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, d.exponent);
    return d;
}

using DigitText = QVarLengthArray<char, 48>;

// Integer and fraction digits of |value| rounded half away from zero to `decimals` places.
struct Rounded {
    DigitText integer;  // without leading zeros; empty for 0
    DigitText fraction; // exactly `decimals` digits

    bool isZero() const
    {
        return integer.isEmpty() && std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    }
};

Rounded roundTo(double value, int decimals)
{
    const Decimal d = toDecimal(value);
    Rounded out;
    out.fraction.resize(decimals);
    std::fill(out.fraction.begin(), out.fraction.end(), '0');
    if (d.count == 0)
        return out;
    // Digits to keep: those before the decimal point plus `decimals` after it, with one more
    // in front for a carry that runs past the first digit.
    char digits[Decimal::Significant + 1];
    digits[0] = '0';
    std::copy(d.digits, d.digits + d.count, digits + 1);
    int count = d.count + 1;
    int exponent = d.exponent + 1; // the power of digits[0]
    const int keep = exponent + 1 + decimals;
    if (keep <= 0) {
        count = 0;
    } else if (keep < count) {
        const bool up = digits[keep] >= '5';
        count = keep;
        if (up) {
            int i = count - 1;
            while (digits[i] == '9')
                digits[i--] = '0';
            ++digits[i]; // digits[0] is '0': the carry always ends
        }
    }
    // Position p of `digits` has the power exponent - p.
    int first = 0;
    while (first < count && digits[first] == '0' && exponent - first >= 0)
        ++first;
    for (int p = first; p < count; ++p) {
        const int power = exponent - p;
        if (power >= 0)
            out.integer.append(digits[p]);
        else if (-power <= decimals)
            out.fraction[-power - 1] = digits[p];
    }
    // The integer's places below its last digit kept are zeros.
    const int lowest = exponent - (count - 1);
    if (!out.integer.isEmpty() && lowest > 0)
        out.integer.insert(out.integer.end(), lowest, '0');
    return out;
}

struct Section {
    QString prefix;
    QString suffix;
    int integerPlaces = 0;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    sections.append(current);
    return sections;
}

Section parseSection(const QString& text)
{
    Section s;
    bool decimal = false;
    bool seenZero = false;
    int fractionPlaces = 0;
    QString literal;
    QChar quote;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (!s.hasDigits) {
                s.prefix = literal;
                literal.clear();
            }
            s.hasDigits = true;
            if (!decimal) {
                ++s.integerPlaces;
                if (c == u'0')
                    seenZero = true;
                if (seenZero)
                    ++s.minInteger;
            } else {
                ++fractionPlaces;
                if (c == u'0')
                    s.minDecimals = fractionPlaces;
            }
            // Literal text between placeholders goes after the number.
            continue;
        }
        if (c == u'.' && !decimal) {
            if (!s.hasDigits) {
                s.prefix = literal;
                literal.clear();
                s.hasDigits = true;
            }
            decimal = true;
            continue;
        }
        if (c == u',') {
            s.thousands = true;
            continue;
        }
        literal += c;
    }
    s.maxDecimals = fractionPlaces;
    if (s.hasDigits)
        s.suffix = literal;
    else
        s.prefix = literal;
    return s;
}

QString render(const Section& s, double value, bool sign)
{
    if (!s.hasDigits)
        return s.prefix;
    const Rounded r = roundTo(value, s.maxDecimals);
    const qsizetype padding = std::max<qsizetype>(0, s.minInteger - r.integer.size());
    const qsizetype integerDigits = padding + r.integer.size();
    qsizetype fractionDigits = r.fraction.size();
    while (fractionDigits > s.minDecimals && r.fraction[fractionDigits - 1] == '0')
        --fractionDigits;
    // Built on the stack and copied once: a print run renders thousands of numbers.
    QVarLengthArray<QChar, 64> out;
    out.append(s.prefix.constData(), s.prefix.size());
    if (sign && !r.isZero())
        out.append(u'-');
    for (qsizetype i = 0; i < integerDigits; ++i) {
        if (s.thousands && i > 0 && (integerDigits - i) % 3 == 0)
            out.append(ThousandSeparator);
        out.append(QLatin1Char(i < padding ? '0' : r.integer[i - padding]));
    }
    if (fractionDigits > 0) {
        out.append(DecimalSeparator);
        for (qsizetype i = 0; i < fractionDigits; ++i)
            out.append(QLatin1Char(r.fraction[i]));
    }
    out.append(s.suffix.constData(), s.suffix.size());
    return QString(out.constData(), out.size());
}

// A pattern's sections, parsed: positive; negative and zero when the pattern has them.
struct ParsedPattern {
    Section positive;
    std::optional<Section> negative;
    std::optional<Section> zero;
};

ParsedPattern parsePattern(const QString& pattern)
{
    const QStringList sections = splitSections(pattern);
    ParsedPattern parsed{parseSection(sections[0]), std::nullopt, std::nullopt};
    if (sections.size() > 1 && !sections[1].isEmpty())
        parsed.negative = parseSection(sections[1]);
    if (sections.size() > 2 && !sections[2].isEmpty())
        parsed.zero = parseSection(sections[2]);
    return parsed;
}

// A program formats thousands of values in a handful of patterns (a print run, a grid): each
// is parsed once a thread.
const ParsedPattern& parsedPattern(QAnyStringView pattern)
{
    constexpr size_t MaxPatterns = 64;
    thread_local std::vector<std::pair<QString, ParsedPattern>> parsed;
    for (const auto& [text, sections] : parsed) {
        if (QAnyStringView::equal(text, pattern))
            return sections;
    }
    if (parsed.size() >= MaxPatterns)
        parsed.clear();
    const QString text = pattern.toString();
    parsed.emplace_back(text, parsePattern(text));
    return parsed.back().second;
}

} // namespace

QString formatFloat(QAnyStringView pattern, double value)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return floatToStr(value);
    const ParsedPattern& sections = parsedPattern(pattern);
    if (value < 0 && sections.negative)
        return render(*sections.negative, -value, false);
    // The zero section applies to what rounds to zero in the positive section's places.
    if (sections.zero) {
        if (roundTo(value, sections.positive.maxDecimals).isZero())
            return render(*sections.zero, 0, false);
    }
    return render(sections.positive, value, value < 0);
}

QString floatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Up to 15 significant digits without trailing zeros, as printf's %.15g writes them, with
    // an exponent only from 1E15 up and below 1E-5.
    const Decimal d = toDecimal(value);
    if (d.count == 0)
        return QStringLiteral("0");
    int n = d.count;
    while (n > 1 && d.digits[n - 1] == '0')
        --n;
    QVarLengthArray<QChar, 32> out;
    const auto digits = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            out.append(QLatin1Char(d.digits[i]));
    };
    const auto zeros = [&](int count) {
        for (int i = 0; i < count; ++i)
            out.append(u'0');
    };
    if (value < 0)
        out.append(u'-');
    if (d.exponent >= 15 || d.exponent < -5) {
        digits(0, 1);
        if (n > 1) {
            out.append(DecimalSeparator);
            digits(1, n);
        }
        out.append(u'E');
        const QString exponent = QString::number(d.exponent);
        out.append(exponent.constData(), exponent.size());
    } else if (d.exponent < 0) {
        out.append(u'0');
        out.append(DecimalSeparator);
        zeros(-d.exponent - 1);
        digits(0, n);
    } else if (const int integerDigits = d.exponent + 1; n <= integerDigits) {
        digits(0, n);
        zeros(integerDigits - n);
    } else {
        digits(0, integerDigits);
        out.append(DecimalSeparator);
        digits(integerDigits, n);
    }
    return QString(out.constData(), out.size());
}

std::optional<double> tryStrToFloat(const QString& text)
{
    const QString t = text.trimmed();
    std::string s;
    s.reserve(size_t(t.size()));
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-')
            s += '-';
        ++i;
    }
    int digits = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        s += char(t[i].unicode());
        ++i;
        ++digits;
    }
    if (i < n && t[i] == DecimalSeparator) {
        s += '.';
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            s += char(t[i].unicode());
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        s += 'e';
        ++i;
        if (i < n && (t[i] == u'-' || t[i] == u'+')) {
            s += char(t[i].unicode());
            ++i;
        }
        int exponentDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            s += char(t[i].unicode());
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return v;
}

double strToFloat(const QString& text)
{
    if (const auto v = tryStrToFloat(text))
        return *v;
    throw ConversionError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
}

double strToFloatDef(const QString& text, double fallback)
{
    return tryStrToFloat(text).value_or(fallback);
}

} // namespace mavren::format
