/*
 * Reads the item code ranges from MAVREN.CONFIG_MAVREN and the flag that turns them on, and
 * computes the next free code within a range. Codes are compared as integers through
 * codeAsInteger, which rounds and reads Null as 0. Every check and text here follows that rule.
 */
#include "supplies/code_ranges.h"

#include "framework/U_Global_Routines.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

#include <cmath>
#include <memory>

using mavren::db::Query;

namespace {} // namespace

qint64 codeAsInteger(const QVariant& value)
{
    // Rounds to the nearest integer, so 12.6 becomes 13 and 12.4 becomes 12; an invalid or Null
    // value gives 0.
    return value.isValid() && !value.isNull() ? std::llround(value.toDouble()) : 0;
}

bool codeRangesActive()
{
    const QVariant value = GetParametroConfig(QStringLiteral("FAIXA_NUMERICA_ATIVAR"));
    // A missing parameter means off. So does a value that does not convert to a number, or any
    // number other than exactly 1 (1.0 counts, 2 does not).
    if (!value.isValid() || value.isNull())
        return false;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == 1;
}

bool CodeRange::contains(qint64 code) const
{
    // With first 1000 and last 1999, both 1000 and 1999 are inside and 2000 is not. With both ends
    // Null, the range reads 0..0.
    return code >= codeAsInteger(first) && code <= codeAsInteger(last);
}

QString CodeRange::firstText() const
{
    return QString::number(codeAsInteger(first));
}

QString CodeRange::lastText() const
{
    return QString::number(codeAsInteger(last));
}

CodeRanges readCodeRanges()
{
    // The select has no WHERE clause, and the four values are read from the row the query stands
    // on after opening.
    auto rangeQuery = newStatement({
        QStringLiteral("select c.FAIXA_NUMERICA_SUPRIMENTO_INI "),
        QStringLiteral("     , c.FAIXA_NUMERICA_SUPRIMENTO_FIM "),
        QStringLiteral("     , c.FAIXA_NUMERICA_SERVICO_INI "),
        QStringLiteral("     , c.FAIXA_NUMERICA_SERVICO_FIM "),
        QStringLiteral("  from MAVREN.CONFIG_MAVREN c "),
    });
    rangeQuery->open();
    const auto value = [&](const char* column) { return rangeQuery->fieldByName(QString::fromLatin1(column)).value(); };
    return CodeRanges{{value("FAIXA_NUMERICA_SUPRIMENTO_INI"), value("FAIXA_NUMERICA_SUPRIMENTO_FIM")},
                      {value("FAIXA_NUMERICA_SERVICO_INI"), value("FAIXA_NUMERICA_SERVICO_FIM")}};
}

QVariant nextCodeInRange(bool materials)
{
    const QString lastColumn = materials ? QStringLiteral("FAIXA_NUMERICA_SUPRIMENTO_FIM")
                                         : QStringLiteral("FAIXA_NUMERICA_SERVICO_FIM");
    const QString firstColumn = materials ? QStringLiteral("FAIXA_NUMERICA_SUPRIMENTO_INI")
                                          : QStringLiteral("FAIXA_NUMERICA_SERVICO_INI");
    // The result is max+1 of the codes between the range's ends, both read from config_mavren in
    // subqueries. With no code in the range, max is Null, and Null+1 stays Null.
    auto q = newStatement({
        QStringLiteral(" select max(p.CODIGO_MATERIAL)+1 as CODIGO_MATERIAL from MAVREN_MAT.V_MATERIAL p "),
        QStringLiteral("  where p.CODIGO_MATERIAL <= (select a.%1 from mavren.config_mavren a) ").arg(lastColumn),
        QStringLiteral("    and p.CODIGO_MATERIAL >= (select a.%1 from mavren.config_mavren a) ").arg(firstColumn),
    });
    q->open();
    QVariant codigo = q->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value();
    // A range that holds no item yet starts at its first code.
    if (codigo.isNull() || !codigo.isValid())
        codigo = GetParametroConfig(firstColumn);
    // Codes 1000..1999 with 1000 and 1003 used give 1004, returned as the double 1004.0. An empty
    // range gives its first code from the parameter, rounded, and no parameter leaves the result
    // Null.
    if (!codigo.isNull() && codigo.isValid())
        codigo = double(codeAsInteger(codigo));
    return codigo;
}
