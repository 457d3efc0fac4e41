#include "framework/C_PesquisaGlobal5Report.h"

#include "framework/C_Global_Form5.h"
#include "framework/caller_sql_text.h"
#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/key_conventions.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using mavren::ui::guarded;
namespace search = mavren::framework::search;

QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

namespace {

constexpr int GridColumns = 11;  // the check column, nine data columns, the active flag
constexpr int ActiveColumn = 10;

QToolButton* panelButton(QWidget* parent, const QString& name, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(hint);
    return b;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QObject* owner) : QDialog(qobject_cast<QWidget*>(owner))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(526, 380);

    const CommonToolBar bar = buildCommonToolBar(this);
    ToolBar1 = bar.ToolBar1;
    B_OK = addToolBarButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = addToolBarButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Localiza = addToolBarButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                  QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = addToolBarButton(ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    for (QAction* action : ToolBar1->actions())
        if (ToolBar1->widgetForAction(action) == B_Tabela)
            action->setVisible(false);

    auto* area = new QVBoxLayout(bar.clientArea);
    area->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(bar.clientArea);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* searchRow = new QHBoxLayout(Panel1);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, Word_Search, RadioMaiuscula,
                                                      RadioMinuscula, RadioIdentico})
        searchRow->addWidget(w, w == Word_Search ? 1 : 0);
    area->addWidget(Panel1);

    pnlAtivo = new QFrame(bar.clientArea);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch();
    area->addWidget(pnlAtivo);

    cxGrid1 = new QFrame(bar.clientArea);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    cxGrid1DBTableView1 = new mavren::ui::DataGrid(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    mavren::ui::markGridLibraryGrid(cxGrid1DBTableView1);
    cxGrid1DBTableView1->setReadOnly(true);
    gridLayout->addWidget(cxGrid1DBTableView1);
    area->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao = new QFrame(bar.clientArea);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* multi = new QHBoxLayout(pnlMultiplasSelecao);
    b_SelecionarTodos = panelButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = panelButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = panelButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
    multi->addWidget(b_SelecionarTodos);
    multi->addWidget(b_DesmarcarTodos);
    multi->addWidget(b_InverterSelecao);
    multi->addStretch();
    area->addWidget(pnlMultiplasSelecao);

    Query = new mavren::db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->setDatabaseName(QStringLiteral("Data_Base"));
    // The marks live in the cache only: the update object has no statements to write them.
    UpdateSql1 = new mavren::db::UpdateSql(this);
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UpdateSql1);
    DataSource1 = new mavren::db::DataSource(this);
    DataSource1->setDataSet(Query);
    cxGrid1DBTableView1->setDataSource(DataSource1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("&Localizar"))->setObjectName(QStringLiteral("Pesquisar1"));
    PopupMenu1->addAction(QStringLiteral("OK"))->setObjectName(QStringLiteral("OK1"));
    PopupMenu1->addAction(QStringLiteral("Cancela"))->setObjectName(QStringLiteral("Cancela1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PopupMenu2->addAction(QStringLiteral("Localizar"))->setObjectName(QStringLiteral("Localizar1"));

    cxGrid1DBTableView1->setDrawCellHandler([this](const mavren::ui::GridCell& cell, mavren::ui::CellStyle& style) {
        if (cell.current) {
            style.text = Qt::white;
            style.background = QColor(10, 36, 106);
        } else if (m_ativoShown
                   && mavren::db::valueToString(cell.row.value(parametrosPesquisa.nomeCampoAtivo)) != QLatin1String("1")) {
            style.text = Qt::red;
        } else {
            style.text = Qt::black;
        }
    });

    connect(B_OK, &QToolButton::clicked, this, guarded(this, [this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guarded(this, [this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, guarded(this, [this] { B_LocalizaClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this, guarded(this, [this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, guarded(this, [this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, guarded(this, [this] { b_InverterSelecaoClick(); }));
    connect(chkAtivos, &QCheckBox::toggled, this, guarded(this, [this] { search(); }));
    connect(chkInativos, &QCheckBox::toggled, this, guarded(this, [this] { search(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
    connect(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this, guarded(this, [this] {
                if (m_multi && !Query->isEmpty()) {
                    Query->edit();
                    Query->fieldByName(QStringLiteral("SEL")).setValue(1);
                    Query->post();
                }
                B_OKClick();
            }));
    mavren::ui::setKeyPreview(this, [this](QKeyEvent* event) { return FormKeyPress(event); });
    resetSearchParameters();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::resetSearchParameters() { parametrosPesquisa = TParametrosPesquisa(); }

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::unique_ptr<QStringList> result;
    try {
        prepare();
        if (exec() == QDialog::Accepted)
            result = chosenValues();
    } catch (const std::exception&) {
        // Nothing is passed on: the caller gets what was chosen, if anything.
    }
    resetSearchParameters();
    Query->close();
    return result;
}

void TF_PesquisaGlobal5Report::prepare()
{
    TParametrosPesquisa& p = parametrosPesquisa;
    m_multi = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(m_multi);
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");
    if (!p.nomeCampoAtivo.isEmpty())
        mavren::framework::requireIdentifier("TF_PesquisaGlobal5Report", "nomeCampoAtivo", p.nomeCampoAtivo);
    m_ativoShown = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(m_ativoShown);

    Query->close();
    m_baseSql = search::wrappedReportSql(p.Sql);
    Query->setSql(m_baseSql);
    Query->open();

    Panel1->setVisible(true);
    B_Localiza->setVisible(true);

    const QStringList names = Query->fieldNames();
    const int offset = m_multi ? 0 : 1;
    if (names.size() + offset > ActiveColumn)
        throw std::runtime_error("the statement has more fields than the grid has columns");
    QList<mavren::ui::GridColumn> columns;
    for (int c = 0; c < GridColumns; ++c) {
        mavren::ui::GridColumn column;
        const int field = c - offset;
        if (c == ActiveColumn)
            column.fieldName = p.nomeCampoAtivo;
        else if (field >= 0 && field < names.size())
            column.fieldName = names[field];
        column.readOnly = c != 0;
        column.titleAlignment = Qt::AlignCenter;
        columns << column;
    }
    ComboBox1->clear();
    ComboBox1->addItems(names);
    QStringList left = names;
    left.removeIf([&](const QString& n) { return n.toUpper() == p.nomeCampoAtivo.toUpper() && m_ativoShown; });
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (m_ativoShown && ComboBox1->itemText(i).toUpper() == p.nomeCampoAtivo.toUpper())
            ComboBox1->removeItem(i);
    const int shown = int(left.size()) + offset;
    for (int c = shown; c < ActiveColumn; ++c)
        columns[c].visible = false;
    columns[0].visible = m_multi;
    columns[ActiveColumn].visible = false;
    if (m_multi)
        columns[0].caption = QStringLiteral(" ");
    cxGrid1DBTableView1->setColumns(columns);
    cxGrid1DBTableView1->horizontalHeader()->setSectionResizeMode(left.size() > 3 ? QHeaderView::ResizeToContents
                                                                                 : QHeaderView::Stretch);
    for (int i = ComboBox1->count() - 1; i >= 0; --i)
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("SEL"))
            ComboBox1->removeItem(i);
    const int field = p.DefaultField.toInt();
    const int op = p.DefaultOperator.toInt();
    ComboBox1->setCurrentIndex(field >= 1 && field <= ComboBox1->count() ? field - 1 : -1);
    ComboBox2->setCurrentIndex(op >= 1 && op <= ComboBox2->count() ? op - 1 : -1);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the modal loop has started, so that a search's single hit can close the dialog.
    QTimer::singleShot(0, this, [this] { mavren::ui::runGuarded(this, [this] { FormShow(); }); });
}

void TF_PesquisaGlobal5Report::FormShow()
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Each change that happens runs a search; one that ends silently ends the show here.
    if (chkInativos->isChecked()) {
        const QSignalBlocker block(chkInativos);
        chkInativos->setChecked(false);
        search();
    }
    if (!chkAtivos->isChecked()) {
        const QSignalBlocker block(chkAtivos);
        chkAtivos->setChecked(true);
        search();
    }
    search();
}

void TF_PesquisaGlobal5Report::search()
{
    if (!isVisible())
        return;
    if (m_ativoShown && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Information, QString(),
                               QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        throw mavren::Abort();
    }
    mavren::ui::WaitCursor wait;
    search::LetterCase letterCase = search::LetterCase::AsTyped;
    if (RadioMaiuscula->isChecked())
        letterCase = search::LetterCase::Upper;
    else if (RadioMinuscula->isChecked())
        letterCase = search::LetterCase::Lower;
    const search::SearchCondition condition =
        search::searchCondition(ComboBox1->currentText(), letterCase, ComboBox2->currentText(), Word_Search->text());
    QStringList lines = search::withCondition(m_baseSql, condition.line);
    if (m_ativoShown && chkAtivos->isChecked() != chkInativos->isChecked())
        lines << QStringLiteral(" AND ") + parametrosPesquisa.nomeCampoAtivo
                     + (chkAtivos->isChecked() ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 "));
    Query->setSql(lines);
    Query->paramByName(search::searchValueParameter()).setAsString(condition.value);
    Query->open();
    if (Query->recordCount() == 1) {
        B_OKClick();
    } else if (Query->recordCount() >= 2) {
        Query->first();
        throw mavren::Abort();
    }
}

std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::chosenValues()
{
    auto list = std::make_unique<QStringList>();
    if (!Query->isActive() || Query->isEmpty())
        return list;
    const int resultField = parametrosPesquisa.ResultField.toInt();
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
    const int current = Query->at();
    for (int row = 0; row < Query->recordCount(); ++row) {
        Query->seek(row);
        mavren::db::Field& sel = Query->fieldByName(QStringLiteral("SEL"));
        const QVariant next = value.isValid() ? value : QVariant(sel.asString() == QLatin1String("1") ? 0 : 1);
        Query->edit();
        sel.setValue(next);
        Query->post();
    }
    Query->seek(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { setSelection(1); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { setSelection(0); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { setSelection(QVariant()); }

void TF_PesquisaGlobal5Report::B_LocalizaClick() { search(); }

void TF_PesquisaGlobal5Report::B_OKClick() { accept(); }

void TF_PesquisaGlobal5Report::B_CancelaClick() { reject(); }

bool TF_PesquisaGlobal5Report::FormKeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3 && event->modifiers() == Qt::NoModifier) {
        B_LocalizaClick();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        B_CancelaClick();
        return true;
    }
    if (mavren::ui::isEnterKey(event)) {
        if (QApplication::focusWidget() == Word_Search) {
            B_LocalizaClick();
            cxGrid1DBTableView1->setFocus();
        } else {
            B_OKClick();
        }
        return true;
    }
    return false;
}

void TF_PesquisaGlobal5Report::keyPressEvent(QKeyEvent* event)
{
    if (ignoreDialogKeys(event))
        return;
    QDialog::keyPressEvent(event);
}
