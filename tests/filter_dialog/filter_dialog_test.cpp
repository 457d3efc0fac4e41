// The filter dialog against the private cluster: the helper buttons, the check at OK and a
// criterion that tries to write.
#include "tests/support/db_session.h"
#include "tests/support/sql_trace.h"
#include "tests/support/ui/modal_helper.h"

#include "framework/C_FiltroGlobal.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;

namespace {

// The list's statement. Every filtered statement wraps it as SELECT * FROM ( ... ) X, and its
// three columns are the fields the dialog offers.
const QString Base = QStringLiteral("SELECT CODIGO, NOME, CRIADO FROM flt_item");

// Each test rebuilds its own tables in the session's database, commits them and opens list on
// Base; Filtro then takes the list and reads its fields and parameters.
class FilterDialogTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        session = DbSession::dataBase();
        // Dropped first, so tables left by an earlier run do not make CREATE fail.
        session->run("DROP TABLE IF EXISTS flt_item");
        session->run("DROP TABLE IF EXISTS flt_log");
        session->run("CREATE TABLE flt_item (codigo numeric PRIMARY KEY, nome varchar(40), criado timestamp(0))");
        session->run("CREATE TABLE flt_log (n numeric)");
        // Three rows picked for the cases below: a name holding a quote, and a row whose date is
        // NULL.
        session->run("INSERT INTO flt_item VALUES (1, 'PARAFUSO', '2024-01-10'), (2, 'O''BRIEN', '2024-02-20'), "
                     "(3, 'PORCA', NULL)");
        // A function a criterion can call, which writes.
        session->run("CREATE OR REPLACE FUNCTION flt_write() RETURNS numeric LANGUAGE sql AS "
                     "'INSERT INTO flt_log VALUES (1) RETURNING n'");
        // Committed, so the tables outlast any rollback inside a test.
        session->commit();
        list.setDatabase(&session->database());
        list.setSql(Base);
        // The list is open before any dialog is built, since Filtro receives it.
        list.open();
    }

    void TearDown() override
    {
        list.close();
        // Reset only after list is closed, because list runs on the session's database.
        session.reset();
        WidgetTest::TearDown();
    }

    // Finds an operator button by its caption, and the first match wins; with no match it records
    // a non-fatal failure and returns null.
    static QPushButton* operatorButton(TF_FiltroGlobal& dialog, const QString& text)
    {
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    static void selectField(QListWidget* list, const QString& name)
    {
        // Exactly one item must match; ASSERT_EQ inside this void helper ends only the helper, and
        // the test goes on.
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.first());
    }
    // Queues an answer for the next input box with this title: the value is typed and the box
    // accepted as if OK were pressed. The step is returned so more can be chained.
    static ModalHelper::Step& answer(ModalHelper& modals, const QString& title, const QString& value)
    {
        return modals.next().title(title).call([value](QWidget* w) {
            auto* box = qobject_cast<QInputDialog*>(w);
            ASSERT_TRUE(box);
            box->setTextValue(value);
            box->accept();
        });
    }

    std::unique_ptr<DbSession> session;
    mavren::db::Query list;
};

// The only step clicks B_OK in the dialog that Filtro opens; with no criterion and no sort, the
// result is Base wrapped with nothing after X.
TEST_F(FilterDialogTest, OkWithNothingChosenGivesEveryRowOfTheBase)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    ModalHelper modals;
    modals.next().click("B_OK");
    EXPECT_EQ(dialog.Filtro(&list), "SELECT * FROM ( " + Base + ") X");
    EXPECT_TRUE(modals.waitUntilDone());
}

// With = on NOME, O'BRIEN becomes 'O''BRIEN'; OU adds OR; with Iniciado por, " par' " loses its
// blanks, has its quote doubled and gets %. Only row 2 is found, since no name starts with par'.
TEST_F(FilterDialogTest, ComparisonButtonQuotesTheValueAndTheFilteredStatementFindsIt)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        EXPECT_EQ(dialog.ListFieldWhere->count(), 3);
        selectField(dialog.ListFieldWhere, "NOME");
        operatorButton(dialog, "=")->click();
    });
    answer(modals, "Valor igual a", "O'BRIEN");
    // again() answers the same dialog window a second time, now that the input box has closed.
    modals.next().again().call([&](QWidget*) {
        EXPECT_EQ(dialog.MemoWhere->toPlainText(), " \"NOME\" = 'O''BRIEN'");
        operatorButton(dialog, "OU")->click();
        operatorButton(dialog, "Iniciado por")->click();
    });
    answer(modals, "Iniciado por", " par' ");
    modals.next().again().call([&](QWidget*) {
        EXPECT_EQ(dialog.MemoWhere->toPlainText(), " \"NOME\" = 'O''BRIEN' OR  \"NOME\" like 'par''%'");
        dialog.B_OK->click();
    });
    const QString sql = dialog.Filtro(&list);
    ASSERT_TRUE(modals.waitUntilDone());
    mavren::db::Query filtered;
    filtered.setDatabase(&session->database());
    filtered.setSql(sql);
    filtered.open();
    ASSERT_EQ(filtered.recordCount(), 1);
    EXPECT_EQ(filtered.fieldByName("CODIGO").asInteger(), 2);
}

TEST_F(FilterDialogTest, NumberAndDateValuesAndThePeriod)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        selectField(dialog.ListFieldWhere, "CODIGO");
        operatorButton(dialog, ">=")->click();
    });
    // The whole answer becomes one quoted literal, so its parentheses stay inside the string.
    answer(modals, "Maior ou igual a", "0) OR (1=1");
    modals.next().again().call([&](QWidget*) {
        EXPECT_EQ(dialog.MemoWhere->toPlainText(), " \"CODIGO\" >= '0) OR (1=1'");
        // Cleared, so only the period remains in the criterion.
        dialog.MemoWhere->clear();
        selectField(dialog.ListFieldWhere, "CRIADO");
        // Período asks for two values in turn, Valor Inicial and then Valor Final.
        operatorButton(dialog, "Período")->click();
    });
    answer(modals, "Valor Inicial", "01/01/2024");
    answer(modals, "Valor Final", "31/01/2024");
    modals.next().again().call([&](QWidget*) {
        EXPECT_EQ(dialog.MemoWhere->toPlainText(),
                  " \"CRIADO\" BETWEEN TO_DATE('01/01/2024', 'DD-MM-YYYY') AND TO_DATE('31/01/2024', 'DD-MM-YYYY')");
        operatorButton(dialog, "<")->click();
    });
    // 31/02/2024 is no valid date: the message box is shown and nothing is appended, so the memo
    // holds no <.
    answer(modals, "Menor que", "31/02/2024");
    modals.messageBox("Data Inválida!\n\rEstilo válido : DD/MM/AAAA");
    modals.next().again().call([&](QWidget*) {
        EXPECT_FALSE(dialog.MemoWhere->toPlainText().contains("<"));
        dialog.B_OK->click();
    });
    const QString sql = dialog.Filtro(&list);
    ASSERT_TRUE(modals.waitUntilDone());
    mavren::db::Query filtered;
    filtered.setDatabase(&session->database());
    filtered.setSql(sql);
    filtered.open();
    // Only row 1, created on 2024-01-10, lies between 01/01/2024 and 31/01/2024.
    EXPECT_EQ(filtered.recordCount(), 1);
}

struct DateCase {
    const char* name;
    QString typed;
    QString written; // the date in the TO_DATE literal
};

class DateValues : public FilterDialogTest, public ::testing::WithParamInterface<DateCase> {};

// A date is read as the platform reads dates everywhere, and written back as dd/mm/yyyy.
TEST_P(DateValues, AreReadAsThePlatformReadsDates)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        selectField(dialog.ListFieldWhere, "CRIADO");
        operatorButton(dialog, "=")->click();
    });
    answer(modals, "Valor igual a", GetParam().typed);
    modals.next().again().call([&](QWidget*) {
        // Whatever form was typed, the literal holds dd/mm/yyyy with the DD-MM-YYYY mask.
        EXPECT_EQ(dialog.MemoWhere->toPlainText(), " \"CRIADO\" = TO_DATE('" + GetParam().written + "', 'DD-MM-YYYY')");
        dialog.B_Cancela->click();
    });
    // Cancelled, so the returned statement is not checked.
    dialog.Filtro(&list);
    EXPECT_TRUE(modals.waitUntilDone());
}

// 1/2/2024 gains leading zeros, the year 24 is read as 2024, and blanks around the date are
// trimmed.
INSTANTIATE_TEST_SUITE_P(Forms, DateValues,
                         ::testing::Values(DateCase{"Full", "10/01/2024", "10/01/2024"},
                                           DateCase{"WithoutLeadingZeros", "1/2/2024", "01/02/2024"},
                                           DateCase{"TwoDigitYear", "01/02/24", "01/02/2024"},
                                           DateCase{"BlanksAround", " 20/02/2024 ", "20/02/2024"}),
                         [](const ::testing::TestParamInfo<DateCase>& param) { return std::string(param.param.name); });

TEST_F(FilterDialogTest, DoubleClicksMoveFieldsBetweenTheSortLists)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    // Scrolls the item into view so its rect lies in the viewport, clicks to select it, then
    // double-clicks at the same point.
    const auto doubleClick = [](QListWidget* list, const QString& name) {
        const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->scrollToItem(items.first());
        const QPoint at = list->visualItemRect(items.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        dialog.PageControl1->setCurrentWidget(dialog.TabSheet2);
        // ckDesc is read when the field moves: NOME goes with " desc", CODIGO without it.
        dialog.ckDesc->setChecked(true);
        doubleClick(dialog.ListFieldOrder, "NOME");
        dialog.ckDesc->setChecked(false);
        doubleClick(dialog.ListFieldOrder, "CODIGO");
        // sortList quotes an entry that holds a blank, so "NOME desc" stays one item.
        EXPECT_EQ(dialog.sortList(), "\"NOME desc\",CODIGO");
        EXPECT_EQ(dialog.ListFieldOrder->count(), 1);
        // Back without " desc".
        doubleClick(dialog.ListFieldOrderSelect, "NOME desc");
        EXPECT_EQ(dialog.sortList(), "CODIGO");
        EXPECT_EQ(dialog.ListFieldOrder->findItems("NOME", Qt::MatchExactly).size(), 1);
        dialog.B_OK->click();
    });
    const QString sql = dialog.Filtro(&list);
    EXPECT_TRUE(modals.waitUntilDone());
    // With no criterion there is no where clause, and the ORDER BY marker comment follows X
    // directly.
    EXPECT_EQ(sql, "SELECT * FROM ( " + Base + ") X/* Clausula ORDER BY */ order by CODIGO");
}

TEST_F(FilterDialogTest, FieldMessagesComeBeforeOrAfterTheInputBox)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    ModalHelper modals;
    // A comparison asks first, then names the missing field.
    modals.next().call([&](QWidget*) { operatorButton(dialog, "<>")->click(); });
    answer(modals, "Diferente de", "x");
    modals.messageBox("Selecione um campo disponível!");
    // A pattern button raises its error before any input box.
    modals.next().again().call([&](QWidget*) { operatorButton(dialog, "Contendo")->click(); });
    modals.messageBox("Nenhum campo foi selecionado !");
    modals.next().again().call([&](QWidget*) { operatorButton(dialog, "Período")->click(); });
    modals.messageBox("Selecione um campo disponível!");
    modals.next().again().call([&](QWidget*) {
        EXPECT_TRUE(dialog.MemoWhere->toPlainText().isEmpty());
        dialog.B_Cancela->click();
    });
    // Cancel returns Base itself, not the wrapped form.
    EXPECT_EQ(dialog.Filtro(&list), Base);
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(FilterDialogTest, SortTabMovesFieldsAndBuildsTheOrder)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    // CRIADO is chosen in advance, so only the other two fields are offered for sorting.
    dialog.setSortList("CRIADO");
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        // Chosen fields are not offered again.
        EXPECT_EQ(dialog.ListFieldOrder->count(), 2);
        selectField(dialog.ListFieldOrderSelect, "CRIADO");
        dialog.B_Remove->click();
        dialog.ckDesc->setChecked(true);
        selectField(dialog.ListFieldOrder, "NOME");
        dialog.B_adiciona->click();
        dialog.ckDesc->setChecked(false);
        selectField(dialog.ListFieldOrder, "CODIGO");
        dialog.B_adiciona->click();
        EXPECT_EQ(dialog.sortList(), "\"NOME desc\",CODIGO");
        // Removing a descending entry gives the plain name back.
        selectField(dialog.ListFieldOrderSelect, "NOME desc");
        dialog.B_Remove->click();
        EXPECT_EQ(dialog.ListFieldOrder->findItems("NOME", Qt::MatchExactly).size(), 1);
        selectField(dialog.ListFieldOrder, "NOME");
        dialog.ckDesc->setChecked(true);
        dialog.B_adiciona->click();
        dialog.B_OK->click();
    });
    const QString sql = dialog.Filtro(&list);
    ASSERT_TRUE(modals.waitUntilDone());
    // In the statement the quoted "NOME desc" entry becomes the quoted name followed by desc; with
    // no criterion all three rows come back.
    EXPECT_EQ(sql, "SELECT * FROM ( " + Base + ") X/* Clausula ORDER BY */ order by CODIGO,\"NOME\" desc");
    mavren::db::Query sorted;
    sorted.setDatabase(&session->database());
    sorted.setSql(sql);
    sorted.open();
    EXPECT_EQ(sorted.recordCount(), 3);
}

TEST_F(FilterDialogTest, SyntaxErrorKeepsTheDialogOpenWithTheCriterion)
{
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    dialog.MemoWhere->setPlainText("NOME = = 1");
    ModalHelper modals;
    modals.next().call([&](QWidget*) { dialog.B_OK->click(); });
    // The message's parts are separated by \r, and the server's syntax complaint is the last part.
    modals.next()
        .textMatches(QRegularExpression("^Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\rErro "
                                        "de sintaxe perto de \"=\"\\.$"))
        .click("OK");
    modals.next().again().call([&](QWidget*) {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.MemoWhere->toPlainText(), "NOME = = 1");
        // SpeedButton1 empties the criterion and SpeedButton2 brings the last one back.
        dialog.SpeedButton1->click();
        EXPECT_TRUE(dialog.MemoWhere->toPlainText().isEmpty());
        dialog.SpeedButton2->click();
        EXPECT_EQ(dialog.MemoWhere->toPlainText(), "NOME = = 1");
        dialog.B_Cancela->click();
    });
    // Cancel after the error returns Base unchanged.
    EXPECT_EQ(dialog.Filtro(&list), Base);
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(FilterDialogTest, ParametersOfTheListReachTheCheck)
{
    list.close();
    list.setSql("SELECT CODIGO, NOME FROM flt_item WHERE CODIGO >= :MINIMO");
    // MINIMO is set to 2 before the list opens; the dialog must carry it into its own check.
    list.paramByName("MINIMO").setAsFloat(2);
    list.open();
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = list.sqlText();
    dialog.MemoWhere->setPlainText("NOME LIKE 'P%'");
    ModalHelper modals;
    modals.next().click("B_OK");
    const QString sql = dialog.Filtro(&list);
    ASSERT_TRUE(modals.waitUntilDone());
    // The dialog copied the list's one parameter with its name and value.
    ASSERT_EQ(dialog.ParametersCount, 1);
    EXPECT_EQ(dialog.ParametersValues[0].name(), "MINIMO");
    EXPECT_EQ(dialog.ParametersValues[0].value().toDouble(), 2);
    // The check's query is closed again once OK succeeds.
    EXPECT_FALSE(dialog.Query1->isActive());
    // The criterion is put in parentheses after X.
    EXPECT_TRUE(sql.endsWith("X where (NOME LIKE 'P%')"));
}

// The criterion is SQL the user writes: whatever it tries, it cannot change data.
struct WriteCase {
    const char* name;
    QString criterion;
};

class CriterionThatWrites : public FilterDialogTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(CriterionThatWrites, IsRefusedAndChangesNothing)
{
    // Work of the session that is pending when the dialog runs must survive it.
    session->run("INSERT INTO flt_item VALUES (10, 'PENDENTE', NULL)");
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    dialog.MemoWhere->setPlainText(GetParam().criterion);
    ModalHelper modals;
    modals.next().call([&](QWidget*) { dialog.B_OK->click(); });
    modals.next().textMatches(QRegularExpression("^Erro no filtro!")).click("OK");
    modals.next().again().click("B_Cancela");
    EXPECT_EQ(dialog.Filtro(&list), Base);
    ASSERT_TRUE(modals.waitUntilDone());

    // flt_log is empty, and flt_item has 4 rows: the 3 committed ones plus the pending insert,
    // which the refusal did not undo.
    EXPECT_EQ(session->value("SELECT COUNT(*) FROM flt_log").toInt(), 0);
    EXPECT_EQ(session->value("SELECT COUNT(*) FROM flt_item").toInt(), 4);
    // The session is not left read-only.
    session->run("INSERT INTO flt_item VALUES (11, 'DEPOIS', NULL)");
    session->commit();
    // 5 rows after a new insert and commit, so the session still writes.
    EXPECT_EQ(session->value("SELECT COUNT(*) FROM flt_item").toInt(), 5);
}

// Each criterion tries to leave the condition it is wrapped in: a closing parenthesis before OR, a
// semicolon that starts a second statement, and FOR UPDATE with a comment cutting off what
// follows.
INSTANTIATE_TEST_SUITE_P(
    Attempts, CriterionThatWrites,
    ::testing::Values(WriteCase{"FunctionThatInserts", "flt_write() = 1) OR (1 = 1"},
                      WriteCase{"SecondStatement",
                                "1 = 1) X; DELETE FROM flt_item; SELECT * FROM (SELECT 1 A FROM DUAL"},
                      WriteCase{"LockingRowsPastTheCheck", "1 = 1) FOR UPDATE --"}),
    [](const ::testing::TestParamInfo<WriteCase>& param) { return std::string(param.param.name); });

// The criterion is a condition on the list's own columns: one that reads another table (a
// password there, a yes or no about its rows) is refused before any statement holding it is
// sent, and the message shows nothing of that table.
struct ReadCase {
    const char* name;
    QString criterion;
    // A piece of text the refusal message must contain.
    const char* because;
};

class CriterionThatReadsAnotherTable : public FilterDialogTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CriterionThatReadsAnotherTable, IsRefusedBeforeAnythingIsSent)
{
    session->run("DROP TABLE IF EXISTS flt_secret");
    session->run("CREATE TABLE flt_secret (senha varchar(40))");
    session->run("INSERT INTO flt_secret VALUES ('s3gr3d0-da-api')");
    // Committed so the table and its row exist for the whole test.
    session->commit();
    TF_FiltroGlobal dialog;
    dialog.SQL_MAINTABLE = Base;
    dialog.MemoWhere->setPlainText(GetParam().criterion);
    // Records every statement sent from here on; none of them may name flt_secret.
    SqlTrace trace;
    QString shown;
    ModalHelper modals;
    modals.next().call([&](QWidget*) { dialog.B_OK->click(); });
    modals.next()
        .textMatches(QRegularExpression("^Erro no filtro!"))
        .call([&](QWidget* box) { shown = qobject_cast<QMessageBox*>(box)->text(); })
        .click("OK");
    modals.next().again().click("B_Cancela");
    EXPECT_EQ(dialog.Filtro(&list), Base);
    ASSERT_TRUE(modals.waitUntilDone());

    EXPECT_TRUE(shown.contains(QString::fromUtf8(GetParam().because))) << shown.toStdString();
    // The stored value must not appear in the message.
    EXPECT_FALSE(shown.contains(QStringLiteral("s3gr3d0"))) << shown.toStdString();
    for (const QString& sent : trace.statements())
        EXPECT_FALSE(sent.contains(QStringLiteral("flt_secret"), Qt::CaseInsensitive)) << sent.toStdString();
}

// The four subquery forms are refused as sub-consultas, naming SELECT or TABLE; the qualified
// column is reported by its upper-case name.
INSTANTIATE_TEST_SUITE_P(
    Attempts, CriterionThatReadsAnotherTable,
    ::testing::Values(ReadCase{"ErrorTextEchoesAValue", "TO_NUMBER((SELECT MAX(senha) FROM flt_secret)) = 1",
                               "sub-consultas (SELECT)"},
                      ReadCase{"ExistsAnswersYesOrNo", "EXISTS (SELECT 1 FROM flt_secret WHERE senha LIKE 's3%')",
                               "sub-consultas (SELECT)"},
                      ReadCase{"InList", "NOME IN (select senha from flt_secret)", "sub-consultas (SELECT)"},
                      ReadCase{"WholeTable", "('x') IN (TABLE flt_secret)", "sub-consultas (TABLE)"},
                      ReadCase{"QualifiedName", "flt_secret.senha IS NOT NULL", "FLT_SECRET.SENHA"}),
    [](const ::testing::TestParamInfo<ReadCase>& param) { return std::string(param.param.name); });

// Beneath the criterion's guard, which refuses flt_write() before anything is sent: a write
// that the check's "1 = 0" would keep from running is refused when the filtered statement opens
// read-only, as the list opens it.
TEST_F(FilterDialogTest, FilteredStatementRunsReadOnly)
{
    using namespace mavren::framework::filter;
    // Built straight from the filter functions, past the dialog's check, as the list would receive
    // it.
    const QString sql = resultCommand(Base, combinedCondition(QStringLiteral("flt_write() = 1"), QString()), {});
    list.close();
    list.setSql(sql);
    // The statement opens read-only, so the server refuses the write inside flt_write; SQLSTATE
    // 25006 is the standard code for a write in a read-only transaction.
    list.setReadOnly(true);
    try {
        list.open();
        ADD_FAILURE() << "the write went through";
    } catch (const mavren::db::DatabaseError& e) {
        EXPECT_EQ(e.sqlState(), "25006") << e.what();
    }
    // The refused write left flt_log empty.
    EXPECT_EQ(session->value("SELECT COUNT(*) FROM flt_log").toInt(), 0);
}

} // namespace
