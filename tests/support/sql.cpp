/*
 * Prepares a db::Query with positional or named values bound, then runs it, reads one value or
 * reads all rows. Each of these is wrapped in checked(), so a DatabaseError is reported to gtest
 * before it propagates.
 */
#include "tests/support/sql.h"

#include "platform/db/errors.h"

#include <gtest/gtest.h>

namespace mavren::test {

namespace {

// Records the server's side of a failed statement, then lets the error go on.
template <class Body> auto checked(const QString& sql, Body body)
{
    // Reports the error's own statement text when it carries one, else the SQL that was given,
    // then rethrows the same exception.
    try {
        return body();
    } catch (const db::DatabaseError& e) {
        ADD_FAILURE() << "[" << e.sqlState().toStdString() << "] " << e.what()
                      << "\n  in: " << (e.statement().isEmpty() ? sql : e.statement()).toStdString();
        throw;
    }
}

} // namespace

void SqlValues::bindTo(db::Query& query) const
{
    // Position i goes to the query's i-th parameter; named values are bound by name after all
    // positional ones.
    for (int i = 0; i < m_byPosition.size(); ++i)
        query.params()[i].setValue(m_byPosition[i]);
    for (auto it = m_byName.cbegin(); it != m_byName.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
}

std::unique_ptr<db::Query> prepare(db::Database& database, const QString& sql, const SqlValues& values)
{
    auto query = std::make_unique<db::Query>();
    query->setDatabase(&database);
    query->setSql(sql);
    values.bindTo(*query);
    return query;
}

qint64 run(db::Database& database, const QString& sql, const SqlValues& values)
{
    return checked(sql, [&] {
        auto query = prepare(database, sql, values);
        query->exec();
        return query->rowsAffected();
    });
}

QVariant value(db::Database& database, const QString& sql, const SqlValues& values)
{
    return checked(sql, [&] {
        auto query = prepare(database, sql, values);
        query->open();
        return query->isEmpty() ? QVariant() : query->field(0).value();
    });
}

QStringList rows(db::Database& database, const QString& sql, const SqlValues& values)
{
    return checked(sql, [&] {
        auto query = prepare(database, sql, values);
        query->open();
        QStringList out;
        // A row holding 1 and "x" becomes "1:x".
        for (; !query->eof(); query->next()) {
            QStringList cells;
            for (int i = 0; i < query->fieldCount(); ++i)
                cells << query->field(i).asString();
            out << cells.join(u':');
        }
        return out;
    });
}

} // namespace mavren::test
