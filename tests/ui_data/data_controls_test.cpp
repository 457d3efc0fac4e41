// The data-aware controls against a real query: what they show, how the user's input starts
// editing and reaches the field, read-only, the system's number and date texts, and errors.
#include "tests/ui_data/data_fixture.h"

#include "platform/db/field.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_combo_box.h"
#include "platform/ui/data/data_date_edit.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_lookup_combo_box.h"
#include "platform/ui/data/data_memo.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace mavren;
using namespace mavren::test;
using namespace mavren::ui;
using State = mavren::db::Query::State;

namespace {

// items, units, their data sources itemSource and unitSource, window() and stored() come from
// DataFixture. stored(column, id) is compared with what a post wrote for that row id.
class DataControlsTest : public DataFixture {
protected:
    // Creates a W on the fixture's window, names it, and binds it to itemSource and the given
    // field. The vertical layout is created on the first call and reused by later ones.
    template <class W> W* add(const QString& name, const QString& field)
    {
        if (!window()->layout())
            new QVBoxLayout(window());
        auto* w = new W(window());
        w->setObjectName(name);
        w->setDataSource(&itemSource);
        w->setDataField(field);
        window()->layout()->addWidget(w);
        return w;
    }

    // A second control to move the focus to.
    QLineEdit* other()
    {
        // Created on the first call and reused after that. It needs the window's layout, so at
        // least one add call must come first.
        if (!m_other) {
            m_other = new QLineEdit(window());
            m_other->setObjectName(QStringLiteral("other"));
            window()->layout()->addWidget(m_other);
        }
        return m_other;
    }

    // A button that posts the query, as a form's save command does: inside the event guard.
    QPushButton* postButton()
    {
        auto* b = new QPushButton(QStringLiteral("Gravar"), window());
        b->setFocusPolicy(Qt::NoFocus); // a toolbar button: the edit keeps the focus
        window()->layout()->addWidget(b);
        // The post runs through guarded(), so an exception from post(), such as a conversion
        // error, is expected to reach the user as an error box rather than escape the click.
        QObject::connect(b, &QPushButton::clicked, b, guarded(b, [this] { items.post(); }));
        return b;
    }

    static void retype(QWidget* w, const QString& text)
    {
        w->setFocus();
        // Ctrl+A selects the whole text, so the typed keys replace it.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, text);
    }

    // Stays null until other() first creates it.
    QLineEdit* m_other = nullptr;
};

TEST_F(DataControlsTest, EditShowsTheCurrentRecordAndWritesTypedTextOnPost)
{
    auto* edit = add<DataEdit>("DBEdit_Nome", "NAME");
    ASSERT_TRUE(showActive(window()));
    EXPECT_EQ(edit->text(), "Parafuso");
    items.next();
    EXPECT_EQ(edit->text(), "Porca");

    retype(edit, "Porca sextavada");
    EXPECT_EQ(items.state(), State::Edit);                    // the first key started editing through autoEdit
    EXPECT_EQ(items.fieldByName("NAME").asString(), "Porca"); // not written yet
    items.post();
    EXPECT_EQ(items.state(), State::Browse);
    EXPECT_EQ(stored("name", 2).toString(), "Porca sextavada");
    EXPECT_EQ(edit->text(), "Porca sextavada");

    items.close();
    EXPECT_EQ(edit->text(), "");
    EXPECT_TRUE(edit->QLineEdit::isReadOnly()); // no field to write
}

TEST_F(DataControlsTest, CancelAndEscDropTheInput)
{
    auto* edit = add<DataEdit>("DBEdit_Nome", "NAME");
    ASSERT_TRUE(showActive(window()));
    retype(edit, "Outro");
    // Cancel drops the typed text, and the control shows the stored value again.
    items.cancel();
    EXPECT_EQ(edit->text(), "Parafuso");

    retype(edit, "Outro");
    // Esc restores the field's text and clears the link's modified flag, so the following post
    // stores the old name.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "Parafuso");
    EXPECT_FALSE(edit->link().isModified());
    items.post();
    EXPECT_EQ(stored("name", 1).toString(), "Parafuso");
}

TEST_F(DataControlsTest, EditShowsDisplayFormatWithoutFocusAndPlainNumberWithIt)
{
    // Without focus, the display format is applied with the system's separators, giving
    // "1.234,50". With focus, the plain number "1234,5" is shown for editing.
    items.setDisplayFormat("PRICE", "###,###,##0.00");
    auto* edit = add<DataEdit>("DBEdit_Preco", "PRICE");
    other();
    ASSERT_TRUE(showActive(window()));
    other()->setFocus();
    EXPECT_EQ(edit->text(), "1.234,50");
    edit->setFocus();
    EXPECT_EQ(edit->text(), "1234,5");
    retype(edit, "99,9");
    QTest::keyClick(edit, Qt::Key_Tab); // the exit writes the field
    EXPECT_TRUE(other()->hasFocus());
    EXPECT_DOUBLE_EQ(items.fieldByName("PRICE").asFloat(), 99.9);
    // Without focus again, the format shows two decimals for 99.9.
    EXPECT_EQ(edit->text(), "99,90");
    items.post();
    EXPECT_DOUBLE_EQ(stored("price", 1).toDouble(), 99.9);
}

TEST_F(DataControlsTest, ExitWritesTheFieldBeforeTheFormsExitHandler)
{
    auto* edit = add<DataEdit>("DBEdit_Nome", "NAME");
    other();
    QString seen;
    // The handler reads the field during the exit. Seeing "Prego" proves the control wrote the
    // field before the handler ran.
    setExitHandler(edit, [&](QWidget*) { seen = items.fieldByName("NAME").asString(); });
    ASSERT_TRUE(showActive(window()));
    retype(edit, "Prego");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(seen, "Prego");
}

TEST_F(DataControlsTest, ReadOnlyControlAndDataSourceWithoutAutoEditRefuseInput)
{
    auto* edit = add<DataEdit>("DBEdit_Nome", "NAME");
    ASSERT_TRUE(showActive(window()));
    // A read-only control refuses the keys without starting editing.
    edit->setReadOnly(true);
    retype(edit, "X");
    EXPECT_EQ(edit->text(), "Parafuso");
    EXPECT_EQ(items.state(), State::Browse);

    edit->setReadOnly(false);
    // With autoEdit off, typing cannot put the dataset into editing, so input is refused even
    // though the control is writable.
    itemSource.setAutoEdit(false);
    retype(edit, "X");
    EXPECT_EQ(edit->text(), "Parafuso");
    EXPECT_EQ(items.state(), State::Browse);

    // Once the form itself puts the dataset into editing, typing goes in.
    items.edit();
    retype(edit, "Y");
    EXPECT_EQ(edit->text(), "Y");
    items.post();
    EXPECT_EQ(stored("name", 1).toString(), "Y");
}

TEST_F(DataControlsTest, ConversionErrorOnPostReachesTheUserAndKeepsTheRecordInEditing)
{
    auto* edit = add<DataEdit>("DBEdit_Preco", "PRICE");
    auto* save = postButton();
    ASSERT_TRUE(showActive(window()));
    retype(edit, "12a");
    ModalHelper modals;
    // The box shows the conversion message for "12a". Answering OK leaves the record in editing,
    // with the text and modified flag kept and the stored price still 1234.5.
    modals.next().title("Erro").text("'12a' não é um valor de ponto flutuante válido").click("OK");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(modals.waitUntilDone());
    EXPECT_EQ(items.state(), State::Edit);
    EXPECT_EQ(edit->text(), "12a");
    EXPECT_TRUE(edit->link().isModified());
    EXPECT_DOUBLE_EQ(stored("price", 1).toDouble(), 1234.5);

    // Put right, the same command saves.
    retype(edit, "12");
    // With valid text, the same guarded post succeeds and no box opens.
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(items.state(), State::Browse);
    EXPECT_DOUBLE_EQ(stored("price", 1).toDouble(), 12);
}

TEST_F(DataControlsTest, ConversionErrorOnExitKeepsTheFocusInTheControl)
{
    auto* edit = add<DataEdit>("DBEdit_Preco", "PRICE");
    other();
    ASSERT_TRUE(showActive(window()));
    retype(edit, "1.2.3");
    ModalHelper modals;
    modals.messageBox("'1.2.3' não é um valor de ponto flutuante válido");
    // The Tab exit tries to convert "1.2.3" and fails, which opens the queued box.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(modals.waitUntilDone());
    QCoreApplication::processEvents();
    // The window's focus stays with the edit (offscreen, nothing activates the window again).
    EXPECT_EQ(window()->focusWidget(), edit);
    // The invalid text is left selected, so the next keys replace it.
    EXPECT_EQ(edit->selectedText(), "1.2.3");
    EXPECT_EQ(items.state(), State::Edit);
}

TEST_F(DataControlsTest, MemoKeepsEnterAndWritesItsLines)
{
    auto* memo = add<DataMemo>("DBMemo_Obs", "NOTES");
    auto* edit = add<DataEdit>("DBEdit_Nome", "NAME");
    // KeepMemoEnter lets Return reach the memo as a line break. Tab still moves on, and the exit
    // writes both lines joined by a newline.
    setKeyPreview(window(), [this](QKeyEvent* e) { return applyEnterRule(window(), e, EnterRule::KeepMemoEnter); });
    ASSERT_TRUE(showActive(window()));
    EXPECT_EQ(memo->toPlainText(), "linha 1");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "linha 2");
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(items.fieldByName("NOTES").asString(), "linha 1\nlinha 2");
    items.post();
    EXPECT_EQ(stored("notes", 1).toString(), "linha 1\nlinha 2");
    items.next();
    // The next record's NOTES shows as an empty memo.
    EXPECT_EQ(memo->toPlainText(), "");
}

TEST_F(DataControlsTest, CheckBoxReadsAndWritesOneAndZero)
{
    auto* box = add<DataCheckBox>("DBCheck_Ativo", "ACTIVE");
    ASSERT_TRUE(showActive(window()));
    // A Null in the third row shows as PartiallyChecked, not as unchecked.
    const Qt::CheckState shown[] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked, Qt::Checked};
    for (int id = 1; id <= 4; ++id) {
        items.seek(id - 1);
        EXPECT_EQ(box->checkState(), shown[id - 1]) << "row " << id;
    }
    // A click on each of the first three rows: 1 -> 0, 0 -> 1, Null -> 1.
    const char* written[] = {"0", "1", "1"};
    for (int id = 1; id <= 3; ++id) {
        items.seek(id - 1);
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(items.state(), State::Edit);
        items.post();
        EXPECT_EQ(stored("active", id).toString(), written[id - 1]) << "row " << id;
    }
    // After the loop the cursor is on row 3, which now holds 1. A click on the read-only box
    // changes neither the box nor the dataset state.
    box->setReadOnly(true);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    EXPECT_EQ(items.state(), State::Browse);
}

TEST_F(DataControlsTest, RadioGroupMapsItemsToValues)
{
    auto* group = add<DataRadioGroup>("cxRgTipoCodigoBarra", "KIND");
    group->setItems({"Uso Interno", "GTIN-8", "GTIN-12"});
    group->setValues({"UI", "8", "12"});
    QSignalSpy clicks(group, &DataRadioGroup::clicked);
    ASSERT_TRUE(showActive(window()));
    // Values map to items by position, so the rows' values "8", "12", "XX" and "UI" give the
    // indices 1, 2, -1 and 0.
    const int shown[] = {1, 2, -1, 0}; // "XX" matches no item
    for (int r = 0; r < 4; ++r) {
        items.seek(r);
        EXPECT_EQ(group->itemIndex(), shown[r]) << "row " << r;
    }
    EXPECT_EQ(clicks.count(), 0); // data changes are no clicks

    items.seek(2);
    // Clicking the third button writes its value "12" to row id 3 and emits clicked once.
    QTest::mouseClick(group->button(2), Qt::LeftButton);
    EXPECT_EQ(group->itemIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    items.post();
    EXPECT_EQ(stored("kind", 3).toString(), "12");

    group->setReadOnly(true);
    QTest::mouseClick(group->button(0), Qt::LeftButton);
    EXPECT_EQ(group->itemIndex(), 2);
    EXPECT_EQ(items.state(), State::Browse);
}

TEST_F(DataControlsTest, RadioGroupWithoutValuesStoresCaptions)
{
    // With no values set, the caption itself is stored. Row 1's "KG" shows index 0, and moving
    // down stores "UN".
    auto* group = add<DataRadioGroup>("rgUnidade", "UNIT_CODE");
    group->setItems({"KG", "UN", "CX"});
    ASSERT_TRUE(showActive(window()));
    EXPECT_EQ(group->itemIndex(), 0);
    group->button(0)->setFocus();
    QTest::keyClick(group->button(0), Qt::Key_Down); // the arrow moves and chooses
    EXPECT_EQ(group->itemIndex(), 1);
    items.post();
    EXPECT_EQ(stored("unit_code", 1).toString(), "UN");
}

TEST_F(DataControlsTest, ComboBoxChoosesByCaptionAndWritesTheValue)
{
    auto* combo = add<DataComboBox>("cbFormaCompra", "KIND");
    combo->setItems({"Uso Interno", "GTIN-8", "GTIN-12"});
    combo->setValues({"UI", "8", "12"});
    ASSERT_TRUE(showActive(window()));
    EXPECT_EQ(combo->currentText(), "GTIN-8");
    items.seek(2);
    // Row 3's value matches no item, so nothing is current, and Down then moves to the first item.
    EXPECT_EQ(combo->currentIndex(), -1);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), "Uso Interno");
    EXPECT_EQ(items.state(), State::Edit);
    items.post();
    EXPECT_EQ(stored("kind", 3).toString(), "UI");
}

TEST_F(DataControlsTest, LookupComboShowsTheListTextOfTheKeyAndWritesTheKey)
{
    auto* lookup = add<DataLookupComboBox>("DBLookup_Unidade", "UNIT_CODE");
    lookup->setListSource(&unitSource);
    // The key field CODE is what gets written; the control shows DESCR, the first name in the list
    // field.
    lookup->setKeyField("CODE");
    lookup->setListField("DESCR;CODE");
    ASSERT_TRUE(showActive(window()));
    EXPECT_EQ(lookup->currentText(), "Quilograma");
    EXPECT_EQ(lookup->listText("UN"), "Unidade");
    items.seek(2); // "ZZ" is in no row of the list
    EXPECT_EQ(lookup->currentIndex(), -1);
    EXPECT_EQ(lookup->currentText(), "");
    items.seek(3);
    EXPECT_EQ(lookup->currentText(), "Caixa");

    units.first();
    lookup->setFocus();
    QTest::keyClick(lookup, Qt::Key_Down); // Caixa, Quilograma, Unidade: to Quilograma
    EXPECT_EQ(lookup->currentText(), "Quilograma");
    // Choosing an entry does not move the units cursor.
    EXPECT_EQ(units.at(), 0); // the list's own row stays
    items.post();
    EXPECT_EQ(stored("unit_code", 4).toString(), "KG");

    // The list follows its dataset.
    units.close();
    // Closing the list dataset empties the combo. Reopening it refills the combo and finds the
    // current key's text again.
    EXPECT_EQ(lookup->count(), 0);
    units.open();
    EXPECT_EQ(lookup->currentText(), "Quilograma");
}

TEST_F(DataControlsTest, DateEditShowsAndReadsDayMonthYear)
{
    auto* date = add<DataDateEdit>("dedtCriacao", "CREATED");
    ASSERT_TRUE(showActive(window()));
    EXPECT_EQ(date->displayText(), "05/03/2024");
    items.seek(1);
    EXPECT_EQ(date->displayText(), "06/03/2024"); // no time shown
    items.seek(2);
    // A Null date shows as the empty day/month/year mask.
    EXPECT_EQ(date->displayText(), "  /  /    ");
    EXPECT_TRUE(date->isEmpty());

    date->setFocus();
    date->setCursorPosition(0);
    // Digits typed from position 0 fill the mask, skipping the separators.
    QTest::keyClicks(date, "31122023");
    EXPECT_EQ(date->date(), QDate(2023, 12, 31));
    items.post();
    // The stored value is the typed date at midnight.
    EXPECT_EQ(stored("created", 3).toDateTime(), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));

    // Emptied, it writes Null.
    items.seek(0);
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    EXPECT_TRUE(date->isEmpty());
    items.post();
    EXPECT_TRUE(stored("created", 1).isNull());
}

TEST_F(DataControlsTest, DateEditRefusesImpossibleAndIncompleteDates)
{
    auto* date = add<DataDateEdit>("dedtCriacao", "CREATED");
    auto* save = postButton();
    ASSERT_TRUE(showActive(window()));
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"31022024", "'31/02/2024' não é uma data válida"},
        {"0503", "'05/03/    ' não é uma data válida"},
    };
    for (const auto& c : cases) {
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        date->setCursorPosition(0);
        QTest::keyClicks(date, c.typed);
        ModalHelper modals;
        modals.messageBox(QString::fromUtf8(c.message));
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_TRUE(modals.waitUntilDone()) << c.typed;
        EXPECT_EQ(items.state(), State::Edit);
        EXPECT_FALSE(date->date().isValid());
    }
    // Neither failed post reached storage, so row 1 keeps its original date.
    EXPECT_EQ(stored("created", 1).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

TEST_F(DataControlsTest, UnboundDateEditIsAPlainDateEditor)
{
    // Without a data source the control is a plain date editor. Typing "01" at position 0 replaces
    // only the day, turning 29 Feb 2024 into 1 Feb 2024.
    DataDateEdit date;
    date.setObjectName("dedtDataInicial");
    EXPECT_TRUE(date.isEmpty());
    EXPECT_EQ(date.displayText(), "  /  /    ");
    date.setDate(QDate(2024, 2, 29));
    EXPECT_EQ(date.displayText(), "29/02/2024");
    EXPECT_EQ(date.date(), QDate(2024, 2, 29));
    ASSERT_TRUE(showActive(&date));
    date.setCursorPosition(0);
    QTest::keyClicks(&date, "01");
    EXPECT_EQ(date.date(), QDate(2024, 2, 1));
}

} // namespace
