/*
 * Builds the database layer's exceptions and turns a SQLSTATE into the matching one. The
 * DatabaseError constructor hands the message to std::runtime_error, so what() is the server's
 * text, and it keeps the kind, SQLSTATE, statement and detail for the accessors. The subclasses
 * inherit that constructor, so each throw in throwDatabaseError passes its Kind explicitly. The
 * mapping tests exact codes first, then the connection codes, and falls back to the base type.
 */
#include "platform/db/errors.h"

namespace mavren::db {

DatabaseError::DatabaseError(Kind kind, const QString& message, const QString& sqlState, const QString& statement,
                             const QString& detail)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_sqlState(sqlState),
      m_statement(statement), m_detail(detail)
{}

// Destructors out of line: one home for the type information, so that catch clauses in
// host, library and tests see the same types.
DatabaseError::~DatabaseError() = default;
ConnectionError::~ConnectionError() = default;
ConstraintViolation::~ConstraintViolation() = default;
UniqueViolation::~UniqueViolation() = default;
ForeignKeyViolation::~ForeignKeyViolation() = default;
NotNullViolation::~NotNullViolation() = default;
CheckViolation::~CheckViolation() = default;
TransactionRollback::~TransactionRollback() = default;
SerializationFailure::~SerializationFailure() = default;
DeadlockDetected::~DeadlockDetected() = default;
LockNotAvailable::~LockNotAvailable() = default;
UpdateFailed::~UpdateFailed() = default;

// what() returns this message, converted to std::string by std::logic_error.
UsageError::UsageError(const QString& message) : std::logic_error(message.toStdString()) {}
UsageError::~UsageError() = default;

void throwDatabaseError(const QString& sqlState, const QString& message, const QString& statement,
                        const QString& detail)
{
    using K = DatabaseError::Kind;
    // Exact codes are tested before the "08" prefix check, so each named code gets its own
    // subclass.
    if (sqlState == u"23505")
        throw UniqueViolation(K::UniqueViolation, message, sqlState, statement, detail);
    if (sqlState == u"23503")
        throw ForeignKeyViolation(K::ForeignKeyViolation, message, sqlState, statement, detail);
    if (sqlState == u"23502")
        throw NotNullViolation(K::NotNullViolation, message, sqlState, statement, detail);
    if (sqlState == u"23514")
        throw CheckViolation(K::CheckViolation, message, sqlState, statement, detail);
    if (sqlState == u"40001")
        throw SerializationFailure(K::SerializationFailure, message, sqlState, statement, detail);
    if (sqlState == u"40P01")
        throw DeadlockDetected(K::Deadlock, message, sqlState, statement, detail);
    if (sqlState == u"55P03")
        throw LockNotAvailable(K::LockNotAvailable, message, sqlState, statement, detail);
    // Class 08 is a connection exception; 57P01..57P03 the server going away under us.
    if (sqlState.startsWith(u"08") || sqlState == u"57P01" || sqlState == u"57P02" || sqlState == u"57P03")
        throw ConnectionError(K::Connection, message, sqlState, statement, detail);
    // Any other code, for example "42P01", lands here as Kind::Other. UpdateFailed and the
    // TransactionRollback and ConstraintViolation bases are never chosen by this mapping.
    throw DatabaseError(K::Other, message, sqlState, statement, detail);
}

} // namespace mavren::db
