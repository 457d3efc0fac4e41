#pragma once

#include "platform/platform_export.h"

#include <QString>

namespace mavren {

// An amount of money in Portuguese currency words (reais and centavos), for the forms that
// print the total in words: 1234.5 gives "mil, duzentos e trinta e quatro reais e cinquenta
// centavos". The value is rounded to whole centavos; amounts from ten trillion reais up
// (where a double no longer holds every centavo) are out of range.
class MAVREN_PLATFORM_EXPORT TExtenso {
public:
    TExtenso() = default;
    explicit TExtenso(double value) : m_value(value) {}

    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }

    // Lower case, with the accents of the written language ("três", "milhões").
    QString text() const;
    // The same in capitals, accents kept ("TRÊS"): what the forms print after taking the
    // accents out with their own table.
    QString upperText() const;

    static QString inWords(double value);

private:
    double m_value = 0.0;
};

} // namespace mavren
