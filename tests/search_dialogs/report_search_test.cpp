// The report search dialog against the private cluster: its result rules, the active-flag
// filter, and its parameters reset after every call.
#include "tests/search_dialogs/search_fixture.h"

#include "framework/C_PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;

namespace {

const QString Multi = QStringLiteral("SELECT 0 SEL, CODIGO, NOME, ATIVO FROM srch_item ORDER BY CODIGO");
const QString Single = QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM srch_item ORDER BY CODIGO");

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

struct ResultCase {
    const char* name;
    bool multi;
    QString search;                             // typed before the show's search, "" for all
    std::function<void(TF_PesquisaGlobal5Report&)> act; // on the shown dialog, then OK
    QStringList expected;
};

class ReportResultRules : public ReportSearchTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ReportResultRules, GiveTheChosenValuesAsText)
{
    const ResultCase& c = GetParam();
    dialog->Word_Search->setText(c.search);
    dialog->parametrosPesquisa.Sql = c.multi ? Multi : Single;
    dialog->parametrosPesquisa.utilizaMultiplasSelecao = c.multi;
    // NOME: the second field after SEL, or the second counted from 1.
    dialog->parametrosPesquisa.ResultField = 2;
    dialog->parametrosPesquisa.DefaultOperator = 1; // "Iniciado"
    ModalHelper modals;
    if (c.act)
        modals.next().call([&](QWidget*) {
            c.act(*dialog);
            if (dialog->isVisible())
                dialog->B_OK->click();
        });
    const std::unique_ptr<QStringList> result = dialog->Open();
    EXPECT_TRUE(modals.waitUntilDone());
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, c.expected);
    expectReset();
    EXPECT_FALSE(dialog->Query->isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ReportResultRules,
    ::testing::Values(
        // One active row left by the search: accepted during the show, even unmarked.
        ResultCase{"MultiSingleRowUnmarked", true, "PARAF", nullptr, {"PARAFUSO"}},
        ResultCase{"MultiMarkedRowsInQueryOrder", true, "",
                   [](TF_PesquisaGlobal5Report& d) {
                       d.b_InverterSelecao->click();                 // all marked
                       d.Query->first();
                       d.Query->edit();
                       d.Query->fieldByName("SEL").setValue(0);      // but the first
                       d.Query->post();
                   },
                   {"PORCA", "50% OFF", "500 OFF", "A_B", "C:\\TEMP"}},
        ResultCase{"MultiNoneMarked", true, "",
                   [](TF_PesquisaGlobal5Report& d) {
                       d.b_SelecionarTodos->click();
                       d.b_DesmarcarTodos->click();
                   },
                   {}},
        ResultCase{"SingleCurrentRow", false, "P",
                   [](TF_PesquisaGlobal5Report& d) { d.Query->last(); }, {"PORCA"}}),
    [](const ::testing::TestParamInfo<ResultCase>& param) { return std::string(param.param.name); });

TEST_F(ReportSearchTest, CancelGivesNoListAndResetsTheParameters)
{
    dialog->parametrosPesquisa.Sql = Single;
    dialog->parametrosPesquisa.ResultField = 3;
    dialog->parametrosPesquisa.nomeCampoAtivo = "ATIVO";
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        EXPECT_TRUE(dialog->pnlAtivo->isVisible());
        EXPECT_FALSE(dialog->pnlMultiplasSelecao->isVisible());
        // ATIVO is not offered as a search field.
        EXPECT_EQ(dialog->ComboBox1->count(), 2);
        QTest::keyClick(dialog->Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog->Open());
    EXPECT_TRUE(modals.waitUntilDone());
    expectReset();
}

TEST_F(ReportSearchTest, AFailureResetsTheParametersAndGivesNoList)
{
    dialog->parametrosPesquisa.Sql = QStringLiteral("SELECT NO_SUCH_COLUMN FROM srch_item");
    dialog->parametrosPesquisa.ResultField = 4;
    EXPECT_FALSE(dialog->Open());
    expectReset();
    // Too many fields for the grid's columns.
    dialog->parametrosPesquisa.Sql =
        QStringLiteral("SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM DUAL");
    EXPECT_FALSE(dialog->Open());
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
        dialog->chkAtivos->click();                 // inactive only
        for (int row = 0; row < dialog->Query->recordCount(); ++row)
            inactive << dialog->Query->valueAt(row, 1).toString();
        dialog->chkInativos->click();               // neither
    });
    modals.messageBox(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    modals.next().again().call([&](QWidget*) {
        EXPECT_EQ(dialog->Query->recordCount(), 2); // the previous result stays
        dialog->B_Cancela->click();
    });
    dialog->Open();
    EXPECT_TRUE(modals.waitUntilDone());
    inactive.sort();
    EXPECT_EQ(inactive, (QStringList{"AXB", "D'ÁVILA"}));
}

} // namespace
