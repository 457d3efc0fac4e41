#pragma once

// A dataset row turned into a JSON object, the form the webhook documents carry.

#include <QString>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <vector>

namespace mavren::db {
class Query;
}

namespace mavren::integration {

// One column of a row, as a dataset hands it over: its name, whether it holds text or a
// number, and its value (a null QVariant for Null).
struct RowColumn {
    enum class Kind { Text, Number };
    QString name;
    Kind kind = Kind::Text;
    QVariant value;
};
using Row = std::vector<RowColumn>;

// The query's current record: numeric fields as numbers, every other field as text.
Row currentRow(db::Query& query);

// One member per column, in column order, named by the lower-cased column name. Text gives a
// string ("" for Null), a number gives a number (0 for Null); whole values carry no decimals.
nlohmann::ordered_json rowToJson(const Row& row);

// A number as JSON: an integer when the value is whole, else a double.
nlohmann::ordered_json jsonNumber(double value);

} // namespace mavren::integration
