#include "platform/format/number_format.h"

#include "platform/format/conversion_error.h"
#include "platform/format/format_settings.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mavren::format {

namespace {

// |value| as 15 significant decimal digits and the power of ten of the first one:
// 1234.5 -> "123450000000000", 3.
struct Decimal {
    std::string digits; // empty for zero
    int exponent = 0;
};

Decimal toDecimal(double value)
{
    Decimal d;
    value = std::fabs(value);
    if (value == 0)
        return d;
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string text(buffer, r.ptr);
    const size_t e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

// Integer and fraction digits of |value| rounded half away from zero to `decimals` places.
struct Rounded {
    std::string integer;  // without leading zeros; empty for 0
    std::string fraction; // exactly `decimals` digits
};

Rounded roundTo(double value, int decimals)
{
    Decimal d = toDecimal(value);
    Rounded out;
    if (d.digits.empty()) {
        out.fraction.assign(size_t(decimals), '0');
        return out;
    }
    // Digits to keep: those before the decimal point plus `decimals` after it.
    const int keep = d.exponent + 1 + decimals;
    std::string digits = d.digits;
    int exponent = d.exponent;
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    // Place the digits: position p of `digits` has the power exponent - p.
    for (int p = 0; p < int(digits.size()); ++p) {
        const int power = exponent - p;
        if (power >= 0)
            out.integer += digits[size_t(p)];
        else if (-power <= decimals) {
            const size_t at = size_t(-power - 1);
            if (out.fraction.size() < at)
                out.fraction.append(at - out.fraction.size(), '0');
            out.fraction += digits[size_t(p)];
        }
    }
    if (exponent >= int(digits.size()) && !digits.empty())
        out.integer.append(size_t(exponent + 1 - int(digits.size())), '0');
    if (out.fraction.size() < size_t(decimals))
        out.fraction.append(size_t(decimals) - out.fraction.size(), '0');
    const size_t first = out.integer.find_first_not_of('0');
    out.integer = first == std::string::npos ? std::string() : out.integer.substr(first);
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

QString group(const std::string& integer)
{
    QString out;
    const int n = int(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += ThousandSeparator;
        out += QChar(integer[size_t(i)]);
    }
    return out;
}

QString render(const Section& s, double value, bool sign)
{
    if (!s.hasDigits)
        return s.prefix;
    Rounded r = roundTo(value, s.maxDecimals);
    std::string integer = r.integer;
    if (int(integer.size()) < s.minInteger)
        integer.insert(integer.begin(), size_t(s.minInteger - int(integer.size())), '0');
    std::string fraction = r.fraction;
    while (int(fraction.size()) > s.minDecimals && fraction.back() == '0')
        fraction.pop_back();
    const bool zero = r.integer.empty() && r.fraction.find_first_not_of('0') == std::string::npos;
    QString out = s.prefix;
    if (sign && !zero)
        out += u'-';
    out += s.thousands ? group(integer) : QString::fromStdString(integer);
    if (!fraction.empty()) {
        out += DecimalSeparator;
        out += QString::fromStdString(fraction);
    }
    out += s.suffix;
    return out;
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
const ParsedPattern& parsedPattern(const QString& pattern)
{
    constexpr size_t MaxPatterns = 64;
    thread_local std::vector<std::pair<QString, ParsedPattern>> parsed;
    for (const auto& [text, sections] : parsed) {
        if (text == pattern)
            return sections;
    }
    if (parsed.size() >= MaxPatterns)
        parsed.clear();
    parsed.emplace_back(pattern, parsePattern(pattern));
    return parsed.back().second;
}

} // namespace

QString formatFloat(const QString& pattern, double value)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return floatToStr(value);
    const ParsedPattern& sections = parsedPattern(pattern);
    if (value < 0 && sections.negative)
        return render(*sections.negative, -value, false);
    // The zero section applies to what rounds to zero in the positive section's places.
    if (sections.zero) {
        const Rounded r = roundTo(value, sections.positive.maxDecimals);
        if (r.integer.empty() && r.fraction.find_first_not_of('0') == std::string::npos)
            return render(*sections.zero, 0, false);
    }
    return render(sections.positive, value, value < 0);
}

QString floatToStr(double value)
{
    // Most values (codes, money, quantities) take the short road: 15 significant digits in
    // fixed notation, as printf's %.15g gives them when it uses no exponent.
    if (std::isfinite(value) && std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15) {
        char buffer[40];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
        QString out = QString::fromLatin1(buffer, int(r.ptr - buffer));
        if (!out.contains(u'e')) {
            out.replace(u'.', DecimalSeparator);
            return out;
        }
    }
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    Decimal d = toDecimal(value);
    if (d.digits.empty())
        return QStringLiteral("0");
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    QString out = value < 0 ? QStringLiteral("-") : QString();
    const int n = int(d.digits.size());
    if (d.exponent >= 15 || d.exponent < -5) {
        out += QChar(d.digits[0]);
        if (n > 1) {
            out += DecimalSeparator;
            out += QString::fromStdString(d.digits.substr(1));
        }
        out += u'E';
        out += QString::number(d.exponent);
        return out;
    }
    if (d.exponent < 0) {
        out += u'0';
        out += DecimalSeparator;
        out += QString(-d.exponent - 1, u'0');
        out += QString::fromStdString(d.digits);
        return out;
    }
    const int integerDigits = d.exponent + 1;
    if (n <= integerDigits) {
        out += QString::fromStdString(d.digits);
        out += QString(integerDigits - n, u'0');
        return out;
    }
    out += QString::fromStdString(d.digits.substr(0, size_t(integerDigits)));
    out += DecimalSeparator;
    out += QString::fromStdString(d.digits.substr(size_t(integerDigits)));
    return out;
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
