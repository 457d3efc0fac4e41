#include "supplies/U_SuprimentosDetalhe.h"

#include "supplies/U_Suprimentos.h"
#include "supplies/U_SuprimentosDetalheConversaoUnidade.h"
#include "supplies/U_SuprimentosDetalheEnderecamento.h"
#include "supplies/U_SuprimentosDetalheFornecimento.h"
#include "supplies/U_SuprimentosDetalheObservacao.h"
#include "supplies/U_SuprimentosDetalheUnidadeEquivalente.h"
#include "supplies/code_edit_row.h"
#include "supplies/editor_lookups.h"
#include "supplies/sales_product.h"

#include "framework/C_Global_Form5.h"
#include "framework/U_Global_Routines.h"
#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/data/data_memo.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/message_box.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QStyle>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using mavren::db::Query;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

TF_SuprimentosDetalhe::TF_SuprimentosDetalhe(TF_Suprimentos* list, QWidget* parent)
    : TF_DetailGrid2(parent), m_list(list)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes Suprimento"));

    auto* layout = new QVBoxLayout(clientArea());
    buildHeader(clientArea());

    PageControl1 = new QTabWidget(clientArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);
    const auto page = [this](const char* name, const QString& caption) {
        auto* sheet = new QWidget(PageControl1);
        sheet->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(sheet);
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    TabSheet1 = page("TabSheet1", QStringLiteral("Geral"));
    TabSheet3 = page("TabSheet3", QStringLiteral("Estoque"));
    TabSheet5 = page("TabSheet5", QStringLiteral("Compra"));
    TabSheet8 = page("TabSheet8", QStringLiteral("Observação"));
    TabSheet7 = page("TabSheet7", QStringLiteral("Faturamento"));
    TabSheet9 = page("TabSheet9", QStringLiteral("Fiscal"));
    tabHistorico = page("tabHistorico", QStringLiteral("Histórico Alteração"));
    TS_Bloqueio = page("TS_Bloqueio", QStringLiteral("Histórico de Bloqueio "));

    buildChildDatasets();
    buildGeral();
    buildEstoque();
    buildCompra();
    buildObservacao();
    buildFaturamento();
    buildFiscal();
    buildHistorico();
    buildBloqueio();
    Produto = new SalesProduct({this, PageControl1, TabSheet7, DBCheckBoxFaturamento, DBEdit4, [this] { gravaMaterial(); }});
    instalaHandlersFilhos();
    buildRowMenus();
    connectCommands();
    attachEditorLookups(this);
    createRowDialogs();
    resize(1000, 720);
}

TF_SuprimentosDetalhe::~TF_SuprimentosDetalhe() = default;

void TF_SuprimentosDetalhe::createRowDialogs()
{
    Query* material = m_list ? m_list->Q_Material : nullptr;
    F_SuprimentosDetalheConversaoUnidade =
        new TF_SuprimentosDetalheConversaoUnidade(this, DS_Conversao_Unidade, material);
    F_SuprimentosDetalheFornecimento = new TF_SuprimentosDetalheFornecimento(
        this, DS_Fornecimento, material, m_list ? m_list->DS_Unidade_Medida : nullptr);
    F_SuprimentosDetalheUnidadeEquivalente =
        new TF_SuprimentosDetalheUnidadeEquivalente(this, DS_Unidade_Equivalente, material);
    F_SuprimentosDetalheEnderecamento = new TF_SuprimentosDetalheEnderecamento(this, DS_Enderecamento, material);
    F_SuprimentosDetalheObservacao = new TF_SuprimentosDetalheObservacao(this, DS_Observacao_Material, material);
}

namespace {

// A captioned group with a form layout inside `page`'s box layout.
QGroupBox* addGroup(QWidget* page, const QString& caption, int stretch = 0)
{
    auto* group = new QGroupBox(caption, page);
    new QFormLayout(group);
    static_cast<QBoxLayout*>(page->layout())->addWidget(group, stretch);
    return group;
}

// A panel with a form layout inside `page`'s box layout.
QWidget* addPanel(QWidget* page, const char* name)
{
    auto* panel = new QWidget(page);
    panel->setObjectName(QString::fromLatin1(name));
    new QFormLayout(panel);
    static_cast<QBoxLayout*>(page->layout())->addWidget(panel);
    return panel;
}

QFormLayout* formOf(QWidget* panel)
{
    return static_cast<QFormLayout*>(panel->layout());
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    return button;
}

} // namespace

mavren::ui::DataEdit* TF_SuprimentosDetalhe::addFieldEdit(QWidget* page, const char* name, const QString& label,
                                                          const QString& field)
{
    auto* edit = new mavren::ui::DataEdit(page);
    edit->setObjectName(QString::fromLatin1(name));
    if (m_list)
        edit->setDataSource(m_list->DS_Material);
    edit->setDataField(field);
    formOf(page)->addRow(new QLabel(label, page), edit);
    return edit;
}

mavren::ui::DataEdit* TF_SuprimentosDetalhe::addCodeEdit(QWidget* panel, const char* name, const QString& label,
                                                         const QString& field, const QString& descriptionField,
                                                         QToolButton** button, const char* buttonName)
{
    const CodeEditRow row = addCodeEditRow(formOf(panel), label, QString::fromLatin1(name),
                                           m_list ? m_list->DS_Material : nullptr, field, descriptionField,
                                           button ? QString::fromLatin1(buttonName) : QString());
    if (button)
        *button = row.button;
    return row.edit;
}

mavren::ui::DataGrid* TF_SuprimentosDetalhe::addRowGrid(QWidget* page, const QString& caption,
                                                        const QList<QPair<QString, QString>>& columns,
                                                        const std::array<const char*, 3>& buttonNames,
                                                        const std::array<QToolButton**, 3>& buttons)
{
    auto* group = new QGroupBox(caption, page);
    auto* box = new QHBoxLayout(group);
    auto* grid = new mavren::ui::DataGrid(group);
    grid->setReadOnly(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumHeight(110);
    // Names and texts get room; codes and numbers as much as their title needs.
    static const QStringList wide{QStringLiteral("NOME"),       QStringLiteral("NOME_ALMOXARIFADO"),
                                  QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("DESCRICAO"),
                                  QStringLiteral("ENDERECAMENTO"), QStringLiteral("MOTIVO"),
                                  QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"), QStringLiteral("UNIDADE_MEDIDA"),
                                  QStringLiteral("VALOR_ANTERIOR"), QStringLiteral("OBSERVACAO")};
    static const QStringList medium{QStringLiteral("DATA_ALTERACAO"), QStringLiteral("DATA"),
                                    QStringLiteral("NOME_CAMPO"), QStringLiteral("TIPO")};
    for (const auto& [field, title] : columns) {
        const int titleWidth = grid->fontMetrics().horizontalAdvance(title) + 24;
        // Sized so that the storage grid's eight columns fit the tab without scrolling.
        const int width = wide.contains(field) ? 150 : medium.contains(field) ? 145 : 60;
        grid->addColumn(field, title, std::max(width, titleWidth));
    }
    box->addWidget(grid, 1);
    if (buttonNames[0]) {
        auto* side = new QVBoxLayout;
        const QString texts[3] = {QStringLiteral("+"), QStringLiteral("✎"), QStringLiteral("−")};
        const QString tips[3] = {QStringLiteral("Adiciona"), QStringLiteral("Modifica"), QStringLiteral("Exclui")};
        for (int i = 0; i < 3; ++i) {
            *buttons[i] = toolButton(group, buttonNames[i], texts[i]);
            (*buttons[i])->setToolTip(tips[i]);
            side->addWidget(*buttons[i]);
        }
        side->addStretch(1);
        box->addLayout(side);
    }
    static_cast<QBoxLayout*>(page->layout())->addWidget(group, 1);
    return grid;
}

void TF_SuprimentosDetalhe::setRowShown(QWidget* control, bool shown)
{
    QWidget* row = control->parentWidget() && control->parentWidget()->objectName().endsWith(QStringLiteral("_Linha"))
                       ? control->parentWidget()
                       : control;
    row->setVisible(shown);
    if (auto* form = qobject_cast<QFormLayout*>(row->parentWidget()->layout()))
        if (QWidget* label = form->labelForField(row))
            label->setVisible(shown);
}

void TF_SuprimentosDetalhe::buildHeader(QWidget* area)
{
    auto* header = new QWidget(area);
    header->setObjectName(QStringLiteral("Panel_Cabecalho"));
    auto* columns = new QHBoxLayout(header);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QWidget(header);
    new QFormLayout(fields);
    columns->addWidget(fields, 1);
    DBEdit1 = addFieldEdit(fields, "DBEdit1", QStringLiteral("Código"), QStringLiteral("CODIGO_MATERIAL"));
    DBEdit1->setMaximumWidth(110);
    DBEditDesc = addFieldEdit(fields, "DBEditDesc", QStringLiteral("Descrição"), QStringLiteral("NOME"));
    DBEdit4 = addCodeEdit(fields, "DBEdit4", QStringLiteral("Família"), QStringLiteral("CODIGO_FAMILIA"),
                          QStringLiteral("FAMILIA"), &b_familia, "b_familia");
    DBEdit5 = addCodeEdit(fields, "DBEdit5", QStringLiteral("Grupo"), QStringLiteral("CODIGO_GRUPO"),
                          QStringLiteral("GRUPO"), &b_grupo, "b_grupo");
    rgTipoMaterial = new mavren::ui::DataRadioGroup(QStringLiteral("Tipo"), header);
    rgTipoMaterial->setObjectName(QStringLiteral("rgTipoMaterial"));
    rgTipoMaterial->setItems({QStringLiteral("Material"), QStringLiteral("Serviço")});
    rgTipoMaterial->setValues({QStringLiteral("M"), QStringLiteral("S")});
    if (m_list)
        rgTipoMaterial->setDataSource(m_list->DS_Material);
    rgTipoMaterial->setDataField(QStringLiteral("TIPO_MATERIAL"));
    connect(rgTipoMaterial, &mavren::ui::DataRadioGroup::clicked, this, [this] { rgTipoMaterialClick(); });
    columns->addWidget(rgTipoMaterial);
    static_cast<QBoxLayout*>(area->layout())->addWidget(header);
}

void TF_SuprimentosDetalhe::buildGeral()
{
    auto* top = new QWidget(TabSheet1);
    auto* topBox = new QHBoxLayout(top);
    topBox->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(TabSheet1->layout())->addWidget(top, 1);
    auto* left = new QWidget(top);
    new QVBoxLayout(left);
    left->layout()->setContentsMargins(0, 0, 0, 0);
    topBox->addWidget(left, 1);
    auto* right = new QWidget(top);
    new QVBoxLayout(right);
    right->layout()->setContentsMargins(0, 0, 0, 0);
    topBox->addWidget(right, 1);

    mavren::ui::DataRadioGroup* xyz = buildIdentificationPanel(left);
    buildFiscalPanel(left);
    buildBarcodePanel(left);
    static_cast<QBoxLayout*>(left->layout())->addStretch(1);
    mavren::ui::DataMemo* memo = buildUnitsAndNotes(right);

    if (m_list) {
        xyz->setDataSource(m_list->DS_Material);
        DBCheckBoxAplicacaoDireta->setDataSource(m_list->DS_Material);
        DBCheckBoxDestacaIpi->setDataSource(m_list->DS_Material);
        cxRgTipoCodigoBarra->setDataSource(m_list->DS_Material);
        memo->setDataSource(m_list->DS_Material);
    }
    xyz->setDataField(QStringLiteral("XYZ"));
    DBCheckBoxAplicacaoDireta->setDataField(QStringLiteral("APLICACAO_DIRETA"));
    DBCheckBoxDestacaIpi->setDataField(QStringLiteral("DESTACA_IPI_BASE_CALCULO_ICMS"));
    cxRgTipoCodigoBarra->setDataField(QStringLiteral("PADRAO_CODIGO_BARRA"));
    memo->setDataField(QStringLiteral("OBSERVACAO"));
}

mavren::ui::DataRadioGroup* TF_SuprimentosDetalhe::buildIdentificationPanel(QWidget* column)
{
    PanelIdentificacao = addPanel(column, "PanelIdentificacao");
    DBEdit3 = addCodeEdit(PanelIdentificacao, "DBEdit3", QStringLiteral("Identificação"),
                          QStringLiteral("CODIGO_IDENTIFICACAO"), QStringLiteral("DESCRICAO_IDENTIFICACAO"));
    DBEdit15 = addCodeEdit(PanelIdentificacao, "DBEdit15", QStringLiteral("Marca"), QStringLiteral("CODIGO_MARCA"),
                           QStringLiteral("DESCRICAO_MARCA"));
    DBEdit11 = addCodeEdit(PanelIdentificacao, "DBEdit11", QStringLiteral("Unidade Principal"),
                           QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("UNIDADE_MEDIDA"));
    DBEdit19 = addFieldEdit(PanelIdentificacao, "DBEdit19", QStringLiteral("Peso Bruto"), QStringLiteral("PESO_BRUTO"));
    DBEdit20 = addFieldEdit(PanelIdentificacao, "DBEdit20", QStringLiteral("Peso Líquido"),
                            QStringLiteral("PESO_LIQUIDO"));
    // Its height is the kind's (178 or 128 pixels): rows packed closely, the class in one line.
    formOf(PanelIdentificacao)->setContentsMargins(0, 0, 0, 0);
    formOf(PanelIdentificacao)->setVerticalSpacing(3);
    auto* xyz = new mavren::ui::DataRadioGroup(QStringLiteral("Classificação"), PanelIdentificacao);
    xyz->setObjectName(QStringLiteral("DBRadioGroupXYZ"));
    xyz->setItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    xyz->setColumns(3);
    xyz->setMaximumWidth(220);
    DBCheckBoxAplicacaoDireta = new mavren::ui::DataCheckBox(QStringLiteral("Aplicação Direta"), PanelIdentificacao);
    DBCheckBoxAplicacaoDireta->setObjectName(QStringLiteral("DBCheckBoxAplicacaoDireta"));
    formOf(PanelIdentificacao)->addRow(xyz, DBCheckBoxAplicacaoDireta);
    return xyz;
}

void TF_SuprimentosDetalhe::buildFiscalPanel(QWidget* column)
{
    auto* fiscal = addPanel(column, "PanelClassificacaoFiscal");
    DBEdit10 = addCodeEdit(fiscal, "DBEdit10", QStringLiteral("Classificação Fiscal"),
                           QStringLiteral("CODIGO_CLASSIFICACAO_FISCAL"), QStringLiteral("DESCRICAO_CLASSIFICACAO_FISCAL"));
    auto* ncm = addFieldEdit(fiscal, "DBEditNCM", QStringLiteral("Código NCM"), QStringLiteral("CODIGO_NCM"));
    ncm->setReadOnly(true);
    ncm->setFocusPolicy(Qt::NoFocus);
    DBEdit18 = addFieldEdit(fiscal, "DBEdit18", QStringLiteral("Layout Exportação"), QStringLiteral("ID_LAYOUT_EXP"));
    DBCheckBoxDestacaIpi = new mavren::ui::DataCheckBox(QStringLiteral("Destaca IPI Base de Cálculo Imposto"), fiscal);
    DBCheckBoxDestacaIpi->setObjectName(QStringLiteral("DBCheckBoxDestacaIpi"));
    formOf(fiscal)->addRow(DBCheckBoxDestacaIpi);
}

void TF_SuprimentosDetalhe::buildBarcodePanel(QWidget* column)
{
    auto* barcode = addPanel(column, "PanelCodigoBarra");
    DBEdit14 = addFieldEdit(barcode, "DBEdit14", QStringLiteral("Código Barra"), QStringLiteral("CODIGO_BARRA"));
    cxRgTipoCodigoBarra = new mavren::ui::DataRadioGroup(barcode);
    cxRgTipoCodigoBarra->setObjectName(QStringLiteral("cxRgTipoCodigoBarra"));
    cxRgTipoCodigoBarra->setItems({QStringLiteral("Uso Interno"), QStringLiteral("GTIN-8"), QStringLiteral("GTIN-12"),
                                   QStringLiteral("GTIN-13"), QStringLiteral("GTIN-14")});
    cxRgTipoCodigoBarra->setValues(
        {QStringLiteral("UI"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")});
    cxRgTipoCodigoBarra->setColumns(5);
    formOf(barcode)->addRow(cxRgTipoCodigoBarra);
}

mavren::ui::DataMemo* TF_SuprimentosDetalhe::buildUnitsAndNotes(QWidget* column)
{
    DBGridUnidadeEquivalente = addRowGrid(
        column, QStringLiteral("Un&idades Equivalentes"),
        {{QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"), QStringLiteral("Unidade Medida")},
         {QStringLiteral("FATOR_CONVERSAO"), QStringLiteral("Fator Conversão")}},
        {"b_add_equivalente", "b_upd_equivalente", "b_del_equivalente"},
        {&b_add_equivalente, &b_upd_equivalente, &b_del_equivalente});
    DBGridUnidadeEquivalente->setDataSource(DS_Unidade_Equivalente);
    auto* notes = new QGroupBox(QStringLiteral("&Observações"), column);
    auto* notesBox = new QVBoxLayout(notes);
    auto* memo = new mavren::ui::DataMemo(notes);
    memo->setObjectName(QStringLiteral("DBMemoObservacao"));
    notesBox->addWidget(memo);
    static_cast<QBoxLayout*>(column->layout())->addWidget(notes, 1);
    return memo;
}

void TF_SuprimentosDetalhe::buildEstoque()
{
    DBGridEstoque = addRowGrid(TabSheet3, QStringLiteral("Estoque por Almoxarifado"),
                               {{QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("Almoxarifado")},
                                {QStringLiteral("NOME_ALMOXARIFADO"), QStringLiteral("Descrição")},
                                {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa")},
                                {QStringLiteral("CUSTO_MEDIO"), QStringLiteral("Custo Médio")},
                                {QStringLiteral("QUANTIDADE_ATUAL"), QStringLiteral("Saldo")}},
                               {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr});
    DBGridEstoque->setDataSource(DS_Estoque);
    DBGridEnderecamento = addRowGrid(TabSheet3, QStringLiteral("Almoxarifados"),
                                     {{QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("Almoxarifado")},
                                      {QStringLiteral("NOME"), QStringLiteral("Descrição")},
                                      {QStringLiteral("ATIVADO"), QStringLiteral("Ativo")},
                                      {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa")},
                                      {QStringLiteral("ENDERECAMENTO"), QStringLiteral("Endereçamento")},
                                      {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und")},
                                      {QStringLiteral("ESTOQUE_MINIMO"), QStringLiteral("Estoque Mínimo")},
                                      {QStringLiteral("ESTOQUE_MAXIMO"), QStringLiteral("Estoque Máximo")}},
                                     {"b_Adiciona1", "b_Modifica1", "b_Exclui1"},
                                     {&b_Adiciona1, &b_Modifica1, &b_Exclui1});
    DBGridEnderecamento->setDataSource(DS_Enderecamento);

    auto* bottom = new QWidget(TabSheet3);
    auto* bottomBox = new QHBoxLayout(bottom);
    bottomBox->setContentsMargins(0, 0, 0, 0);
    static_cast<QBoxLayout*>(TabSheet3->layout())->addWidget(bottom);
    auto* left = new QWidget(bottom);
    new QVBoxLayout(left);
    left->layout()->setContentsMargins(0, 0, 0, 0);
    bottomBox->addWidget(left, 1);
    PanelEpi = addPanel(left, "PanelEpi");
    addFieldEdit(PanelEpi, "DBEditDurabilidadeEpi", QStringLiteral("Durabilidade EPI"),
                 QStringLiteral("DURABILIDADE_EPI"));
    auto* validation = new mavren::ui::DataRadioGroup(PanelEpi);
    validation->setObjectName(QStringLiteral("DBRadioGroupValidacaoDurabilidade"));
    validation->setItems({QStringLiteral("Material"), QStringLiteral("Grupo")});
    validation->setValues({QStringLiteral("M"), QStringLiteral("G")});
    validation->setColumns(2);
    if (m_list)
        validation->setDataSource(m_list->DS_Material);
    validation->setDataField(QStringLiteral("TIPO_VALIDACAO_DURABILIDADE"));
    formOf(PanelEpi)->addRow(new QLabel(QStringLiteral("Validação Durabilidade"), PanelEpi), validation);
    DBEdit37 = addCodeEdit(PanelEpi, "DBEdit37", QStringLiteral("Tipo de Devolução"),
                           QStringLiteral("CODIGO_TIPO_DEVOLUCAO"), QStringLiteral("DESCRICAO_TIPO_DEVOLUCAO"));
    auto* standard = addPanel(left, "PanelAlmoxarifadoPadrao");
    DBEdit13 = addCodeEdit(standard, "DBEdit13", QStringLiteral("Almoxarifado Padrão"),
                           QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("NOME_ALMOXARIFADO"));
    GroupTransferencia = addGroup(left, QStringLiteral("Transferência"));
    GroupTransferencia->setObjectName(QStringLiteral("GroupTransferencia"));
    DBEdit24 = addCodeEdit(GroupTransferencia, "DBEdit24", QStringLiteral("Grupo ICMS"),
                           QStringLiteral("CODIGO_GRUPO_ICMS"), QStringLiteral("DESCRICAO"));

    auto* info = new QWidget(bottom);
    new QFormLayout(info);
    bottomBox->addWidget(info, 1);
    const auto infoField = [info](const char* name, const QString& caption, mavren::db::DataSource* source,
                                  const QString& field) {
        auto* value = new mavren::ui::DataEdit(info);
        value->setObjectName(QString::fromLatin1(name));
        value->setReadOnly(true);
        value->setFocusPolicy(Qt::NoFocus);
        value->setMaximumWidth(160);
        value->setDataSource(source);
        value->setDataField(field);
        formOf(info)->addRow(new QLabel(caption, info), value);
        return value;
    };
    infoField("DBEditUltimaEntrada", QStringLiteral("Última Entrada"), DS_Informativo, QStringLiteral("ULTIMA_ENTRADA"));
    infoField("DBEditUltimaSaida", QStringLiteral("Ultima Saída"), DS_Informativo, QStringLiteral("ULTIMA_SAIDA"));
    infoField("DBEditEstoqueAtual", QStringLiteral("Estoque Atual "), DS_Estoque, QStringLiteral("ESTOQUE_TOTAL"));
    addFieldEdit(info, "DBEditCustoMercado", QStringLiteral("Valor Última Compra"), QStringLiteral("CUSTO_MERCADO"));
    auto* note = new QLabel(QStringLiteral("Valor inicial a ser considerado quando ainda não se tem movimentação de "
                                           "compra registrada no sistema"),
                            info);
    note->setWordWrap(true);
    formOf(info)->addRow(note);
}

void TF_SuprimentosDetalhe::buildCompra()
{
    auto* top = addPanel(TabSheet5, "PanelCompra");
    addFieldEdit(top, "DBEditLeadTime", QStringLiteral("Lead Time"), QStringLiteral("LEAD_TIME"));
    auto* form = new mavren::ui::DataRadioGroup(top);
    form->setObjectName(QStringLiteral("DBRadioGroupFormaCompra"));
    form->setItems({QStringLiteral("Processo de Compra"), QStringLiteral("Compra Direta"), QStringLiteral("Ambos")});
    form->setValues({QStringLiteral("PC"), QStringLiteral("DI"), QStringLiteral("AM")});
    form->setColumns(3);
    if (m_list)
        form->setDataSource(m_list->DS_Material);
    form->setDataField(QStringLiteral("FORMA_COMPRA"));
    formOf(top)->addRow(new QLabel(QStringLiteral("Forma Compra "), top), form);
    addFieldEdit(top, "DBEditLoteEconomico", QStringLiteral("Lote Econômico"), QStringLiteral("LOTE_ECONOMICO"));
    DBGridConversao = addRowGrid(TabSheet5, QStringLiteral("Conversão de Unidades"),
                                 {{QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("Unidade Compra")},
                                  {QStringLiteral("FATOR_CONVERSAO"), QStringLiteral("Fator Conversão")},
                                  {QStringLiteral("DESCRICAO_DEFAULT"), QStringLiteral("Padrão")}},
                                 {"b_adiciona", "b_modifica", "b_exclui"}, {&b_adiciona, &b_modifica, &b_exclui});
    DBGridConversao->setDataSource(DS_Conversao_Unidade);
    DBGridFornecimento =
        addRowGrid(TabSheet5, QStringLiteral("Fornecedores"),
                   {{QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("Fornecedor")},
                    {QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("Razão Social")},
                    {QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), QStringLiteral("Cod. Fabricante")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Material Fornecedor")},
                    {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und")}},
                   {"btnAddMaterialFornecedor", "btnAlterarMaterialFornecedor", "btnExcluirMaterialFornecedor"},
                   {&btnAddMaterialFornecedor, &btnAlterarMaterialFornecedor, &btnExcluirMaterialFornecedor});
    DBGridFornecimento->setDataSource(DS_Fornecimento);
}

void TF_SuprimentosDetalhe::buildObservacao()
{
    DBGridObservacao = addRowGrid(TabSheet8, QString(),
                                  {{QStringLiteral("ID_OBSERVACAO_MATERIAL"), QStringLiteral("Código")},
                                   {QStringLiteral("DATA"), QStringLiteral("Data")},
                                   {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                                   {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")}},
                                  {"b_AdicionaObservacao", "b_ModificaObservacao", "b_ExcluiObservacao"},
                                  {&b_AdicionaObservacao, &b_ModificaObservacao, &b_ExcluiObservacao});
    DBGridObservacao->setDataSource(DS_Observacao_Material);
}

void TF_SuprimentosDetalhe::buildFaturamento()
{
    auto* billing = addPanel(TabSheet7, "PanelFaturamento");
    DBCheckBoxFaturamento = new mavren::ui::DataCheckBox(QStringLiteral("Habilita para o Faturamento"), billing);
    DBCheckBoxFaturamento->setObjectName(QStringLiteral("DBCheckBoxFaturamento"));
    if (m_list)
        DBCheckBoxFaturamento->setDataSource(m_list->DS_Material);
    DBCheckBoxFaturamento->setDataField(QStringLiteral("HABILITA_FATURAMENTO"));
    formOf(billing)->addRow(DBCheckBoxFaturamento);
    static_cast<QBoxLayout*>(TabSheet7->layout())->addStretch(1);
}

void TF_SuprimentosDetalhe::buildFiscal()
{
    auto* fuel = addGroup(TabSheet9, QStringLiteral("Combustível"));
    DBEditANP = addFieldEdit(fuel, "DBEditANP", QStringLiteral("Código ANP"), QStringLiteral("CODIGO_PRODUTO_ANP"));
    edtDescricaoProdutoANP = addFieldEdit(fuel, "edtDescricaoProdutoANP", QStringLiteral("Descrição ANP"),
                                          QStringLiteral("DESCRICAO_PRODUTO_ANP"));
    edtPercGasNatural = addFieldEdit(fuel, "edtPercGasNatural", QStringLiteral("Percentual de Gás Natural p/ GLP"),
                                     QStringLiteral("ANP_PERCENTUAL_MIXGN"));
    auto* efd = addGroup(TabSheet9, QStringLiteral("EFD"));
    DBEdit25 = addCodeEdit(efd, "DBEdit25", QStringLiteral("Tipo"), QStringLiteral("CODIGO_TIPO_EFD"),
                           QStringLiteral("DESC_TIPO_EFD"));
    DBEdit40 = addCodeEdit(efd, "DBEdit40", QStringLiteral("Gênero"), QStringLiteral("CODIGO_GENERO"),
                           QStringLiteral("DESC_GENERO"));
    DBEdit41 = addCodeEdit(efd, "DBEdit41", QStringLiteral("Classificação"), QStringLiteral("CODIGO_CLASSIFICACAO"),
                           QStringLiteral("DESC_CLASSIFICACAO"));
    addFieldEdit(efd, "DBEditCodigoEx", QStringLiteral("Código EX"), QStringLiteral("CODIGO_EX_IPI"));
    addFieldEdit(efd, "DBEditCodigoLst", QStringLiteral("Código do Serviço"), QStringLiteral("CODIGO_LST"));
    auto* aliquota =
        addFieldEdit(efd, "DBEditAliquotaIcms", QStringLiteral("Alíquota ICMS"), QStringLiteral("ALIQUOTA_ICMS_INTERNO"));
    aliquota->setMaximumWidth(110);
    auto* percent = formOf(efd)->itemAt(formOf(efd)->rowCount() - 1, QFormLayout::FieldRole)->widget();
    formOf(efd)->removeWidget(percent);
    auto* aliquotaRow = new QWidget(efd);
    auto* aliquotaBox = new QHBoxLayout(aliquotaRow);
    aliquotaBox->setContentsMargins(0, 0, 0, 0);
    aliquotaBox->addWidget(aliquota);
    aliquotaBox->addWidget(new QLabel(QStringLiteral("%"), aliquotaRow));
    aliquotaBox->addStretch(1);
    formOf(efd)->setWidget(formOf(efd)->rowCount() - 1, QFormLayout::FieldRole, aliquotaRow);
    auto* paper = addPanel(TabSheet9, "PanelRecopi");
    edtNumeroRecopi = addFieldEdit(paper, "edtNumeroRecopi", QStringLiteral("Número RECOPI"),
                                   QStringLiteral("NUMERO_RECOPI"));
    cbkPapelImune = new mavren::ui::DataCheckBox(QStringLiteral("Papel Imune"), paper);
    cbkPapelImune->setObjectName(QStringLiteral("cbkPapelImune"));
    if (m_list)
        cbkPapelImune->setDataSource(m_list->DS_Material);
    cbkPapelImune->setDataField(QStringLiteral("PAPEL_IMUNE"));
    formOf(paper)->addRow(cbkPapelImune);
    static_cast<QBoxLayout*>(TabSheet9->layout())->addStretch(1);
}

void TF_SuprimentosDetalhe::buildHistorico()
{
    auto* dates = new QWidget(tabHistorico);
    auto* datesBox = new QHBoxLayout(dates);
    datesBox->addWidget(new QLabel(QStringLiteral("Data Inicial"), dates));
    const auto dateEdit = [dates](const char* name) {
        auto* edit = new QLineEdit(dates);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setInputMask(QStringLiteral("99/99/9999; "));
        edit->setFixedWidth(96);
        return edit;
    };
    dedtDataInicial = dateEdit("dedtDataInicial");
    datesBox->addWidget(dedtDataInicial);
    datesBox->addWidget(new QLabel(QStringLiteral("Data Final"), dates));
    dedtDataFinal = dateEdit("dedtDataFinal");
    datesBox->addWidget(dedtDataFinal);
    b_executa = toolButton(dates, "b_executa", QString());
    b_executa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b_executa->setToolTip(QStringLiteral("Pesquisar"));
    datesBox->addWidget(b_executa);
    datesBox->addStretch(1);
    static_cast<QBoxLayout*>(tabHistorico->layout())->addWidget(dates);
    DBGridHistorico = addRowGrid(tabHistorico, QString(),
                                 {{QStringLiteral("DATA_ALTERACAO"), QStringLiteral("Data")},
                                  {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                                  {QStringLiteral("NOME_TABELA"), QStringLiteral("Tabela")},
                                  {QStringLiteral("CHAVE_TABELA"), QStringLiteral("Código")},
                                  {QStringLiteral("NOME_CAMPO"), QStringLiteral("Campo")},
                                  {QStringLiteral("VALOR_ANTERIOR"), QStringLiteral("Valor Anterior")},
                                  {QStringLiteral("VALOR_ATUAL"), QStringLiteral("Valor Novo")}},
                                 {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr});
    DBGridHistorico->setDataSource(DS_Historico);
    DBGridHistorico->setColumnVisible(QStringLiteral("CHAVE_TABELA"), false);
}

void TF_SuprimentosDetalhe::buildBloqueio()
{
    DBGridBloqueio = addRowGrid(TS_Bloqueio, QString(),
                                {{QStringLiteral("DATA"), QStringLiteral("Data")},
                                 {QStringLiteral("MOTIVO"), QStringLiteral("Motivo")},
                                 {QStringLiteral("TIPO"), QStringLiteral("Ação")},
                                 {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}},
                                {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr});
    DBGridBloqueio->setDataSource(DS_Bloqueio);
}

namespace {

Query* childQuery(QObject* owner, const char* name, const QStringList& sql)
{
    auto* query = new Query(owner);
    query->setObjectName(QString::fromLatin1(name));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql(sql);
    return query;
}

// Cached updates through `update`, whose statements write the query's rows.
mavren::db::UpdateSql* updateObject(QObject* owner, const char* name, Query* query, const QStringList& insertSql,
                                    const QStringList& modifySql, const QStringList& deleteSql)
{
    auto* update = new mavren::db::UpdateSql(owner);
    update->setObjectName(QString::fromLatin1(name));
    update->setInsertSql(insertSql);
    update->setModifySql(modifySql);
    update->setDeleteSql(deleteSql);
    query->setCachedUpdates(true);
    query->setUpdateObject(update);
    return update;
}

mavren::db::DataSource* dataSourceOf(QObject* owner, const char* name, Query* query, bool autoEdit = true)
{
    auto* source = new mavren::db::DataSource(owner);
    source->setObjectName(QString::fromLatin1(name));
    source->setDataSet(query);
    source->setAutoEdit(autoEdit);
    return source;
}

} // namespace

void TF_SuprimentosDetalhe::buildChildDatasets()
{
    buildConversaoUnidadeDataset();
    buildUnidadeEquivalenteDataset();
    buildFornecimentoDataset();
    buildEnderecamentoDataset();
    buildEstoqueDataset();
    buildInformativoDataset();
    buildBloqueioDataset();
    buildObservacaoDataset();
    buildHistoricoDataset();
}

void TF_SuprimentosDetalhe::buildConversaoUnidadeDataset()
{
    Q_Conversao_Unidade = childQuery(this, "Q_Conversao_Unidade",
                                     {"SELECT /*PRG# 1733*/ V_CONVERSAO_UNIDADE.*,",
                                      "DECODE(UNIDADE_DEFAULT,0,'Não','Sim') DESCRICAO_DEFAULT",
                                      "FROM MAVREN_MAT.V_CONVERSAO_UNIDADE",
                                      "WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"});
    Upd_Conversao_Unidade = updateObject(
        this, "Upd_Conversao_Unidade", Q_Conversao_Unidade,
        {"insert into MAVREN_MAT.CONVERSAO_UNIDADE",
         "  (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT)",
         "values",
         "  (:CODIGO_MATERIAL, :UNIDADE_MEDIDA_CONVERSAO, DECODE(:FATOR_CONVERSAO,NULL,0,:FATOR_CONVERSAO),",
         "   DECODE(:UNIDADE_DEFAULT,NULL,0,:UNIDADE_DEFAULT))"},
        {"update MAVREN_MAT.CONVERSAO_UNIDADE",
         "set",
         "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
         "  UNIDADE_MEDIDA_CONVERSAO = :UNIDADE_MEDIDA_CONVERSAO,",
         "  FATOR_CONVERSAO = :FATOR_CONVERSAO,",
         "  UNIDADE_DEFAULT = :UNIDADE_DEFAULT",
         "where",
         "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL and",
         "  UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO"},
        {"delete from MAVREN_MAT.CONVERSAO_UNIDADE",
         "where",
         "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL and",
         "  UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO"});
    Q_Conversao_Unidade->setDisplayFormat(QStringLiteral("fator_conversao"), QStringLiteral("##,##0.0000"));
    DS_Conversao_Unidade = dataSourceOf(this, "DS_Conversao_Unidade", Q_Conversao_Unidade);
}

void TF_SuprimentosDetalhe::buildUnidadeEquivalenteDataset()
{
    Q_Unidade_Equivalente = childQuery(this, "Q_Unidade_Equivalente",
                                       {"SELECT /*PRG# 1733*/ UE.*,",
                                        "U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA",
                                        "FROM MAVREN_MAT.UNIDADE_EQUIVALENTE UE,",
                                        "MAVREN_MAT.UNIDADE_MEDIDA U",
                                        "WHERE U.CODIGO_UNIDADE_MEDIDA = UE.CODIGO_UNIDADE_MEDIDA",
                                        "AND UE.CODIGO_MATERIAL = :CODIGO_MATERIAL"});
    Upd_Unidade_Equivalente = updateObject(
        this, "Upd_Unidade_Equivalente", Q_Unidade_Equivalente,
        {"insert into MAVREN_MAT.UNIDADE_EQUIVALENTE",
         "  (ID_UNIDADE_EQUIVALENTE, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO,",
         "   METODO_CONVERSAO_UNIDADE)",
         "values",
         "  (:ID_UNIDADE_EQUIVALENTE, :CODIGO_MATERIAL, :CODIGO_UNIDADE_MEDIDA, :FATOR_CONVERSAO,",
         "   :METODO_CONVERSAO_UNIDADE)"},
        {"update MAVREN_MAT.UNIDADE_EQUIVALENTE",
         "set",
         "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
         "  FATOR_CONVERSAO = :FATOR_CONVERSAO,",
         "  METODO_CONVERSAO_UNIDADE = :METODO_CONVERSAO_UNIDADE",
         "where",
         "  ID_UNIDADE_EQUIVALENTE = :OLD_ID_UNIDADE_EQUIVALENTE"},
        {"delete from MAVREN_MAT.UNIDADE_EQUIVALENTE",
         "where",
         "  ID_UNIDADE_EQUIVALENTE = :OLD_ID_UNIDADE_EQUIVALENTE"});
    Q_Unidade_Equivalente->setDisplayFormat(QStringLiteral("fator_conversao"), QStringLiteral(",0.000000"));
    DS_Unidade_Equivalente = dataSourceOf(this, "DS_Unidade_Equivalente", Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::buildFornecimentoDataset()
{
    Q_Fornecimento = childQuery(this, "Q_Fornecimento",
                                {"SELECT /*PRG# 1733*/ * FROM MAVREN_MAT.V_MATERIAL_FORNECEDOR",
                                 "WHERE CODIGO_MATERIAL = :codigo_material"});
    Upd_Fornecimento = updateObject(
        this, "Upd_Fornecimento", Q_Fornecimento,
        {"insert into MAVREN_MAT.MATERIAL_FORNECEDOR",
         "  (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO,",
         "   CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR, CATEGORIA, SUBCATEGORIA, GRUPO, SUBGRUPO)",
         "values",
         "  (:SEQUENCIAL_MATERIAL_FORNECEDOR, :CODIGO_FORNECEDOR, :CODIGO_MATERIAL, :DESCRICAO,",
         "   :CODIGO_UNIDADE_MEDIDA, :CODIGO_MATERIAL_FORNECEDOR, :CATEGORIA, :SUBCATEGORIA, :GRUPO, :SUBGRUPO)"},
        {"update MAVREN_MAT.MATERIAL_FORNECEDOR",
         "set",
         "  CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR,",
         "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
         "  DESCRICAO = :DESCRICAO,",
         "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
         "  CODIGO_MATERIAL_FORNECEDOR = :CODIGO_MATERIAL_FORNECEDOR,",
         "  CATEGORIA = :CATEGORIA,",
         "  SUBCATEGORIA = :SUBCATEGORIA,",
         "  GRUPO = :GRUPO,",
         "  SUBGRUPO = :SUBGRUPO",
         "where",
         "  SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR"},
        {"delete from MAVREN_MAT.MATERIAL_FORNECEDOR",
         "where",
         "  SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR"});
    DS_Fornecimento = dataSourceOf(this, "DS_Fornecimento", Q_Fornecimento, false);
}

void TF_SuprimentosDetalhe::buildEnderecamentoDataset()
{
    Q_Enderecamento = childQuery(this, "Q_Enderecamento",
                                 {"SELECT /*PRG# 1733*/ E.*,",
                                  "DECODE(E.ATIVO,1,'Sim','Não') ATIVADO,",
                                  "A.NOME,",
                                  "A.CODIGO_EMPRESA,",
                                  "EA.DESCRICAO ENDERECAMENTO,",
                                  "U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,",
                                  "I.DESCRICAO DESCRICAO_IDENTIFICACAO,",
                                  "(MAVREN.permissao_empresa(A.CODIGO_EMPRESA)) Permissao",
                                  "FROM MAVREN_MAT.ESTOQUE E,",
                                  "MAVREN_MAT.ALMOXARIFADO A,",
                                  "MAVREN_MAT.ENDERECO_ALMOXARIFADO EA,",
                                  "MAVREN_MAT.UNIDADE_MEDIDA U,",
                                  "MAVREN_MAT.IDENTIFICACAO I",
                                  "WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO",
                                  "AND E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO(+)",
                                  "AND U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA",
                                  "AND E.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO (+)",
                                  "AND E.CODIGO_MATERIAL = :MATERIAL"});
    const QStringList storageKey{"where",
                                 "  CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO and",
                                 "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL"};
    Upd_Enderecamento = updateObject(
        this, "Upd_Enderecamento", Q_Enderecamento,
        {"insert into MAVREN_MAT.ESTOQUE",
         "  (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ID_ENDERECO_ALMOXARIFADO, ATIVO, CODIGO_UNIDADE_MEDIDA,",
         "   ESTOQUE_MINIMO, ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO, XYZ)",
         "values",
         "  (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :ID_ENDERECO_ALMOXARIFADO, :ATIVO, :CODIGO_UNIDADE_MEDIDA,",
         "   :ESTOQUE_MINIMO, :ESTOQUE_MAXIMO, :CODIGO_IDENTIFICACAO, :XYZ)"},
        QStringList{"update MAVREN_MAT.ESTOQUE",
                    "set",
                    "  CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,",
                    "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
                    "  ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO,",
                    "  ATIVO = :ATIVO,",
                    "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
                    "  ESTOQUE_MINIMO = :ESTOQUE_MINIMO,",
                    "  ESTOQUE_MAXIMO = :ESTOQUE_MAXIMO,",
                    "  CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO,",
                    "  XYZ = :XYZ"}
            + storageKey,
        QStringList{"delete from MAVREN_MAT.ESTOQUE"} + storageKey);
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_minimo"), QStringLiteral("##,###,##0.00"));
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_maximo"), QStringLiteral("##,###,##0.00"));
    DS_Enderecamento = dataSourceOf(this, "DS_Enderecamento", Q_Enderecamento);
}

void TF_SuprimentosDetalhe::buildEstoqueDataset()
{
    Q_Estoque = childQuery(this, "Q_Estoque",
                           {"SELECT /*PRG# 1733*/",
                            "t.*,",
                            "sum(t.quantidade_atual) over () estoque_total",
                            "FROM (",
                            "SELECT",
                            "s.codigo_material,",
                            "a.codigo_almoxarifado,",
                            "a.nome nome_almoxarifado,",
                            "a.codigo_empresa,",
                            "mavren_mat.custo_medio(s.codigo_material, sysdate, a.codigo_empresa) custo_medio,",
                            "mavren_mat.estoque_atual_almoxarifado(s.codigo_material,a.codigo_almoxarifado, sysdate) "
                            "quantidade_atual",
                            "FROM (select distinct codigo_material, codigo_almoxarifado from MAVREN_MAT.SALDO_ESTOQUE "
                            "where codigo_material = :codigo_material) s,",
                            "MAVREN_MAT.ALMOXARIFADO a",
                            "WHERE a.codigo_almoxarifado = s.codigo_almoxarifado",
                            ") t",
                            "ORDER BY t.codigo_almoxarifado"});
    Q_Estoque->setReadOnly(true);
    Q_Estoque->setDisplayFormat(QStringLiteral("custo_medio"), QStringLiteral("#,0.000000"));
    Q_Estoque->setDisplayFormat(QStringLiteral("quantidade_atual"), QStringLiteral("##,###,##0.000"));
    Q_Estoque->setDisplayFormat(QStringLiteral("estoque_total"), QStringLiteral("##,###,##0.000"));
    DS_Estoque = dataSourceOf(this, "DS_Estoque", Q_Estoque);
}

void TF_SuprimentosDetalhe::buildInformativoDataset()
{
    Q_Informativo = childQuery(this, "Q_Informativo",
                               {"select /*PRG# 1733*/",
                                "mavren_mat.data_ultima_entrada(:CODIGO_MATERIAL, sysdate) ultima_entrada,",
                                "mavren_mat.data_ultima_saida(:CODIGO_MATERIAL) ultima_saida",
                                "from DUAL"});
    Q_Informativo->setReadOnly(true);
    DS_Informativo = dataSourceOf(this, "DS_Informativo", Q_Informativo);
}

void TF_SuprimentosDetalhe::buildBloqueioDataset()
{
    Q_Bloqueio = childQuery(this, "Q_Bloqueio",
                            {"SELECT /*PRG# 1733*/",
                             "ID_HISTORICO_BLOQUEIO_MATERIAL,",
                             "DATA,",
                             "MOTIVO,",
                             "DECODE(TIPO, 'B', 'Bloqueado', 'Desbloqueado') TIPO,",
                             "USUARIO",
                             "FROM",
                             "MAVREN_mat.HISTORICO_BLOQUEIO_MATERIAL",
                             "WHERE",
                             "CODIGO_MATERIAL = :CODIGO_MATERIAL",
                             "ORDER BY",
                             "DATA"});
    Q_Bloqueio->setReadOnly(true);
    DS_Bloqueio = dataSourceOf(this, "DS_Bloqueio", Q_Bloqueio, false);
}

void TF_SuprimentosDetalhe::buildObservacaoDataset()
{
    Q_Observacao_Material = childQuery(this, "Q_Observacao_Material",
                                       {"SELECT /*PRG# 1733*/ * FROM(",
                                        "SELECT ID_OBSERVACAO_MATERIAL,",
                                        "CODIGO_MATERIAL,",
                                        "TRUNC(DATA) DATA,",
                                        "USUARIO,",
                                        "OBSERVACAO",
                                        "FROM MAVREN_MAT.OBSERVACAO_MATERIAL",
                                        "WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL",
                                        "ORDER BY DATA DESC, ID_OBSERVACAO_MATERIAL DESC)"});
    Upd_Observacao_Material = updateObject(
        this, "Upd_Observacao_Material", Q_Observacao_Material,
        {"insert into MAVREN_MAT.OBSERVACAO_MATERIAL",
         "  (ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, OBSERVACAO)",
         "values",
         "  (:ID_OBSERVACAO_MATERIAL, :CODIGO_MATERIAL, :OBSERVACAO)"},
        {"update MAVREN_MAT.OBSERVACAO_MATERIAL",
         "set",
         "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
         "  OBSERVACAO = :OBSERVACAO",
         "where",
         "  ID_OBSERVACAO_MATERIAL = :OLD_ID_OBSERVACAO_MATERIAL"},
        {"delete from MAVREN_MAT.OBSERVACAO_MATERIAL",
         "where",
         "  ID_OBSERVACAO_MATERIAL = :OLD_ID_OBSERVACAO_MATERIAL"});
    DS_Observacao_Material = dataSourceOf(this, "DS_Observacao_Material", Q_Observacao_Material);
}

void TF_SuprimentosDetalhe::buildHistoricoDataset()
{
    Q_Historico = childQuery(this, "Q_Historico",
                             {"SELECT LOG.*",
                              "FROM(",
                              "SELECT LOG.CHAVE_TABELA CODIGO_MATERIAL,",
                              "LOG.DATA_ALTERACAO,",
                              "LOG.USUARIO,",
                              "'MATERIAL' NOME_TABELA,",
                              "LOG.CHAVE_TABELA,",
                              "LOG.NOME_CAMPO,",
                              "LOG.VALOR_ANTERIOR,",
                              "LOG.VALOR_ATUAL",
                              "FROM MAVREN.PARAMETRO_LOG LOG",
                              "WHERE NOME_TABELA = 'MAVREN_MAT.MATERIAL'",
                              "AND TRUNC(LOG.DATA_ALTERACAO) BETWEEN :DATA_ALTERACAO_INICIAL AND "
                              ":DATA_ALTERACAO_FINAL",
                              ") LOG",
                              "WHERE LOG.CODIGO_MATERIAL = :CODIGO_MATERIAL",
                              "AND LOG.NOME_CAMPO NOT IN ('USUARIO_ALTERACAO', 'DATA_ALTERACAO')",
                              "ORDER BY LOG.DATA_ALTERACAO DESC"});
    Q_Historico->setReadOnly(true);
    DS_Historico = dataSourceOf(this, "DS_Historico", Q_Historico);
}

void TF_SuprimentosDetalhe::showPage(QWidget* page)
{
    if (isVisible())
        PageControl1->setCurrentWidget(page);
}

bool TF_SuprimentosDetalhe::focusIfPossible(QWidget* control)
{
    if (!control || !control->isEnabled() || !control->window()->isVisible() || !control->isVisibleTo(control->window())
        || control->focusPolicy() == Qt::NoFocus)
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}


void TF_SuprimentosDetalhe::setEditEnabled(QWidget* control, bool enabled)
{
    control->setEnabled(enabled);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base)
                                             : QApplication::palette().color(QPalette::Button));
    control->setPalette(palette);
}

namespace {

// A date typed into a masked date editor; invalid (null) when it holds none.
QDate typedDate(const QLineEdit* edit)
{
    return QDate::fromString(edit->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// ---------------------------------------------------------------- state

double TF_SuprimentosDetalhe::codigoMaterial() const
{
    const mavren::db::Field* code = MainTable ? MainTable->findField(QStringLiteral("CODIGO_MATERIAL")) : nullptr;
    return code && !code->isNull() ? code->asFloat() : 0;
}

UserRights TF_SuprimentosDetalhe::childRowRights() const
{
    const bool denied = m_novoMaterial ? NO_Insert : NO_Update;
    return UserRights{denied, denied, denied};
}

void TF_SuprimentosDetalhe::reabre(Query* query, const QString& param)
{
    query->close();
    query->paramByName(param).setAsFloat(codigoMaterial());
    query->open();
}

void TF_SuprimentosDetalhe::preparaFilho(Query* query, const QString& param)
{
    query->paramByName(param).setAsFloat(codigoMaterial());
    if (!query->isActive())
        query->open();
}

void TF_SuprimentosDetalhe::gravaMaterial(bool semUnidadePadrao)
{
    if (!MainTable)
        return;
    Tag = semUnidadePadrao ? 1 : 0;
    const auto resetTag = qScopeGuard([this] { Tag = 0; });
    if (!MainTable->isEditing())
        MainTable->edit();
    Grava();
    MainTable->edit();
}

void TF_SuprimentosDetalhe::unlockCodeAndKind()
{
    rgTipoMaterial->setReadOnly(false);
    setEditEnabled(DBEdit1, true);
}

void TF_SuprimentosDetalhe::abreDialogo(TF_DetailGrid2* dialog, RowEntry entry, Query* query)
{
    if (!dialog)
        return;
    if (entry != RowEntry::Novo && (!query->isActive() || query->isEmpty()))
        return;
    dialog->RightsSource = [this] { return childRowRights(); };
    switch (entry) {
    case RowEntry::Novo:
        dialog->NovoRegistro(query);
        break;
    case RowEntry::Altera:
        dialog->AlteraRegistro(query);
        break;
    case RowEntry::Exclui:
        dialog->ExcluiRegistro(query);
        break;
    }
}

// ---------------------------------------------------------------- show, tabs, close

void TF_SuprimentosDetalhe::FormShow()
{
    codigoAoMostrar = MainTable && MainTable->findField(QStringLiteral("CODIGO_MATERIAL"))
                          ? MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()
                          : QVariant();
    // The code and the kind are chosen once, while inserting.
    const bool inserting = MainTable && MainTable->state() == Query::State::Insert;
    m_novoMaterial = inserting;
    rgTipoMaterial->setReadOnly(!inserting);
    setEditEnabled(DBEdit1, inserting);
    FirstTabField = inserting ? DBEdit1 : DBEditDesc;
    TF_DetailGrid2::FormShow();
    OnCommit = [this](std::uint8_t operacao) { CommitSuprimento(operacao); };
    Tag = 0;

    if (MainTable) {
        reabre(Q_Conversao_Unidade, QStringLiteral("CODIGO_MATERIAL"));
        reabre(Q_Fornecimento, QStringLiteral("codigo_material"));
        reabre(Q_Informativo, QStringLiteral("CODIGO_MATERIAL"));
        reabre(Q_Bloqueio, QStringLiteral("CODIGO_MATERIAL"));
        reabre(Q_Unidade_Equivalente, QStringLiteral("CODIGO_MATERIAL"));
        reabre(Q_Observacao_Material, QStringLiteral("CODIGO_MATERIAL"));
        Produto->reabreProduto();
    }

    DBCheckBoxAplicacaoDireta->setEnabled(true);
    {
        // Coming back to "Geral" is no tab change to act on.
        const QSignalBlocker quiet(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    rgTipoMaterialClick();
    GroupTransferencia->show();
    if (MainTable)
        Produto->atualizaControles();
    // The code keeps the focus while inserting, so that its duplicate check is met first; on a
    // change the name has it already (FirstTabField).
    if (!inserting)
        focusIfPossible(DBEditDesc);

    const QDate today = DataServidor().date();
    dedtDataInicial->setText(today.addDays(-30).toString(QStringLiteral("dd/MM/yyyy")));
    dedtDataFinal->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
    // The immune-paper rule first: it enables the ANP editors for a paper that is not immune,
    // and the ANP rule then leaves the description and percentage off while there is no code.
    cbkPapelImuneClick();
    if (!(MainTable && MainTable->findField(QStringLiteral("PAPEL_IMUNE"))
          && MainTable->fieldByName(QStringLiteral("PAPEL_IMUNE")).asString() == QLatin1String("1")))
        aplicaRegraAnp();
}

void TF_SuprimentosDetalhe::rgTipoMaterialClick()
{
    const bool material = rgTipoMaterial->itemIndex() == 0;
    setRowShown(DBEdit19, material);
    setRowShown(DBEdit20, material);
    PanelEpi->setVisible(material);
    DBCheckBoxDestacaIpi->setVisible(material);
    PanelIdentificacao->setFixedHeight(material ? 178 : 128);
}

void TF_SuprimentosDetalhe::PageControl1Change()
{
    if (!isVisible() || !MainTable)
        return;
    QWidget* page = PageControl1->currentWidget();
    if (page == TabSheet3) {
        reabre(Q_Estoque, QStringLiteral("codigo_material"));
        reabre(Q_Enderecamento, QStringLiteral("material"));
    } else if (page == TabSheet5) {
        // A new material is saved here before it has a default conversion unit. A view whose
        // saves the rights deny has nothing to save: looking at the tab is no save attempt.
        if (!childRowRights().NO_Update)
            gravaMaterial(true);
        reabre(Q_Conversao_Unidade, QStringLiteral("CODIGO_MATERIAL"));
    } else if (page == tabHistorico) {
        b_executaClick();
    }
}

bool TF_SuprimentosDetalhe::FormClose()
{
    Tipo_Operacao = QStringLiteral("N");
    EnviaWebHooks = QStringLiteral("N");
    // Unsaved edits go, a row posted by a save that then failed included: it must not wait in
    // the list for the next save of another item to write it.
    Cancela();
    return true;
}

// ---------------------------------------------------------------- field rules

void TF_SuprimentosDetalhe::DBEdit1Exit()
{
    // Only a code still being chosen, that is while the material is not on the server.
    if (!DBEdit1->isEnabled() || !MainTable || !MainTable->isNewRecord())
        return;
    const mavren::db::Field& code = MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL"));
    std::unique_ptr<Query> q;
    AbreQuery(q,
              QStringLiteral("select /*PRG# 1731*/ 1 from mavren_mat.material\n"
                             " where codigo_material = :codigo_material"),
              {{QStringLiteral("codigo_material"), code.isNull() ? 0.0 : code.asFloat()}});
    if (q->isEmpty())
        return;
    messageBox(MessageKind::Error, {}, QStringLiteral("ATENÇÃO: Já existe um material cadastrado com este código!"));
    MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).setValue(codigoAoMostrar);
    focusIfPossible(DBEdit1);
    throw mavren::Abort();
}

void TF_SuprimentosDetalhe::DBEdit14Exit()
{
    if (!MainTable || !MainTable->isEditing())
        return;
    const QString barcode = MainTable->fieldByName(QStringLiteral("CODIGO_BARRA")).asString();
    mavren::db::Field& standard = MainTable->fieldByName(QStringLiteral("PADRAO_CODIGO_BARRA"));
    if (!barcode.isEmpty() && standard.asString().isEmpty())
        standard.setAsString(QStringLiteral("UI"));
}

void TF_SuprimentosDetalhe::aplicaRegraAnp()
{
    if (!MainTable || !MainTable->findField(QStringLiteral("CODIGO_PRODUTO_ANP")))
        return;
    const bool semAnp = MainTable->fieldByName(QStringLiteral("CODIGO_PRODUTO_ANP")).isNull();
    if (semAnp && MainTable->isEditing()) {
        MainTable->fieldByName(QStringLiteral("ANP_PERCENTUAL_MIXGN")).clear();
        MainTable->fieldByName(QStringLiteral("DESCRICAO_PRODUTO_ANP")).clear();
    }
    setEditEnabled(edtPercGasNatural, !semAnp);
    setEditEnabled(edtDescricaoProdutoANP, !semAnp);
}

void TF_SuprimentosDetalhe::DBEditANPExit()
{
    aplicaRegraAnp();
    if (MainTable && !MainTable->fieldByName(QStringLiteral("CODIGO_PRODUTO_ANP")).isNull())
        focusIfPossible(edtDescricaoProdutoANP);
}

void TF_SuprimentosDetalhe::cbkPapelImuneClick()
{
    if (!isVisible() || !MainTable || !MainTable->findField(QStringLiteral("PAPEL_IMUNE")))
        return;
    // The box as the user left it: a click reaches this handler before the box writes its field.
    const bool imune = cbkPapelImune->checkState() == Qt::Checked;
    if (imune) {
        setEditEnabled(edtNumeroRecopi, true);
        if (MainTable->isEditing())
            for (const char* name : {"CODIGO_PRODUTO_ANP", "DESCRICAO_PRODUTO_ANP", "ANP_PERCENTUAL_MIXGN"})
                MainTable->fieldByName(QString::fromLatin1(name)).clear();
        for (QWidget* edit : {static_cast<QWidget*>(DBEditANP), static_cast<QWidget*>(edtDescricaoProdutoANP),
                              static_cast<QWidget*>(edtPercGasNatural)})
            setEditEnabled(edit, false);
    } else {
        if (MainTable->isEditing())
            MainTable->fieldByName(QStringLiteral("NUMERO_RECOPI")).clear();
        setEditEnabled(edtNumeroRecopi, false);
        for (QWidget* edit : {static_cast<QWidget*>(DBEditANP), static_cast<QWidget*>(edtDescricaoProdutoANP),
                              static_cast<QWidget*>(edtPercGasNatural)})
            setEditEnabled(edit, true);
    }
}

void TF_SuprimentosDetalhe::Q_EnderecamentoAfterScroll()
{
    const mavren::db::Field* permissao =
        Q_Enderecamento->isActive() && !Q_Enderecamento->isEmpty() ? Q_Enderecamento->findField(QStringLiteral("PERMISSAO"))
                                                                   : nullptr;
    // A read-only view keeps every row command off.
    const bool allowed = permissao && !permissao->isNull() && permissao->asInteger() == 1 && savedObjects().isEmpty();
    b_Modifica1->setEnabled(allowed);
    b_Exclui1->setEnabled(allowed);
}

// ---------------------------------------------------------------- history

void TF_SuprimentosDetalhe::b_executaClick()
{
    const QDate inicial = typedDate(dedtDataInicial);
    const QDate final_ = typedDate(dedtDataFinal);
    if (!inicial.isValid() || !final_.isValid()) {
        messageBox(MessageKind::Information, {}, QStringLiteral("Informe uma data inicial e final."));
        throw mavren::Abort();
    }
    if (final_ < inicial) {
        messageBox(MessageKind::Information, {}, QStringLiteral("A data inicial não pode ser maior que a data final."));
        throw mavren::Abort();
    }
    Q_Historico->close();
    Q_Historico->paramByName(QStringLiteral("CODIGO_MATERIAL"))
        .setAsString(QString::number(static_cast<qlonglong>(codigoMaterial())));
    Q_Historico->paramByName(QStringLiteral("DATA_ALTERACAO_INICIAL")).setAsDateTime(inicial.startOfDay());
    Q_Historico->paramByName(QStringLiteral("DATA_ALTERACAO_FINAL")).setAsDateTime(final_.startOfDay());
    Q_Historico->open();
}

// ---------------------------------------------------------------- row commands

void TF_SuprimentosDetalhe::b_adicionaClick()
{
    gravaMaterial(true);
    preparaFilho(Q_Conversao_Unidade, QStringLiteral("CODIGO_MATERIAL"));
    abreDialogo(F_SuprimentosDetalheConversaoUnidade, RowEntry::Novo, Q_Conversao_Unidade);
}

void TF_SuprimentosDetalhe::b_modificaClick()
{
    abreDialogo(F_SuprimentosDetalheConversaoUnidade, RowEntry::Altera, Q_Conversao_Unidade);
}

void TF_SuprimentosDetalhe::b_excluiClick()
{
    abreDialogo(F_SuprimentosDetalheConversaoUnidade, RowEntry::Exclui, Q_Conversao_Unidade);
}

void TF_SuprimentosDetalhe::b_add_equivalenteClick()
{
    gravaMaterial();
    preparaFilho(Q_Unidade_Equivalente, QStringLiteral("CODIGO_MATERIAL"));
    abreDialogo(F_SuprimentosDetalheUnidadeEquivalente, RowEntry::Novo, Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::b_upd_equivalenteClick()
{
    abreDialogo(F_SuprimentosDetalheUnidadeEquivalente, RowEntry::Altera, Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::b_del_equivalenteClick()
{
    abreDialogo(F_SuprimentosDetalheUnidadeEquivalente, RowEntry::Exclui, Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::btnAddMaterialFornecedorClick()
{
    gravaMaterial();
    preparaFilho(Q_Fornecimento, QStringLiteral("codigo_material"));
    abreDialogo(F_SuprimentosDetalheFornecimento, RowEntry::Novo, Q_Fornecimento);
}

void TF_SuprimentosDetalhe::btnAlterarMaterialFornecedorClick()
{
    abreDialogo(F_SuprimentosDetalheFornecimento, RowEntry::Altera, Q_Fornecimento);
}

void TF_SuprimentosDetalhe::btnExcluirMaterialFornecedorClick()
{
    if (!Q_Fornecimento->isActive() || Q_Fornecimento->isEmpty())
        return;
    // A supplier link is a row of the material like any other: the user who may change the
    // material may remove it, nobody else.
    if (childRowRights().NO_Delete) {
        messageBox(MessageKind::Error, {}, QStringLiteral("Usuário sem permissão para excluir registros!"));
        throw mavren::Abort();
    }
    if (mavren::ui::messageBox(mavren::ui::MessageKind::Question, QString(),
                               QStringLiteral("Deseja excluir o(s) registro(s)?"), mavren::ui::MessageButtons::YesNo)
        != mavren::ui::MessageResult::Yes)
        return;
    // Only the link the user chose: the same supplier may hold the material under other codes.
    auto q = newStatement({QStringLiteral("delete /*PRG# 1733*/ from MAVREN_MAT.Material_Fornecedor"),
                           QStringLiteral(" where codigo_material = :codigo_material"),
                           QStringLiteral("   and codigo_fornecedor = :codigo_fornecedor"),
                           QStringLiteral("   and sequencial_material_fornecedor = :sequencial_material_fornecedor")});
    q->paramByName(QStringLiteral("codigo_material"))
        .setAsFloat(Q_Fornecimento->fieldByName(QStringLiteral("codigo_material")).asFloat());
    q->paramByName(QStringLiteral("codigo_fornecedor"))
        .setAsFloat(Q_Fornecimento->fieldByName(QStringLiteral("codigo_fornecedor")).asFloat());
    q->paramByName(QStringLiteral("sequencial_material_fornecedor"))
        .setAsFloat(Q_Fornecimento->fieldByName(QStringLiteral("sequencial_material_fornecedor")).asFloat());
    // The delete stands by itself, outside the editor's save: committed now, a later save that
    // fails cannot bring the link back.
    mavren::db::Database* db = mavren::db::Session::defaultSession()->findDatabase(q->databaseName());
    if (!db)
        throw mavren::db::UsageError(QStringLiteral("Data_Base: banco de dados não encontrado"));
    const bool own = !db->inTransaction();
    if (own)
        db->startTransaction();
    try {
        q->exec();
        db->commit();
    } catch (...) {
        if (own && db->inTransaction())
            db->rollback();
        throw;
    }
    // The grid shows what is left, so that no link already gone can be changed or removed.
    reabre(Q_Fornecimento, QStringLiteral("codigo_material"));
}

void TF_SuprimentosDetalhe::b_Adiciona1Click()
{
    gravaMaterial();
    preparaFilho(Q_Enderecamento, QStringLiteral("material"));
    abreDialogo(F_SuprimentosDetalheEnderecamento, RowEntry::Novo, Q_Enderecamento);
}

void TF_SuprimentosDetalhe::b_Modifica1Click()
{
    abreDialogo(F_SuprimentosDetalheEnderecamento, RowEntry::Altera, Q_Enderecamento);
}

void TF_SuprimentosDetalhe::b_Exclui1Click()
{
    if (!Q_Enderecamento->isActive() || Q_Enderecamento->isEmpty())
        return;
    std::unique_ptr<Query> q;
    AbreQuery(q,
              QStringLiteral("select /*PRG# 1733*/ * from Mavren_mat.conta_corrente_estoque\n"
                             "where codigo_material = :material and codigo_almoxarifado = :almoxarifado"),
              {{QStringLiteral("material"), Q_Enderecamento->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat()},
               {QStringLiteral("almoxarifado"),
                Q_Enderecamento->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).asFloat()}});
    if (!q->isEmpty()) {
        messageBox(MessageKind::Error, {}, QStringLiteral("Este item não pode ser excluido! "));
        throw mavren::Abort();
    }
    abreDialogo(F_SuprimentosDetalheEnderecamento, RowEntry::Exclui, Q_Enderecamento);
}

void TF_SuprimentosDetalhe::b_AdicionaObservacaoClick()
{
    // A note of a new material needs the material on the server first.
    gravaMaterial();
    preparaFilho(Q_Observacao_Material, QStringLiteral("CODIGO_MATERIAL"));
    abreDialogo(F_SuprimentosDetalheObservacao, RowEntry::Novo, Q_Observacao_Material);
}

void TF_SuprimentosDetalhe::b_ModificaObservacaoClick()
{
    abreDialogo(F_SuprimentosDetalheObservacao, RowEntry::Altera, Q_Observacao_Material);
}

void TF_SuprimentosDetalhe::b_ExcluiObservacaoClick()
{
    abreDialogo(F_SuprimentosDetalheObservacao, RowEntry::Exclui, Q_Observacao_Material);
}

// ---------------------------------------------------------------- menus, keys, wiring

void TF_SuprimentosDetalhe::buildRowMenus()
{
    const auto menu = [this](const char* name) {
        auto* m = new QMenu(this);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto item = [](QMenu* m, const char* name, const QString& caption, const QKeySequence& key) {
        QAction* a = addMenuItem(m, name, caption, key);
        // The grid takes its keys itself (FormKeyPress): no shortcut of the window.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    const QKeySequence ins(Qt::Key_Insert), enter(Qt::Key_Return), ctrlDel(Qt::CTRL | Qt::Key_Delete);
    for (QAction* a : {Adiciona1, Modifica1, Exclui1})
        a->setShortcutContext(Qt::WidgetShortcut);

    PopupUnidadeEquivalente = menu("PopupUnidadeEquivalente");
    AdicionaEquivalente = item(PopupUnidadeEquivalente, "AdicionaEquivalente", QStringLiteral("Adiciona"), ins);
    ModificaEquivalente = item(PopupUnidadeEquivalente, "ModificaEquivalente", QStringLiteral("Modifica"), enter);
    ExcluiEquivalente = item(PopupUnidadeEquivalente, "ExcluiEquivalente", QStringLiteral("Exclui"), ctrlDel);
    PopupFornecimento = menu("PopupFornecimento");
    AdicionaFornecedor = item(PopupFornecimento, "AdicionaFornecedor", QStringLiteral("Adiciona"), ins);
    ModificaFornecedor = item(PopupFornecimento, "ModificaFornecedor", QStringLiteral("Modifica"), enter);
    ExcluiFornecedor = item(PopupFornecimento, "ExcluiFornecedor", QStringLiteral("Exclui"), ctrlDel);
    SelecionarTudoFornecedor = item(PopupFornecimento, "SelecionarTudoFornecedor", QStringLiteral("Seleciona&r Tudo"),
                                    QKeySequence(Qt::CTRL | Qt::Key_A));
    PopupEnderecamento = menu("PopupEnderecamento");
    AdicionaEnderecamento = item(PopupEnderecamento, "AdicionaEnderecamento", QStringLiteral("Adiciona"), ins);
    ModificaEnderecamento = item(PopupEnderecamento, "ModificaEnderecamento", QStringLiteral("Modifica"), enter);
    ExcluiEnderecamento = item(PopupEnderecamento, "ExcluiEnderecamento", QStringLiteral("Exclui"), ctrlDel);
    PopupObservacao = menu("PopupObservacao");
    AdicionaObservacao = item(PopupObservacao, "AdicionaObservacao", QStringLiteral("Adiciona"), ins);
    ModificaObservacao = item(PopupObservacao, "ModificaObservacao", QStringLiteral("Modifica"), enter);
    ExcluiObservacao = item(PopupObservacao, "ExcluiObservacao", QStringLiteral("Exclui"), ctrlDel);

    const QList<QPair<mavren::ui::DataGrid*, QMenu*>> grids{
        {DBGridConversao, PopupMenu2},           {DBGridUnidadeEquivalente, PopupUnidadeEquivalente},
        {DBGridFornecimento, PopupFornecimento}, {DBGridEnderecamento, PopupEnderecamento},
        {DBGridEstoque, PopupEnderecamento},     {DBGridObservacao, PopupObservacao}};
    for (const auto& [grid, popup] : grids) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        grid->setProperty("mavren_rowMenu", QVariant::fromValue(static_cast<QObject*>(popup)));
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, popup](const QPoint& pos) { popup->popup(grid->viewport()->mapToGlobal(pos)); });
        // Ins of a grid with the focus is the grid's, not the window's "&Novo".
        grid->installEventFilter(this);
    }
}

QAction* TF_SuprimentosDetalhe::rowMenuItem(QWidget* grid, const QKeyEvent* event) const
{
    auto* popup = grid ? qobject_cast<QMenu*>(grid->property("mavren_rowMenu").value<QObject*>()) : nullptr;
    if (!popup)
        return nullptr;
    const QKeySequence pressed(event->keyCombination());
    for (QAction* a : popup->actions()) {
        if (a->shortcut().isEmpty())
            continue;
        if (a->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return a;
        // Enter of the keypad is Enter too.
        if (event->key() == Qt::Key_Enter && a->shortcut()[0].key() == Qt::Key_Return
            && a->shortcut()[0].keyboardModifiers() == (event->modifiers() & ~Qt::KeypadModifier))
            return a;
    }
    return nullptr;
}

bool TF_SuprimentosDetalhe::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        // Claiming the key keeps it from the window's shortcuts; the key press then reaches
        // the key preview (FormKeyPress), which runs the grid's item.
        if (rowMenuItem(qobject_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return TF_DetailGrid2::eventFilter(watched, event);
}

bool TF_SuprimentosDetalhe::FormKeyPress(QKeyEvent* event)
{
    QWidget* focused = focusWidget();
    // The grid's viewport or cell editor has the focus as part of the grid.
    while (focused && !focused->property("mavren_rowMenu").isValid() && focused != this)
        focused = focused->parentWidget();
    if (focused && focused != this) {
        if (QAction* item = rowMenuItem(focused, event)) {
            if (item->isEnabled())
                item->trigger();
            return true;
        }
    }
    return TF_DetailGrid2::FormKeyPress(event);
}

void TF_SuprimentosDetalhe::connectCommands()
{
    using mavren::ui::guarded;
    const auto onClick = [this](QToolButton* button, void (TF_SuprimentosDetalhe::*command)()) {
        connect(button, &QToolButton::clicked, this, guarded(this, [this, command] { (this->*command)(); }));
    };
    // A menu item or double click acts as its button would, while that button is enabled.
    const auto whenEnabled = [this](QToolButton* button, void (TF_SuprimentosDetalhe::*command)()) {
        return guarded(this, [this, button, command] {
            if (button->isEnabled())
                (this->*command)();
        });
    };
    const auto onItem = [this](QAction* item, auto handler) { connect(item, &QAction::triggered, this, handler); };
    const auto onDoubleClick = [this](mavren::ui::DataGrid* grid, auto handler) {
        connect(grid, &QAbstractItemView::doubleClicked, this, handler);
    };
    using E = TF_SuprimentosDetalhe;

    onClick(b_adiciona, &E::b_adicionaClick);
    onClick(b_modifica, &E::b_modificaClick);
    onClick(b_exclui, &E::b_excluiClick);
    onItem(Adiciona1, whenEnabled(b_adiciona, &E::b_adicionaClick));
    onItem(Modifica1, whenEnabled(b_modifica, &E::b_modificaClick));
    onItem(Exclui1, whenEnabled(b_exclui, &E::b_excluiClick));
    onDoubleClick(DBGridConversao, whenEnabled(b_modifica, &E::b_modificaClick));

    onClick(b_add_equivalente, &E::b_add_equivalenteClick);
    onClick(b_upd_equivalente, &E::b_upd_equivalenteClick);
    onClick(b_del_equivalente, &E::b_del_equivalenteClick);
    onItem(AdicionaEquivalente, whenEnabled(b_add_equivalente, &E::b_add_equivalenteClick));
    onItem(ModificaEquivalente, whenEnabled(b_upd_equivalente, &E::b_upd_equivalenteClick));
    onItem(ExcluiEquivalente, whenEnabled(b_del_equivalente, &E::b_del_equivalenteClick));
    onDoubleClick(DBGridUnidadeEquivalente, whenEnabled(b_upd_equivalente, &E::b_upd_equivalenteClick));

    onClick(btnAddMaterialFornecedor, &E::btnAddMaterialFornecedorClick);
    onClick(btnAlterarMaterialFornecedor, &E::btnAlterarMaterialFornecedorClick);
    onClick(btnExcluirMaterialFornecedor, &E::btnExcluirMaterialFornecedorClick);
    // The supplier items too act only while their buttons are enabled: a read-only view
    // disables them, and the delete must not run past it.
    onItem(AdicionaFornecedor, whenEnabled(btnAddMaterialFornecedor, &E::btnAddMaterialFornecedorClick));
    onItem(ModificaFornecedor, whenEnabled(btnAlterarMaterialFornecedor, &E::btnAlterarMaterialFornecedorClick));
    onItem(ExcluiFornecedor, whenEnabled(btnExcluirMaterialFornecedor, &E::btnExcluirMaterialFornecedorClick));
    // The double click opens the link for change also in a read-only view: its dialog is then
    // read-only under the same rights.
    onDoubleClick(DBGridFornecimento, guarded(this, [this] { btnAlterarMaterialFornecedorClick(); }));

    onClick(b_Adiciona1, &E::b_Adiciona1Click);
    onClick(b_Modifica1, &E::b_Modifica1Click);
    onClick(b_Exclui1, &E::b_Exclui1Click);
    onItem(AdicionaEnderecamento, whenEnabled(b_Adiciona1, &E::b_Adiciona1Click));
    onItem(ModificaEnderecamento, whenEnabled(b_Modifica1, &E::b_Modifica1Click));
    onItem(ExcluiEnderecamento, whenEnabled(b_Exclui1, &E::b_Exclui1Click));
    onDoubleClick(DBGridEnderecamento, whenEnabled(b_Modifica1, &E::b_Modifica1Click));
    onDoubleClick(DBGridEstoque, whenEnabled(b_Modifica1, &E::b_Modifica1Click));
    Q_Enderecamento->setHandler(Query::Event::AfterScroll, [this](Query&) { Q_EnderecamentoAfterScroll(); });

    onClick(b_AdicionaObservacao, &E::b_AdicionaObservacaoClick);
    onClick(b_ModificaObservacao, &E::b_ModificaObservacaoClick);
    onClick(b_ExcluiObservacao, &E::b_ExcluiObservacaoClick);
    onItem(AdicionaObservacao, guarded(this, [this] { b_AdicionaObservacaoClick(); }));
    onItem(ModificaObservacao, guarded(this, [this] { b_ModificaObservacaoClick(); }));
    onItem(ExcluiObservacao, guarded(this, [this] { b_ExcluiObservacaoClick(); }));
    onDoubleClick(DBGridObservacao, whenEnabled(b_ModificaObservacao, &E::b_ModificaObservacaoClick));

    onClick(b_executa, &E::b_executaClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, guarded(this, [this] { PageControl1Change(); }));
    connect(rgTipoMaterial, &mavren::ui::DataRadioGroup::clicked, this, guarded(this, [this] { rgTipoMaterialClick(); }));
    connect(cbkPapelImune, &QAbstractButton::clicked, this, guarded(this, [this] { cbkPapelImuneClick(); }));
    mavren::ui::setExitHandler(DBEdit1, [this](QWidget*) { DBEdit1Exit(); });
    mavren::ui::setExitHandler(DBEdit14, [this](QWidget*) { DBEdit14Exit(); });
    mavren::ui::setExitHandler(DBEditANP, [this](QWidget*) { DBEditANPExit(); });
}
