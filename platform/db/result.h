#pragma once

// Internal to platform/db: the rows of one statement, as libpq returned them.

#include <QString>
#include <QVector>

struct pg_result;

namespace mavren::db {

class Result {
public:
    explicit Result(pg_result* result);
    ~Result();
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    bool hasRows() const { return m_hasRows; }
    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    QString columnName(int column) const; // as the server sent it
    unsigned columnType(int column) const;
    bool isNull(int row, int column) const;
    const char* value(int row, int column) const;
    int length(int row, int column) const;
    qint64 rowsAffected() const { return m_rowsAffected; }

private:
    pg_result* m_result;
    bool m_hasRows;
    int m_rows;
    int m_columns;
    qint64 m_rowsAffected;
};

} // namespace mavren::db
