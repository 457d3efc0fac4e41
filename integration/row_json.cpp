/*
 * Turns a query's current record into a column list, then into a JSON object. Numbers pass through
 * jsonNumber so that whole values print without a fraction.
 */
#include "integration/row_json.h"

#include "platform/db/field.h"
#include "platform/db/query.h"

#include <cmath>

namespace mavren::integration {

nlohmann::ordered_json jsonNumber(double value)
{
    // Within 2^53 a double holds every whole number exactly.
    constexpr double kExactLimit = 9007199254740992.0;
    // For example, 12.0 becomes the integer 12 and 12.5 stays a double. 1e17 is whole but past
    // 2^53, so it stays a double.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= kExactLimit)
        return static_cast<long long>(value);
    // Infinity and NaN have no JSON form, so they become 0.
    if (!std::isfinite(value))
        return 0;
    return value;
}

namespace {

nlohmann::ordered_json numberOf(const QVariant& value)
{
    // Null or invalid gives 0, and so does a value that does not convert to a number.
    if (value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? jsonNumber(number) : nlohmann::ordered_json(0);
}

} // namespace

Row currentRow(db::Query& query)
{
    Row row;
    row.reserve(size_t(query.fieldCount()));
    for (int i = 0; i < query.fieldCount(); ++i) {
        const db::Field& field = query.field(i);
        // Only Float fields count as numbers; every other field type goes out as text.
        const auto kind = field.type() == db::Field::Type::Float ? RowColumn::Kind::Number : RowColumn::Kind::Text;
        row.push_back({field.name(), kind, field.isNull() ? QVariant() : field.value()});
    }
    return row;
}

nlohmann::ordered_json rowToJson(const Row& row)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const RowColumn& column : row) {
        // Names are lower-cased, so two columns differing only in case share one member, and the
        // later column overwrites it.
        const std::string name = column.name.toLower().toStdString();
        switch (column.kind) {
        case RowColumn::Kind::Text:
            object[name] = column.value.isNull() ? std::string() : column.value.toString().toStdString();
            break;
        case RowColumn::Kind::Number:
            object[name] = numberOf(column.value);
            break;
        }
    }
    return object;
}

} // namespace mavren::integration
