#pragma once

// Running SQL from a test through the platform's own database layer, as the library runs it.
//
// Each helper is for a statement that must succeed: a failure is a test failure naming the
// SQLSTATE, the server's message and the statement, and the DatabaseError then goes on and
// stops the test. A test of the failure itself runs prepare(...)->exec() under EXPECT_THROW.
#include "platform/db/query.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <utility>

namespace mavren::db {
class Database;
}

namespace mavren::test {

// A statement's values: by position ({1, "x"}, in the order the text first names its
// parameters) or by name ({{"CODIGO", 1}}).
class SqlValues {
public:
    SqlValues() = default;
    SqlValues(std::initializer_list<QVariant> byPosition) : m_byPosition(byPosition) {}
    SqlValues(const QVariantList& byPosition) : m_byPosition(byPosition) {}
    SqlValues(const QVariantMap& byName) : m_byName(byName) {}
    SqlValues(std::initializer_list<std::pair<QString, QVariant>> byName)
    {
        for (const auto& [name, value] : byName)
            m_byName.insert(name, value);
    }

    void bindTo(db::Query& query) const;

private:
    QVariantList m_byPosition;
    QVariantMap m_byName;
};

// A query on `database` with the text and the values bound, not yet run.
std::unique_ptr<db::Query> prepare(db::Database& database, const QString& sql, const SqlValues& values = {});

// Runs a statement that returns no rows (or a block) and returns the rows it touched.
qint64 run(db::Database& database, const QString& sql, const SqlValues& values = {});
// The first column of the first row; an invalid QVariant when there is no row.
QVariant value(db::Database& database, const QString& sql, const SqlValues& values = {});
// Every row, its cells as text joined by ':' (Null reads as the empty text).
QStringList rows(db::Database& database, const QString& sql, const SqlValues& values = {});

} // namespace mavren::test
