#pragma once

#include "platform/platform_export.h"

#include <QString>

#include <stdexcept>

// Error policy of the database layer (platform/db)
//
// - Every failure that the server or libpq reports is thrown as a DatabaseError, or as the
//   subclass that its SQLSTATE names (unique, foreign key, not null, check, serialization,
//   deadlock, lock not available, broken connection). what() and message() are the server's
//   own message text, unchanged: that is what the error dialog shows and hands to
//   mavren.pkg_erro.mensagem_erro. The statement travels along for the technical text
//   (statement()), with any secret replaced: a statement that carries a password is only
//   ever reported in its redacted form, and connection errors never repeat the connection
//   parameters.
// - A broken connection is ConnectionError; the session has no transaction after it.
// - Misuse by the calling code (an unknown field or parameter, posting outside edit state, a
//   query without a database, ...) is UsageError, a logic_error: it is never a server failure.
// - A text that is not a number or a date is ConversionError (platform/format/conversion_error.h).
// - Untranslatable SQL is mavren::sql::TranslationError and is never sent.
// - mavren::Abort (platform/db/abort.h) passes through every layer untouched.
// The layer catches nothing to hide it: handlers' errors and the server's reach the caller.
namespace mavren::db {

class MAVREN_PLATFORM_EXPORT DatabaseError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        Connection,
        UniqueViolation,
        ForeignKeyViolation,
        NotNullViolation,
        CheckViolation,
        SerializationFailure,
        Deadlock,
        LockNotAvailable,
        UpdateFailed, // an update-SQL statement found no row to change
    };

    DatabaseError(Kind kind, const QString& message, const QString& sqlState = {}, const QString& statement = {},
                  const QString& detail = {});
    ~DatabaseError() override;

    Kind kind() const { return m_kind; }
    // The server's primary message, as it wrote it.
    QString message() const { return m_message; }
    QString sqlState() const { return m_sqlState; }
    // The statement as sent, secrets removed; empty for connection-level failures.
    QString statement() const { return m_statement; }
    QString detail() const { return m_detail; }

private:
    Kind m_kind;
    QString m_message;
    QString m_sqlState;
    QString m_statement;
    QString m_detail;
};

#define MAVREN_DB_ERROR(Name, Base)                                                                                    \
    class MAVREN_PLATFORM_EXPORT Name : public Base {                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        ~Name() override;                                                                                              \
    };

MAVREN_DB_ERROR(ConnectionError, DatabaseError)
MAVREN_DB_ERROR(ConstraintViolation, DatabaseError)
MAVREN_DB_ERROR(UniqueViolation, ConstraintViolation)
MAVREN_DB_ERROR(ForeignKeyViolation, ConstraintViolation)
MAVREN_DB_ERROR(NotNullViolation, ConstraintViolation)
MAVREN_DB_ERROR(CheckViolation, ConstraintViolation)
MAVREN_DB_ERROR(TransactionRollback, DatabaseError)
MAVREN_DB_ERROR(SerializationFailure, TransactionRollback)
MAVREN_DB_ERROR(DeadlockDetected, TransactionRollback)
MAVREN_DB_ERROR(LockNotAvailable, DatabaseError)
MAVREN_DB_ERROR(UpdateFailed, DatabaseError)

#undef MAVREN_DB_ERROR

// Throws the DatabaseError subclass that the SQLSTATE names.
[[noreturn]] MAVREN_PLATFORM_EXPORT void throwDatabaseError(const QString& sqlState, const QString& message,
                                                            const QString& statement, const QString& detail = {});

// The calling code used the layer wrongly; what() says how.
class MAVREN_PLATFORM_EXPORT UsageError : public std::logic_error {
public:
    explicit UsageError(const QString& message);
    ~UsageError() override;
};

} // namespace mavren::db
