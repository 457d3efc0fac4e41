// Query against the real database: parameters, navigation, fields and their texts, editing
// states and the order of the dataset's events.
#include "tests/support/db_session.h"
#include "tests/support/sql.h"
#include "tests/support/test_database.h"

#include "platform/db/errors.h"

#include <gtest/gtest.h>

#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/update_sql.h"
#include "platform/format/conversion_error.h"

#include <QSignalSpy>

#include <cmath>

using namespace mavren::db;
using namespace mavren::test;

namespace {

// Runs Query, Field, Record and DataSource against a real database through a Database that adopts
// its own connection. SetUp recreates q_item with three rows: two of kind M and one of kind S,
// whose price and created are Null. It then commits. The fixture's Query q reaches that Database
// by the name "data_base", written in another case than "Data_Base", and each test sets its text,
// opens it and checks reading, navigation, editing or events. Expected texts use the system's
// formats: day/month/year dates and a decimal comma.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = openConnection();
        db = std::make_unique<Database>(QStringLiteral("Data_Base"));
        db->adoptConnection(connection.get());
        run(*db, "DROP TABLE IF EXISTS q_item");
        run(*db,
            "CREATE TABLE q_item (id numeric PRIMARY KEY, name varchar(40), price numeric(12,2), "
            "created timestamp(0), kind varchar(1))");
        run(*db,
            "INSERT INTO q_item VALUES (1, 'Parafuso', 1234.5, '2024-03-05 00:00:00', 'M'), "
            "(2, 'Porca', 0.25, '2024-03-06 14:30:15', 'M'), (3, 'Arruela', NULL, NULL, 'S')");
        db->commit();
        q.setObjectName("Q_Item");
        q.setDatabaseName("data_base");
    }

    std::unique_ptr<Connection> connection;
    std::unique_ptr<Database> db;
    Query q;
};

TEST_F(QueryTest, SameParameterInSeveralPlacesIsOneParameter)
{
    // The parts are joined into one text; :KIND and :kind are one parameter, reached by name in
    // any case. With 'T', DECODE yields kind itself and every row matches: M gives rows 1 and 2, T
    // gives all 3.
    q.setSql({"SELECT id FROM q_item", " WHERE kind = DECODE(:KIND, 'T', kind, :kind)", " ORDER BY id"});
    ASSERT_EQ(q.paramCount(), 1);
    q.paramByName("Kind").setAsString("M");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.close();
    q.paramByName("KIND").setAsString("T");
    q.open();
    EXPECT_EQ(q.recordCount(), 3);
}

// A number bound into a text column reads as the number in plain notation, as Oracle's
// implicit conversion writes it; only extreme magnitudes keep an exponent.
TEST_F(QueryTest, NumberBoundIntoATextColumnReadsInPlainNotation)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{100000, "100000"}, {1200000, "1200000"}, {0.25, "0.25"}, {-5000, "-5000"}, {0, "0"}, {1e20, "1e+20"}};
    for (const auto& c : cases) {
        Query insert;
        insert.setDatabaseName("data_base");
        insert.setSql("INSERT INTO q_item (id, name) VALUES (:ID, :NOME)");
        insert.paramByName("ID").setAsFloat(100);
        insert.paramByName("NOME").setAsFloat(c.value);
        // Emptying ids from 100 up before each insert leaves just this case's row for the read
        // below.
        run(*db, "DELETE FROM q_item WHERE id >= 100");
        insert.exec();
        q.close();
        q.setSql("SELECT name FROM q_item WHERE id >= 100");
        q.open();
        EXPECT_EQ(q.fieldByName("NAME").asString(), QString::fromLatin1(c.text)) << c.value;
    }
}

TEST_F(QueryTest, NumberedParameterAndUnknownParameter)
{
    q.setSql("SELECT name FROM q_item WHERE id = :1");
    // A numbered placeholder :1 is reached by the name "1".
    q.paramByName("1").setAsString("2");
    q.open();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "Porca");
    // The text has no :2, so asking for it is a usage error instead of a new parameter.
    EXPECT_THROW(q.paramByName("2"), UsageError);
}

TEST_F(QueryTest, ChangingTheTextClosesTheQueryAndKeepsValuesOfNamesStillUsed)
{
    q.setSql("SELECT id FROM q_item WHERE kind = :kind");
    q.paramByName("kind").setAsString("S");
    q.open();
    // Changing the text closes the query; kind keeps "S" because the new text still uses it, and
    // the new minimo starts Null.
    q.appendSql("AND id > :minimo");
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.paramByName("kind").asString(), "S");
    EXPECT_TRUE(q.paramByName("minimo").isNull());
}

TEST_F(QueryTest, NavigationEofBofAndRecordCount)
{
    q.setSql("SELECT id FROM q_item ORDER BY id");
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recordCount(), 3);
    QList<int> seen;
    for (q.first(); !q.eof(); q.next())
        seen.append(q.field(0).asInteger());
    EXPECT_EQ(seen, QList<int>({1, 2, 3}));
    // next past the last row sets eof but leaves row 3 current.
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 3) << "past the end stays on the last row";
    q.prior();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    q.last();
    // last leaves eof set, unlike first, which after open left it clear.
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.seek(0));
    // Only positions 0 to 2 exist; the failed seek leaves the query at 0.
    EXPECT_FALSE(q.seek(3));
    EXPECT_EQ(q.at(), 0);
}

TEST_F(QueryTest, EmptyResultIsAtEofAndFieldsReadNull)
{
    q.setSql("SELECT id, name FROM q_item WHERE id = -1");
    q.open();
    EXPECT_TRUE(q.eof());
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.fieldByName("NAME").isNull());
    // With no row, a field reads Null, an empty text and 0 as a number.
    EXPECT_EQ(q.fieldByName("NAME").asString(), "");
    EXPECT_EQ(q.fieldByName("ID").asFloat(), 0);
}

// A date column without a time of day is a field of its own kind that reads as a date-time.
TEST_F(QueryTest, DateColumnIsADateField)
{
    // PostgreSQL's date: orafce's "date" is Oracle's, a date-time.
    q.setSql("SELECT CAST(created AS pg_catalog.date) dia FROM q_item ORDER BY id");
    q.open();
    // Cast to PostgreSQL's own date, the column is a Date field, not a DateTime.
    EXPECT_EQ(q.fieldByName("DIA").type(), Field::Type::Date);
    EXPECT_EQ(q.fieldByName("DIA").asDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(q.fieldByName("DIA").asString(), "05/03/2024");
    q.next();
    // The second row's 14:30:15 is cut by the cast, so only the day shows.
    EXPECT_EQ(q.fieldByName("DIA").asString(), "06/03/2024") << "the time of day is cut";
}

TEST_F(QueryTest, FieldTextsUseTheSystemsFormats)
{
    q.setSql("SELECT id, name, price, created FROM q_item ORDER BY id");
    q.open();
    EXPECT_EQ(q.fieldByName("price").type(), Field::Type::Float);
    EXPECT_EQ(q.fieldByName("created").type(), Field::Type::DateTime);
    // Without a display format a number reads with the decimal comma and no grouping; 1234.5 gives
    // "1234,5".
    EXPECT_EQ(q.fieldByName("PRICE").asString(), "1234,5");
    EXPECT_EQ(q.fieldByName("CREATED").asString(), "05/03/2024") << "no time at midnight";
    q.fieldByName("PRICE").setDisplayFormat("###,###,##0.00");
    // The format groups with a dot and keeps two decimals: 1234.5 gives "1.234,50".
    EXPECT_EQ(q.fieldByName("PRICE").displayText(), "1.234,50");
    q.next();
    EXPECT_EQ(q.fieldByName("CREATED").asString(), "06/03/2024 14:30:15");
    // The date takes the first 10 characters ("06/03/2024"), so the time follows after a space.
    EXPECT_EQ(q.fieldByName("CREATED").asString().mid(10), " 14:30:15");
    EXPECT_EQ(q.fieldByName("PRICE").displayText(), "0,25");
    q.next();
    EXPECT_TRUE(q.fieldByName("PRICE").isNull());
    EXPECT_EQ(q.fieldByName("PRICE").displayText(), "");
    // A Null date-time reads as an invalid QDateTime.
    EXPECT_FALSE(q.fieldByName("CREATED").asDateTime().isValid());
    // Display formats outlive a reopen.
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("PRICE").displayText(), "1.234,50");
    // fieldByName throws on a missing name while findField returns nullptr.
    EXPECT_THROW(q.fieldByName("NO_SUCH"), UsageError);
    EXPECT_EQ(q.findField("no_such"), nullptr);
}

// A fetched value is read from the server's text, an edited or posted one from the row's
// values: both read alike.
TEST_F(QueryTest, FieldsReadAlikeAsFetchedEditedAndPosted)
{
    q.setSql("SELECT id, name, price FROM q_item ORDER BY id");
    // Edits and posts stay in the dataset, which later tests show through updatesPending.
    q.setCachedUpdates(true);
    q.open();
    Field& name = q.fieldByName("NAME");
    Field& price = q.fieldByName("PRICE");
    const auto reads = [&](const char* when, const char* nameText, double number, const char* numberText) {
        EXPECT_EQ(name.asString(), QString::fromUtf8(nameText)) << when;
        EXPECT_EQ(price.asFloat(), number) << when;
        EXPECT_EQ(price.asString(), QString::fromUtf8(numberText)) << when;
    };
    reads("fetched", "Parafuso", 1234.5, "1234,5");
    q.edit();
    name.setAsString("Prego ç");
    price.setAsFloat(99.75);
    reads("editing", "Prego ç", 99.75, "99,75");
    q.post();
    reads("posted", "Prego ç", 99.75, "99,75");
    q.next();
    reads("the next row, fetched", "Porca", 0.25, "0,25");
    q.last();
    EXPECT_TRUE(price.isNull());
    // A Null number reads 0 through asFloat and an empty text through asString.
    reads("a null number", "Arruela", 0, "");
    q.first();
    // The posted values stay in the row after moving away and back.
    reads("back to the posted row", "Prego ç", 99.75, "99,75");
}

// Numbers arrive as the server's text: each reads as the double nearest to it, whatever its
// form. The expected values are the compiler's reading of the same texts.
TEST_F(QueryTest, NumbersReadAsTheNearestDouble)
{
    const struct {
        const char* sql;
        double expected;
    } cases[] = {
        {"0.1", 0.1},
        {"1234.50", 1234.5},
        {"-0.25", -0.25},
        {"2.675", 2.675},
        {"999999999999999", 999999999999999.0},
        {"0.000000000000001", 0.000000000000001},
        {"1234567890123456789", 1234567890123456789.0}, // more digits than are exact
        {"0.30000000000000004", 0.30000000000000004},
        {"-123.4567890123456789", -123.4567890123456789},
        {"CAST(1e-7 AS float8)", 1e-7}, // sent with an exponent
        {"CAST(12345678.9 AS float8) * 1e20", 12345678.9 * 1e20},
    };
    for (const auto& c : cases) {
        q.close();
        // Each case reopens with a one-row select from dual, so the single field N holds the
        // case's value.
        q.setSql(QStringLiteral("SELECT %1 AS n FROM dual").arg(QLatin1String(c.sql)));
        q.open();
        EXPECT_EQ(q.fieldByName("N").asFloat(), c.expected) << c.sql;
    }
    q.close();
    q.setSql("SELECT CAST('-0' AS float8) AS n FROM dual");
    q.open();
    // A negative zero is kept; comparing with 0 would not tell it apart, hence signbit.
    EXPECT_TRUE(std::signbit(q.fieldByName("N").asFloat())) << "-0 keeps its sign";
    q.close();
    q.setSql("SELECT CAST('NaN' AS numeric) AS n FROM dual");
    q.open();
    // A numeric NaN reads as a double NaN.
    EXPECT_TRUE(std::isnan(q.fieldByName("N").asFloat()));
}

TEST_F(QueryTest, FieldReferenceStaysValidAcrossAReopen)
{
    q.setSql("SELECT id, name FROM q_item WHERE id = :id");
    q.paramByName("id").setAsFloat(1);
    q.open();
    Field& name = q.fieldByName("NAME");
    q.close();
    // The reference outlives the close and reads Null while the query is closed.
    EXPECT_TRUE(name.isNull());
    q.paramByName("id").setAsFloat(2);
    q.open();
    EXPECT_EQ(name.asString(), "Porca");
    q.setSql("SELECT id FROM q_item");
    q.open();
    // With no NAME column in the new text, the same Field has index -1 and reads Null.
    EXPECT_EQ(name.index(), -1);
    EXPECT_TRUE(name.isNull()) << "no such column now";
}

TEST_F(QueryTest, RecordIsACopyOfTheCurrentRow)
{
    q.setSql("SELECT id, name, price FROM q_item WHERE id = 3");
    q.open();
    // The copy keeps names, types and values after the query closes.
    const Record r = q.record();
    q.close();
    ASSERT_EQ(r.count(), 3);
    EXPECT_EQ(r.at(1).name, "NAME");
    EXPECT_EQ(r.at(2).type, Field::Type::Float);
    EXPECT_EQ(r.value("name").toString(), "Arruela");
    EXPECT_EQ(r.text(2), "") << "a Null reads as an empty text";
    EXPECT_EQ(r.text(0), "3");
    EXPECT_FALSE(r.value("no_such").isValid());
}

TEST_F(QueryTest, DuplicateColumnNamesGetASuffix)
{
    q.setSql("SELECT a.name, b.name FROM q_item a JOIN q_item b ON b.id = a.id + 1 ORDER BY a.id");
    q.open();
    // The second NAME takes the suffix _1, and fieldByName by the bare name gives the first.
    EXPECT_EQ(q.fieldNames(), QStringList({"NAME", "NAME_1"}));
    EXPECT_EQ(q.fieldByName("name").asString(), "Parafuso");
}

TEST_F(QueryTest, BookmarkAndLocate)
{
    q.setSql("SELECT id, name FROM q_item ORDER BY id");
    q.open();
    q.next();
    const Query::Bookmark mark = q.bookmark();
    q.first();
    q.gotoBookmark(mark);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    // After a reopen the bookmark stands for the same position.
    q.close();
    q.open();
    // After close and open the bookmark is still valid and leads to row 2.
    EXPECT_TRUE(q.bookmarkValid(mark));
    q.gotoBookmark(mark);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);

    EXPECT_TRUE(q.locate("NAME", QString("arruela"), Query::CaseInsensitive));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 3);
    // Without CaseInsensitive the match is exact, so "arruela" fails against "Arruela".
    EXPECT_FALSE(q.locate("NAME", QString("arruela")));
    // The numeric ID matches the text "1".
    EXPECT_TRUE(q.locate("ID", QString("1")));
    EXPECT_EQ(q.fieldByName("NAME").asString(), "Parafuso");
    // PartialKey matches a prefix: "Por" finds Porca.
    EXPECT_TRUE(q.locate("NAME", QString("Por"), Query::PartialKey));
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    // Several fields are named with ';' and matched against a list of values in the same order.
    EXPECT_TRUE(q.locate("ID;NAME", {3.0, QString("Arruela")}));
}

TEST_F(QueryTest, WritingAFieldNeedsEditOrInsertState)
{
    q.setSql("SELECT id, name FROM q_item ORDER BY id");
    q.open();
    // In browse state writing a field throws; edit must come first.
    EXPECT_THROW(q.fieldByName("NAME").setAsString("x"), UsageError);
    q.setCachedUpdates(true);
    q.edit();
    EXPECT_EQ(q.state(), Query::State::Edit);
    q.fieldByName("NAME").setAsString("Parafuso 2");
    // oldValue keeps the value fetched before the edit.
    EXPECT_EQ(q.fieldByName("NAME").oldValue().toString(), "Parafuso");
    // A text is converted to the field's number with the decimal comma: "10,5" gives 10.5.
    q.fieldByName("ID").setAsString("10,5");
    EXPECT_EQ(q.fieldByName("ID").asFloat(), 10.5) << "a text is read with the decimal comma";
    EXPECT_THROW(q.fieldByName("ID").setAsString("abc"), mavren::format::ConversionError);
    // cancel drops the edit and returns to browse with the fetched value.
    q.cancel();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.fieldByName("NAME").asString(), "Parafuso");
}

TEST_F(QueryTest, EventsRunInTheOrderTheFormsRelyOn)
{
    QStringList events;
    q.setSql("SELECT id, name FROM q_item ORDER BY id");
    q.setCachedUpdates(true);
    // The inner lambda copies name because the outer call's parameter ends when it returns; events
    // is captured by reference so every handler appends to the same list.
    const auto log = [&](const char* name) { return [&events, name](Query&) { events << name; }; };
    q.setHandler(Query::Event::AfterOpen, log("AfterOpen"));
    q.setHandler(Query::Event::AfterScroll, log("AfterScroll"));
    q.setHandler(Query::Event::BeforeInsert, log("BeforeInsert"));
    q.setHandler(Query::Event::OnNewRecord, [&](Query& d) {
        events << "OnNewRecord";
        // Setting ID here is what AfterInsert reads back as 99.
        d.fieldByName("ID").setAsFloat(99);
    });
    q.setHandler(Query::Event::AfterInsert,
                 [&](Query& d) { events << "AfterInsert:" + d.fieldByName("ID").asString(); });
    q.setHandler(Query::Event::BeforePost, [&](Query& d) {
        events << QString("BeforePost:%1").arg(d.state() == Query::State::Insert ? "insert" : "edit");
    });
    q.setHandler(Query::Event::AfterPost, [&](Query& d) {
        events << QString("AfterPost:%1").arg(d.state() == Query::State::Browse ? "browse" : "editing");
    });
    q.setHandler(Query::Event::BeforeDelete, log("BeforeDelete"));
    q.setHandler(Query::Event::AfterDelete, log("AfterDelete"));
    q.open();
    q.append();
    q.fieldByName("NAME").setAsString("Novo");
    q.post();
    q.deleteRecord();
    // open scrolls once; append fires BeforeInsert, OnNewRecord, AfterInsert and a scroll;
    // BeforePost still sees Insert while AfterPost already sees Browse; the delete ends with a
    // scroll.
    EXPECT_EQ(events,
              QStringList({"AfterOpen", "AfterScroll", "BeforeInsert", "OnNewRecord", "AfterInsert:99", "AfterScroll",
                           "BeforePost:insert", "AfterPost:browse", "BeforeDelete", "AfterDelete", "AfterScroll"}));
}

TEST_F(QueryTest, AbortInBeforePostStopsThePost)
{
    q.setSql("SELECT id, name FROM q_item ORDER BY id");
    q.setCachedUpdates(true);
    bool afterPost = false;
    q.setHandler(Query::Event::BeforePost, [](Query& d) {
        // Throwing Abort here stops the post while NAME is Null.
        if (d.fieldByName("NAME").isNull())
            throw mavren::Abort();
    });
    q.setHandler(Query::Event::AfterPost, [&](Query&) { afterPost = true; });
    q.open();
    q.edit();
    q.fieldByName("NAME").clear();
    EXPECT_THROW(q.post(), mavren::Abort);
    EXPECT_EQ(q.state(), Query::State::Edit) << "the record stays in editing";
    EXPECT_FALSE(afterPost);
    // The aborted post queues nothing; the successful one below does.
    EXPECT_FALSE(q.updatesPending());
    q.fieldByName("NAME").setAsString("ok");
    q.post();
    EXPECT_TRUE(afterPost);
    EXPECT_TRUE(q.updatesPending());
}

TEST_F(QueryTest, AbortInOnNewRecordCancelsTheInsert)
{
    q.setSql("SELECT id, name FROM q_item ORDER BY id");
    q.setCachedUpdates(true);
    q.setHandler(Query::Event::OnNewRecord, [](Query&) { throw mavren::Abort(); });
    q.open();
    // Abort in OnNewRecord leaves browse state and the 3 fetched rows.
    EXPECT_THROW(q.insert(), mavren::Abort);
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_EQ(q.recordCount(), 3);
}

TEST_F(QueryTest, MovingPostsAModifiedRecord)
{
    q.setSql("SELECT id, name FROM q_item ORDER BY id");
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.fieldByName("NAME").setAsString("changed");
    // Moving off a modified row posts it: the state returns to browse and the change is queued.
    q.next();
    EXPECT_EQ(q.state(), Query::State::Browse);
    EXPECT_TRUE(q.updatesPending());
    q.first();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "changed");
}

TEST_F(QueryTest, ExecRunsAStatementAndCountsRows)
{
    q.setSql("UPDATE q_item SET name = :name WHERE kind = :kind");
    q.paramByName("name").setAsString("x");
    q.paramByName("kind").setAsString("M");
    q.exec();
    // Rows 1 and 2 are of kind M, so 2 rows change; exec leaves the query inactive.
    EXPECT_EQ(q.rowsAffected(), 2);
    EXPECT_FALSE(q.isActive());
    q.setSql("UPDATE q_item SET name = 'y' WHERE id = -1");
    // open refuses a statement that returns no rows.
    EXPECT_THROW(q.open(), UsageError) << "open needs a statement that returns rows";
}

TEST_F(QueryTest, UnknownDatabaseIsUsageError)
{
    q.setDatabaseName("No_Such_Alias");
    q.setSql("SELECT 1");
    // The alias matches no Database, so open fails with a usage error.
    EXPECT_THROW(q.open(), UsageError);
}

TEST_F(QueryTest, DataSourceTellsControlsAndCollectsTheirInputBeforePost)
{
    q.setSql("SELECT id, name FROM q_item ORDER BY id");
    q.setCachedUpdates(true);
    DataSource ds;
    ds.setDataSet(&q);
    QSignalSpy active(&ds, &DataSource::activeChanged);
    QSignalSpy scrolled(&ds, &DataSource::scrolled);
    QSignalSpy state(&ds, &DataSource::stateChanged);
    QString seenInBeforePost;
    // A control that holds typed text until the query asks for it.
    QString typed;
    // Stands in for a control: it writes its text only when the data source asks for input, which
    // happens before BeforePost runs.
    ds.addUpdateDataHandler([&] {
        if (!typed.isEmpty())
            q.fieldByName("NAME").setAsString(typed);
    });
    q.setHandler(Query::Event::BeforePost, [&](Query& d) { seenInBeforePost = d.fieldByName("NAME").asString(); });
    q.open();
    EXPECT_EQ(active.count(), 1);
    q.next();
    EXPECT_GE(scrolled.count(), 1);
    ds.edit();
    EXPECT_EQ(q.state(), Query::State::Edit);
    // The text is set after edit, so only the handler can bring it into the field.
    typed = "typed by the user";
    q.post();
    EXPECT_EQ(seenInBeforePost, "typed by the user");
    EXPECT_EQ(state.count(), 3) << "browse, edit, browse";
}

TEST_F(QueryTest, DetailFollowsItsMaster)
{
    Query master;
    // The master names the database in another case than the fixture's q and reaches the same
    // Database.
    master.setDatabaseName("Data_Base");
    master.setSql("SELECT id FROM q_item ORDER BY id");
    DataSource masterSource;
    masterSource.setDataSet(&master);
    // :ID is filled from the master's ID field of the current row.
    q.setSql("SELECT name FROM q_item WHERE id = :ID");
    q.setMasterSource(&masterSource);
    master.open();
    q.open();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "Parafuso");
    // Moving the master re-reads the detail for the new ID: 2 gives Porca.
    master.next();
    EXPECT_EQ(q.fieldByName("NAME").asString(), "Porca");
}

} // namespace

namespace {

// A read-only query's statement runs under the read-only time-out; the bound ends with it and
// never reaches the session's other statements.
TEST_F(QueryTest, ReadOnlyStatementsRunUnderTheTimeOutAndOnlyThey)
{
    const int saved = Query::readOnlyTimeout();
    // 30000 milliseconds when no test has changed it; kept to be restored at the end.
    EXPECT_EQ(saved, 30000); // the default
    Query::setReadOnlyTimeout(300);
    q.setReadOnly(true);
    q.setSql("SELECT current_setting('statement_timeout') T FROM dual");
    q.open();
    // The server reports the read-only time-out as the statement's statement_timeout.
    EXPECT_EQ(q.field(0).asString(), "300ms");
    q.close();

    // Sleeping 5 seconds outlasts the 300 ms bound.
    q.setSql("SELECT pg_sleep(5) S FROM dual");
    try {
        q.open();
        ADD_FAILURE() << "the statement was not cancelled";
    } catch (const DatabaseError& e) {
        // 57014 is PostgreSQL's SQLSTATE for a cancelled statement.
        EXPECT_EQ(e.sqlState(), "57014") << e.what();
    }
    EXPECT_FALSE(q.isActive());
    // After the cancelled statement the session's own statement_timeout is back to "0".
    EXPECT_EQ(value(*db, "SELECT current_setting('statement_timeout') FROM dual").toString(), "0");

    // Off, and for statements that are not read-only, nothing bounds them.
    Query::setReadOnlyTimeout(0);
    q.setSql("SELECT current_setting('statement_timeout') T FROM dual");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "0");
    // The default is restored before the next open, so the last check shows the time-out on and a
    // statement that is not read-only still unbounded.
    Query::setReadOnlyTimeout(saved);
    q.close();
    q.setReadOnly(false);
    q.open();
    EXPECT_EQ(q.field(0).asString(), "0");
}

} // namespace
