// The supplies list's grid on the real database with real widgets: a title click sorts the
// loaded rows both ways by the column's type and fetches no page, the record the user selected
// is the one the editor opens after a sort, later pages join the sort, and the situation column
// filters from its title while no other column offers a filter.
#include "tests/supplies/supplies_fixture.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/sql_trace.h"
#include "tests/support/ui/grid_input.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace mavren::test;
using namespace mavren::test::supplies;

namespace {

class SuppliesGridTest : public SuppliesTest {
protected:
    mavren::ui::DataGrid* grid() const { return list->grdMaterial; }
    int columnOf(const char* field) const { return grid()->columnOf(QString::fromLatin1(field)); }
    QString currentCode() const
    {
        return grid()->model()->index(grid()->currentIndex().row(), columnOf("CODIGO_MATERIAL")).data().toString();
    }
    bool currentInView() const
    {
        return grid()->viewport()->rect().contains(grid()->visualRect(grid()->currentIndex()));
    }
    static QStringList byNumber(QStringList codes, bool ascending)
    {
        std::sort(codes.begin(), codes.end(), [ascending](const QString& a, const QString& b) {
            return ascending ? a.toDouble() < b.toDouble() : a.toDouble() > b.toDouble();
        });
        return codes;
    }
};

// 150 items, 100 loaded; codes 950 to 1099 (as text "1000" would sort before "950") created one
// day apart from 01/03/2024 (as text "01/04/2024" would sort before "02/03/2024"). The smallest
// code is current: sorted descending it becomes the last loaded row, in view, which without the
// list's guard would fetch the next page. Scrolling on afterwards still fetches it, and the new
// rows join the sort.
TEST_F(SuppliesGridTest, TitleClicksSortTheLoadedRowsBothWaysAndFetchNoPage)
{
    insertMaterials(observer, 950, 150);
    showList();
    const QStringList loaded = listedCodes();
    ASSERT_EQ(loaded.size(), 100);
    const QStringList ascending = byNumber(loaded, true);
    const QStringList descending = byNumber(loaded, false);
    ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), ascending.first().toDouble()));
    QHeaderView* header = grid()->horizontalHeader();

    SqlTrace trace;
    for (const char* field : {"CODIGO_MATERIAL", "DATA_CRIACAO"}) {
        SCOPED_TRACE(field);
        const int column = columnOf(field);
        clickTitle(grid(), column);
        EXPECT_EQ(listedCodes(), ascending);
        EXPECT_EQ(header->sortIndicatorSection(), column);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        EXPECT_TRUE(header->isSortIndicatorShown());
        clickTitle(grid(), column);
        EXPECT_EQ(listedCodes(), descending);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(currentCode(), ascending.first());
        EXPECT_EQ(grid()->currentIndex().row(), 99);
        EXPECT_TRUE(currentInView());
        EXPECT_EQ(list->Q_Material->recordCount(), 100) << "no page fetched";
        EXPECT_EQ(list->pageIndex(), 1);
        EXPECT_FALSE(list->isSearching());
    }
    EXPECT_EQ(trace.statements(), QStringList{}) << "a header sort sends nothing";
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString(), ascending.first());

    // The user scrolls up and back down to the last loaded row: the next page comes, sorted.
    QScrollBar* bar = grid()->verticalScrollBar();
    bar->setValue(0);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(list->Q_Material->recordCount(), 150);
    EXPECT_EQ(list->pageIndex(), 2);
    QStringList all;
    for (int code = 1099; code >= 950; --code)
        all << QString::number(code);
    EXPECT_EQ(listedCodes(), all) << "the new rows take their places in the chosen sort";
    EXPECT_EQ(header->sortIndicatorSection(), columnOf("DATA_CRIACAO"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The record selected before a sort is still the current one after it; a double click on a
// row of the sorted grid opens the editor on the item shown in that row.
TEST_F(SuppliesGridTest, TheEditorOpensTheItemTheUserSeesAfterASort)
{
    insertMaterials(observer, 1000, 30);
    showList();
    const auto rectOf = [this](int row) { return grid()->visualRect(grid()->model()->index(row, columnOf("NOME"))); };
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rectOf(5).center());
    const QString selected = currentCode();
    ASSERT_EQ(list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString(), selected);
    clickTitle(grid(), columnOf("NOME"));
    clickTitle(grid(), columnOf("NOME"));
    ASSERT_EQ(listedCodes().first(), QStringLiteral("1029"));
    EXPECT_EQ(currentCode(), selected);
    EXPECT_EQ(list->Q_Material->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString(), selected);

    QString opened;
    ModalHelper modals;
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .call([&](QWidget*) { opened = list->F_SuprimentosDetalhe->DBEdit1->text(); })
        .click(QStringLiteral("B_Sair"));
    doubleClick(grid()->viewport(), rectOf(0).center());
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(opened, QStringLiteral("1029"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Situação" is the one column the grid's own filtering offers: its list holds the situations
// of the loaded rows; a choice hides the others without a statement; "(Todos)" brings them back.
TEST_F(SuppliesGridTest, TheSituationColumnFiltersFromItsTitleAndNoOtherColumnOffersAFilter)
{
    insertMaterials(observer, 1000, 6);
    observer.exec("INSERT INTO mavren_mat.motivo_bloqueio_material VALUES (1, 'Fora de linha', 'B', 1) "
                  "ON CONFLICT DO NOTHING");
    observer.exec("INSERT INTO mavren_mat.historico_bloqueio_material VALUES "
                  "(1, 1002, timestamp '2024-05-01 10:00:00', 'Fora de linha', 'B', 'ADMIN', 1), "
                  "(2, 1004, timestamp '2024-05-01 10:00:00', 'Fora de linha', 'B', 'ADMIN', 1)");
    showList();
    ASSERT_EQ(columnOf("DESCRICAO_SITUACAO"), 0);
    for (int c = 1; c < grid()->model()->columnCount(); ++c)
        EXPECT_TRUE(grid()->filterButtonRect(c).isEmpty()) << grid()->column(c).caption.toStdString();

    SqlTrace trace;
    QMenu* menu = openColumnFilter(grid(), 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(filterChoices(menu), (QStringList{"(Todos)*", "Bloqueado", "Desbloqueado"}));
    EXPECT_TRUE(chooseFilter(menu, QStringLiteral("Bloqueado")));
    EXPECT_EQ(sortedCodes(), (QStringList{"1002", "1004"}));
    EXPECT_EQ(list->Q_Material->recordCount(), 6) << "the loaded rows stay";

    menu = openColumnFilter(grid(), 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(filterChoices(menu), (QStringList{"(Todos)", "Bloqueado*", "Desbloqueado"}));
    EXPECT_TRUE(chooseFilter(menu, QStringLiteral("Desbloqueado")));
    EXPECT_EQ(sortedCodes(), (QStringList{"1000", "1001", "1003", "1005"}));
    menu = openColumnFilter(grid(), 0);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(chooseFilter(menu, QStringLiteral("(Todos)")));
    EXPECT_EQ(listedCodes().size(), 6);
    EXPECT_EQ(trace.statements(), QStringList{}) << "the grid's own filter sends nothing";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace
