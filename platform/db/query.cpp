/*
 * Query is a dataset over one statement. It translates the text through the translator's cache,
 * runs it on the database's active connection, and keeps rows as references into one or more
 * Results, or as owned value lists once a row has been posted or restored, with a cursor and
 * bof/eof flags. Edits go through a buffer in Edit or Insert state and are written either at once
 * through the update object's statements or into an update cache that is applied later. Attached
 * data sources are told of each state, row and record change, and handlers registered per event
 * are fired around each operation.
 */
#include "platform/db/query.h"

#include "platform/db/connection.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/result.h"
#include "platform/db/session.h"
#include "platform/db/update_sql.h"
#include "platform/db/value_codec.h"
#include "platform/db/oracle_sql/translator.h"
#include "platform/format/number_format.h"

#include <algorithm>
#include <atomic>

namespace mavren::db {

namespace {

// Shared by all queries and atomic, so any thread may read or change it; in milliseconds, and 0
// turns the read-only limit off.
std::atomic<int> g_readOnlyTimeout{30000};

// A statement without binds that carries no secret, so its redacted text is the text itself.
sql::TranslatedStatement setting(const std::string& text)
{
    sql::TranslatedStatement statement;
    statement.text = text;
    statement.redacted = text;
    return statement;
}

// The translation to run for a query: a read-only one first sets its time-out, for the scope of
// the statement alone (the read-only frame rolls it back with everything else); one that waits
// for locks without limit lifts the session's lock time-out around itself (a failure's undo of
// the statement's savepoint, or of its transaction, takes the lifting back as well).
const sql::Translation& translationToRun(const sql::Translation& translation, bool readOnly, bool unlimitedLockWait,
                                         sql::Translation& bounded)
{
    const int timeout = g_readOnlyTimeout.load();
    const bool limitTime = readOnly && timeout > 0;
    // Without either setting, the cached translation is returned as it is and `bounded` is left
    // untouched.
    if (!limitTime && !unlimitedLockWait)
        return translation;
    // From here on the result refers to `bounded`, so it is valid only as long as the caller's
    // variable. Example: read-only with 30000 and an unlimited lock wait gives
    // set_config('statement_timeout', '30000', true), SET LOCAL lock_timeout = 0, the n statements
    // of the text, then SET LOCAL lock_timeout TO DEFAULT, which is n + 3 statements.
    bounded.statements.clear();
    bounded.statements.reserve(translation.statements.size() + 2);
    if (limitTime)
        bounded.statements.push_back(
            setting("SELECT pg_catalog.set_config('statement_timeout', '" + std::to_string(timeout) + "', true)"));
    if (unlimitedLockWait)
        bounded.statements.push_back(setting("SET LOCAL lock_timeout = 0"));
    // The statements are copied; the cached translation itself is never changed.
    bounded.statements.insert(bounded.statements.end(), translation.statements.begin(), translation.statements.end());
    if (unlimitedLockWait)
        bounded.statements.push_back(setting("SET LOCAL lock_timeout TO DEFAULT"));
    return bounded;
}

} // namespace

void Query::setReadOnlyTimeout(int milliseconds)
{
    // A negative value is stored as 0, which disables the limit.
    g_readOnlyTimeout.store(std::max(milliseconds, 0));
}

int Query::readOnlyTimeout()
{
    return g_readOnlyTimeout.load();
}

namespace {

// Oracle reports an unquoted name folded to upper case and a quoted one as written; the
// server here folds unquoted names to lower case. A name without capitals therefore came
// unquoted (or quoted in lower case, which Oracle code does not do) and reads in upper case.
QString canonicalName(const QString& name)
{
    // Example: "codigo" becomes "CODIGO", while "Codigo" stays as written; a name with no letters,
    // such as "1", comes out unchanged.
    for (const QChar c : name) {
        if (c.isUpper())
            return name;
    }
    return name.toUpper();
}

bool sameValue(Field::Type type, const QVariant& stored, const QVariant& wanted, Query::LocateOptions options)
{
    // An invalid variant and a null one both count as null here.
    const bool storedNull = !stored.isValid() || stored.isNull();
    QVariant want;
    try {
        // The wanted value is first converted to the field's type; a value that cannot be
        // converted matches no row instead of failing the search.
        want = coerceValue(type, wanted);
    } catch (const std::exception&) {
        return false;
    }
    const bool wantNull = !want.isValid() || want.isNull();
    // Two nulls match each other; a null against a non-null never matches.
    if (storedNull || wantNull)
        return storedNull && wantNull;
    switch (type) {
    case Field::Type::String: {
        const Qt::CaseSensitivity cs = options.testFlag(Query::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                : Qt::CaseSensitive;
        const QString s = stored.toString();
        const QString w = want.toString();
        // With PartialKey the stored text only has to begin with the wanted one: "ABC" matches a
        // wanted "AB" but not "ABD".
        return options.testFlag(Query::PartialKey) ? s.startsWith(w, cs) : s.compare(w, cs) == 0;
    }
    case Field::Type::Float:
        // Exact comparison of the two doubles, with no tolerance.
        return stored.toDouble() == want.toDouble();
    case Field::Type::DateTime:
    case Field::Type::Date:
        return stored.toDateTime() == want.toDateTime();
    case Field::Type::Boolean:
        return stored.toBool() == want.toBool();
    case Field::Type::Blob:
        return stored.toByteArray() == want.toByteArray();
    }
    // A type the switch does not name never matches.
    return false;
}

} // namespace

Query::Query(QObject* parent) : QObject(parent) {}

Query::~Query()
{
    // Closing here must not run handlers of an object half destroyed.
    m_handlers.clear();
    close();
    // Only a query that open registered with a database is detached from it.
    if (m_registeredWith && m_database)
        m_database->detach(this);
    // Data sources still pointing at this query lose that pointer, so none of them keeps it after
    // destruction.
    for (const QPointer<DataSource>& ds : m_dataSources) {
        if (ds)
            ds->m_dataSet = nullptr;
    }
    // The update object is unlinked only while it still points back at this query.
    if (m_updateObject && m_updateObject->dataSet() == this)
        m_updateObject->setDataSet(nullptr);
}

// ---------------------------------------------------------------- database

void Query::setDatabaseName(const QString& databaseName)
{
    // The same name, compared without case, with no database resolved yet needs nothing; otherwise
    // the query closes and drops the resolved database, so requireDatabase looks the new name up
    // on next use.
    if (databaseName.compare(m_databaseName, Qt::CaseInsensitive) == 0 && !m_database)
        return;
    close();
    m_databaseName = databaseName;
    m_database = nullptr;
}

void Query::setDatabase(Database* database)
{
    // Closes even when the same database is set again.
    close();
    m_database = database;
    m_databaseName = database ? database->databaseName() : QString();
}

Database* Query::database() const
{
    return m_database.data();
}

UpdateSql* Query::updateObject() const
{
    return m_updateObject.data();
}

DataSource* Query::masterSource() const
{
    return m_master.data();
}

Database& Query::requireDatabase()
{
    // The database is resolved lazily, by name in the default session at first use, and then kept;
    // an unknown name throws UsageError on each try.
    if (!m_database) {
        Database* found = Session::defaultSession()->findDatabase(m_databaseName);
        if (!found)
            throw UsageError(QStringLiteral("%1: unknown database '%2'").arg(objectName(), m_databaseName));
        m_database = found;
    }
    return *m_database;
}

// ---------------------------------------------------------------- SQL and parameters

void Query::setSql(const QStringList& lines)
{
    // A new text closes the query and marks the parameters stale; ensureParams rebuilds them on
    // next use.
    close();
    m_sql = lines;
    m_paramsValid = false;
}

void Query::setSql(const QString& text)
{
    setSql(text.split(u'\n'));
}

void Query::appendSql(const QString& line)
{
    close();
    m_sql.append(line);
    m_paramsValid = false;
}

void Query::clearSql()
{
    setSql(QStringList());
}

// Rebuilds the parameter list from the translated text: bind names in order of first occurrence
// across all statements, unique without case, so ":A ... :a ... :B" gives A and B. A parameter
// already known keeps its type and value. A text the translator refuses throws TranslationError
// here, leaving the old list and the stale mark in place.
void Query::ensureParams()
{
    if (m_paramsValid)
        return;
    QList<Param> params;
    // An empty text gives no parameters and is not translated at all.
    if (!m_sql.isEmpty()) {
        const sql::CachedTranslation t = sql::translate(sqlText().toStdString());
        for (const sql::TranslatedStatement& st : t.statements) {
            for (const std::string& raw : st.params) {
                const QString name = QString::fromStdString(raw);
                const bool known = std::any_of(params.begin(), params.end(), [&](const Param& p) {
                    return p.name().compare(name, Qt::CaseInsensitive) == 0;
                });
                if (known)
                    continue;
                Param p(name);
                for (const Param& old : std::as_const(m_params)) {
                    if (old.name().compare(name, Qt::CaseInsensitive) == 0) {
                        // The old parameter is copied whole, so its spelling of the name is kept
                        // along with its type and value.
                        p = old;
                        break;
                    }
                }
                params.append(p);
            }
        }
    }
    m_params = params;
    m_paramsValid = true;
}

QList<Param>& Query::params()
{
    ensureParams();
    return m_params;
}

int Query::paramCount()
{
    ensureParams();
    return int(m_params.size());
}

Param* Query::findParam(const QString& name)
{
    ensureParams();
    // The leading colon is optional: ":CODIGO" and "codigo" find the same parameter.
    QString wanted = name.startsWith(u':') ? name.mid(1) : name;
    for (Param& p : m_params) {
        if (p.name().compare(wanted, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

void Query::restoreParams(const QList<Param>& saved)
{
    // Saved parameters whose name no longer occurs are skipped. The type is set before the value,
    // so setValue infers a type only when the saved one was Unknown.
    for (const Param& from : saved) {
        if (Param* p = findParam(from.name())) {
            p->setType(from.type());
            p->setValue(from.value());
        }
    }
}

Param& Query::paramByName(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw UsageError(QStringLiteral("%1: Parameter '%2' not found").arg(objectName(), name));
}

// ---------------------------------------------------------------- events and notification

void Query::setHandler(Event event, Handler handler)
{
    // An empty handler removes the event's entry instead of storing it.
    if (handler)
        m_handlers[event] = std::move(handler);
    else
        m_handlers.erase(event);
}

Query::Handler Query::handler(Event event) const
{
    auto it = m_handlers.find(event);
    return it == m_handlers.end() ? Handler() : it->second;
}

void Query::fire(Event event)
{
    // Most queries have no handlers, so this skips the lookup.
    if (m_handlers.empty())
        return;
    auto it = m_handlers.find(event);
    if (it != m_handlers.end()) {
        // The copy keeps the running function alive even if it replaces or removes its own entry
        // during the call.
        Handler h = it->second; // the handler may replace itself
        h(*this);
    }
}

QList<DataSource*> Query::dataSources() const
{
    QList<DataSource*> list;
    // Data sources that have been destroyed are skipped through their QPointer.
    for (const QPointer<DataSource>& ds : m_dataSources) {
        if (ds)
            list.append(ds.data());
    }
    return list;
}

void Query::notifyDataSetChanged()
{
    for (DataSource* ds : dataSources())
        emit ds->dataSetChanged();
}

void Query::notifyScrolled()
{
    if (m_dataSources.isEmpty())
        return;
    for (DataSource* ds : dataSources())
        emit ds->scrolled();
}

void Query::notifyRecordChanged(int field)
{
    // Nothing to build when no data source is attached.
    if (m_dataSources.isEmpty())
        return;
    for (DataSource* ds : dataSources())
        emit ds->recordChanged(field);
}

void Query::notifyActive()
{
    for (DataSource* ds : dataSources())
        emit ds->activeChanged(isActive());
}

void Query::setState(State state)
{
    // Only a real change is signalled, to the query's own listeners first and then to each data
    // source.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
    for (DataSource* ds : dataSources())
        emit ds->stateChanged(state);
}

void Query::updateDataFromControls()
{
    // Runs before a post and before checkBrowseMode decides between posting and cancelling, so
    // that each data source's updateData comes first.
    for (DataSource* ds : dataSources())
        ds->updateData();
}

// ---------------------------------------------------------------- open, close, exec

void Query::open()
{
    // Opening an active query does nothing. BeforeOpen fires before the database is resolved, so a
    // handler may still set the database or the parameters.
    if (isActive())
        return;
    fire(Event::BeforeOpen);
    Database& db = requireDatabase();
    Connection& connection = db.activeConnection();
    ensureParams();
    // In a detail query, each parameter named like a field of the active master takes that field's
    // current value (field names match without case); the other parameters keep their values.
    if (m_master && m_master->dataSet() && m_master->dataSet()->isActive()) {
        Query* master = m_master->dataSet();
        for (Param& p : m_params) {
            if (Field* f = master->findField(p.name()))
                p.setValue(f->value());
        }
    }
    auto result = runSql(connection);
    // A statement without rows is refused here and belongs to exec; runSql may also return no
    // result at all.
    if (!result || !result->hasRows())
        throw UsageError(QStringLiteral("%1: the statement returns no rows; use exec()").arg(objectName()));
    // A fresh open has a single result part; appendRows adds further parts.
    m_results.assign(1, std::move(result));
    buildFields();
    const int n = m_results.front()->rowCount();
    m_fetchedRows = n;
    m_rows.clear();
    m_rows.resize(size_t(n));
    // Row i refers to row i of the first result, and its id starts out equal to its index;
    // m_nextRowId continues after n, so rows appended or inserted later get ids that no fetched
    // row has.
    for (int i = 0; i < n; ++i) {
        m_rows[size_t(i)].id = quint64(i);
        m_rows[size_t(i)].source = i;
    }
    m_nextRowId = quint64(n);
    m_deletedRows.clear();
    m_cache.clear();
    // The cursor starts on the first row with bof set; eof is set only for an empty result.
    m_current = n > 0 ? 0 : -1;
    m_bof = true;
    m_eof = n == 0;
    m_rowsAffected = n;
    // The registration is remembered so that close and the destructor detach from the same
    // database.
    db.attach(this);
    m_registeredWith = &db;
    attachConnection();
    // State change, notifications and handlers come only after all row and field state is in
    // place.
    setState(State::Browse);
    notifyActive();
    notifyDataSetChanged();
    fire(Event::AfterOpen);
    fire(Event::AfterScroll);
}

void Query::buildFields()
{
    // Fields are pooled by upper-case name across opens, so a Field object survives a reopen; one
    // whose column is gone is left with index -1.
    for (auto& [name, field] : m_fieldPool)
        field->m_index = -1;
    m_fields.clear();
    m_fieldIndex.clear();
    m_types.clear();
    Connection* connection = m_database ? m_database->connection() : nullptr;
    const Result& result = *m_results.front();
    const int columns = result.columnCount();
    for (int c = 0; c < columns; ++c) {
        const unsigned oid = result.columnType(c);
        Field::Type type = fieldTypeForOid(oid);
        // A type the OID table does not know is taken from the category the connection reports for
        // that OID.
        if (!isKnownOid(oid) && connection)
            type = fieldTypeForCategory(connection->typeCategory(oid));
        const QString base = canonicalName(result.columnName(c));
        QString name = base;
        // A second column of the same name is NAME_1, then NAME_2, ...
        for (int k = 1; m_fieldIndex.contains(name.toUpper()); ++k)
            name = base + u'_' + QString::number(k);
        m_types.push_back(type);
        m_fieldIndex.insert(name.toUpper(), c);
        // The pooled Field for this name is created once and then refreshed with the new index,
        // type and spelling.
        std::unique_ptr<Field>& pooled = m_fieldPool[name.toUpper()];
        if (!pooled)
            pooled = std::make_unique<Field>(this, c, name, type);
        pooled->m_index = c;
        pooled->m_type = type;
        pooled->m_name = name;
        m_fields.push_back(pooled.get());
    }
}

void Query::close()
{
    // Closing an inactive query does nothing and fires no events.
    if (!isActive())
        return;
    fire(Event::BeforeClose);
    detachConnection();
    m_rows.clear();
    m_deletedRows.clear();
    m_cache.clear();
    m_buffer.clear();
    m_modified.clear();
    // Pooled fields stay alive but are marked with index -1 until the next open.
    for (auto& [name, field] : m_fieldPool)
        field->m_index = -1;
    m_fields.clear();
    m_fieldIndex.clear();
    m_types.clear();
    m_results.clear();
    m_fetchedRows = 0;
    m_current = -1;
    m_bof = m_eof = true;
    if (m_registeredWith && m_database)
        m_database->detach(this);
    m_registeredWith = nullptr;
    setState(State::Inactive);
    notifyActive();
    notifyDataSetChanged();
    fire(Event::AfterClose);
}

void Query::exec()
{
    // Runs the statement without opening the query: no events fire, the state does not change, and
    // any rows returned are dropped; rowsAffected is 0 when there is no result.
    Database& db = requireDatabase();
    Connection& connection = db.activeConnection();
    ensureParams();
    const auto result = runSql(connection);
    m_rowsAffected = result ? result->rowsAffected() : 0;
}

std::shared_ptr<const Result> Query::runSql(Connection& connection)
{
    return runSql(connection, sqlText(), runsReadOnly());
}

std::shared_ptr<const Result> Query::runSql(Connection& connection, const QString& text, bool readOnly,
                                            const QVariantMap& values)
{
    // `bounded` lives in this frame because translationToRun may return a reference into it, which
    // must outlive execute.
    sql::Translation bounded;
    const sql::CachedTranslation cached = sql::translate(text.toStdString());
    const sql::Translation& translation = translationToRun(*cached, readOnly, m_unlimitedLockWait, bounded);
    return connection.execute(
        translation,
        [this, &values](const std::string& name) {
            // Values given to this call override the parameters, matched without case; otherwise
            // the parameter's value is bound, and an unknown name binds an invalid QVariant.
            const QString key = QString::fromStdString(name);
            for (auto it = values.begin(); it != values.end(); ++it)
                if (it.key().compare(key, Qt::CaseInsensitive) == 0)
                    return it.value();
            const Param* p = findParam(key);
            return p ? p->value() : QVariant();
        },
        readOnly ? Connection::Access::ReadOnly : Connection::Access::ReadWrite);
}

// Runs another statement and adds its rows behind those held, as a new result part, and returns
// how many rows were added. The query must be open, and a pending edit is posted or cancelled
// first.
int Query::appendRows(const QString& sql, const QVariantMap& values)
{
    requireActive("append rows to");
    checkBrowseMode();
    Connection& connection = requireDatabase().activeConnection();
    ensureParams();
    auto result = runSql(connection, sql, runsReadOnly(), values);
    const Result& first = *m_results.front();
    // The new result must have rows and the same column count and column type OIDs as the first
    // result; column names are not compared.
    bool sameColumns = result && result->hasRows() && result->columnCount() == first.columnCount();
    for (int c = 0; sameColumns && c < first.columnCount(); ++c)
        sameColumns = result->columnType(c) == first.columnType(c);
    if (!sameColumns)
        throw UsageError(QStringLiteral("%1: the appended statement does not return the open statement's columns")
                             .arg(objectName()));
    const int n = result->rowCount();
    // A matching result without rows adds nothing and is not kept.
    if (n == 0)
        return 0;
    // The part index is the result's position in m_results, which resultOf uses to find it again.
    const int part = int(m_results.size());
    m_results.push_back(std::move(result));
    m_rows.reserve(m_rows.size() + size_t(n));
    for (int i = 0; i < n; ++i) {
        Row row;
        row.id = m_nextRowId++;
        row.part = part;
        row.source = i;
        m_rows.push_back(std::move(row));
    }
    m_fetchedRows += n;
    // An empty dataset moves to the first added row; otherwise the cursor stays where it was and
    // only eof is cleared.
    if (m_current < 0) {
        m_current = 0;
        m_bof = true;
    }
    m_eof = false;
    notifyDataSetChanged();
    return n;
}

bool Query::holdsFetchedRowsOnly() const
{
    // True when the row count still equals the rows fetched and every row still refers to a result
    // row; an edited row keeps its source, so it still counts.
    return isActive() && int(m_rows.size()) == m_fetchedRows
        && std::all_of(m_rows.begin(), m_rows.end(), [](const Row& row) { return row.source >= 0; });
}

const Result* Query::resultOf(const Row& row) const
{
    // No result for a row without a source or with a part outside m_results.
    if (row.source < 0 || row.part < 0 || row.part >= int(m_results.size()))
        return nullptr;
    return m_results[size_t(row.part)].get();
}

void Query::attachConnection()
{
    // Old connections are dropped first, so the signals are never connected twice.
    detachConnection();
    Connection* connection = m_database ? m_database->connection() : nullptr;
    if (!connection)
        return;
    m_committedConnection = connect(connection, &Connection::committed, this, &Query::onTransactionCommitted);
    m_rolledBackConnection = connect(connection, &Connection::rolledBack, this, &Query::onTransactionRolledBack);
}

void Query::detachConnection()
{
    disconnect(m_committedConnection);
    disconnect(m_rolledBackConnection);
}

void Query::onTransactionCommitted()
{
    // After a commit, the kept copies of deleted rows whose change the cache no longer holds are
    // dropped.
    m_cache.transactionCommitted();
    for (auto it = m_deletedRows.begin(); it != m_deletedRows.end();) {
        if (!m_cache.find(it->first))
            it = m_deletedRows.erase(it);
        else
            ++it;
    }
}

void Query::onTransactionRolledBack()
{
    m_cache.transactionRolledBack();
}

// ---------------------------------------------------------------- navigation

void Query::requireActive(const char* operation) const
{
    if (!isActive())
        throw UsageError(QStringLiteral("%1: cannot %2 a closed dataset").arg(objectName(), QLatin1String(operation)));
}

void Query::requireEditing(const char* operation) const
{
    if (!isEditing())
        throw UsageError(
            QStringLiteral("%1: dataset not in edit or insert mode (%2)").arg(objectName(), QLatin1String(operation)));
}

void Query::checkBrowseMode()
{
    // Leaving edit mode posts the buffer when any field was modified and cancels it otherwise; a
    // failing post throws and stops the move.
    if (!isEditing())
        return;
    updateDataFromControls();
    if (isModified())
        post();
    else
        cancel();
}

void Query::afterMove()
{
    notifyScrolled();
    fire(Event::AfterScroll);
}

void Query::first()
{
    requireActive("move in");
    checkBrowseMode();
    fire(Event::BeforeScroll);
    // On an empty dataset the cursor is -1 with bof and eof both set.
    m_current = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    afterMove();
}

void Query::last()
{
    requireActive("move in");
    checkBrowseMode();
    fire(Event::BeforeScroll);
    // On an empty dataset this also gives -1, with both flags set.
    m_current = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    afterMove();
}

void Query::next()
{
    requireActive("move in");
    checkBrowseMode();
    fire(Event::BeforeScroll);
    // At the last row only eof is set and the position stays; bof clears once the cursor has
    // moved.
    if (m_current + 1 < int(m_rows.size())) {
        ++m_current;
        m_bof = false;
    } else {
        m_eof = true;
    }
    afterMove();
}

void Query::prior()
{
    requireActive("move in");
    checkBrowseMode();
    fire(Event::BeforeScroll);
    if (m_current > 0) {
        --m_current;
        m_eof = false;
    } else {
        m_bof = true;
    }
    afterMove();
}

void Query::moveTo(int index)
{
    // No range check and no browse-mode check here; seek, gotoBookmark and locate do these first.
    fire(Event::BeforeScroll);
    m_current = index;
    m_bof = m_eof = false;
    afterMove();
}

bool Query::seek(int index)
{
    requireActive("move in");
    // An index out of range returns false before any pending edit is posted or cancelled.
    if (index < 0 || index >= int(m_rows.size()))
        return false;
    checkBrowseMode();
    moveTo(index);
    return true;
}

int Query::rowIndex(quint64 id) const
{
    // Linear search by id; ids stay fixed across inserts and deletes, while indexes shift.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id == id)
            return int(i);
    }
    return -1;
}

Query::Bookmark Query::bookmark() const
{
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return {};
    // A bookmark holds the row's id, not its index, so it stays valid after rows move.
    return {m_rows[size_t(m_current)].id, true};
}

bool Query::bookmarkValid(const Bookmark& bookmark) const
{
    return isActive() && bookmark.valid && rowIndex(bookmark.row) >= 0;
}

void Query::gotoBookmark(const Bookmark& bookmark)
{
    requireActive("move in");
    const int index = bookmark.valid ? rowIndex(bookmark.row) : -1;
    // An invalid bookmark or one whose row was deleted throws.
    if (index < 0)
        throw UsageError(QStringLiteral("%1: record not found (bookmark)").arg(objectName()));
    checkBrowseMode();
    moveTo(index);
}

bool Query::locate(const QString& fieldNames, const QVariantList& values, LocateOptions options)
{
    requireActive("locate in");
    checkBrowseMode();
    QList<int> indexes;
    // Field names are separated by ';', trimmed and empty parts skipped, so "CODIGO; NOME" needs
    // two values; an unknown name throws from fieldByName.
    for (const QString& name : fieldNames.split(u';', Qt::SkipEmptyParts)) {
        indexes.append(fieldByName(name.trimmed()).index());
    }
    if (indexes.size() != values.size())
        throw UsageError(QStringLiteral("%1: locate needs one value per field").arg(objectName()));
    // The first matching row in order wins; when none matches, the cursor does not move and the
    // result is false.
    for (size_t r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (qsizetype k = 0; k < indexes.size() && match; ++k) {
            const int f = indexes[k];
            match = sameValue(m_types[size_t(f)], rowValue(m_rows[r], f), values[k], options);
        }
        if (match) {
            moveTo(int(r));
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- values

QVariant Query::rowValue(const Row& row, int field) const
{
    // A row's own values, set by posting or restoring, take precedence over its result.
    if (row.values)
        return (*row.values)[field];
    const Result* result = resultOf(row);
    if (!result || result->isNull(row.source, field))
        return {};
    // The server's text is decoded on every read; nothing is stored.
    return decodeValue(m_types[size_t(field)], result->value(row.source, field), result->length(row.source, field));
}

QVariantList Query::rowValues(const Row& row) const
{
    if (row.values)
        return *row.values;
    QVariantList values;
    values.reserve(qsizetype(m_fields.size()));
    for (int f = 0; f < int(m_fields.size()); ++f)
        values.append(rowValue(row, f));
    return values;
}

QVariantList Query::originalValues(const Row& row) const
{
    // A row the cache holds reports the values from before its first change; an inserted one had
    // none, so all its originals are null.
    if (const UpdateCache::Change* c = m_cache.find(row.id)) {
        if (c->inserted)
            return QVariantList(qsizetype(m_fields.size()));
        return c->original;
    }
    return rowValues(row);
}

QVariant Query::currentValue(int field) const
{
    if (field < 0 || field >= fieldCount())
        return {};
    // While editing or inserting, the buffer is read whatever row the cursor is on.
    if (isEditing())
        return m_buffer[field];
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return {};
    return rowValue(m_rows[size_t(m_current)], field);
}

std::optional<QByteArrayView> Query::serverText(int field) const
{
    // No text when the value does not come straight from a result, as while editing, for a row
    // with its own values, or with no current row; an SQL null gives an empty view.
    if (field < 0 || field >= fieldCount() || isEditing() || m_current < 0 || m_current >= int(m_rows.size()))
        return std::nullopt;
    const Row& row = m_rows[size_t(m_current)];
    const Result* result = row.values ? nullptr : resultOf(row);
    if (!result)
        return std::nullopt;
    if (result->isNull(row.source, field))
        return QByteArrayView();
    return QByteArrayView(result->value(row.source, field), result->length(row.source, field));
}

double Query::currentNumber(int field) const
{
    const std::optional<QByteArrayView> text = serverText(field);
    // Float fields read from the server skip the variant; a null reads as 0.
    if (!text || m_types[size_t(field)] != Field::Type::Float)
        return valueToFloat(currentValue(field));
    return text->isNull() ? 0 : decodeFloat(text->data(), int(text->size()));
}

QString Query::currentText(int field) const
{
    // Numbers and texts read straight from the server's text; other types through their value.
    const std::optional<QByteArrayView> text = serverText(field);
    // Example: a server text of "12.5" in a Float field is decoded and formatted again by
    // floatToStr.
    if (text && m_types[size_t(field)] == Field::Type::Float)
        return text->isNull() ? QString() : format::floatToStr(decodeFloat(text->data(), int(text->size())));
    if (text && m_types[size_t(field)] == Field::Type::String)
        return text->isNull() ? QString() : QString::fromUtf8(*text);
    return valueToString(currentValue(field));
}

bool Query::currentIsNull(int field) const
{
    // An out-of-range field counts as null, as does the absence of a current row.
    if (field < 0 || field >= fieldCount())
        return true;
    if (isEditing())
        return !m_buffer[field].isValid() || m_buffer[field].isNull();
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return true;
    const Row& row = m_rows[size_t(m_current)];
    if (row.values)
        return !(*row.values)[field].isValid() || (*row.values)[field].isNull();
    const Result* result = resultOf(row);
    return !result || result->isNull(row.source, field);
}

QVariantList Query::values() const
{
    QVariantList list;
    for (int f = 0; f < fieldCount(); ++f)
        list.append(toUserValue(currentValue(f)));
    return list;
}

Record Query::record() const
{
    Record r;
    // Without a current row and outside editing, the record still lists every field, with invalid
    // values.
    const bool hasRecord = isEditing() || (m_current >= 0 && m_current < int(m_rows.size()));
    for (int f = 0; f < fieldCount(); ++f)
        r.append(
            {m_fields[size_t(f)]->name(), m_types[size_t(f)], hasRecord ? toUserValue(currentValue(f)) : QVariant()});
    return r;
}

QVariant Query::valueAt(int row, int field) const
{
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= fieldCount())
        return {};
    // Only Edit shows the buffer at the current row; in Insert the new record is not yet one of
    // the rows.
    if (row == m_current && (m_state == State::Edit))
        return toUserValue(m_buffer[field]);
    return toUserValue(rowValue(m_rows[size_t(row)], field));
}

QString Query::displayTextAt(int row, int field) const
{
    if (row < 0 || row >= int(m_rows.size()) || field < 0 || field >= fieldCount())
        return {};
    const QVariant v = row == m_current && m_state == State::Edit ? m_buffer[field]
                                                                  : rowValue(m_rows[size_t(row)], field);
    return valueToDisplayText(v, m_fields[size_t(field)]->displayFormat());
}

Field& Query::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw UsageError(QStringLiteral("%1: field index %2 out of range").arg(objectName()).arg(index));
    return *m_fields[size_t(index)];
}

int Query::fieldIndex(const QString& name) const
{
    // Names match without case; -1 when no field has the name.
    return m_fieldIndex.value(name.toUpper(), -1);
}

Field* Query::findField(const QString& name)
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : m_fields[size_t(i)];
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw UsageError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names.append(f->name());
    return names;
}

void Query::setDisplayFormat(const QString& fieldName, const QString& format)
{
    if (format.isEmpty())
        m_displayFormats.remove(fieldName.toUpper());
    else
        m_displayFormats.insert(fieldName.toUpper(), format);
    // An unknown field name gives -1, which is passed on to the data sources as is.
    notifyRecordChanged(fieldIndex(fieldName));
}

QString Query::displayFormat(const QString& fieldName) const
{
    return m_displayFormats.value(fieldName.toUpper());
}

void Query::setFieldValue(int field, const QVariant& value)
{
    requireEditing("set a field");
    if (field < 0 || field >= fieldCount())
        throw UsageError(QStringLiteral("%1: the field is not part of the open statement").arg(objectName()));
    // The value is converted to the field's type first; a failing conversion throws before the
    // buffer or the modified flag changes.
    m_buffer[field] = coerceValue(m_types[size_t(field)], value);
    m_modified[size_t(field)] = true;
    notifyRecordChanged(field);
}

bool Query::isModified() const
{
    if (!isEditing())
        return false;
    return std::find(m_modified.begin(), m_modified.end(), true) != m_modified.end();
}

bool Query::isNewRecord() const
{
    if (m_state == State::Insert)
        return true;
    if (m_current < 0 || m_current >= int(m_rows.size()))
        return false;
    // A posted insert still counts as new while the cache holds it as inserted.
    const UpdateCache::Change* change = m_cache.find(m_rows[std::size_t(m_current)].id);
    return change && change->inserted;
}

// ---------------------------------------------------------------- editing

void Query::edit()
{
    requireActive("edit");
    if (isEditing())
        return;
    // Editing an empty dataset turns into an insert.
    if (m_rows.empty()) {
        insert();
        return;
    }
    fire(Event::BeforeEdit);
    // The buffer is a copy of the current row's values, with one modified flag per field.
    m_buffer = rowValues(m_rows[size_t(m_current)]);
    m_modified.assign(m_fields.size(), false);
    setState(State::Edit);
    notifyRecordChanged(-1);
    fire(Event::AfterEdit);
}

void Query::insert()
{
    requireActive("insert into");
    checkBrowseMode();
    // Inserts before the current row, or at 0 when there is none; append adds at the end.
    newRecord(m_current < 0 ? 0 : m_current);
}

void Query::append()
{
    requireActive("append to");
    checkBrowseMode();
    newRecord(int(m_rows.size()));
}

void Query::newRecord(int position)
{
    // These handlers fire before the state changes, so one that throws leaves the dataset in
    // browse mode.
    fire(Event::BeforeInsert);
    fire(Event::BeforeScroll);
    m_buffer = QVariantList(qsizetype(m_fields.size()));
    m_modified.assign(m_fields.size(), false);
    m_insertPosition = position;
    setState(State::Insert);
    // A failing OnNewRecord returns to browse mode, drops the buffer and rethrows.
    try {
        fire(Event::OnNewRecord);
    } catch (...) {
        setState(State::Browse);
        m_buffer.clear();
        notifyRecordChanged(-1);
        throw;
    }
    // Defaults set by OnNewRecord are not the user's input.
    m_modified.assign(m_fields.size(), false);
    notifyDataSetChanged();
    fire(Event::AfterInsert);
    fire(Event::AfterScroll);
}

void Query::post()
{
    requireActive("post to");
    if (!isEditing())
        return;
    updateDataFromControls();
    fire(Event::BeforePost);
    // The buffer is copied before the write, which binds these values.
    const QVariantList values = m_buffer;
    if (m_state == State::Insert) {
        // Without cached updates the insert statement runs first; if it throws, no row is added
        // and the state stays Insert.
        if (!m_cachedUpdates)
            runUpdate(UpdateKind::Insert, {}, values);
        Row row;
        row.id = m_nextRowId++;
        row.values = std::make_unique<QVariantList>(values);
        // The position is clamped to the rows held: 5 with 3 rows gives 3.
        const int position = std::clamp(m_insertPosition, 0, int(m_rows.size()));
        const quint64 id = row.id;
        // The new row owns its values and refers to no result row.
        m_rows.insert(m_rows.begin() + position, std::move(row));
        m_current = position;
        m_bof = m_eof = false;
        if (m_cachedUpdates)
            m_cache.recordInsert(id, values);
        setState(State::Browse);
        notifyDataSetChanged();
    } else {
        Row& row = m_rows[size_t(m_current)];
        const QVariantList before = rowValues(row);
        const QVariantList original = originalValues(row);
        // The values before the edit are bound as the OLD_ names of the statement.
        if (!m_cachedUpdates)
            runUpdate(UpdateKind::Modify, before, values);
        else if (values != before || m_cache.find(row.id))
            m_cache.recordUpdate(row.id, original, values);
        row.values = std::make_unique<QVariantList>(values);
        setState(State::Browse);
        notifyRecordChanged(-1);
    }
    m_buffer.clear();
    m_modified.clear();
    fire(Event::AfterPost);
}

void Query::cancel()
{
    if (!isEditing())
        return;
    fire(Event::BeforeCancel);
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    m_modified.clear();
    setState(State::Browse);
    // A cancelled insert never added a row, so the whole set is signalled; a cancelled edit
    // signals its record only.
    if (inserting)
        notifyDataSetChanged();
    else
        notifyRecordChanged(-1);
    fire(Event::AfterCancel);
}

void Query::deleteRecord()
{
    requireActive("delete from");
    // Deleting during an insert only discards the new record.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.empty() || m_current < 0)
        throw UsageError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    // A pending edit is discarded, not posted, before the delete.
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_modified.clear();
        setState(State::Browse);
    }
    fire(Event::BeforeDelete);
    Row& row = m_rows[size_t(m_current)];
    const QVariantList values = rowValues(row);
    const QVariantList original = originalValues(row);
    if (!m_cachedUpdates) {
        // A direct delete binds the original values as the OLD_ names and has no new values.
        runUpdate(UpdateKind::Delete, original, {});
    } else {
        m_cache.recordDelete(row.id, original, values);
        // A copy of the row with its original values is kept for cancelUpdates to put back at its
        // old position, but only while the cache still holds the change.
        if (m_cache.find(row.id)) {
            DeletedRow kept;
            kept.position = m_current;
            kept.row.id = row.id;
            kept.row.part = row.part;
            kept.row.source = row.source;
            kept.row.values = std::make_unique<QVariantList>(original);
            m_deletedRows[row.id] = std::move(kept);
        }
    }
    m_rows.erase(m_rows.begin() + m_current);
    // The cursor keeps its index, which now shows the next row, or falls back to the new last row,
    // or to -1 when none is left.
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    m_bof = m_rows.empty() || m_current == 0;
    m_eof = m_rows.empty();
    notifyDataSetChanged();
    fire(Event::AfterDelete);
    fire(Event::AfterScroll);
}

// ---------------------------------------------------------------- cached updates

void Query::setCachedUpdates(bool on)
{
    if (on == m_cachedUpdates)
        return;
    // Cached updates cannot be turned off on an open query while changes are pending.
    if (!on && isActive() && m_cache.hasPending())
        throw UsageError(QStringLiteral("%1: cached updates pending").arg(objectName()));
    m_cachedUpdates = on;
}

void Query::setUpdateObject(UpdateSql* updateObject)
{
    // The previous update object is unlinked only while it still points at this query.
    if (m_updateObject && m_updateObject->dataSet() == this)
        m_updateObject->m_dataSet = nullptr;
    m_updateObject = updateObject;
    if (updateObject)
        updateObject->m_dataSet = this;
}

bool Query::updatesPending() const
{
    return m_cache.hasPending();
}

// Binds named OLD_x take field x from oldValues and every other name takes the field of that name
// from newValues: :OLD_CODIGO binds the old CODIGO and :NOME the new NOME; an unknown name or a
// missing value binds null.
void Query::runUpdate(UpdateKind kind, const QVariantList& oldValues, const QVariantList& newValues)
{
    if (!m_updateObject)
        throw UsageError(QStringLiteral("%1: no update object to write the change").arg(objectName()));
    const QStringList lines = m_updateObject->sql(kind);
    // A text that is empty or only blanks is refused before anything is run.
    if (lines.join(QString()).trimmed().isEmpty())
        throw UsageError(QStringLiteral("%1: the update object has no statement for this change").arg(objectName()));
    Connection& connection = requireDatabase().activeConnection();
    const std::string text = lines.join(u'\n').toStdString();
    const sql::CachedTranslation translation = sql::translate(text);
    const auto result = connection.execute(*translation, [&](const std::string& raw) {
        QString name = QString::fromStdString(raw);
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        if (old)
            name = name.mid(4);
        const int f = fieldIndex(name);
        const QVariantList& source = old ? oldValues : newValues;
        return f >= 0 && f < source.size() ? source[f] : QVariant();
    });
    // A change that reached no row was not written: say so rather than lose it silently.
    if (translation.statements.size() == 1 && result && !result->hasRows() && result->rowsAffected() == 0)
        throw UpdateFailed(DatabaseError::Kind::UpdateFailed,
                           QStringLiteral("Registro não encontrado: a gravação não alterou nenhuma linha."), QString(),
                           QString::fromStdString(translation.statements.front().carriesSecret
                                                      ? translation.statements.front().redacted
                                                      : translation.statements.front().text));
}

void Query::applyUpdates()
{
    requireActive("apply the updates of");
    checkBrowseMode();
    // Steps are written in the order the cache gives them, each marked written as soon as it
    // succeeds; a failure throws and leaves the later steps pending.
    for (const UpdateCache::Step& step : m_cache.pending()) {
        runUpdate(step.kind, step.oldValues, step.newValues);
        m_cache.markWritten(step.row);
    }
}

void Query::commitUpdates()
{
    // After the release, the kept copies of deleted rows whose change the cache no longer holds
    // are dropped.
    m_cache.release();
    for (auto it = m_deletedRows.begin(); it != m_deletedRows.end();) {
        if (!m_cache.find(it->first))
            it = m_deletedRows.erase(it);
        else
            ++it;
    }
}

void Query::cancelUpdates()
{
    // On a closed query there are no rows to restore, so the cache is simply cleared.
    if (!isActive()) {
        m_cache.clear();
        return;
    }
    // A pending edit is discarded first.
    cancel();
    const QList<UpdateCache::Change> changes = m_cache.cancel();
    // Changes are undone in reverse order: inserted rows are removed, deleted rows go back at
    // their kept position (clamped to the rows held), and modified rows get their original values
    // again.
    for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
        const UpdateCache::Change& c = *it;
        if (c.inserted) {
            const int index = rowIndex(c.row);
            if (index >= 0)
                m_rows.erase(m_rows.begin() + index);
        } else if (c.deleted) {
            auto kept = m_deletedRows.find(c.row);
            if (kept != m_deletedRows.end()) {
                const int position = std::clamp(kept->second.position, 0, int(m_rows.size()));
                m_rows.insert(m_rows.begin() + position, std::move(kept->second.row));
            }
        } else {
            const int index = rowIndex(c.row);
            if (index >= 0)
                m_rows[size_t(index)].values = std::make_unique<QVariantList>(c.original);
        }
    }
    m_deletedRows.clear();
    // The cursor is pulled back into range: onto the last row when past the end, onto the first
    // when it had none.
    if (m_current >= int(m_rows.size()))
        m_current = int(m_rows.size()) - 1;
    if (m_current < 0 && !m_rows.empty())
        m_current = 0;
    m_eof = m_rows.empty();
    m_bof = m_rows.empty() || m_current == 0;
    notifyDataSetChanged();
}

// ---------------------------------------------------------------- master / detail

void Query::setMasterSource(DataSource* master)
{
    // The previous master's signals are disconnected first, so only the current master triggers a
    // reopen.
    disconnect(m_masterConnection);
    disconnect(m_masterScroll);
    m_master = master;
    if (!master)
        return;
    // A change of the master's data and a move of its cursor both reopen the detail.
    m_masterConnection = connect(master, &DataSource::dataSetChanged, this, &Query::onMasterChanged);
    m_masterScroll = connect(master, &DataSource::scrolled, this, &Query::onMasterChanged);
}

void Query::onMasterChanged()
{
    if (!isActive() || !m_master)
        return;
    Query* master = m_master->dataSet();
    // A missing or closed master closes the detail.
    if (!master || !master->isActive()) {
        close();
        return;
    }
    // While the master inserts a new record, the detail keeps its rows.
    if (master->state() == State::Insert)
        return;
    // Reopening reruns the statement, with open copying the parameters from the master's current
    // row.
    close();
    open();
}

} // namespace mavren::db
