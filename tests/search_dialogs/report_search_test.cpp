// The report search dialog against the private cluster: its result rules, the active-flag
// filter, and its parameters reset after every call.
#include "tests/search_dialogs/search_fixture.h"

#include "framework/C_PesquisaGlobal5Report.h"
#include "platform/ui/data/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;

namespace {

// Drives the report search dialog through its real widgets against srch_item. The tests check the
// list of texts Open returns, the active-flag check boxes, the row colours and the pop-up menus.
// They also check that every Open, whether accepted, cancelled or failed, puts parametrosPesquisa
// back to its defaults. Each test fills parametrosPesquisa, queues with ModalHelper what to do
// once the dialog is shown, calls the blocking Open, then waits for the queued steps. Multi puts a
// constant SEL column first, which is the column the multiple-selection grid ticks.
const QString Multi = QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM srch_item ORDER BY CODIGO");
// Without SEL, NOME is still the second column counted from 1, so ResultField 2 names NOME in
// either statement.
const QString Single = QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM srch_item ORDER BY CODIGO");

// The grid's cell of a row and column, where a user clicks it.
QPoint cellCentre(TF_PesquisaGlobal5Report& d, int row, int column)
{
    // The point is taken from the grid's own visual rectangle, in viewport coordinates, because
    // QTest mouse events below are sent to the viewport.
    mavren::ui::DataGrid* grid = d.cxGrid1DBTableView1;
    return grid->visualRect(grid->model()->index(row, column)).center();
}

// Clicks the check box of a row, as a user ticks it.
void clickCheckBox(TF_PesquisaGlobal5Report& d, int row)
{
    // Column 0 is the SEL check column of Multi, and one click on its centre toggles the tick, as
    // TheUserTicksRowsOneByOneInTheCheckColumn expects.
    QTest::mouseClick(d.cxGrid1DBTableView1->viewport(), Qt::LeftButton, {}, cellCentre(d, row, 0));
}

// Reads the tick through the model's CheckStateRole on column 0, so it reports what the grid
// shows; the int is converted back to Qt::CheckState.
Qt::CheckState checkBoxOf(TF_PesquisaGlobal5Report& d, int row)
{
    return Qt::CheckState(d.cxGrid1DBTableView1->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

// Fixture that builds a fresh dialog after the database fixture is set up and destroys it before
// that fixture is torn down, so the dialog exists only while the session does.
class ReportSearchTest : public SearchDatabaseTest {
protected:
    void SetUp() override
    {
        SearchDatabaseTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobal5Report>();
    }
    void TearDown() override
    {
        dialog.reset();
        SearchDatabaseTest::TearDown();
    }
    // The defaults each Open is expected to restore: empty Sql and active-flag name, fields 1 and
    // 2, operator 3, word-search style and single selection. Tests set some of these to other
    // values first, such as ResultField 3 or 4 and nomeCampoAtivo "ATIVO", so a match shows a
    // reset rather than untouched values.
    void expectReset()
    {
        const TParametrosPesquisa& p = dialog->parametrosPesquisa;
        EXPECT_TRUE(p.Sql.isEmpty());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_TRUE(p.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
    std::unique_ptr<TF_PesquisaGlobal5Report> dialog;
};

// One row of the result-rule table; name becomes the test's suffix through the name generator of
// the instantiation.
struct ResultCase {
    const char* name;
    // True selects Multi with multiple selection, false selects Single.
    bool multi;
    QString search;                                     // typed before the show's search, "" for all
    std::function<void(TF_PesquisaGlobal5Report&)> act; // on the shown dialog, then OK
    // The ResultField texts Open must return, in order; an empty list is still a list, unlike a
    // null result.
    QStringList expected;
};

class ReportResultRules : public ReportSearchTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ReportResultRules, GiveTheChosenValuesAsText)
{
    const ResultCase& c = GetParam();
    // The text is set before Open so the search run during the show already filters by it; with
    // operator 1, "PARAF" leaves a single active row.
    dialog->Word_Search->setText(c.search);
    dialog->parametrosPesquisa.Sql = c.multi ? Multi : Single;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
    // NOME: the second field after SEL, or the second counted from 1.
    dialog->parametrosPesquisa.ResultField = 2;
    dialog->parametrosPesquisa.DefaultOperator = 1; // "Iniciado"
    ModalHelper modals;
    // Without act no step is queued, because the case expects the dialog to accept by itself
    // during the show.
    if (c.act)
        modals.next().call([&](QWidget*) {
            c.act(*dialog);
            // OK is clicked only while the dialog is still shown, so an act that has already
            // closed it is not followed by a second accept.
            if (dialog->isVisible())
                dialog->B_OK->click();
        });
    // Open blocks in the modal loop until a step closes the dialog. A null pointer means no list,
    // which MultiNoneMarked tells apart from its empty list.
    const std::unique_ptr<QStringList> result = dialog->Open();
    EXPECT_TRUE(modals.waitUntilDone());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.expected);
    expectReset();
    // Besides the reset parameters, the dialog's query is expected closed once Open returns.
    EXPECT_FALSE(dialog->Query->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReportResultRules,
    ::testing::Values(
        // One active row left by the search: accepted during the show, even unmarked.
        ResultCase{"MultiSingleRowUnmarked", true, "PARAF", nullptr, {"PARAFUSO"}},
        ResultCase{"MultiMarkedRowsInQueryOrder",
                   true,
                   "",
                   [](TF_PesquisaGlobal5Report& d) {
                       // Inverting an empty selection ticks all six active rows, and unticking row
                       // 0 (PARAFUSO) leaves the other five in query order.
                       d.b_InverterSelecao->click(); // all marked
                       clickCheckBox(d, 0);          // but the first, unticked by the user
                   },
                   {"PORCA", "50% OFF", "500 OFF", "A_B", "C:\\TEMP"}},
        ResultCase{"MultiNoneMarked",
                   true,
                   "",
                   [](TF_PesquisaGlobal5Report& d) {
                       // Selecting every row and then clearing them all must leave nothing ticked,
                       // giving an empty but non-null list.
                       d.b_SelecionarTodos->click();
                       d.b_DesmarcarTodos->click();
                   },
                   {}},
        ResultCase{"SingleCurrentRow", false, "P", [](TF_PesquisaGlobal5Report& d) { d.Query->last(); }, {"PORCA"}}),
    [](const ::testing::TestParamInfo<ResultCase>& param) { return std::string(param.param.name); });

TEST_F(ReportSearchTest, CancelGivesNoListAndResetsTheParameters)
{
    dialog->parametrosPesquisa.Sql = Single;
    dialog->parametrosPesquisa.ResultField = 3;
    dialog->parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        // Setting nomeCampoAtivo shows the active-flag bar, while the multiple-selection panel
        // stays hidden without utilizaMultiplasSelecao.
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isVisible());
        // ATIVO is not offered as a search field.
        EXPECT_EQ(dialog->ComboBox1->count(), 2);
        // Escape in the search text closes the dialog without accepting, so Open returns null.
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog->Open());
    EXPECT_TRUE(modals.waitUntilDone());
    expectReset();
}

TEST_F(ReportSearchTest, AFailureResetsTheParametersAndGivesNoList)
{
    // The column does not exist, so opening the statement fails. This dialog's Open is expected to
    // return null and reset, not throw.
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT NO_SUCH_COLUMN FROM srch_item");
    // A value other than the default, so expectReset shows the failure path restores it too.
    dialog->parametrosPesquisa.ResultField = 4;
    EXPECT_FALSE(dialog->Open());
    expectReset();
}

struct FieldLimitCase {
    const char* name;
    bool multi;
    int fields; // besides SEL
    // Whether Open is expected to give a result or to fail.
    bool fits;
};

class ReportFieldLimit : public ReportSearchTest, public ::testing::WithParamInterface<FieldLimitCase> {};

// Eleven columns: with multiple selection SEL and ten fields fit, without it ten fields.
TEST_P(ReportFieldLimit, FieldsBeyondTheGridsColumnsMakeOpenFail)
{
    const FieldLimitCase& c = GetParam();
    QStringList fields;
    // SEL comes first, as in Multi, and takes one of the grid's eleven columns.
    if (c.multi)
        fields << QStringLiteral("0 SEL");
    for (int i = 1; i <= c.fields; ++i)
        fields << QStringLiteral("%1 F%1").arg(i);
    dialog->Word_Search->clear();
    // FROM DUAL yields one row, which the dialog accepts as soon as it is shown, so no modal step
    // is queued.
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", "))
        + QStringLiteral(" FROM DUAL");
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
    // ResultField points at the last field, so a result proves the farthest column was read.
    dialog->parametrosPesquisa.ResultField = c.fields;
    dialog->parametrosPesquisa.DefaultField = 1;
    // The statement's one row is accepted as soon as the dialog is shown.
    const std::unique_ptr<QStringList> result = dialog->Open();
    if (c.fits) {
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, QStringList{QString::number(c.fields)});
    } else {
        EXPECT_FALSE(result);
    }
    expectReset();
}

INSTANTIATE_TEST_SUITE_P(Limits, ReportFieldLimit,
                         ::testing::Values(FieldLimitCase{"TenFieldsWithoutSelection", false, 10, true},
                                           FieldLimitCase{"ElevenFieldsWithoutSelection", false, 11, false},
                                           FieldLimitCase{"SelAndTenFields", true, 10, true},
                                           FieldLimitCase{"SelAndElevenFields", true, 11, false}),
                         [](const ::testing::TestParamInfo<FieldLimitCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(ReportSearchTest, TheUserTicksRowsOneByOneInTheCheckColumn)
{
    dialog->Word_Search->clear();
    dialog->parametrosPesquisa.Sql = Multi;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = true;
    dialog->parametrosPesquisa.ResultField = 2;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        ASSERT_EQ(dialog->Query->recordCount(), 6); // the active rows with a name
        EXPECT_EQ(checkBoxOf(*dialog, 1), Qt::Unchecked);
        // Row 1 is PORCA in code order, and row 3 is 500 OFF; ticking both gives the expected
        // pair.
        clickCheckBox(*dialog, 1);
        EXPECT_EQ(checkBoxOf(*dialog, 1), Qt::Checked);
        clickCheckBox(*dialog, 3);
        clickCheckBox(*dialog, 4);
        clickCheckBox(*dialog, 4); // a second click unticks
        EXPECT_EQ(checkBoxOf(*dialog, 4), Qt::Unchecked);
        // A click on a data column ticks nothing.
        QTest::mouseClick(dialog->cxGrid1DBTableView1->viewport(), Qt::LeftButton, {}, cellCentre(*dialog, 5, 1));
        EXPECT_EQ(checkBoxOf(*dialog, 5), Qt::Unchecked);
        dialog->B_OK->click();
    });
    const std::unique_ptr<QStringList> result = dialog->Open();
    EXPECT_TRUE(modals.waitUntilDone());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, (QStringList{"PORCA", "500 OFF"}));
    // Counted after OK to show the ticks changed no rows of srch_item.
    EXPECT_EQ(session->value("SELECT count(*) FROM srch_item").toInt(), 9) << "nothing is written back";
}

struct DoubleClickCase {
    const char* name;
    bool multi;
    QStringList expected;
};

class ReportDoubleClick : public ReportSearchTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(ReportDoubleClick, MarksTheClickedRowAndAccepts)
{
    const DoubleClickCase& c = GetParam();
    dialog->Word_Search->clear();
    dialog->parametrosPesquisa.Sql = c.multi ? Multi : Single;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
    dialog->parametrosPesquisa.ResultField = 2;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        // In multiple selection row 0 (PARAFUSO) is ticked first, so the double-click on row 4
        // adds A_B. In single selection only the double-clicked row is returned.
        if (c.multi)
            clickCheckBox(*dialog, 0);
        // The row of A_B, on its name.
        doubleClick(dialog->cxGrid1DBTableView1->viewport(), cellCentre(*dialog, 4, 2));
    });
    const std::unique_ptr<QStringList> result = dialog->Open();
    EXPECT_TRUE(modals.waitUntilDone());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReportDoubleClick,
                         ::testing::Values(DoubleClickCase{"MultipleSelection", true, {"PARAFUSO", "A_B"}},
                                           DoubleClickCase{"SingleSelection", false, {"A_B"}}),
                         [](const ::testing::TestParamInfo<DoubleClickCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(ReportSearchTest, RowsAreColouredByTheFocusAndTheActiveFlag)
{
    dialog->Word_Search->clear();
    dialog->parametrosPesquisa.Sql = Single;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        dialog->chkInativos->click(); // every row with a name, in code order
        mavren::ui::DataGrid* grid = dialog->cxGrid1DBTableView1;
        ASSERT_EQ(dialog->Query->recordCount(), 8);
        // Column 2 of each row is read with cellStyle: white on (10, 36, 106) marks the focused
        // row, black an active row and red an inactive one.
        const auto style = [grid](int row) { return grid->cellStyle(grid->model()->index(row, 2), false); };
        EXPECT_EQ(style(0).text, QColor(Qt::white)) << "the focused row";
        EXPECT_EQ(style(0).background, QColor(10, 36, 106));
        EXPECT_EQ(style(1).text, QColor(Qt::black)) << "PORCA, active";
        EXPECT_EQ(style(2).text, QColor(Qt::red)) << "D'ÁVILA, inactive";
        EXPECT_EQ(style(6).text, QColor(Qt::red)) << "AXB, inactive";
        // The focus moves with a click; the row left behind takes its own colour.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(*dialog, 2, 2));
        EXPECT_EQ(style(2).text, QColor(Qt::white));
        EXPECT_EQ(style(0).text, QColor(Qt::black));
        dialog->B_Cancela->click();
    });
    // The result is ignored, because this test checks only the colours seen during the show.
    dialog->Open();
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(ReportSearchTest, PopUpMenusCarryTheKeysAndRunTheirCommands)
{
    // menuItems lists each item as text|shortcut. The form's menu carries F3, Enter and Esc, and
    // the search text's menu carries only Enter.
    EXPECT_EQ(menuItems(dialog->PopupMenu1), (QStringList{"&Localizar|F3", "OK|Enter", "Cancela|Esc"}));
    EXPECT_EQ(menuItems(dialog->PopupMenu2), (QStringList{"Localizar|Enter"}));
    EXPECT_EQ(dialog->Pesquisar1->objectName(), "Pesquisar1");
    EXPECT_EQ(dialog->Localizar1->objectName(), "Localizar1");

    // The search text's menu searches; one hit accepts it.
    dialog->parametrosPesquisa.Sql = Single;
    dialog->parametrosPesquisa.ResultField = 2;
    dialog->parametrosPesquisa.DefaultOperator = 1; // "Iniciado"
    dialog->Word_Search->setText(QStringLiteral("P"));
    {
        ModalHelper modals; // gone before the next call: one helper answers each show
        modals.next().call([&](QWidget*) {
            // With operator 1 and "P", two rows start with P, so the dialog stays open. Narrowing
            // to PORC through PopupMenu2 leaves one hit, which is accepted.
            EXPECT_EQ(dialog->Query->recordCount(), 2);
            dialog->Word_Search->setText(QStringLiteral("PORC"));
            rightClick(dialog->Word_Search);
            ASSERT_TRUE(dialog->PopupMenu2->isVisible());
            clickMenuItem(dialog->PopupMenu2, dialog->Localizar1);
        });
        const std::unique_ptr<QStringList> result = dialog->Open();
        EXPECT_TRUE(modals.waitUntilDone());
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, QStringList{"PORCA"});
    }

    // The form's menu, from anywhere but the search text, and its Cancela.
    dialog->parametrosPesquisa.Sql = Single;
    dialog->Word_Search->setText(QStringLiteral("P"));
    // A second helper, made after the first one is gone, answers this Open's show.
    ModalHelper cancel;
    cancel.next().call([&](QWidget*) {
        // pnlAtivo is outside the search text, so a right-click there brings up PopupMenu1.
        rightClick(dialog->pnlAtivo);
        ASSERT_TRUE(dialog->PopupMenu1->isVisible());
        EXPECT_TRUE(dialog->Pesquisar1->isEnabled());
        clickMenuItem(dialog->PopupMenu1, dialog->Cancela1);
    });
    EXPECT_FALSE(dialog->Open());
    EXPECT_TRUE(cancel.waitUntilDone());
    expectReset();
}

TEST_F(ReportSearchTest, ActiveFlagFiltersAndBothBoxesOffAreRefused)
{
    // "ATIVO" in the statement turns the active-flag bar on by itself.
    dialog->parametrosPesquisa.Sql = Single;
    dialog->Word_Search->setText(QString());
    ModalHelper modals;
    QStringList inactive;
    modals.next().call([&](QWidget*) {
        EXPECT_TRUE(dialog->chkAtivos->isChecked());
        EXPECT_EQ(dialog->Query->recordCount(), 6); // active rows with a name
        dialog->chkInativos->click();               // both: every row with a name
        EXPECT_EQ(dialog->Query->recordCount(), 8);
        dialog->chkAtivos->click(); // inactive only
        // Column 1 is NOME in Single. The inactive names are gathered here and compared after
        // Open, outside the modal step.
        for (int row = 0; row < dialog->Query->recordCount(); ++row)
            inactive << dialog->Query->valueAt(row, 1).toString();
        // Unticking the last box is refused with the message box answered below, and the dialog
        // stays shown for the next step.
        dialog->chkInativos->click(); // neither
    });
    modals.messageBox(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    // After the message box is answered, this step acts on the search dialog once more.
    modals.next().again().call([&](QWidget*) {
        EXPECT_EQ(dialog->Query->recordCount(), 2); // the previous result stays
        dialog->B_Cancela->click();
    });
    dialog->Open();
    EXPECT_TRUE(modals.waitUntilDone());
    inactive.sort();
    // Sorted before comparing, so the check does not depend on the query's row order.
    EXPECT_EQ(inactive, (QStringList{"AXB", "D'ÁVILA"}));
}

} // namespace
