// The three search dialogs against the private cluster, driven through their real widgets.
#include "tests/search_dialogs/search_fixture.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/db/errors.h"
#include "platform/ui/data/data_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using namespace mavren::test;

namespace {

// Drives three dialogs through their widgets against srch_item: TF_PesquisaGlobal,
// TF_PesquisaGlobal2 and TF_PesquisaGlobal5. The tests cover what Open returns after OK, Enter,
// Cancel, Escape or a double-click. They also cover search text taken as a value while % and _
// keep their LIKE meaning, sorting by a title click, error paths, pop-up menus and readable
// results. Each test queues ModalHelper steps that run once a dialog is shown, then calls a
// blocking Open and waits for the steps. TF_PesquisaGlobal takes its statement and fields before
// Open, while the other two take them as Open's arguments.
const QString Items = QStringLiteral("SELECT CODIGO, NOME FROM srch_item");

void press(QWidget* widget, Qt::Key key)
{
    // Focus is given first, so the key is handled as if a user had typed it in that widget.
    widget->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(widget, key);
}

// Types `text` into the search text of a modal search dialog and presses Enter there.
ModalHelper::Step& searchFor(ModalHelper& modals, const QString& text)
{
    // The step receives only the shown widget, so the search text is found by object name.
    // selectAll makes insert replace any text the dialog kept from an earlier call.
    return modals.next().call([text](QWidget* w) {
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("Word_Search"));
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        // QTest types ASCII only; insert() is what typing the rest amounts to.
        edit->insert(text);
        // Enter in the search text starts the search.
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

// Collects one field's values as text in the query's row order, so a test can compare a whole
// result list at once.
QStringList column(mavren::db::Query& q, const QString& field)
{
    QStringList values;
    for (int row = 0; row < q.recordCount(); ++row)
        values << q.valueAt(row, q.fieldIndex(field)).toString();
    return values;
}

class PesquisaGlobal5Test : public SearchDatabaseTest {
protected:
    void SetUp() override
    {
        SearchDatabaseTest::SetUp();
        dialog = std::make_unique<TF_PesquisaGlobal5>();
        // RadioMaiuscula is checked for every test before any Open.
        dialog->RadioMaiuscula->setChecked(true);
    }
    void TearDown() override
    {
        dialog.reset();
        SearchDatabaseTest::TearDown();
    }
    // Opens Items with result field 1 (CODIGO), default field 2 (NOME), the given operator (3
    // unless stated), word-search style and "CODIGO" as the last argument.
    QVariant open(int op = 3) { return dialog->Open(Items, 1, 2, op, pgWordSearch, QStringLiteral("CODIGO")); }

    std::unique_ptr<TF_PesquisaGlobal5> dialog;
};

struct LiteralCase {
    const char* name;
    QString text;
    QVariant expected; // the single hit's code
};

class SearchTextIsAValue : public PesquisaGlobal5Test, public ::testing::WithParamInterface<LiteralCase> {};

// A single hit accepts at once, so Open returning the code proves the text was found as typed.
TEST_P(SearchTextIsAValue, SingleHitIsAcceptedAtOnce)
{
    ModalHelper modals;
    // This step acts only if the dialog is still shown, meaning no single hit accepted it. In that
    // case the search must have found zero rows.
    searchFor(modals, GetParam().text).call([this](QWidget* w) {
        // No hit: nothing was found, and nothing else was either.
        if (w->isVisible()) {
            EXPECT_EQ(dialog->Query->recordCount(), 0);
            dialog->B_Cancela->click();
        }
    });
    const QVariant result = open();
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(result.toDouble(), GetParam().expected.toDouble());
    EXPECT_FALSE(dialog->Query->isActive());
}

INSTANTIATE_TEST_SUITE_P(Literals, SearchTextIsAValue,
                         ::testing::Values(LiteralCase{"Apostrophe", "d'ávila", 3},
                                           LiteralCase{"Backslash", "c:\\te", 8},
                                           LiteralCase{"QuoteThatWouldCloseALiteral", "' OR '1'='1", QVariant()}),
                         [](const ::testing::TestParamInfo<LiteralCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(PesquisaGlobal5Test, PercentAndUnderscoreKeepTheirLikeMeaning)
{
    // "A_B" also finds "AXB": two hits leave the dialog open on the first row.
    {
        ModalHelper modals;
        searchFor(modals, QStringLiteral("A_B")).call([this](QWidget*) {
            // The two hits keep the dialog open with the cursor on row 0, so OK returns A_B's
            // code, 6.
            EXPECT_EQ(column(*dialog->Query, "NOME"), (QStringList{"A_B", "AXB"}));
            EXPECT_EQ(dialog->Query->at(), 0);
            dialog->B_OK->click();
        });
        EXPECT_EQ(open().toDouble(), 6);
        EXPECT_TRUE(modals.waitUntilDone());
    }

    // "50% OFF" finds itself, and "500 OFF" as well.
    ModalHelper percent;
    searchFor(percent, QStringLiteral("50% OFF")).call([this](QWidget*) {
        EXPECT_EQ(column(*dialog->Query, "NOME"), (QStringList{"50% OFF", "500 OFF"}));
        dialog->B_OK->click();
    });
    // 4 is the code of "50% OFF", the first of the two rows found.
    EXPECT_EQ(open().toDouble(), 4);
    EXPECT_TRUE(percent.waitUntilDone());
}

TEST_F(PesquisaGlobal5Test, TwoHitsStayOpenOnTheFirstRowAndEnterInTheGridAccepts)
{
    ModalHelper modals;
    searchFor(modals, QStringLiteral("OFF")).call([this](QWidget*) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->Query->recordCount(), 2);
        // The search ended silently: the focus stayed in the search text.
        EXPECT_TRUE(dialog->Word_Search->hasFocus());
        // Moving to the second row before Enter in the grid makes Open return 500 OFF's code, 5.
        dialog->Query->next();
        press(dialog->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(open().toDouble(), 5);
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(PesquisaGlobal5Test, CancelEscAndAnEmptyAcceptGiveNull)
{
    {
        ModalHelper modals;
        // The helper clicks B_Cancela by object name on the shown dialog.
        modals.next().click(QStringLiteral("B_Cancela"));
        EXPECT_FALSE(open().isValid());
        EXPECT_TRUE(modals.waitUntilDone());
    }
    {
        ModalHelper modals;
        // Escape with the focus in the grid cancels; in TF_PesquisaGlobal, Escape in the search
        // text does not.
        modals.next().call([](QWidget* w) { press(w->findChild<QWidget*>("DBGrid1"), Qt::Key_Escape); });
        EXPECT_FALSE(open().isValid());
        EXPECT_TRUE(modals.waitUntilDone());
    }
    {
        // No hit: the dialog stays, Enter has moved to the grid, and a second Enter accepts
        // the empty result.
        ModalHelper modals;
        searchFor(modals, QStringLiteral("NADA DISSO")).call([this](QWidget*) {
            EXPECT_EQ(dialog->Query->recordCount(), 0);
            EXPECT_TRUE(dialog->DBGrid1->hasFocus());
            QTest::keyClick(dialog->DBGrid1, Qt::Key_Return);
        });
        EXPECT_FALSE(open().isValid());
        EXPECT_TRUE(modals.waitUntilDone());
    }
    // After all three ways out, the query is closed again.
    EXPECT_FALSE(dialog->Query->isActive());
}

TEST_F(PesquisaGlobal5Test, EmptyContendoListsEveryRowWithAValueAndStateStaysForTheNextCall)
{
    // Held by pointer so it can be destroyed before the second Open, leaving only the second
    // helper to answer that show.
    auto modals = std::make_unique<ModalHelper>();
    modals->next().call([this](QWidget*) {
        // B_Localiza starts disabled while the search text is empty, yet F3 still searches. With
        // operator 3, the empty text lists every row with a name, eight in all.
        EXPECT_FALSE(dialog->B_Localiza->isEnabled());
        QTest::keyClick(dialog->Word_Search, Qt::Key_F3);
        EXPECT_EQ(dialog->Query->recordCount(), 8); // every name but the Null one
        dialog->RadioIdentico->setChecked(true);
        // Typing one character enables B_Localiza.
        QTest::keyClicks(dialog->Word_Search, QStringLiteral("x"));
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        dialog->B_Cancela->click();
    });
    open();
    ASSERT_TRUE(modals->waitUntilDone());
    modals.reset();

    ModalHelper again;
    again.next().call([this](QWidget*) {
        // The same dialog object is reused: the text, the radio choice and the button state are
        // expected to carry over to the next Open.
        EXPECT_EQ(dialog->Word_Search->text(), "x");
        EXPECT_TRUE(dialog->RadioIdentico->isChecked());
        EXPECT_TRUE(dialog->B_Localiza->isEnabled());
        dialog->B_Cancela->click();
    });
    open();
    EXPECT_TRUE(again.waitUntilDone());
}

TEST_F(PesquisaGlobal5Test, RowIdColumnIsHiddenAndLeftOutOfTheFieldList)
{
    ModalHelper modals;
    modals.next().call([this](QWidget*) {
        // Only two of the three columns are offered, because ROWID is left out. Default field 3
        // preselects NOME.
        EXPECT_EQ(dialog->ComboBox1->count(), 2);
        EXPECT_EQ(dialog->ComboBox1->currentText(), "NOME");
        const int rowId = dialog->DBGrid1->columnOf("ROWID");
        ASSERT_GE(rowId, 0);
        EXPECT_TRUE(dialog->DBGrid1->isColumnHidden(rowId));
        // Still hidden after a search reopens the query.
        dialog->B_Localiza->setEnabled(true);
        dialog->Word_Search->setText(QStringLiteral("P"));
        dialog->ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
        dialog->B_Localiza->click();
        EXPECT_TRUE(dialog->DBGrid1->isColumnHidden(dialog->DBGrid1->columnOf("ROWID")));
        dialog->B_Cancela->click();
    });
    // ROWID here is only an alias on a text expression, and the column is still hidden.
    dialog->Open(QStringLiteral("SELECT CODIGO, 'r' || CODIGO \"ROWID\", NOME FROM srch_item"), 1, 3, 1, pgWordSearch,
                 QString());
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(PesquisaGlobal5Test, AnErrorOpeningTheStatementLeavesBeforeTheDialogIsShown)
{
    // This Open lets the database error escape before the dialog is shown, so no modal step is
    // queued.
    EXPECT_THROW(dialog->Open(QStringLiteral("SELECT NO_SUCH_COLUMN FROM srch_item"), 1, 1, 1, pgWordSearch, QString()),
                 mavren::db::DatabaseError);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Query->isActive());
}

TEST_F(PesquisaGlobal5Test, SingleStyleHidesThePanelAndF3DoesNothing)
{
    QVariant expected;
    ModalHelper modals;
    modals.next().call([this, &expected](QWidget*) {
        // pgSingle hides the search panel and puts the focus in the grid, and F3 must leave the
        // statement unchanged.
        EXPECT_FALSE(dialog->Panel1->isVisible());
        EXPECT_TRUE(dialog->DBGrid1->hasFocus());
        const QStringList before = dialog->Query->sql();
        QTest::keyClick(dialog->DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog->Query->sql(), before);
        // The value of row 1, column 0 is read from the grid's own data. The click then selects
        // that row and the double-click accepts it.
        expected = dialog->Query->valueAt(1, 0);
        const QPoint cell = dialog->DBGrid1->visualRect(dialog->DBGrid1->model()->index(1, 0)).center();
        QTest::mouseClick(dialog->DBGrid1->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(dialog->DBGrid1->viewport(), Qt::LeftButton, {}, cell);
    });
    EXPECT_EQ(dialog->Open(Items, 1, 1, 1, pgSingle, QStringLiteral("NOME")), expected);
    // Checked after Open because expected is filled inside the step; a null value there would make
    // the equality above pass with nothing read.
    EXPECT_TRUE(expected.isValid());
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(PesquisaGlobal5Test, SameOperatorNumberPreselectsAnotherOperatorThanInPesquisaGlobal2)
{
    TF_PesquisaGlobal2 other;
    QString in2, in5;
    ModalHelper modals;
    // One step for each Open, queued in the order the two dialogs are shown below.
    modals.next().call([&](QWidget*) {
        in2 = other.ComboBox2->currentText();
        other.B_Cancela->click();
    });
    modals.next().call([&](QWidget*) {
        in5 = dialog->ComboBox2->currentText();
        dialog->B_Cancela->click();
    });
    other.Open(Items, 1, 2, 1, pgWordSearch);
    dialog->Open(Items, 1, 2, 1, pgWordSearch, QString());
    EXPECT_TRUE(modals.waitUntilDone());
    // The same operator number 1 preselects different entries in the two dialogs.
    EXPECT_EQ(in2, "Contendo");
    EXPECT_EQ(in5, "Iniciado");
}

class PesquisaGlobal2Test : public SearchDatabaseTest {};

TEST_F(PesquisaGlobal2Test, EnterInThePanelSearchesAndTitleClickKeepsTheBoundCondition)
{
    TF_PesquisaGlobal2 dialog;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        // ROWID is a column like any other here.
        EXPECT_EQ(dialog.ComboBox1->count(), 3);
        QTest::keyClicks(dialog.Word_Search, QStringLiteral("off"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        // Enter in the search text searches and moves the focus to the grid.
        EXPECT_TRUE(dialog.DBGrid1->hasFocus());
        EXPECT_EQ(column(*dialog.Query, "NOME"), (QStringList{"50% OFF", "500 OFF"}));
        // The signal is emitted directly, as a title click would emit it. The query's last line
        // becomes an ORDER BY on the quoted column name, and the search's condition is kept.
        dialog.DBGrid1->horizontalHeader()->sectionClicked(dialog.DBGrid1->columnOf("CODIGO"));
        EXPECT_EQ(column(*dialog.Query, "CODIGO"), (QStringList{"4", "5"}));
        EXPECT_EQ(dialog.Query->sql().last(), "ORDER BY \"CODIGO\"");
        dialog.Query->last();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // NOME comes first here, so ResultField 2 is CODIGO, and the last of the two rows gives 5.
    const QVariant result = dialog.Open(QStringLiteral("SELECT NOME, CODIGO, CODIGO \"ROWID\" FROM srch_item"), 2, 1, 1,
                                        pgWordSearch);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(result.toDouble(), 5);
    EXPECT_FALSE(dialog.Query->isActive());
}

TEST_F(PesquisaGlobal2Test, SearchErrorReachesTheErrorHandlerAndLeavesTheQueryClosed)
{
    TF_PesquisaGlobal2 dialog;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        // A numeric CODIGO compared with ">" against text that is not a number makes the database
        // reject the search. The message box is matched on the database's own wording.
        dialog.ComboBox2->setCurrentText(QStringLiteral(">"));
        dialog.RadioIdentico->setChecked(true);
        dialog.ComboBox1->setCurrentText(QStringLiteral("CODIGO"));
        dialog.Word_Search->setText(QStringLiteral("not a number"));
        dialog.B_Pesquisa->click();
    });
    modals.next().textMatches(QRegularExpression("invalid input syntax")).click("OK");
    modals.next().again().call([&](QWidget*) {
        // After the error the dialog is still shown, but its query is closed.
        EXPECT_FALSE(dialog.Query->isActive());
        dialog.B_Cancela->click();
    });
    EXPECT_FALSE(dialog.Open(Items, 1, 1, 1, pgWordSearch).isValid());
    EXPECT_TRUE(modals.waitUntilDone());
}

class PesquisaGlobalTest : public SearchDatabaseTest {};

TEST_F(PesquisaGlobalTest, FirstListMatchesTheEmptySearchThenEnterSearchesAndAccepts)
{
    TF_PesquisaGlobal dialog;
    // TF_PesquisaGlobal takes its statement from Query with a :wordsearch parameter. Its show
    // opens it with the empty search, which lists eight names.
    dialog.Query->setSql(
        QStringLiteral("SELECT CODIGO, NOME FROM srch_item WHERE UPPER(NOME) LIKE :wordsearch ORDER BY CODIGO"));
    dialog.ResultField = 1;
    dialog.WordSearch = true;
    dialog.RadioButton2->setChecked(true);
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        EXPECT_EQ(dialog.Query->recordCount(), 8);
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        // Esc outside the grid does not cancel.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        // The spaces around "por" are typed as well, and PORCA is still the only hit.
        QTest::keyClicks(dialog.Word_Search, QStringLiteral(" por "));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dialog.DBGrid1->hasFocus());
        EXPECT_EQ(column(*dialog.Query, "NOME"), (QStringList{"PORCA"}));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    // 2 is PORCA's code.
    EXPECT_EQ(dialog.Open().toDouble(), 2);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_FALSE(dialog.Query->isActive());
}

TEST_F(PesquisaGlobalTest, ThreeTitleClicksSortAscendingDescendingAscending)
{
    TF_PesquisaGlobal dialog;
    dialog.Query->setSql(QStringLiteral("SELECT CODIGO, NOME FROM srch_item WHERE CODIGO IN (2, 4, 6)"));
    dialog.WordSearch = false;
    QList<QStringList> orders;
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        for (int click = 0; click < 3; ++click) {
            // Column 1 is NOME, and orders records the NOME list after each of three clicks on the
            // same title.
            dialog.DBGrid1->horizontalHeader()->sectionClicked(1);
            orders << column(*dialog.Query, "NOME");
        }
        press(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open().isValid());
    EXPECT_TRUE(modals.waitUntilDone());
    const QStringList asc{"50% OFF", "A_B", "PORCA"};
    const QStringList desc{"PORCA", "A_B", "50% OFF"};
    EXPECT_EQ(orders, (QList<QStringList>{asc, desc, asc}));
}

TEST_F(PesquisaGlobalTest, TitleClickKeepsTheConditionBehindAnInnerOrderByAndTheParameter)
{
    TF_PesquisaGlobal dialog;
    // Two lines: a subquery with its own ORDER BY, then the outer WHERE with the parameter.
    // Sorting must order the outer result without dropping the filter or the parameter.
    dialog.Query->setSql(QStringList{
        "SELECT * FROM (SELECT CODIGO, NOME, ROW_NUMBER() OVER (ORDER BY NOME) N FROM srch_item ORDER BY NOME) X",
        "WHERE UPPER(NOME) LIKE :WordSearch AND CODIGO < 6"});
    dialog.WordSearch = true;
    dialog.RadioButton1->setChecked(true);
    ModalHelper modals;
    modals.next().call([&](QWidget*) {
        QTest::keyClicks(dialog.Word_Search, QStringLiteral("o"));
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        // Four rows below code 6 match "o". The codes after each click show that the filter was
        // kept while the order flipped.
        ASSERT_EQ(dialog.Query->recordCount(), 4);
        dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(column(*dialog.Query, "CODIGO"), (QStringList{"1", "2", "4", "5"}));
        dialog.DBGrid1->horizontalHeader()->sectionClicked(0);
        EXPECT_EQ(column(*dialog.Query, "CODIGO"), (QStringList{"5", "4", "2", "1"}));
        press(dialog.DBGrid1, Qt::Key_Escape);
    });
    dialog.Open();
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(PesquisaGlobalTest, FailedResortShowsErroNoFiltroAndRestoresTheFormerStatement)
{
    TF_PesquisaGlobal dialog;
    // Two columns of one name: ordering by it is ambiguous.
    const QStringList statement{"SELECT CODIGO, NOME CODIGO FROM srch_item", "WHERE CODIGO < 3"};
    dialog.Query->setSql(statement);
    ModalHelper modals;
    modals.next().call([&](QWidget*) { dialog.DBGrid1->horizontalHeader()->sectionClicked(0); });
    // The failed resort shows this message. Afterwards the former statement, the open query and
    // its two rows are expected back.
    modals.next().text(QStringLiteral("Erro no filtro!")).click("OK");
    modals.next().again().call([&](QWidget*) {
        EXPECT_EQ(dialog.Query->sql(), statement);
        EXPECT_TRUE(dialog.Query->isActive());
        EXPECT_EQ(dialog.Query->recordCount(), 2);
        dialog.B_Cancela->click();
    });
    dialog.Open();
    EXPECT_TRUE(modals.waitUntilDone());
}

TEST_F(PesquisaGlobalTest, AnErrorInTheShowHandlerIsShownAndTheDialogStillOpens)
{
    TF_PesquisaGlobal dialog;
    dialog.Query->setSql(QStringLiteral("SELECT NO_SUCH_COLUMN FROM srch_item"));
    ModalHelper modals;
    // The bad statement's error box comes before the dialog itself, which then opens with its
    // query closed.
    modals.next().textMatches(QRegularExpression("no_such_column")).click("OK");
    modals.next().call([&](QWidget* w) {
        EXPECT_EQ(w, &dialog);
        EXPECT_FALSE(dialog.Query->isActive());
        press(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Open().isValid());
    EXPECT_TRUE(modals.waitUntilDone());
}

} // namespace

namespace {

struct MenuCase {
    const char* name;
    // Builds the dialog under test; TF_PesquisaGlobal also needs its statement set here.
    std::function<std::unique_ptr<SearchDialog>()> make;
    QString search; // the search command's name: "Pesquisar" or "Localizar"
    bool panelMenu; // the search panel pops PopupMenu2 up (else only the search text)
    bool formMenu;  // the rest of the form pops PopupMenu1 up (else only the grid)
};

class SearchMenus : public SearchDatabaseTest, public ::testing::WithParamInterface<MenuCase> {};

// Each menu pops up where the dialog has it and lists its keys.
TEST_P(SearchMenus, PopUpWhereTheDialogHasThemWithTheirKeys)
{
    const MenuCase& c = GetParam();
    const std::unique_ptr<SearchDialog> dialog = c.make();
    // The dialog is shown without Open, so the menus are checked before any search, while
    // Pesquisar1 is still disabled.
    dialog->show();
    EXPECT_EQ(menuItems(dialog->PopupMenu1), (QStringList{u'&' + c.search + "|F3", "OK|Enter", "Cancela|Esc"}));
    EXPECT_EQ(menuItems(dialog->PopupMenu2), QStringList{c.search + "|Enter"});
    EXPECT_FALSE(dialog->Pesquisar1->isEnabled()) << "no search before Open";

    // Right-clicks the widget, records whether the menu appeared and hides it, so each check
    // starts with no menu up.
    const auto popsUp = [&](QWidget* widget, QMenu* menu) {
        rightClick(widget);
        const bool shown = menu->isVisible();
        menu->hide();
        return shown;
    };
    auto* search = dialog->findChild<QLineEdit*>("Word_Search");
    EXPECT_TRUE(popsUp(dialog->DBGrid1->viewport(), dialog->PopupMenu1));
    EXPECT_TRUE(popsUp(search, dialog->PopupMenu2));
    EXPECT_EQ(popsUp(dialog->Panel1, dialog->PopupMenu2), c.panelMenu);
    EXPECT_EQ(popsUp(dialog->ToolBar1, dialog->PopupMenu1), c.formMenu);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, SearchMenus,
    ::testing::Values(
        MenuCase{"PesquisaGlobal",
                 [] {
                     auto dialog = std::make_unique<TF_PesquisaGlobal>();
                     dialog->Query->setSql(Items); // its show opens the caller's statement
                     return dialog;
                 },
                 "Pesquisar", true, false},
        MenuCase{"PesquisaGlobal2", [] { return std::make_unique<TF_PesquisaGlobal2>(); }, "Pesquisar", true, true},
        MenuCase{"PesquisaGlobal5", [] { return std::make_unique<TF_PesquisaGlobal5>(); }, "Localizar", false, true}),
    [](const ::testing::TestParamInfo<MenuCase>& param) { return std::string(param.param.name); });

TEST_F(PesquisaGlobal5Test, MenuItemsRunTheCommandsOfTheirKeys)
{
    // The search text's item searches; a single hit accepts it.
    {
        ModalHelper modals; // gone before the next call: one helper answers each show
        modals.next().call([this](QWidget*) {
            // After an Open with word-search style, Pesquisar1 is enabled.
            EXPECT_TRUE(dialog->Pesquisar1->isEnabled());
            dialog->Word_Search->setText(QStringLiteral("PORC"));
            rightClick(dialog->Word_Search);
            ASSERT_TRUE(dialog->PopupMenu2->isVisible());
            clickMenuItem(dialog->PopupMenu2, dialog->Localizar1);
        });
        // PORC leaves one hit, PORCA, which is accepted at once with code 2.
        EXPECT_EQ(open().toDouble(), 2);
        EXPECT_TRUE(modals.waitUntilDone());
    }

    // The grid's Cancela cancels.
    ModalHelper cancel;
    cancel.next().call([this](QWidget*) {
        rightClick(dialog->DBGrid1->viewport());
        ASSERT_TRUE(dialog->PopupMenu1->isVisible());
        clickMenuItem(dialog->PopupMenu1, dialog->Cancela1);
    });
    EXPECT_FALSE(open().isValid());
    EXPECT_TRUE(cancel.waitUntilDone());
}

TEST_F(PesquisaGlobal2Test, TheSearchItemIsDisabledWithTheSingleStyle)
{
    TF_PesquisaGlobal2 dialog;
    {
        ModalHelper modals; // gone before the next call: one helper answers each show
        modals.next().call([&](QWidget*) {
            // With pgSingle the search item is disabled; the second Open with pgWordSearch enables
            // it.
            EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
            dialog.B_Cancela->click();
        });
        dialog.Open(Items, 1, 1, 1, pgSingle);
        EXPECT_TRUE(modals.waitUntilDone());
    }
    ModalHelper words;
    words.next().call([&](QWidget*) {
        EXPECT_TRUE(dialog.Pesquisar1->isEnabled());
        dialog.Word_Search->setText(QStringLiteral("PORCA"));
        // The grid's right-click gives PopupMenu1. Its Pesquisar item runs the search on "PORCA",
        // and its OK item accepts the current row.
        rightClick(dialog.DBGrid1->viewport());
        clickMenuItem(dialog.PopupMenu1, dialog.Pesquisar1);
        EXPECT_EQ(dialog.Query->recordCount(), 1);
        rightClick(dialog.DBGrid1->viewport());
        clickMenuItem(dialog.PopupMenu1, dialog.OK1);
    });
    EXPECT_EQ(dialog.Open(Items, 1, 2, 1, pgWordSearch).toDouble(), 2);
    EXPECT_TRUE(words.waitUntilDone());
}

} // namespace

namespace {

// What a user sees of the results and of the search text: every text whole in its column, the
// columns across the grid's width, and room for a search text of a few words.
QString readability(QWidget* dialog, mavren::ui::DataGrid* grid, QLineEdit* search)
{
    // Returns an empty string when everything is readable; otherwise it returns each problem
    // found, joined by "; ".
    QStringList wrong;
    const QFontMetrics metrics = grid->fontMetrics();
    int total = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        total += grid->columnWidth(c);
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString text = grid->model()->index(r, c).data().toString();
            // A text plus 6 px must fit its column; a 120 px text needs a column of at least 126
            // px.
            if (metrics.horizontalAdvance(text) + 6 > grid->columnWidth(c))
                wrong << QStringLiteral("\"%1\" cut at %2 px").arg(text).arg(grid->columnWidth(c));
        }
    }
    // Hidden columns are skipped, and the visible columns together must reach the viewport's width
    // with 1 px of slack.
    if (total < grid->viewport()->width() - 1)
        wrong << QStringLiteral("columns %1 px of %2").arg(total).arg(grid->viewport()->width());
    // The search text must be about 24 average characters wide. It is checked only when present
    // and visible within the dialog.
    if (search && search->isVisibleTo(dialog) && search->width() < search->fontMetrics().averageCharWidth() * 24)
        wrong << QStringLiteral("search text %1 px").arg(search->width());
    return wrong.join(QStringLiteral("; "));
}

class ReadableResultsTest : public SearchDatabaseTest {
protected:
    void SetUp() override
    {
        SearchDatabaseTest::SetUp();
        // Two long names are added, so a column wide enough for the shorter names would cut these.
        session->run("INSERT INTO srch_item VALUES (10, 'CAIXA PAPELÃO ONDULADO EXPEDIÇÃO 60X40', 1), "
                     "(11, 'FITA ADESIVA TRANSPARENTE 48MM X 100M', 1)");
        session->commit();
    }
};

} // namespace

TEST_F(ReadableResultsTest, EachDialogShowsItsTextsWholeAcrossTheGrid)
{
    // The aliases become the column titles, accents included.
    const QString sql = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Descrição\", ATIVO \"Ativo\" FROM srch_item");
    QStringList seen;
    ModalHelper modals;
    // look makes a step that records one dialog's problems under its name and then cancels that
    // dialog. The steps run in the order the three Opens below show their dialogs.
    const auto look = [&](const char* name) {
        return [&seen, name](QWidget* w) {
            auto* grid = w->findChild<mavren::ui::DataGrid*>();
            seen << QString::fromLatin1(name) + ": " + readability(w, grid, w->findChild<QLineEdit*>("Word_Search"));
            w->findChild<QToolButton*>("B_Cancela")->click();
        };
    };
    modals.next().call(look("global"));
    modals.next().call(look("global2"));
    modals.next().call(look("global5"));
    TF_PesquisaGlobal first;
    first.Query->setSql(sql + QStringLiteral(" WHERE UPPER(NOME) LIKE :WordSearch"));
    first.ResultField = 1;
    first.WordSearch = true;
    first.Open();
    TF_PesquisaGlobal2 second;
    second.Open(sql, 1, 2, 1, pgWordSearch);
    TF_PesquisaGlobal5 fifth;
    fifth.Open(sql, 1, 2, 3, pgWordSearch, QString());
    EXPECT_TRUE(modals.waitUntilDone());
    // Each dialog must report nothing after its name.
    EXPECT_EQ(seen.join('\n').toStdString(), "global: \nglobal2: \nglobal5: ");
}
