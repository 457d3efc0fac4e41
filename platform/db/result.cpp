/*
 * Owns one libpq result. The constructor reads once whether it returned rows and its row, column
 * and affected-row counts. The accessors pass cell and column queries straight to libpq, and the
 * destructor clears the result, so no pointer from value() may outlive this object.
 */
#include "platform/db/result.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace mavren::db {

Result::Result(pg_result* result)
    : m_result(result), m_hasRows(PQresultStatus(result) == PGRES_TUPLES_OK), m_rows(PQntuples(result)),
      m_columns(PQnfields(result)), m_rowsAffected(std::atoll(PQcmdTuples(result)))
{}

Result::~Result()
{
    // Frees the result and with it every cell that value() pointed into.
    PQclear(m_result);
}

QString Result::columnName(int column) const
{
    return QString::fromUtf8(PQfname(m_result, column));
}

unsigned Result::columnType(int column) const
{
    return PQftype(m_result, column);
}

bool Result::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

const char* Result::value(int row, int column) const
{
    return PQgetvalue(m_result, row, column);
}

int Result::length(int row, int column) const
{
    return PQgetlength(m_result, row, column);
}

} // namespace mavren::db
