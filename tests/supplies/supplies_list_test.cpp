// The supplies list on the real database with real widgets: the register switch, paging by
// scrolling, the search bar, the materials/services switch, the situation filter, the grid's
// colours and the keys.
#include "tests/supplies/supplies_fixture.h"
#include "tests/support/sql_trace.h"

#include "framework/C_FiltroGlobal.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "supplies/U_Copiar_Materiais.h"
#include "supplies/U_Motivo_Bloqueio.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace mavren::test;
using namespace mavren::test::supplies;
using mavren::db::Query;

namespace {

// Helpers that drive the list the way a user does: wheel notches over the grid, the search bar,
// the real Ctrl+F filter dialog, and a whole read of a statement to compare with what paging
// gathered.
class SuppliesListTest : public SuppliesTest {
protected:
    // One notch of the mouse wheel over the grid, as the user turns it.
    void wheelDown()
    {
        QWidget* viewport = list->grdMaterial->viewport();
        const QPointF pos = viewport->rect().center();
        // A vertical angle delta of -120 is one notch downwards. The event goes to the viewport,
        // because that is where the grid receives wheel input.
        QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        // Lets the work queued by the scroll run before the caller looks at the row count or the
        // view.
        QCoreApplication::processEvents();
    }

    void search(const QString& campo, const QString& operador, const QString& texto)
    {
        // setCurrentText on a non-editable combo selects only an entry that matches. The captions
        // passed here must therefore be ones the combo holds, or the previous choice stays.
        list->ComboBox1->setCurrentText(campo);
        list->ComboBox2->setCurrentText(operador);
        list->Word_Search->setText(texto);
        QTest::mouseClick(list->btnLocalizar, Qt::LeftButton);
    }

    // Returns -1 when the code is not among the loaded rows, as QStringList::indexOf gives.
    int rowOf(const QString& codigo) { return int(listedCodes().indexOf(codigo)); }

    // Ctrl+F with the real filter dialog: `criterio` typed as the criterion, then OK; `answer`
    // takes the box that the dialog's check may show.
    void filter(const QString& criterio, const std::function<void(ModalHelper&)>& answer = {})
    {
        installFiltroGlobal();
        ModalHelper modals;
        // Queued before Ctrl+F is sent, so the helper answers the dialog when it appears. The
        // criterion is written into MemoWhere and confirmed with OK.
        modals.next().is<TF_FiltroGlobal>().call([criterio](QWidget* w) {
            auto* dialog = qobject_cast<TF_FiltroGlobal*>(w);
            dialog->MemoWhere->setPlainText(criterio);
            dialog->B_OK->click();
        });
        // When the check refuses the criterion, answer handles the error box. After that, again()
        // expects the same dialog a second time, and Cancel closes it without a filter.
        if (answer) {
            answer(modals);
            modals.next().again().is<TF_FiltroGlobal>().call(
                [](QWidget* w) { qobject_cast<TF_FiltroGlobal*>(w)->B_Cancela->click(); });
        }
        // As in the key tests, the list is made active and the grid focused before the shortcut is
        // sent.
        ASSERT_TRUE(showActive(list));
        list->grdMaterial->setFocus();
        QTest::keyClick(list->grdMaterial, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(modals.waitUntilDone());
        // Resets the filter runner, so a later Ctrl+F in this test or another does not reuse it.
        setFiltroGlobalRunner(nullptr);
    }

    // Scrolls down until the list holds `rows` rows (or stops growing).
    void scrollUntil(int rows)
    {
        // Capped at 2000 notches, so a list that stops growing still ends the loop. Callers check
        // the count themselves afterwards.
        for (int steps = 0; list->Q_Material->recordCount() < rows && steps < 2000; ++steps)
            wheelDown();
    }

    // The codes of `statement` read whole, in the server's order, with the list's values.
    QStringList codesOf(const QString& statement, const QString& wordSearch = {})
    {
        // A separate query on the same database name, opened whole with no paging. Its order is
        // the reference the paged list must reproduce.
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql(statement);
        // Binds the values the list uses on a first open: kind M and situation T.
        q.paramByName(QStringLiteral("TIPO_MATERIAL")).setAsString(QStringLiteral("M"));
        q.paramByName(QStringLiteral("SITUACAO")).setAsString(QStringLiteral("T"));
        // WORD_SEARCH is bound only when a text is given. The default, a null QString, skips it,
        // while an empty but non-null string would still be bound.
        if (!wordSearch.isNull())
            q.paramByName(QStringLiteral("WORD_SEARCH")).setAsString(wordSearch);
        q.open();
        QStringList codes;
        for (; !q.eof(); q.next())
            codes << q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
        return codes;
    }
};

// --- the register switch

class SwitchOffTest : public SuppliesListTest, public ::testing::WithParamInterface<QVariant> {};

// Switched off (0 or not set), the list shows its box once, closes and runs none of its queries:
// only the configuration read and the clock check reach the server.
TEST_P(SwitchOffTest, ShowsTheBoxOnceClosesAndRunsNoQueryOfItsOwn)
{
    Config config;
    // GetParam is QVariant(0) or a null QVariant, so this covers a switch set to 0 and a switch
    // not set at all.
    config.ativa = GetParam();
    setConfig(observer, config);
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        SqlTrace trace;
        ModalHelper modals;
        // The text must match exactly, including the trailing quote and space. The helper answers
        // the box.
        modals.messageBox(QStringLiteral(
            "É necessário configurar o sistema para ativar a utilização deste cadastro! Ative o parâmetro \"Ativa "
            "Cadastro Produto/Suprimento\" nas Configurações do Sistema!\" "));
        Ex_F_Suprimentos(nullptr, modal);
        EXPECT_TRUE(modals.waitUntilDone());
        // A short wait lets pending events run before the F_Suprimentos pointer is checked.
        QTest::qWait(50);
        if (modal) {
            EXPECT_TRUE(F_Suprimentos.isNull()) << "a modal list is freed when it closes";
        } else {
            ASSERT_FALSE(F_Suprimentos.isNull());
            EXPECT_FALSE(F_Suprimentos->isVisible());
            EXPECT_TRUE(F_Suprimentos->F_SuprimentosDetalhe.isNull());
            EXPECT_FALSE(F_Suprimentos->Q_Material->isActive());
            // A non-modal list outlives its close, so the test frees it before the next round.
            delete F_Suprimentos.data();
        }
        const QStringList statements = trace.statements();
        // At least the configuration read must have reached the server.
        EXPECT_FALSE(statements.isEmpty());
        // The configuration read runs in the read-only statement frame, whose time-out
        // setting is part of that read, not a query of the list's own.
        for (const QString& s : statements) {
            // Every traced statement must match one of the three allowed forms. A read of the
            // list's own view, or anything else, fails with the statement printed.
            EXPECT_TRUE(s.contains(QStringLiteral("CONFIG_MAVREN"), Qt::CaseInsensitive)
                        || s.contains(QStringLiteral("\"Data\""))
                        || s.contains(QStringLiteral("set_config('statement_timeout'")))
                << "unexpected statement: " << s.toStdString();
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// QVariant(0) stands for the switch at 0, and QVariant() for a null setting.
INSTANTIATE_TEST_SUITE_P(ZeroOrNotSet, SwitchOffTest, ::testing::Values(QVariant(0), QVariant()));

// The entry point shows a new list each call: modally (freed when it closes) or not (closing
// hides it; it stays with the application object).
TEST_F(SuppliesListTest, EntryPointShowsTheListModallyOrNot)
{
    insertMaterials(observer, 1000, 3);
    ModalHelper modals;
    int rows = -1;
    // Reads the row count while the modal list is up, then closes it. A count of 3 shows the list
    // had read its rows by the time it was shown.
    modals.next().is<TF_Suprimentos>().call([&](QWidget* w) {
        rows = static_cast<TF_Suprimentos*>(w)->Q_Material->recordCount();
        w->close();
    });
    Ex_F_Suprimentos(nullptr, true);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(rows, 3);
    QTest::qWait(20);
    // The global QPointer goes null because the modal list was deleted when it closed.
    EXPECT_TRUE(F_Suprimentos.isNull());

    Ex_F_Suprimentos(nullptr, false);
    // Kept in a QPointer, so the test can tell whether a later call or the close deletes it.
    QPointer<TF_Suprimentos> first = F_Suprimentos;
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Q_Material->recordCount(), 3);
    Ex_F_Suprimentos(nullptr, false);
    // The second call points the global at a new list, and the first one stays alive beside it.
    EXPECT_NE(F_Suprimentos.data(), first.data()) << "a new list on every call";
    first->close();
    EXPECT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    // A closed non-modal list is still among app's forms. That is why the test deletes both lists
    // itself.
    EXPECT_TRUE(app.forms().contains(first.data()));
    delete first.data();
    delete F_Suprimentos.data();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SuppliesListTest, SwitchedOnShowsTheFirstPageOfMaterialsTheUserMaintains)
{
    insertMaterials(observer, 1000, 5);
    // Two services (codes 1100 and 1101) and three materials of the other user's family 2 (codes
    // 3000 to 3002) are inserted alongside. Only the five kind-M codes of family 1 may appear.
    insertMaterials(observer, 1100, 2, QStringLiteral("S"), QStringLiteral("SERVICO "));
    insertMaterials(observer, 3000, 3, QStringLiteral("M"), QStringLiteral("ALHEIO "), 2);
    showList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Cadastro de Suprimentos"));
    EXPECT_EQ(sortedCodes(), (QStringList{"1000", "1001", "1002", "1003", "1004"}));
    EXPECT_EQ(list->ComboBox1->currentText(), QStringLiteral("Material"));
    EXPECT_EQ(list->ComboBox2->currentText(), QStringLiteral("Contendo"));
    EXPECT_EQ(list->cmbSituacao->currentText(), QStringLiteral("Todas"));
    // The units table is already open once the list shows.
    EXPECT_TRUE(list->TB_Unidade_Medida->isActive());
    // The editor is built together with the list, before any item is opened.
    ASSERT_FALSE(list->F_SuprimentosDetalhe.isNull());
    EXPECT_FALSE(list->B_Filtro->isVisible());
    EXPECT_TRUE(list->B_Print->isEnabled());
    EXPECT_FALSE(list->Permisses1->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- paging

// 250 rows: 100 at first; the next page only once the last loaded row has scrolled into view,
// with real wheel events; all 250 at the third page; scrolling on fetches nothing new.
TEST_F(SuppliesListTest, ScrollingDownFetchesTheNextPageWhenTheLastLoadedRowComesIntoView)
{
    insertMaterials(observer, 1000, 250);
    showList();
    mavren::ui::DataGrid* grid = list->grdMaterial;
    // A page holds 100 rows, and only the first is read on show.
    EXPECT_EQ(list->Q_Material->recordCount(), 100);
    EXPECT_EQ(list->pageIndex(), 1);
    // Whether the row is whole in the grid's view.
    const auto inView = [grid](int row) {
        const int top = grid->rowViewportPosition(row);
        return top >= 0 && top + grid->rowHeight(row) <= grid->viewport()->height();
    };
    // With the fixture's window size, row 99 starts out of view, and the loop below depends on
    // that.
    ASSERT_FALSE(inView(99));

    // Two rounds: 100 rows grow to 200, then 200 grow to 250, the last and shorter page.
    for (const int loaded : {100, 200}) {
        int steps = 0;
        // Each notch is checked before it is sent. While the count is still loaded, the last
        // loaded row must not be in view yet, so a page that arrives early fails at once. Two
        // hundred notches bound each round.
        while (list->Q_Material->recordCount() == loaded && steps++ < 200) {
            EXPECT_FALSE(inView(loaded - 1)) << "the page came before the last row was in view";
            wheelDown();
        }
        EXPECT_TRUE(inView(loaded - 1)) << "the view stays where the user scrolled to";
        // Row loaded, the first new row, must not be in view; if the view jumped to the new rows,
        // this check would fail.
        EXPECT_FALSE(inView(loaded)) << "the new rows lie below";
        EXPECT_EQ(list->Q_Material->recordCount(), loaded == 100 ? 200 : 250);
        // at() is still 0, so fetching pages never moves the current record.
        EXPECT_EQ(list->Q_Material->at(), 0) << "the focused row stays";
    }
    // Three reads in all: 100 + 100 + 50 rows.
    EXPECT_EQ(list->pageIndex(), 3);
    // One hundred more notches at the bottom must not fetch anything, because all 250 rows are
    // already loaded.
    for (int i = 0; i < 100; ++i)
        wheelDown();
    EXPECT_EQ(list->Q_Material->recordCount(), 250);
    EXPECT_EQ(list->pageIndex(), 3);
    // The model shows every loaded row, so the grid and the query agree on 250.
    EXPECT_EQ(grid->model()->rowCount(), 250);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Showing the list opens its statement once: the show's empty search keeps the rows it opened.
TEST_F(SuppliesListTest, ShowingTheListRunsItsStatementOnce)
{
    insertMaterials(observer, 1000, 150);
    SqlTrace trace;
    showList();
    // Statements are counted by the view name, ignoring case. On failure the message prints them
    // all.
    EXPECT_EQ(trace.statements().filter(QStringLiteral("v_material"), Qt::CaseInsensitive).size(), 1)
        << trace.statements().join('\n').toStdString();
    EXPECT_EQ(list->Q_Material->recordCount(), 100);
    EXPECT_EQ(list->pageIndex(), 1);
    EXPECT_FALSE(list->isSearching());
    // A click on "Localizar" with the same empty text still reads the list again.
    const int before = trace.size();
    QTest::mouseClick(list->btnLocalizar, Qt::LeftButton);
    EXPECT_EQ(trace.statements().mid(before).filter(QStringLiteral("v_material"), Qt::CaseInsensitive).size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Each further page reads its own 100 rows and adds them: after three pages the list holds what
// one read of the first 400 rows gives, in the same order, and the page count follows.
TEST_F(SuppliesListTest, PagingFetchesOnlyTheNewPageAndKeepsTheOrderOfOneFullRead)
{
    insertMaterials(observer, 1000, 350);
    showList();
    // The trace starts after the first page, so it sees only the reads the scrolling causes.
    SqlTrace trace;
    scrollUntil(350);
    ASSERT_EQ(list->Q_Material->recordCount(), 350);
    // 350 rows take four reads: 100, 100, 100 and 50. Three of them come from scrolling, which is
    // what the check on pages expects.
    EXPECT_EQ(list->pageIndex(), 4);
    const QStringList pages = trace.statements().filter(QStringLiteral("v_material"), Qt::CaseInsensitive);
    ASSERT_EQ(pages.size(), 3) << pages.join('\n').toStdString();
    for (const QString& page : pages) {
        // Each page asks for its rows with FETCH NEXT 100 ROWS ONLY, and none with LIMIT.
        EXPECT_TRUE(page.contains(QStringLiteral("FETCH NEXT 100 ROWS ONLY"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("LIMIT"))) << page.toStdString();
    }
    const QStringList codes = listedCodes();
    // codesOf reads designedSql whole. Equal lists show that the pages join in the server's order,
    // with no row lost.
    EXPECT_EQ(codes, codesOf(list->designedSql()));
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 350) << "no row twice";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- filter (Ctrl+F)

// The filter applies to the whole list, not to the rows loaded: an item past the first page is
// found, and a filtered list pages through the rows that pass it.
TEST_F(SuppliesListTest, FilterAppliesToTheWholeListAndPagesThroughTheFilteredRows)
{
    insertMaterials(observer, 1000, 300);
    showList();
    ASSERT_EQ(list->Q_Material->recordCount(), 100);
    // Code 1250 lies past the first 100 loaded rows. Finding it shows the criterion goes to the
    // server rather than to the loaded rows.
    ASSERT_EQ(rowOf(QStringLiteral("1250")), -1);
    filter(QStringLiteral("CODIGO_MATERIAL = 1250"));
    EXPECT_EQ(listedCodes(), (QStringList{"1250"}));
    EXPECT_TRUE(list->Q_Material->runsReadOnly()) << "the user's criterion runs read-only in the page wrapper too";

    // A second filter replaces the first instead of narrowing it. Codes 1080 to 1299 make 220
    // rows, read as 100, 100 and 20.
    filter(QStringLiteral("CODIGO_MATERIAL >= 1080"));
    EXPECT_EQ(list->Q_Material->recordCount(), 100);
    scrollUntil(220);
    const QStringList codes = listedCodes();
    ASSERT_EQ(codes.size(), 220);
    for (const QString& code : codes)
        EXPECT_GE(code.toInt(), 1080) << code.toStdString();
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 220);
    // Three pages for 220 filtered rows: 100, 100 and 20.
    EXPECT_EQ(list->pageIndex(), 3);
    EXPECT_TRUE(list->Q_Material->runsReadOnly());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// With a search text the filter applies to the search's rows, its bound value included.
TEST_F(SuppliesListTest, FilterCarriesTheSearchAndItsBoundValue)
{
    insertMaterials(observer, 1000, 120);
    // Codes 2000 to 2149 are named ESPECIAL followed by their code; the other 120 codes are named
    // ITEM.
    insertMaterials(observer, 2000, 150, QStringLiteral("M"), QStringLiteral("ESPECIAL "));
    showList();
    search(QStringLiteral("Material"), QStringLiteral("Contendo"), QStringLiteral("especial"));
    // The search matches 150 rows, and only its first 100 are loaded.
    ASSERT_EQ(list->Q_Material->recordCount(), 100);
    filter(QStringLiteral("CODIGO_MATERIAL >= 2140 OR CODIGO_MATERIAL = 1005"));
    // Codes 2140 to 2149 lie beyond the 100 loaded rows, and 1005 is not an ESPECIAL row. Only
    // those ten pass both the search and the filter, which shows the filter went to the server
    // together with the search's bound text.
    EXPECT_EQ(sortedCodes(),
              (QStringList{"2140", "2141", "2142", "2143", "2144", "2145", "2146", "2147", "2148", "2149"}))
        << "the search's rows only";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // A new search drops the filter, and the next filter builds on that search.
    search(QStringLiteral("Material"), QStringLiteral("Iniciado"), QStringLiteral("item"));
    EXPECT_EQ(list->Q_Material->recordCount(), 100);
    filter(QStringLiteral("CODIGO_MATERIAL >= 2140 OR CODIGO_MATERIAL = 1005"));
    // Only 1005 of the new search's rows passes the same criterion, so the earlier ESPECIAL search
    // no longer applies.
    EXPECT_EQ(listedCodes(), (QStringList{"1005"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A criterion the server refuses is told in Portuguese, with a search text as without one; the
// list keeps its rows.
TEST_F(SuppliesListTest, CriterionErrorsReachTheUserInPortuguese)
{
    insertMaterials(observer, 1000, 120);
    insertMaterials(observer, 2000, 10, QStringLiteral("M"), QStringLiteral("ESPECIAL "));
    showList();
    struct Case {
        const char* criterio;
        const char* mensagem;
    };
    // Each criterion is refused by the server for a different reason. The list must turn each
    // error into the Portuguese sentence paired with it.
    const Case cases[] = {
        {"CODIGO_MATERIAL = 'abc'", "O valor \"abc\" não é um número válido."},
        {"NOME = = 'X'", "Erro de sintaxe perto de \"=\"."},
        {"CODIGO_INEXISTENTE = 1", "O campo codigo_inexistente não existe."},
        {"DATA_CRIACAO = '31/02/2024'", "O valor \"31/02/2024\" não é uma data válida."},
    };
    // Runs once with no search text and once with one, because with a text the filter also carries
    // the search's bound value.
    for (const QString& texto : {QString(), QStringLiteral("especial")}) {
        search(QStringLiteral("Material"), QStringLiteral("Contendo"), texto);
        // The count before the failing filters; each of them must leave it unchanged.
        const int rows = list->Q_Material->recordCount();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.criterio) + " / " + texto.toStdString());
            filter(QString::fromUtf8(c.criterio), [&](ModalHelper& modals) {
                // The expected box joins a fixed heading and the case's message with carriage
                // returns, and OK closes it.
                modals.next()
                    .text(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui "
                                         "erros.\r")
                          + QString::fromUtf8(c.mensagem))
                    .click(QStringLiteral("OK"));
            });
            EXPECT_EQ(list->Q_Material->recordCount(), rows);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- search

// A code column compared with text, or with a number no code can be, is refused in Portuguese
// before anything reaches the server; a whole number, or a pattern, is searched.
TEST_F(SuppliesListTest, CodeColumnsRefuseTextAndOutOfRangeNumbersBeforeAnythingIsSent)
{
    insertMaterials(observer, 1000, 120);
    showList();
    struct Case {
        const char* campo;
        const char* operador;
        const char* texto;
    };
    // None of these is a whole number of up to ten digits: letters, an exponent too large, eleven
    // digits, a decimal comma, and an inner space.
    const Case refused[] = {
        {"Código Material", "=", "abc"},         {"Código Material", ">=", "1E308"},
        {"Código Familia", "<>", "12345678901"}, {"Código Grupo", "<", "1,5"},
        {"Classificacao Fiscal", "=", "48 19"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.operador + " " + c.texto);
        SqlTrace trace;
        ModalHelper modals;
        // %1 takes the caption the user chose, so the message names the field being corrected.
        modals.messageBox(QStringLiteral("O campo \"%1\" é numérico: informe um número inteiro de até 10 dígitos. "
                                         "Por favor, verifique!")
                              .arg(QString::fromUtf8(c.campo)));
        search(QString::fromUtf8(c.campo), QString::fromUtf8(c.operador), QString::fromUtf8(c.texto));
        EXPECT_TRUE(modals.waitUntilDone());
        // No statement may be traced at all, because the check runs before anything is sent.
        EXPECT_EQ(trace.size(), 0) << trace.statements().join('\n').toStdString();
        EXPECT_EQ(list->Q_Material->recordCount(), 100);
        // Focus returns to the search text so the user can correct it.
        EXPECT_EQ(list->focusWidget(), list->Word_Search);
        EXPECT_FALSE(list->isSearching());
    }
    // Spaces around a whole number are accepted: " 1105 " finds code 1105 alone.
    search(QStringLiteral("Código Material"), QStringLiteral("="), QStringLiteral(" 1105 "));
    EXPECT_EQ(listedCodes(), (QStringList{"1105"}));
    // Contendo makes a pattern rather than a number, so letters pass the check and simply match no
    // code.
    search(QStringLiteral("Código Material"), QStringLiteral("Contendo"), QStringLiteral("abc"));
    EXPECT_EQ(list->Q_Material->recordCount(), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SuppliesListTest, SearchCountsItsPagesAndAnEmptyResultOpensOnePageNextTime)
{
    insertMaterials(observer, 1000, 150);
    insertMaterials(observer, 2000, 30, QStringLiteral("M"), QStringLiteral("ESPECIAL "));
    showList();
    search(QStringLiteral("Material"), QStringLiteral("Contendo"), QStringLiteral("especial"));
    // The 30 ESPECIAL rows fit on one page.
    EXPECT_EQ(list->Q_Material->recordCount(), 30);
    EXPECT_EQ(list->pageIndex(), 1);

    search(QStringLiteral("Material"), QStringLiteral("Contendo"), QStringLiteral("nada disso"));
    EXPECT_EQ(list->Q_Material->recordCount(), 0);
    // An empty result leaves pageIndex at 0.
    EXPECT_EQ(list->pageIndex(), 0);
    list->MudaQueries();
    EXPECT_EQ(list->pageIndex(), 1);

    // A null text goes back to the unsearched list: the first 100 of the 180 rows.
    search(QStringLiteral("Material"), QStringLiteral("Contendo"), QString());
    EXPECT_EQ(list->Q_Material->recordCount(), 100);
    EXPECT_EQ(list->pageIndex(), 1);
    EXPECT_FALSE(list->isSearching());
    // No override cursor is left behind once the search ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A one-character search on a date is refused; the list keeps its rows, and the cursor, the
// search flag and the page count come back on every path: refused, failed and done.
TEST_F(SuppliesListTest, OneCharacterDateSearchIsRefusedAndEveryPathRestoresTheList)
{
    insertMaterials(observer, 1000, 120);
    showList();
    // Both date captions refuse " 5 ", while "05/2" further down is accepted.
    for (const QString& campo : {QStringLiteral("Data Criação"), QStringLiteral("Data Alteração")}) {
        SCOPED_TRACE(campo.toStdString());
        ModalHelper modals;
        modals.messageBox(QStringLiteral("Conteúdo muito pequeno para pesquisa por Data. Por favor, verifique!"));
        search(campo, QStringLiteral("Contendo"), QStringLiteral(" 5 "));
        EXPECT_TRUE(modals.waitUntilDone());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(list->isSearching());
        // pageIndex stays 1 and the count stays 100, so a refused search leaves the rows it found
        // in place.
        EXPECT_EQ(list->pageIndex(), 1);
        EXPECT_EQ(list->Q_Material->recordCount(), 100);
        EXPECT_EQ(list->focusWidget(), list->Word_Search);
    }

    // A date the server cannot read fails the search: the error reaches the user, the list is
    // empty and its next open fetches one page.
    search(QStringLiteral("Data Criação"), QStringLiteral("="), QStringLiteral("99/99/9999"));
    // The server's error reaches errors through the handler set in SetUp, exactly once.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(list->isSearching());
    // A failed search leaves pageIndex at 0, as an empty result does.
    EXPECT_EQ(list->pageIndex(), 0);
    // Cleared, so the final check sees only what the next search raises.
    errors.clear();

    search(QStringLiteral("Data Criação"), QStringLiteral("Contendo"), QStringLiteral("05/2"));
    // The 120 codes are one day apart and span four months. Only the days of one month contain
    // "05/2" in their dd/mm/yyyy text, so 31 rows match.
    EXPECT_EQ(list->Q_Material->recordCount(), 31) << "every day of May 2024";
    EXPECT_EQ(list->pageIndex(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A number column and a date column meet the text with LIKE as Oracle converts them: the number
// as its digits, the date as dd/mm/yyyy.
TEST_F(SuppliesListTest, NumberAndDateColumnsAreSearchedAsText)
{
    insertMaterials(observer, 1000, 150);
    showList();
    // Among codes 1000 to 1149, only 1023 and 1123 end in 23.
    search(QStringLiteral("Código Material"), QStringLiteral("Finalizado"), QStringLiteral("23"));
    EXPECT_EQ(sortedCodes(), (QStringList{"1023", "1123"}));
    search(QStringLiteral("Código Material"), QStringLiteral(">="), QStringLiteral("1145"));
    // Five codes: 1145 to 1149.
    EXPECT_EQ(listedCodes().size(), 5);
    search(QStringLiteral("Data Criação"), QStringLiteral("Iniciado"), QStringLiteral("10/04/2024"));
    // Iniciado with a full day's text finds the one code created that day, 40 days after code
    // 1000.
    EXPECT_EQ(listedCodes(), (QStringList{"1040"}));
    search(QStringLiteral("Data Criação"), QStringLiteral("="), QStringLiteral("02/03/2024 10:00:00"));
    // = with a date and a time matches only the second code, created one day after the first at
    // the same hour.
    EXPECT_EQ(listedCodes(), (QStringList{"1001"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST(NomeCampo, MaterialCaptionsGiveTheirColumns)
{
    // Each material caption gives its column under the m alias. The unknown caption XYZ gives
    // m.XYZ, and the service caption Serviço gives m.usuario_alteracao.
    const std::pair<const char*, const char*> cases[] = {
        {"Código Material", "m.codigo_material"},
        {"Material", "m.nome"},
        {"Código Familia", "m.codigo_familia"},
        {"Familia", "m.familia"},
        {"Código Grupo", "m.codigo_grupo"},
        {"Grupo", "m.grupo"},
        {"NCM", "m.codigo_ncm"},
        {"Almoxarifado", "m.nome_almoxarifado"},
        {"Marca", "m.descricao_marca"},
        {"Unidade Medida", "m.unidade_medida"},
        {"XYZ", "m.XYZ"},
        {"Classificacao Fiscal", "m.codigo_classificacao_fiscal"},
        {"Data Criação", "m.data_criacao"},
        {"Usuário Criação", "m.usuario_criacao"},
        {"Data Alteração", "m.data_alteracao"},
        {"Usuário Alteração", "m.usuario_alteracao"},
        {"Serviço", "m.usuario_alteracao"}, // any other caption
    };
    for (const auto& [campo, coluna] : cases)
        EXPECT_EQ(TF_Suprimentos::NomeCampo(QString::fromUtf8(campo), QStringLiteral("M")), QString::fromLatin1(coluna))
            << campo;
    // Sixteen captions for materials, against seven for services.
    EXPECT_EQ(TF_Suprimentos::materialCaptions().size(), 16);
}

TEST(NomeCampo, ServiceCaptionsGiveTheirColumns)
{
    // With kind S, only the seven service captions map to their own columns. Any other caption,
    // material ones included, gives m.grupo.
    const std::pair<const char*, const char*> cases[] = {
        {"Código Serviço", "m.codigo_material"},
        {"Serviço", "m.nome"},
        {"Código Familia", "m.codigo_familia"},
        {"Familia", "m.familia"},
        {"Código Grupo", "m.codigo_grupo"},
        {"NCM", "m.codigo_ncm"},
        {"Grupo", "m.grupo"},
        {"Material", "m.grupo"}, // any other caption
        {"Data Criação", "m.grupo"},
    };
    for (const auto& [campo, coluna] : cases)
        EXPECT_EQ(TF_Suprimentos::NomeCampo(QString::fromUtf8(campo), QStringLiteral("S")), QString::fromLatin1(coluna))
            << campo;
    EXPECT_EQ(TF_Suprimentos::serviceCaptions(),
              (QStringList{"Código Serviço", "Serviço", "Código Familia", "Familia", "Código Grupo", "Grupo", "NCM"}));
}

// The search text is upper-cased a to z only before Predicado, which trims it.
TEST(Predicado, EachOperatorComparesTheColumnWithOneBoundText)
{
    struct Case {
        const char* operador;
        const char* texto;
        const char* comparacao;
        const char* valor;
    };
    // Worked cases: " abc " under Contendo becomes %ABC%, trimmed and wrapped. Accented letters
    // keep their case because only a to z are upper-cased, so maçã becomes MAçã. A quote stays
    // inside the value, which is bound rather than written into the statement.
    const Case cases[] = {
        {"Contendo", " abc ", "LIKE :WORD_SEARCH", "%ABC%"},
        {"Contendo", "maçã", "LIKE :WORD_SEARCH", "%MAçã%"},
        {"Iniciado", "papelão x", "LIKE :WORD_SEARCH", "PAPELãO X%"},
        {"Finalizado", "Tam m", "LIKE :WORD_SEARCH", "%TAM M"},
        {"=", " 1041 ", "= :WORD_SEARCH", "1041"},
        {"<", "1041", "< :WORD_SEARCH", "1041"},
        {"<=", "1041", "<= :WORD_SEARCH", "1041"},
        {">", "1041", "> :WORD_SEARCH", "1041"},
        {">=", "1041", ">= :WORD_SEARCH", "1041"},
        {"<>", "o'brien", "<> :WORD_SEARCH", "O'BRIEN"},
    };
    for (const Case& c : cases) {
        const SearchComparison p = TF_Suprimentos::Predicado(
            QString::fromUtf8(c.operador), TF_Suprimentos::upperAsciiLetters(QString::fromUtf8(c.texto)));
        EXPECT_EQ(p.comparison, QString::fromUtf8(c.comparacao)) << c.operador << " " << c.texto;
        EXPECT_EQ(p.value, QString::fromUtf8(c.valor)) << c.operador << " " << c.texto;
    }
    // Only the operators of the list reach the statement.
    EXPECT_THROW(TF_Suprimentos::Predicado(QStringLiteral("= 1 OR 1 ="), QStringLiteral("x")), std::logic_error);
}

// A text with a quote is a bound value, not SQL.
TEST_F(SuppliesListTest, SearchTextIsBoundNotWrittenIntoTheStatement)
{
    insertMaterials(observer, 1000, 3);
    showList();
    // The quoted text is searched for literally, so no name matches and no row comes back.
    search(QStringLiteral("Material"), QStringLiteral("Contendo"), QStringLiteral("' OR 1=1 --"));
    EXPECT_EQ(list->Q_Material->recordCount(), 0);
    // sqlText holds the placeholder, not the user's text.
    EXPECT_FALSE(list->Q_Material->sqlText().contains(QStringLiteral("1=1")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// --- materials and services, situation, colours

TEST_F(SuppliesListTest, ServicesSwitchListsServicesWithTheirSevenCaptions)
{
    insertMaterials(observer, 1000, 3);
    insertMaterials(observer, 900001, 2, QStringLiteral("S"), QStringLiteral("SERVICO "));
    showList();
    // RadioButton3 switches the list to services. It reloads with kind S, and the field combo
    // takes the seven service captions.
    QTest::mouseClick(list->RadioButton3, Qt::LeftButton);
    EXPECT_TRUE(list->RadioButton3->isChecked());
    EXPECT_EQ(sortedCodes(), (QStringList{"900001", "900002"}));
    EXPECT_EQ(list->ComboBox1->count(), 7);
    EXPECT_EQ(list->ComboBox1->currentText(), QStringLiteral("Serviço"));
    EXPECT_EQ(list->ComboBox2->currentText(), QStringLiteral("Contendo"));
    // Finalizado with "2" keeps the names that end in 2, which here is only SERVICO 900002.
    search(QStringLiteral("Serviço"), QStringLiteral("Finalizado"), QStringLiteral("2"));
    EXPECT_EQ(listedCodes(), (QStringList{"900002"}));

    QTest::mouseClick(list->RadioButton1, Qt::LeftButton);
    EXPECT_EQ(list->ComboBox1->count(), 16);
    EXPECT_EQ(list->ComboBox1->currentText(), QStringLiteral("Material"));
    // Back on materials, the same Finalizado "2" search still applies, and only ITEM 1002 ends in
    // 2.
    EXPECT_EQ(listedCodes(), QStringList{"1002"}) << "the search condition stays with the kind switch";
    search(QStringLiteral("Material"), QStringLiteral("Contendo"), QString());
    EXPECT_EQ(sortedCodes(), (QStringList{"1000", "1001", "1002"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SuppliesListTest, BlockedRowsAreRedAndTheBlockCaptionFollowsTheRow)
{
    insertMaterials(observer, 1000, 4);
    // Code 1002 gets one block row. Code 1003 gets a block row and a newer row under reason 2, and
    // as the checks below show, that newer row leaves it unblocked.
    observer.exec("INSERT INTO mavren_mat.motivo_bloqueio_material VALUES (1, 'Fora de linha', 'B', 1), "
                  "(2, 'Retorno', 'D', 1) ON CONFLICT DO NOTHING");
    observer.exec("INSERT INTO mavren_mat.historico_bloqueio_material VALUES "
                  "(1, 1002, timestamp '2024-05-01 10:00:00', 'Fora de linha', 'B', 'ADMIN', 1), "
                  "(2, 1003, timestamp '2024-05-01 10:00:00', 'Fora de linha', 'B', 'ADMIN', 1), "
                  "(3, 1003, timestamp '2024-05-02 10:00:00', 'Retorno', 'D', 'ADMIN', 2)");
    showList();
    mavren::ui::DataGrid* grid = list->grdMaterial;
    const auto style = [&](const QString& codigo, bool selected) {
        // Asks for the style of column 2 of the row holding the code; selected requests the style
        // of a selected cell.
        return grid->cellStyle(grid->model()->index(rowOf(codigo), 2), selected);
    };
    EXPECT_EQ(style("1002", false).text, QColor(255, 0, 0));
    EXPECT_EQ(style("1003", false).text, QColor(Qt::black)) << "unblocked by its newest history row";
    EXPECT_EQ(style("1000", false).text, QColor(Qt::black));
    // When selected, a blocked row drops its red text for white on the selection background.
    EXPECT_EQ(style("1002", true).text, QColor(Qt::white));
    EXPECT_EQ(style("1002", true).background, QColor(10, 36, 106));

    // The button's caption follows the current row: Desbloquear on a blocked item and Bloquear
    // otherwise. The & marks the mnemonic.
    ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 1002.0));
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("Des&bloquear"));
    ASSERT_TRUE(list->Q_Material->locate(QStringLiteral("CODIGO_MATERIAL"), 1001.0));
    EXPECT_EQ(list->b_bloquear->text(), QStringLiteral("&Bloquear"));

    // activated is emitted by hand because setCurrentIndex emits only currentIndexChanged. Index 1
    // lists the blocked items and index 2 the unblocked ones.
    list->cmbSituacao->setCurrentIndex(1);
    emit list->cmbSituacao->activated(1);
    EXPECT_EQ(listedCodes(), (QStringList{"1002"}));
    list->cmbSituacao->setCurrentIndex(2);
    emit list->cmbSituacao->activated(2);
    EXPECT_EQ(sortedCodes(), (QStringList{"1000", "1001", "1003"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SuppliesListTest, GridShowsTheListColumnsInOrder)
{
    insertMaterials(observer, 1000, 1);
    showList();
    QStringList captions;
    // Only the visible columns count.
    for (const mavren::ui::GridColumn& c : list->grdMaterial->columns())
        if (c.visible)
            captions << c.caption;
    EXPECT_EQ(
        captions,
        (QStringList{"Situação", "Código", "Descrição", "Und.", "Identificação", "Família", "Grupo", "NCM", "Depósito",
                     "Almoxarifado", "Data Criação", "Usuário Criação", "Data Alteração", "Usuário Alteração"}));
    const QAbstractItemModel* model = list->grdMaterial->model();
    QStringList row;
    // The first ten cells of the single row, as the grid's model gives them.
    for (int c = 0; c < 10; ++c)
        row << model->index(0, c).data().toString();
    EXPECT_EQ(row,
              (QStringList{"Desbloqueado", "1000", "ITEM 1000", "UN", "Consumo", "FAMÍLIA DE TESTE", "GRUPO ATIVO",
                           "48191000", "1", "Central"}));
    EXPECT_TRUE(list->grdMaterial->isReadOnly());
    // Display formats are set per field on the query, whether or not the grid shows that column.
    EXPECT_EQ(list->Q_Material->displayFormat("peso_bruto"), QStringLiteral("#0.000"));
    EXPECT_EQ(list->Q_Material->displayFormat("reducao_icms"), QStringLiteral("##0.00 %"));
    EXPECT_EQ(list->Q_Material->displayFormat("custo_mercado"), QStringLiteral(",0.00000"));
    EXPECT_EQ(list->Q_Material->displayFormat("estoque_minimo"), QStringLiteral("##,###,##0.00"));
    EXPECT_EQ(list->Q_Material->displayFormat("largura"), QStringLiteral(",0.00"));
}

TEST_F(SuppliesListTest, EnteringTheSearchTextSelectsIt)
{
    showList();
    list->Word_Search->setText(QStringLiteral("parafuso"));
    // Clicking into the edit selects its whole text; the short wait lets pending events run before
    // the check.
    QTest::mouseClick(list->Word_Search, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(20);
    EXPECT_EQ(list->Word_Search->selectedText(), QStringLiteral("parafuso"));
}

// --- commands and keys

// Ctrl+B blocks, Ctrl+C copies, Ctrl+P prints the list, Ctrl+F filters it, Ctrl+Tab moves on.
TEST_F(SuppliesListTest, KeysRunTheirCommands)
{
    insertMaterials(observer, 1000, 3);
    showList();
    int bloquear = 0, copiar = 0;
    // Counters on the buttons' clicked signals show that the shortcuts act through those buttons.
    QObject::connect(list->b_bloquear, &QToolButton::clicked, [&] { ++bloquear; });
    QObject::connect(list->btnCopiar, &QToolButton::clicked, [&] { ++copiar; });
    std::vector<QString> listings;
    bool searchingWhilePrinting = false;
    // The listing runner is replaced, so Ctrl+P records the view and the title instead of
    // printing. It also records whether the list was searching at that moment.
    setListagemRunner([&](QTableView* view, const QString& title) {
        EXPECT_EQ(view, list->grdMaterial);
        searchingWhilePrinting = list->isSearching();
        listings.push_back(title);
    });
    int filters = 0;
    // The filter runner returns the list's own SQL with the request's criterion and order, so
    // Ctrl+F changes nothing and only counts.
    setFiltroGlobalRunner([&](QWidget*, const FiltroGlobalRequest& request) {
        ++filters;
        EXPECT_EQ(request.query, list->Q_Material);
        return FiltroGlobalResult{request.query->sqlText(), {}, request.criterion, request.orderBy};
    });

    list->grdMaterial->setFocus();
    {
        ModalHelper dialogs;
        // Ctrl+B opens the block-reason dialog, which is cancelled. Ctrl+C opens the copy dialog,
        // which is checked by its title and closed with SpeedButton1.
        dialogs.next().is<TF_Motivo_Bloqueio>().click(QStringLiteral("B_Cancela"));
        dialogs.next()
            .is<TF_Copiar_Materiais>()
            .check([](QWidget* w) {
                return w->windowTitle() == QLatin1String("Copiar Material") ? QString() : w->windowTitle();
            })
            .click(QStringLiteral("SpeedButton1"));
        QTest::keyClick(list->grdMaterial, Qt::Key_B, Qt::ControlModifier);
        // Each dialog takes activation away, so the list is made active again before the next
        // shortcut.
        ASSERT_TRUE(showActive(list));
        QTest::keyClick(list->grdMaterial, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.waitUntilDone());
        ASSERT_TRUE(showActive(list));
        list->grdMaterial->setFocus();
    }
    QTest::keyClick(list->grdMaterial, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(list->grdMaterial, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(bloquear, 1);
    EXPECT_EQ(copiar, 1);
    EXPECT_EQ(listings, std::vector<QString>{QStringLiteral("Listagem Cadastro de Suprimentos")});
    // The flag is true during printing and false afterwards, so the list is in its searching state
    // only while the listing runs.
    EXPECT_TRUE(searchingWhilePrinting);
    EXPECT_FALSE(list->isSearching());
    EXPECT_EQ(filters, 1);

    QWidget* before = QApplication::focusWidget();
    // Ctrl+Tab is sent to whatever holds focus, and focus must move on from it.
    QTest::keyClick(before, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), before) << "Ctrl+Tab moves to the next control";
    // Both runners are reset, so later tests get no fake listing or filter.
    setListagemRunner(nullptr);
    setFiltroGlobalRunner(nullptr);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Ins opens the editor on a new item, Alt+Enter on the current one, Ctrl+Del asks before it
// deletes, Alt+F4 closes the list.
TEST_F(SuppliesListTest, KeysOpenTheEditorDeleteAndClose)
{
    insertMaterials(observer, 1000, 3);
    showList();
    ModalHelper modals;
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .check([this](QWidget*) {
            // Ins must open the editor on an inserted record, with operation I.
            return list->Q_Material->state() == Query::State::Insert
                    && list->F_SuprimentosDetalhe->Tipo_Operacao == QLatin1String("I")
                ? QString()
                : QStringLiteral("not a new item");
        })
        .click(QStringLiteral("B_Sair"));
    // The same editor again: the helper may not have seen it close in between.
    modals.next()
        .is<TF_SuprimentosDetalhe>()
        .again()
        .check([this](QWidget*) {
            // Alt+Enter must open the editor on the current record in edit state, with operation
            // U.
            return list->Q_Material->state() == Query::State::Edit
                    && list->F_SuprimentosDetalhe->Tipo_Operacao == QLatin1String("U")
                ? QString()
                : QStringLiteral("not a change");
        })
        .click(QStringLiteral("B_Sair"));
    // "Não" answers the delete question, so no row is deleted and all three codes remain.
    modals.messageBox(QStringLiteral("Deseja excluir registro?"), QStringLiteral("Não"));
    // Each key once the list is the active window again after the editor closed (offscreen,
    // nothing gives it back by itself).
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Insert), Qt::AltModifier | Qt::Key_Return, Qt::ControlModifier | Qt::Key_Delete}) {
        ASSERT_TRUE(showActive(list));
        QTest::keyClick(list->grdMaterial, key.key(), key.keyboardModifiers());
    }
    EXPECT_TRUE(modals.waitUntilDone());
    // After both editors close, the query is back in browse state.
    EXPECT_EQ(list->Q_Material->state(), Query::State::Browse);
    EXPECT_EQ(list->F_SuprimentosDetalhe->Tipo_Operacao, QStringLiteral("N")) << "reset when the editor closes";
    EXPECT_EQ(listedCodes().size(), 3);

    ASSERT_TRUE(showActive(list));
    // Alt+F4 on the grid hides the list.
    QTest::keyClick(list->grdMaterial, Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Each list has an editor of its own, bound to its own rows.
TEST_F(SuppliesListTest, EachListHasItsOwnEditor)
{
    insertMaterials(observer, 1000, 2);
    TF_Suprimentos* first = showList();
    // A second list, also adopted by app and held in a QPointer.
    QPointer<TF_Suprimentos> second = app.adopt(new TF_Suprimentos);
    ASSERT_TRUE(showActive(second));
    ASSERT_NE(first->F_SuprimentosDetalhe, second->F_SuprimentosDetalhe);
    EXPECT_EQ(first->F_SuprimentosDetalhe->DBEdit1->dataSource(), first->DS_Material);
    EXPECT_EQ(second->F_SuprimentosDetalhe->DBEdit1->dataSource(), second->DS_Material);
    // The second editor points back at its own list, not at the first one.
    EXPECT_EQ(second->F_SuprimentosDetalhe->list(), second.data());
    // Held in a QPointer, so the check below can see whether the editor is deleted along with its
    // list.
    QPointer<TF_SuprimentosDetalhe> editor = second->F_SuprimentosDetalhe;
    delete second.data();
    EXPECT_TRUE(editor.isNull()) << "the editor goes with its list";
    EXPECT_FALSE(first->F_SuprimentosDetalhe.isNull());
}

} // namespace
