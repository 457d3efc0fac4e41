/*
 * A report-parameter look-up dialog built on LocatingSearchDialog. The constructor adds an
 * active-flag bar under Panel1, wraps the grid in the frame cxGrid1 and appends a selection bar,
 * and the SEL ticks stay in the query's cached updates. Open runs prepare, which wraps and opens
 * the statement and binds the eleven grid columns. It then runs the modal loop and collects
 * chosenValues, and finally resets parametrosPesquisa and closes Query. Each search starts from
 * the stored base statement and adds the active-flag condition, and the three selection buttons
 * rewrite SEL on every row.
 */
#include "framework/C_PesquisaGlobal5Report.h"

#include "framework/caller_sql_text.h"
#include "platform/db/abort.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using mavren::ui::guarded;
namespace search = mavren::framework::search;

QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

// Fixed column slots. With single selection the fields shift one slot right, so slot 0 stays the
// empty, hidden check column.
constexpr int GridColumns = 11; // the check column, nine data columns, the active flag
constexpr int ActiveColumn = 10;

// The hint is used both as the tooltip and as the button text.
QToolButton* panelButton(QWidget* parent, const QString& name, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(hint);
    return b;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QObject* owner)
    : LocatingSearchDialog(QStringLiteral("F_PesquisaGlobal5Report"), owner, QStringLiteral("cxGrid1DBTableView1"))
{
    // Order matters for layout: the active bar goes right after Panel1, the grid is replaced in
    // place, and the selection bar goes last.
    buildActiveFlagBar();
    buildGrid();
    buildSelectionBar();

    // The marks live in the cache only: the update object has no statements to write them.
    UpdateSql1 = new mavren::db::UpdateSql(this);
    // Cached updates keep the edits and posts of SEL in memory.
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UpdateSql1);

    // Toggling either box searches again. search returns at once while the dialog is hidden.
    connect(chkAtivos, &QCheckBox::toggled, this, guarded(this, [this] { search(); }));
    connect(chkInativos, &QCheckBox::toggled, this, guarded(this, [this] { search(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, guarded(this, [this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, guarded(this, [this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, guarded(this, [this] { b_InverterSelecaoClick(); }));
    // The parameters start from the defaults: ResultField 1, DefaultField 2, DefaultOperator 3,
    // pgWordSearch and single selection.
    resetSearchParameters();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::buildActiveFlagBar()
{
    pnlAtivo = new QFrame(Panel1->parentWidget());
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* row = new QHBoxLayout(pnlAtivo);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    row->addWidget(chkAtivos);
    row->addWidget(chkInativos);
    row->addStretch();
    // The bar is inserted at the index just after Panel1 in the client layout.
    clientLayout()->insertWidget(clientLayout()->indexOf(Panel1) + 1, pnlAtivo);
}

void TF_PesquisaGlobal5Report::buildGrid()
{
    // The base's grid is the table view of the grid cxGrid1.
    cxGrid1DBTableView1 = DBGrid1;
    cxGrid1 = new QFrame(DBGrid1->parentWidget());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // replaceWidget returns the layout item that held the grid, which is deleted; the grid then
    // moves into the frame's own layout.
    delete clientLayout()->replaceWidget(DBGrid1, cxGrid1);
    auto* layout = new QVBoxLayout(cxGrid1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBGrid1);
    // The frame takes over the stretch the grid had in the client layout.
    clientLayout()->setStretchFactor(cxGrid1, 1);

    mavren::ui::markGridLibraryGrid(DBGrid1);
    // Only the check column takes input; the data columns are read-only.
    DBGrid1->setReadOnly(false);
    DBGrid1->setDrawCellHandler(
        [this](const mavren::ui::GridCell& cell, mavren::ui::CellStyle& style) { drawCell(cell, style); });
}

void TF_PesquisaGlobal5Report::buildSelectionBar()
{
    pnlMultiplasSelecao = new QFrame(Panel1->parentWidget());
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* row = new QHBoxLayout(pnlMultiplasSelecao);
    b_SelecionarTodos = panelButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                    QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = panelButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                   QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = panelButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                    QStringLiteral("Inverter Seleção"));
    row->addWidget(b_SelecionarTodos);
    row->addWidget(b_DesmarcarTodos);
    row->addWidget(b_InverterSelecao);
    row->addStretch();
    clientLayout()->addWidget(pnlMultiplasSelecao);
}

void TF_PesquisaGlobal5Report::drawCell(const mavren::ui::GridCell& cell, mavren::ui::CellStyle& style) const
{
    // The current cell wins over the flag colour. Other cells are red only when the flag column is
    // in use and its value as text is not "1".
    if (cell.current) {
        style.text = Qt::white;
        style.background = QColor(10, 36, 106);
    } else if (m_ativoShown
               && mavren::db::valueToString(cell.row.value(parametrosPesquisa.nomeCampoAtivo)) != QLatin1String("1")) {
        style.text = Qt::red;
    } else {
        style.text = Qt::black;
    }
}

void TF_PesquisaGlobal5Report::resetSearchParameters()
{
    parametrosPesquisa = TParametrosPesquisa();
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // Stays null on cancel or error. An accepted dialog with no rows gives a non-null, empty list.
    std::unique_ptr<QStringList> result;
    try {
        prepare();
        if (exec() == QDialog::Accepted)
            result = chosenValues();
    } catch (const std::exception&) {
        // Nothing is passed on: the caller gets what was chosen, if anything.
    }
    // Reset and close run after an accepted dialog, after a cancelled one and after a caught
    // error.
    resetSearchParameters();
    Query->close();
    return result;
}

void TF_PesquisaGlobal5Report::prepare()
{
    TParametrosPesquisa& p = parametrosPesquisa;
    // m_multi must be set before bindColumns, which takes its offset from it.
    m_multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(m_multi);
    // When no name is given, any "ATIVO" in the statement text, in any case and inside longer
    // words too, makes "ATIVO" the flag column.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    if (!p.nomeCampoAtivo.isEmpty())
        mavren::framework::requireIdentifier("TF_PesquisaGlobal5Report", "nomeCampoAtivo", p.nomeCampoAtivo);
    m_ativoShown = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(m_ativoShown);

    Query->close();
    // The wrapped statement is kept so that each search rebuilds from it.
    m_baseSql = search::wrappedReportSql(p.Sql);
    Query->setSql(m_baseSql);
    Query->open();

    // The panel, Localizar and the search are shown and enabled whatever p.Style holds.
    Panel1->setVisible(true);
    B_Localiza->setVisible(true);
    setSearchEnabled(true);

    // Binding comes after the open because the field names come from the open query.
    bindColumns(Query->fieldNames());
    // The numbers count items in ComboBox1, after the flag column and SEL have been removed from
    // the list.
    selectItem(ComboBox1, p.DefaultField.toInt());
    selectItem(ComboBox2, p.DefaultOperator.toInt());
}

void TF_PesquisaGlobal5Report::bindColumns(const QStringList& names)
{
    const QString ativo = parametrosPesquisa.nomeCampoAtivo.toUpper();
    // For example, multi with SEL, CODIGO, NOME gives slot 0 SEL, slot 1 CODIGO, slot 2 NOME;
    // single with CODIGO, NOME gives slot 1 CODIGO, slot 2 NOME.
    const int offset = m_multi ? 0 : 1;
    // Single selection with eleven fields needs twelve slots and throws; Open catches this and
    // returns null.
    if (names.size() + offset > GridColumns)
        throw std::runtime_error("A consulta tem mais campos do que a grade tem colunas.");
    QList<mavren::ui::GridColumn> columns;
    for (int c = 0; c < GridColumns; ++c) {
        mavren::ui::GridColumn column;
        const int field = c - offset;
        // A slot past the fields gets the flag column only when it is the last slot and no field
        // landed there.
        if (field >= 0 && field < names.size())
            column.fieldName = names[field];
        else if (c == ActiveColumn && m_ativoShown)
            column.fieldName = parametrosPesquisa.nomeCampoAtivo;
        column.readOnly = c != 0;
        column.titleAlignment = Qt::AlignCenter;
        columns << column;
    }
    columns[0].checkedValue = QStringLiteral("1");
    columns[0].uncheckedValue = QStringLiteral("0");

    // The flag field does not count toward the shown slots. For example, single with CODIGO, NOME,
    // ATIVO gives shown 3, so slots 3 to 9 are hidden, including ATIVO's own slot 3.
    QStringList left = names;
    if (m_ativoShown)
        left.removeIf([&](const QString& n) { return n.toUpper() == ativo; });
    const int shown = int(left.size()) + offset;
    for (int c = shown; c < ActiveColumn; ++c)
        columns[c].visible = false;
    // The check column shows only with multiple selection, and the flag slot never shows.
    columns[0].visible = m_multi;
    columns[ActiveColumn].visible = false;
    if (m_multi)
        columns[0].caption = QStringLiteral(" ");
    DBGrid1->setColumns(columns);
    // More than three remaining fields size to their contents; fewer stretch across the grid.
    DBGrid1->horizontalHeader()->setSectionResizeMode(left.size() > 3 ? QHeaderView::ResizeToContents
                                                                      : QHeaderView::Stretch);
    // SEL is taken out as well, so the field list offers only data fields.
    left.removeIf([](const QString& n) { return n.toUpper() == QLatin1String("SEL"); });
    ComboBox1->clear();
    ComboBox1->addItems(left);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    LocatingSearchDialog::showEvent(event);
    // After the modal loop has started, so that a search's single hit can close the dialog.
    QTimer::singleShot(0, this, [this] { mavren::ui::runGuarded(this, [this] { FormShow(); }); });
}

void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Each change that happens runs a search; one that ends silently ends the show here.
    if (chkInativos->isChecked()) {
        // The blocker stops toggled from starting a second search; the explicit search follows.
        const QSignalBlocker block(chkInativos);
        chkInativos->setChecked(false);
        search();
    }
    if (!chkAtivos->isChecked()) {
        const QSignalBlocker block(chkAtivos);
        chkAtivos->setChecked(true);
        search();
    }
    // This last search runs with both boxes already in their opening state.
    search();
}

void TF_PesquisaGlobal5Report::search()
{
    // While the dialog is hidden no search runs, including those from box toggles before the show.
    if (!isVisible())
        return;
    // With both boxes clear the query is left as it was and Abort stops the caller.
    if (m_ativoShown && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Information, QString(),
                               QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        throw mavren::Abort();
    }
    LocatingSearchDialog::search();
}

QStringList TF_PesquisaGlobal5Report::searchStatement(const QString& conditionLine) const
{
    // Always from the base statement: the previous condition is dropped.
    QStringList lines = search::withCondition(m_baseSql, conditionLine);
    // Both boxes checked, or both clear, add no flag condition. Only "Ativos" adds " AND ATIVO = 1
    // " for the flag column ATIVO.
    if (m_ativoShown && chkAtivos->isChecked() != chkInativos->isChecked())
        lines << QStringLiteral(" AND ") + parametrosPesquisa.nomeCampoAtivo
                + (chkAtivos->isChecked() ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
    return lines;
}

void TF_PesquisaGlobal5Report::gridDoubleClick(const QModelIndex& index)
{
    // The view row is mapped to the data-set row; the result is negative when there is none.
    const int row = DBGrid1->dataModel()->dataSetRow(index.row());
    if (m_multi && row >= 0 && Query->seek(row)) {
        Query->edit();
        // The row is marked before accepting so chosenValues includes it. With single selection
        // the double click only accepts.
        Query->fieldByName(QStringLiteral("SEL")).setValue(1);
        Query->post();
    }
    B_OKClick();
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::chosenValues()
{
    auto list = std::make_unique<QStringList>();
    if (!Query->isActive() || Query->isEmpty())
        return list;
    // A pending tick is posted first so that the last change counts.
    if (Query->state() == mavren::db::Query::State::Edit)
        Query->post();
    const int resultField = parametrosPesquisa.ResultField.toInt();
    // Multi counts ResultField from SEL at index 0, single from the first field: ResultField 1
    // reads CODIGO in both SEL, CODIGO and CODIGO, NOME. A lone row is returned whether ticked or
    // not.
    if (m_multi && Query->recordCount() == 1) {
        *list << Query->field(resultField).asString();
    } else if (m_multi) {
        const int sel = Query->fieldIndex(QStringLiteral("SEL"));
        for (int row = 0; row < Query->recordCount(); ++row)
            if (mavren::db::valueToString(Query->valueAt(row, sel)) == QLatin1String("1"))
                *list << mavren::db::valueToString(Query->valueAt(row, resultField));
    } else {
        *list << Query->field(resultField - 1).asString();
    }
    return list;
}

void TF_PesquisaGlobal5Report::setSelection(const QVariant& value)
{
    if (!Query->isActive() || Query->isEmpty())
        return;
    // The current row is remembered and restored after the loop moves through every row.
    const int current = Query->at();
    for (int row = 0; row < Query->recordCount(); ++row) {
        Query->seek(row);
        mavren::db::Field& sel = Query->fieldByName(QStringLiteral("SEL"));
        // An invalid value toggles the tick: "1" becomes 0, and anything else becomes 1.
        const QVariant next = value.isValid() ? value : QVariant(sel.asString() == QLatin1String("1") ? 0 : 1);
        Query->edit();
        sel.setValue(next);
        Query->post();
    }
    Query->seek(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setSelection(1);
}
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setSelection(0);
}
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    setSelection(QVariant());
}
