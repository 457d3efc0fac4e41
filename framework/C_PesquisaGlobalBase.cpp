/*
 * A three-level base for the look-up dialogs. SearchDialog builds the toolbar, Panel1 above a grid
 * over Query through DataSource1, and the popup menus, and it routes keys through a key preview to
 * FormKeyPress. Its showAndTake runs the modal loop and reads the result column. FieldSearchDialog
 * adds field and operator lists, the text and case choices, and prepare, which wraps the statement
 * and shows the panel only in word-search style. Its search builds a condition, binds the value,
 * reopens through openQuery and calls afterSearch. LocatingSearchDialog reorders the operators,
 * adds Localizar, accepts a single hit and raises Abort on several.
 */
#include "framework/C_PesquisaGlobalBase.h"

#include "framework/C_Global_Form5.h"
#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/data/data_set_model.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/wait_cursor.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using mavren::ui::guarded;
namespace search = mavren::framework::search;

namespace {

// The query is closed on every way out of showAndTake, early returns and exceptions included.
struct CloseOnExit {
    mavren::db::Query* query;
    ~CloseOnExit() { query->close(); }
};

} // namespace

SearchDialog::SearchDialog(const QString& objectName, QObject* owner, const QString& searchWord,
                           const QString& gridName)
    : QDialog(qobject_cast<QWidget*>(owner))
{
    setObjectName(objectName);
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(760, 460);

    const CommonToolBar bar = buildCommonToolBar(this);
    ToolBar1 = bar.ToolBar1;
    B_OK = addToolBarButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolBarButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Tabela = addToolBarButton(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    // A toolbar button is hidden through its action: QToolBar controls a widget's visibility
    // through that action.
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == B_Tabela)
            action->setVisible(false);

    m_clientLayout = new QVBoxLayout(bar.clientArea);
    m_clientLayout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(bar.clientArea);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_panelLayout = new QHBoxLayout(Panel1);
    m_clientLayout->addWidget(Panel1);

    Query = new mavren::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new mavren::db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);
    DBGrid1 = new mavren::ui::DataGrid(bar.clientArea);
    DBGrid1->setObjectName(gridName);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(200);
    DBGrid1->setWordWrap(false);
    // Row height is the font's line height plus 6 pixels.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    // Each rebuild of the model, as after a reopen, sizes the columns again.
    connect(DBGrid1->dataModel(), &mavren::ui::DataSetModel::rebuilt, this, [this] { fitColumnsToContents(); });
    m_clientLayout->addWidget(DBGrid1, 1);

    buildMenus(searchWord);
    popUpOnRightClick(DBGrid1, PopupMenu1);

    connect(B_OK, &QToolButton::clicked, this, guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded(this, [this] { B_CancelaClick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            guarded(this, [this](const QModelIndex& index) { gridDoubleClick(index); }));
    // The preview sees keys first, and a true return consumes the key.
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });
}

void SearchDialog::buildMenus(const QString& searchWord)
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                             auto handler) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // Shown, not bound: the key preview acts on the keys, the item on its click.
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, guarded(this, handler));
        return action;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = item(PopupMenu1, "Pesquisar1", u'&' + searchWord, QKeySequence(Qt::Key_F3),
                      [this] { searchCommand(); });
    // F3's item stays off until setSearchEnabled(true).
    Pesquisar1->setEnabled(false);
    OK1 = item(PopupMenu1, "OK1", QStringLiteral("OK"), QKeySequence(Qt::Key_Enter), [this] { B_OKClick(); });
    Cancela1 = item(PopupMenu1, "Cancela1", QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape),
                    [this] { B_CancelaClick(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = item(PopupMenu2, "Localizar1", searchWord, QKeySequence(Qt::Key_Enter),
                      [this] { panelSearchCommand(); });
}

void SearchDialog::fitColumnsToContents()
{
    // The cap is two thirds of the viewport, never below 120: a 600-pixel viewport gives 400, a
    // 150-pixel one gives 120.
    const int limit = std::max(120, DBGrid1->viewport()->width() * 2 / 3);
    for (int c = 0; c < DBGrid1->horizontalHeader()->count(); ++c) {
        // Hidden columns are skipped so they stay hidden.
        if (DBGrid1->isColumnHidden(c))
            continue;
        DBGrid1->resizeColumnToContents(c);
        if (DBGrid1->columnWidth(c) > limit)
            DBGrid1->setColumnWidth(c, limit);
    }
}

void SearchDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sizing runs again on show, when the viewport has its real width.
    fitColumnsToContents();
}

void SearchDialog::setSearchEnabled(bool enabled)
{
    m_searchEnabled = enabled;
    Pesquisar1->setEnabled(enabled);
}

void SearchDialog::gridDoubleClick(const QModelIndex&)
{
    B_OKClick();
}

QVariant SearchDialog::showAndTake(int resultField)
{
    CloseOnExit closing{Query};
    if (exec() != QDialog::Accepted)
        return {};
    // An inactive or empty query, or a ResultField of 0 or past the last field, gives null.
    if (!Query->isActive() || Query->isEmpty() || resultField < 1 || resultField > Query->fieldCount())
        return {};
    const QVariant value = Query->field(resultField - 1).value();
    // A null field value becomes an empty QVariant, the same value a cancel returns.
    return value.isNull() ? QVariant() : value;
}

void SearchDialog::B_OKClick()
{
    accept();
}

void SearchDialog::B_CancelaClick()
{
    reject();
}

void SearchDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc are the key preview's; QDialog would click a default button or close.
    if (ignoreDialogKeys(event))
        return;
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------- search by column

FieldSearchDialog::FieldSearchDialog(const QString& objectName, QObject* owner, const QStringList& operators,
                                     const QString& searchWord, const QString& gridName)
    : SearchDialog(objectName, owner, searchWord, gridName)
{
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operators);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    QHBoxLayout* row = panelLayout();
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    // Room for what a user types, whatever the field and operator lists take.
    Word_Search->setMinimumWidth(Word_Search->fontMetrics().averageCharWidth() * 28);
    row->addWidget(Word_Search, 1);
    row->addWidget(RadioMaiuscula);
    row->addWidget(RadioMinuscula);
    row->addWidget(RadioIdentico);

    connect(DBGrid1, &mavren::ui::DataGrid::titleClicked, this,
            guarded(this, [this](int, const QString& fieldName) { titleClick(fieldName); }));
}

mavren::framework::search::Predicate FieldSearchDialog::Predicado(const QString& operador, const QString& valor)
{
    return search::predicate(operador, valor);
}

void FieldSearchDialog::openQuery()
{
    Query->open();
}

void FieldSearchDialog::selectItem(QComboBox* list, int number)
{
    // Counts from 1: 3 selects index 2, and 0 or a number past the end leaves nothing selected.
    list->setCurrentIndex(number >= 1 && number <= list->count() ? number - 1 : -1);
}

void FieldSearchDialog::prepare(const QString& sql, int DefaultField, int DefaultOperator, pgStyle Style,
                                const QString& OrderField)
{
    m_style = Style;
    Query->close();
    Query->setSql(search::wrappedSearchSql(sql, OrderField));
    // openQuery is virtual, so TF_PesquisaGlobal5 hides ROWID columns after this open.
    openQuery();

    const bool words = Style == pgWordSearch;
    Panel1->setVisible(words);
    searchButton()->setVisible(words);
    // The button's toolbar action must be hidden as well, or QToolBar keeps the button.
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == searchButton())
            action->setVisible(words);
    setSearchEnabled(words);
    // The other styles leave the field and operator lists as they were.
    if (!words)
        return;
    ComboBox1->clear();
    ComboBox1->addItems(Query->fieldNames());
    // Defaults are chosen before ROWID is removed, so DefaultField counts ROWID. Later items keep
    // their selection; a selected ROWID leaves nothing selected. Only the last ROWID is removed.
    selectItem(ComboBox1, DefaultField);
    selectItem(ComboBox2, DefaultOperator);
    if (removesRowId()) {
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                const bool wasCurrent = ComboBox1->currentIndex() == i;
                ComboBox1->removeItem(i);
                if (wasCurrent)
                    ComboBox1->setCurrentIndex(-1);
                break;
            }
        }
    }
}

void FieldSearchDialog::search()
{
    mavren::ui::WaitCursor wait;
    // "Idêntico" keeps the text as typed.
    search::LetterCase letterCase = search::LetterCase::AsTyped;
    if (RadioMaiuscula->isChecked())
        letterCase = search::LetterCase::Upper;
    else if (RadioMinuscula->isChecked())
        letterCase = search::LetterCase::Lower;
    const search::SearchCondition condition = search::searchCondition(ComboBox1->currentText(), letterCase,
                                                                      ComboBox2->currentText(), Word_Search->text());
    // searchStatement is virtual: here it builds on the current statement text, and the report
    // dialog builds on its stored base.
    Query->setSql(searchStatement(condition.line));
    // The value is bound to the parameter named by searchValueParameter().
    Query->paramByName(search::searchValueParameter()).setAsString(condition.value);
    openQuery();
    // A hook after each search: TF_PesquisaGlobal5 and the report dialog accept or stop here.
    afterSearch();
}

QStringList FieldSearchDialog::searchStatement(const QString& conditionLine) const
{
    return search::withCondition(Query->sql(), conditionLine);
}

void FieldSearchDialog::searchCommand()
{
    if (searchEnabled())
        search();
}

void FieldSearchDialog::panelSearchCommand()
{
    search();
    DBGrid1->setFocus();
}

bool FieldSearchDialog::searchesOnEnter(const QWidget* focus) const
{
    // Enter searches from any widget inside the panel.
    return Panel1->isAncestorOf(focus);
}

bool FieldSearchDialog::FormKeyPress(QKeyEvent* event)
{
    // F3 is consumed even when the search is off.
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        searchCommand();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        B_CancelaClick();
        return true;
    }
    if (mavren::ui::isEnterKey(event)) {
        // The focus widget decides between searching and accepting. LocatingSearchDialog narrows
        // this to the text field, so Enter on the lists accepts.
        if (searchesOnEnter(QApplication::focusWidget()))
            panelSearchCommand();
        else
            B_OKClick();
        return true;
    }
    return false;
}

void FieldSearchDialog::titleClick(const QString& fieldName)
{
    mavren::ui::WaitCursor wait;
    // The bound search value stays: the condition line keeps its parameter.
    Query->setSql(search::withTitleOrder(Query->sql(), fieldName));
    openQuery();
}

// ---------------------------------------------------------------- locating dialogs

LocatingSearchDialog::LocatingSearchDialog(const QString& objectName, QObject* owner, const QString& gridName)
    : FieldSearchDialog(objectName, owner, {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
                        QStringLiteral("Localizar"), gridName)
{
    B_Localiza = addToolBarButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                  QStringLiteral("Localiza um registro"));
    // The button stays off until the field holds text, and goes off again when the field is
    // emptied.
    B_Localiza->setEnabled(false);
    popUpOnRightClick(this, PopupMenu1);
    popUpOnRightClick(Word_Search, PopupMenu2);
    connect(B_Localiza, &QToolButton::clicked, this, guarded(this, [this] { B_LocalizaClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
}

void LocatingSearchDialog::B_LocalizaClick()
{
    search();
}

void LocatingSearchDialog::afterSearch()
{
    // One row accepts at once. Two or more move to the first row and raise Abort, which stops a
    // caller such as FormShow. No rows leave the dialog open.
    if (Query->recordCount() == 1) {
        B_OKClick();
    } else if (Query->recordCount() >= 2) {
        Query->first();
        throw mavren::Abort();
    }
}

bool LocatingSearchDialog::searchesOnEnter(const QWidget* focus) const
{
    return focus == Word_Search;
}
