#pragma once

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace mavren::db::test {

// A session of its own on the test program's database.
inline std::unique_ptr<Connection> openConnection(const QString& session = QStringLiteral("Default"))
{
    auto c = std::make_unique<Connection>(session);
    c->open(QString::fromStdString(mavren::test::TestDatabase::conninfo()));
    return c;
}

// Runs a statement on a database and returns the first column of its first row (Null when
// the statement returns no row or is not a query).
inline QVariant scalar(Database& db, const QString& sql, const QVariantList& values = {})
{
    Query q;
    q.setDatabase(&db);
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.params()[i].setValue(values[i]);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

inline qint64 execSql(Database& db, const QString& sql, const QVariantList& values = {})
{
    Query q;
    q.setDatabase(&db);
    q.setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q.params()[i].setValue(values[i]);
    q.exec();
    return q.rowsAffected();
}

// Prints the server's message, SQLSTATE and statement when a database call fails.
#define EXPECT_DB(call)                                                                        \
    try {                                                                                      \
        call;                                                                                  \
    } catch (const mavren::db::DatabaseError& e) {                                            \
        ADD_FAILURE() << #call << " failed: " << e.what() << " [" << e.sqlState().toStdString() \
                      << "] " << e.statement().toStdString();                                  \
    }

} // namespace mavren::db::test
