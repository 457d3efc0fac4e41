#pragma once

#include "platform/platform_export.h"

#include "platform/db/field.h"
#include "platform/db/param.h"
#include "platform/db/record.h"
#include "platform/db/update_cache.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace mavren::db {

class Connection;
class Database;
class DataSource;
class Result;
class UpdateSql;

// A dataset over one SQL statement, written in Oracle SQL with named parameters.
//
//   Query q;
//   q.setDatabaseName("Data_Base");
//   q.setSql("SELECT NOME FROM MAVREN_MAT.MATERIAL WHERE CODIGO_MATERIAL = :CODIGO");
//   q.paramByName("CODIGO").setAsFloat(1731);
//   q.open();
//   for (q.first(); !q.eof(); q.next())
//       use(q.fieldByName("NOME").asString());
//
// All rows are fetched at open. Editing (edit/insert, set fields, post) goes through the
// update object's statements: at once, or, with cached updates, into the update cache until
// applyUpdates(). Handlers set with setHandler() run at the usual points; an exception they
// throw (mavren::Abort to stop silently) stops the operation and reaches the caller.
class MAVREN_PLATFORM_EXPORT Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Event {
        BeforeOpen,
        AfterOpen,
        BeforeClose,
        AfterClose,
        BeforeInsert,
        AfterInsert,
        BeforeEdit,
        AfterEdit,
        BeforePost,
        AfterPost,
        BeforeCancel,
        AfterCancel,
        BeforeDelete,
        AfterDelete,
        BeforeScroll,
        AfterScroll,
        OnNewRecord,
    };
    using Handler = std::function<void(Query&)>;

    // Identifies a row while the query is open; after a reopen it stands for the row at the
    // same position.
    struct Bookmark {
        quint64 row = 0;
        bool valid = false;
    };

    enum LocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    // --- database
    // Found in the session by alias, letter case ignored, when the query opens.
    void setDatabaseName(const QString& databaseName);
    QString databaseName() const { return m_databaseName; }
    // Binds the query to a database directly (its alias is then the database's).
    void setDatabase(Database* database);
    Database* database() const;

    // --- SQL text, as a list of lines; every change closes the query. Parameter values are
    // kept for the names that the new text still uses.
    QStringList sql() const { return m_sql; }
    QString sqlText() const { return m_sql.join(u'\n'); }
    void setSql(const QStringList& lines);
    void setSql(const QString& text);
    void appendSql(const QString& line);
    void clearSql();

    // --- parameters, in order of first use in the text; names ignore letter case
    QList<Param>& params();
    int paramCount();
    Param& paramByName(const QString& name); // UsageError when the text has no such parameter
    Param* findParam(const QString& name);
    void bindValue(const QString& name, const QVariant& value) { paramByName(name).setValue(value); }
    // Gives each parameter of `saved` that the text still names its type and value again (a
    // statement rewritten from the one whose parameters were saved); the others are skipped.
    void restoreParams(const QList<Param>& saved);

    // --- running
    void open();  // runs the statement and fetches its rows; AfterOpen, then AfterScroll
    void close(); // pending cached updates are discarded
    bool isActive() const { return m_state != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    // Runs `sql`, a statement with the open statement's columns (the next page of a list), and
    // adds its rows after the last ones, as fetched rows; the current row stays. Its parameters
    // take the values in `values`, by name, or else this query's. Read-only when the open
    // statement runs so. The rows it added.
    int appendRows(const QString& sql, const QVariantMap& values = {});
    // Whether the dataset holds exactly the rows its statements fetched: nothing inserted or
    // deleted since the open.
    bool holdsFetchedRowsOnly() const;
    // Runs a statement that returns no rows (or a BEGIN ... END; block); the query stays closed.
    void exec();
    qint64 rowsAffected() const { return m_rowsAffected; }
    // A read-only query's own statement runs so that it cannot change anything: a write, a
    // sequence or a setting it tries fails with the server's error, and what it did is undone
    // when it ends (Connection::Access::ReadOnly). Its updates still go through the update
    // object as usual.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Read-only for one statement alone: while the query's text is `text` it runs as a
    // read-only query does; any other text runs as usual. A null text ends it.
    void setReadOnlyStatement(const QString& text) { m_readOnlyStatement = text; }
    // Whether the current text runs read-only.
    bool runsReadOnly() const
    {
        return m_readOnly || (!m_readOnlyStatement.isNull() && sqlText() == m_readOnlyStatement);
    }
    // A read-only statement is also bounded in time: the server cancels one that runs longer
    // (SQLSTATE 57014), and the bound ends with the statement. One value for the process,
    // 30 000 ms unless set; 0 switches the bound off.
    static void setReadOnlyTimeout(int milliseconds);
    static int readOnlyTimeout();
    // A statement that waits for another session's lock as long as it takes, past the session's
    // lock time-out (Connection::setLockTimeout); the time-out holds again right after it.
    void setUnlimitedLockWait(bool unlimited) { m_unlimitedLockWait = unlimited; }
    bool hasUnlimitedLockWait() const { return m_unlimitedLockWait; }

    State state() const { return m_state; }
    // In edit or insert state: a record is being changed.
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // --- navigation; in edit or insert state each first posts a modified record (or cancels
    // an unmodified one)
    void first();
    void last();
    void next();
    void prior();
    bool seek(int index); // to the row at 0-based index; false (and nothing moves) when none
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.empty(); }
    int recordCount() const { return int(m_rows.size()); }
    int at() const { return m_current; } // 0-based index of the current row; -1 when none

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    void gotoBookmark(const Bookmark& bookmark); // UsageError when not valid

    // Moves to the first row whose fields (names separated by ';') equal the values.
    bool locate(const QString& fieldNames, const QVariantList& values, LocateOptions options = {});
    bool locate(const QString& fieldName, const QVariant& value, LocateOptions options = {})
    {
        return locate(fieldName, QVariantList{value}, options);
    }

    // --- fields of the current record. A Field stays valid for the life of the query: after a
    // reopen it stands for the column of the same name again (and reads Null while there is none).
    int fieldCount() const { return int(m_fields.size()); }
    Field& field(int index);
    Field& fieldByName(const QString& name); // UsageError when there is no such field
    Field* findField(const QString& name);
    QStringList fieldNames() const;
    int fieldIndex(const QString& name) const; // -1 when none
    // Whole-record access.
    QVariantList values() const;
    Record record() const; // the current record (names and types only when there is none)
    // A cell of any row, without moving (for grid models).
    QVariant valueAt(int row, int field) const;
    QString displayTextAt(int row, int field) const;

    // Display formats by field name, kept across reopens.
    void setDisplayFormat(const QString& fieldName, const QString& format);
    QString displayFormat(const QString& fieldName) const;

    // --- editing
    void edit();
    void insert(); // a new row before the current one
    void append(); // a new row after the last
    // In insert state, the 0-based row the pending new record takes when posted (rows from
    // there on move down by one); -1 in any other state.
    int insertPosition() const
    {
        return m_state == State::Insert ? std::clamp(m_insertPosition, 0, int(m_rows.size())) : -1;
    }
    void post();
    void cancel();
    void deleteRecord();
    // Fields written since the current edit or insert began.
    bool isModified() const;
    // Whether the current record is missing from the committed data: it is being inserted, or
    // it was posted as a new record and its insert is still to be applied, or was applied in a
    // transaction that has not committed or was rolled back.
    bool isNewRecord() const;

    // --- cached updates and the update object
    // When a posted change is written: at once (each post or delete runs the update object's
    // statement) or on request (the change waits in the update cache for applyUpdates(): the
    // cached updates of the forms).
    enum class EditStrategy { OnPost, OnManualSubmit };
    void setEditStrategy(EditStrategy strategy) { setCachedUpdates(strategy == EditStrategy::OnManualSubmit); }
    EditStrategy editStrategy() const { return m_cachedUpdates ? EditStrategy::OnManualSubmit : EditStrategy::OnPost; }
    void setCachedUpdates(bool on);
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setUpdateObject(UpdateSql* updateObject);
    UpdateSql* updateObject() const;
    // Changes posted and not yet applied (or applied in a transaction that then rolled back).
    bool updatesPending() const;
    // Writes every pending change through the update object, in the order of the changes.
    void applyUpdates();
    // Clears the cache: the changes are done from the dataset's side. Changes written inside
    // the open transaction are remembered until it ends; if it rolls back they are pending
    // again.
    void commitUpdates();
    // Drops every cached change and puts the rows back as they were read.
    void cancelUpdates();
    const UpdateCache& updateCache() const { return m_cache; }

    // --- events
    void setHandler(Event event, Handler handler);
    Handler handler(Event event) const;

    // --- master/detail: while `master` is set, the parameters named like the master's
    // fields take their values, and the query reopens whenever the master's record changes.
    void setMasterSource(DataSource* master);
    DataSource* masterSource() const;

    // For DataSource: the data sources that show this query.
    QList<DataSource*> dataSources() const;

signals:
    void stateChanged(mavren::db::Query::State state);

private:
    friend class Field;
    friend class Database;
    friend class DataSource;
    friend class UpdateSql;

    struct Row {
        quint64 id = 0;
        int part = 0;                         // which fetched result holds it
        int source = -1;                      // row of that result; -1 for a new row
        std::unique_ptr<QVariantList> values; // set once the row was changed in the dataset
    };
    struct DeletedRow {
        int position = 0;
        Row row;
    };

    void fire(Event event);
    void setState(State state);
    Database& requireDatabase();
    void ensureParams();
    // Runs the SQL text (or `text`) with the parameters' values, read-only when the query is.
    std::shared_ptr<const Result> runSql(Connection& connection);
    std::shared_ptr<const Result> runSql(Connection& connection, const QString& text, bool readOnly,
                                         const QVariantMap& values = {});
    const Result* resultOf(const Row& row) const;
    void requireActive(const char* operation) const;
    void requireEditing(const char* operation) const;
    void checkBrowseMode();
    void afterMove();
    void moveTo(int index);
    QVariant rowValue(const Row& row, int field) const;
    QVariantList rowValues(const Row& row) const;
    QVariantList originalValues(const Row& row) const;
    QVariant currentValue(int field) const;
    // The server's text of the current row's field while the row is as fetched, not edited: a
    // null view for NULL; none for an edited or inserted row.
    std::optional<QByteArrayView> serverText(int field) const;
    // The current value as a number, read from the server's text when the field is a fetched
    // number (a print run reads thousands of them), else through currentValue().
    double currentNumber(int field) const;
    // The current value as text, the same way: straight from the server's text for a fetched
    // text or number.
    QString currentText(int field) const;
    bool currentIsNull(int field) const;
    void setFieldValue(int field, const QVariant& value);
    void newRecord(int position);
    void runUpdate(UpdateKind kind, const QVariantList& oldValues, const QVariantList& newValues);
    void buildFields();
    void attachConnection();
    void detachConnection();
    void onTransactionCommitted();
    void onTransactionRolledBack();
    void notifyDataSetChanged();
    void notifyScrolled();
    void notifyRecordChanged(int field);
    void notifyActive();
    void updateDataFromControls();
    void onMasterChanged();
    int rowIndex(quint64 id) const;

    QString m_databaseName;
    QPointer<Database> m_database;
    Database* m_registeredWith = nullptr;
    QStringList m_sql;
    bool m_paramsValid = false;
    QList<Param> m_params;
    QHash<QString, QString> m_displayFormats; // upper-case field name -> format

    State m_state = State::Inactive;
    std::vector<std::shared_ptr<const Result>> m_results; // the open's, then each appended one
    int m_fetchedRows = 0;
    std::vector<Field::Type> m_types;
    std::vector<Field*> m_fields;                          // the columns of the open statement
    std::map<QString, std::unique_ptr<Field>> m_fieldPool; // every field ever made, by upper-case name
    QHash<QString, int> m_fieldIndex;                      // upper-case name -> index
    std::vector<Row> m_rows;
    std::map<quint64, DeletedRow> m_deletedRows;
    quint64 m_nextRowId = 0;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    qint64 m_rowsAffected = 0;
    bool m_readOnly = false;
    QString m_readOnlyStatement;
    bool m_unlimitedLockWait = false;

    // the record being edited or inserted
    QVariantList m_buffer;
    std::vector<bool> m_modified;
    int m_insertPosition = -1;

    bool m_cachedUpdates = false;
    QPointer<UpdateSql> m_updateObject;
    UpdateCache m_cache;

    std::map<Event, Handler> m_handlers;
    QList<QPointer<DataSource>> m_dataSources;
    QPointer<DataSource> m_master;
    QMetaObject::Connection m_masterConnection;
    QMetaObject::Connection m_masterScroll;
    QMetaObject::Connection m_committedConnection;
    QMetaObject::Connection m_rolledBackConnection;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Query::LocateOptions)

} // namespace mavren::db
