#include "platform/words/extenso.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <stdexcept>

namespace mavren {

namespace {

const std::array<const char*, 20> units{"zero",     "um",     "dois",      "três",      "quatro",  "cinco",   "seis",
                                        "sete",     "oito",   "nove",      "dez",       "onze",    "doze",    "treze",
                                        "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
const std::array<const char*, 10> tens{"",          "",         "vinte",   "trinta",  "quarenta",
                                       "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const std::array<const char*, 10> hundreds{"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                           "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};

// Scale names from thousands up, singular then plural.
struct Scale {
    const char* singular;
    const char* plural;
};
const std::array<Scale, 4> scales{
    {{"mil", "mil"}, {"milhão", "milhões"}, {"bilhão", "bilhões"}, {"trilhão", "trilhões"}}};

// 1 to 999.
QString belowThousand(int n)
{
    if (n == 100)
        return QStringLiteral("cem");
    QStringList parts;
    if (n >= 100)
        parts << QString::fromUtf8(hundreds[size_t(n / 100)]);
    const int rest = n % 100;
    if (rest >= 20) {
        parts << QString::fromUtf8(tens[size_t(rest / 10)]);
        if (rest % 10)
            parts << QString::fromUtf8(units[size_t(rest % 10)]);
    } else if (rest > 0) {
        parts << QString::fromUtf8(units[size_t(rest)]);
    }
    return parts.join(QStringLiteral(" e "));
}

// A whole number in words, groups of three digits from the highest. The last group is joined
// with "e" when it is below one hundred or a round hundred ("mil e cem", "um milhão e um"),
// with a comma otherwise ("mil, duzentos e trinta e quatro").
QString wholeInWords(long long n)
{
    if (n == 0)
        return QString::fromUtf8(units[0]);
    std::array<int, 5> groups{}; // groups[0] = units, groups[1] = thousands, ...
    for (size_t i = 0; n > 0; ++i, n /= 1000)
        groups[i] = int(n % 1000);

    size_t lowest = 0;
    while (groups[lowest] == 0)
        ++lowest;

    QString out;
    for (size_t i = groups.size(); i-- > 0;) {
        const int g = groups[i];
        if (g == 0)
            continue;
        QString piece;
        if (i == 0)
            piece = belowThousand(g);
        else if (i == 1)
            piece = g == 1 ? QStringLiteral("mil") : belowThousand(g) + QStringLiteral(" mil");
        else
            piece = belowThousand(g) + u' ' + QString::fromUtf8(g == 1 ? scales[i - 1].singular : scales[i - 1].plural);
        if (!out.isEmpty()) {
            const bool joinWithE = i == lowest && (g < 100 || g % 100 == 0);
            out += joinWithE ? QStringLiteral(" e ") : QStringLiteral(", ");
        }
        out += piece;
    }
    return out;
}

} // namespace

QString TExtenso::inWords(double value)
{
    if (!std::isfinite(value))
        throw std::out_of_range("TExtenso: the value is not a number");
    const double cents = std::round(std::fabs(value) * 100.0);
    if (cents >= 1e15)
        throw std::out_of_range("TExtenso: the value is too large");
    const auto total = static_cast<long long>(cents);
    const long long reais = total / 100;
    const int centavos = int(total % 100);

    QString out;
    if (reais > 0 || centavos == 0) {
        out = wholeInWords(reais);
        // "um milhão de reais": a scale word of a million or more ends the amount.
        if (reais >= 1000000 && reais % 1000000 == 0)
            out += QStringLiteral(" de");
        out += reais == 1 ? QStringLiteral(" real") : QStringLiteral(" reais");
    }
    if (centavos > 0) {
        if (!out.isEmpty())
            out += QStringLiteral(" e ");
        out += belowThousand(centavos) + (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    if (value < 0 && total > 0)
        out.prepend(QStringLiteral("menos "));
    return out;
}

QString TExtenso::text() const
{
    return inWords(m_value);
}

QString TExtenso::upperText() const
{
    return text().toUpper();
}

} // namespace mavren
