#include "supplies/U_SuprimentosDetalhe.h"

#include "supplies/U_Suprimentos.h"
#include "supplies/editor_lookups.h"

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/data/data_memo.h"
#include "platform/ui/data/data_radio_group.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using mavren::db::Query;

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

    buildStockRows();
    buildGeral();
    buildEstoque();
    buildCompra();
    buildOtherPages();
    attachEditorLookups(this);
    resize(900, 640);
}

TF_SuprimentosDetalhe::~TF_SuprimentosDetalhe() = default;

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
    auto* row = new QWidget(panel);
    row->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Linha"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    auto* edit = new mavren::ui::DataEdit(row);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(110);
    box->addWidget(edit);
    if (button) {
        *button = toolButton(row, buttonName, QStringLiteral("..."));
        (*button)->setFocusPolicy(Qt::NoFocus);
        box->addWidget(*button);
    }
    auto* description = new mavren::ui::DataEdit(row);
    description->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Descricao"));
    description->setReadOnly(true);
    description->setFocusPolicy(Qt::NoFocus);
    box->addWidget(description, 1);
    if (m_list) {
        edit->setDataSource(m_list->DS_Material);
        description->setDataSource(m_list->DS_Material);
    }
    edit->setDataField(field);
    description->setDataField(descriptionField);
    formOf(panel)->addRow(new QLabel(label, panel), row);
    return edit;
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
    for (const auto& [field, title] : columns)
        grid->addColumn(field, title);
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

    PanelIdentificacao = addPanel(left, "PanelIdentificacao");
    DBEdit3 = addCodeEdit(PanelIdentificacao, "DBEdit3", QStringLiteral("Identificação"),
                          QStringLiteral("CODIGO_IDENTIFICACAO"), QStringLiteral("DESCRICAO_IDENTIFICACAO"));
    DBEdit15 = addCodeEdit(PanelIdentificacao, "DBEdit15", QStringLiteral("Marca"), QStringLiteral("CODIGO_MARCA"),
                           QStringLiteral("DESCRICAO_MARCA"));
    DBEdit11 = addCodeEdit(PanelIdentificacao, "DBEdit11", QStringLiteral("Unidade Principal"),
                           QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("UNIDADE_MEDIDA"));
    DBEdit19 = addFieldEdit(PanelIdentificacao, "DBEdit19", QStringLiteral("Peso Bruto"), QStringLiteral("PESO_BRUTO"));
    DBEdit20 = addFieldEdit(PanelIdentificacao, "DBEdit20", QStringLiteral("Peso Líquido"),
                            QStringLiteral("PESO_LIQUIDO"));
    DBEdit18 = addFieldEdit(PanelIdentificacao, "DBEdit18", QStringLiteral("Layout Exportação"),
                            QStringLiteral("ID_LAYOUT_EXP"));
    auto* xyz = new mavren::ui::DataRadioGroup(QStringLiteral("Classificação"), PanelIdentificacao);
    xyz->setObjectName(QStringLiteral("DBRadioGroupXYZ"));
    xyz->setItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    xyz->setColumns(3);
    DBCheckBoxAplicacaoDireta = new mavren::ui::DataCheckBox(QStringLiteral("Aplicação Direta"), PanelIdentificacao);
    DBCheckBoxAplicacaoDireta->setObjectName(QStringLiteral("DBCheckBoxAplicacaoDireta"));
    formOf(PanelIdentificacao)->addRow(xyz, DBCheckBoxAplicacaoDireta);

    auto* fiscal = addPanel(left, "PanelClassificacaoFiscal");
    DBEdit10 = addCodeEdit(fiscal, "DBEdit10", QStringLiteral("Classificação Fiscal"),
                           QStringLiteral("CODIGO_CLASSIFICACAO_FISCAL"), QStringLiteral("DESCRICAO_CLASSIFICACAO_FISCAL"));
    auto* ncm = addFieldEdit(fiscal, "DBEditNCM", QStringLiteral("Código NCM"), QStringLiteral("CODIGO_NCM"));
    ncm->setReadOnly(true);
    ncm->setFocusPolicy(Qt::NoFocus);
    DBCheckBoxDestacaIpi = new mavren::ui::DataCheckBox(QStringLiteral("Destaca IPI Base de Cálculo Imposto"), fiscal);
    DBCheckBoxDestacaIpi->setObjectName(QStringLiteral("DBCheckBoxDestacaIpi"));
    formOf(fiscal)->addRow(DBCheckBoxDestacaIpi);

    auto* barcode = addPanel(left, "PanelCodigoBarra");
    DBEdit14 = addFieldEdit(barcode, "DBEdit14", QStringLiteral("Código Barra"), QStringLiteral("CODIGO_BARRA"));
    cxRgTipoCodigoBarra = new mavren::ui::DataRadioGroup(barcode);
    cxRgTipoCodigoBarra->setObjectName(QStringLiteral("cxRgTipoCodigoBarra"));
    cxRgTipoCodigoBarra->setItems({QStringLiteral("Uso Interno"), QStringLiteral("GTIN-8"), QStringLiteral("GTIN-12"),
                                   QStringLiteral("GTIN-13"), QStringLiteral("GTIN-14")});
    cxRgTipoCodigoBarra->setValues(
        {QStringLiteral("UI"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")});
    cxRgTipoCodigoBarra->setColumns(5);
    formOf(barcode)->addRow(cxRgTipoCodigoBarra);
    static_cast<QBoxLayout*>(left->layout())->addStretch(1);

    DBGridUnidadeEquivalente = addRowGrid(
        right, QStringLiteral("Un&idades Equivalentes"),
        {{QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"), QStringLiteral("Unidade Medida")},
         {QStringLiteral("FATOR_CONVERSAO"), QStringLiteral("Fator Conversão")}},
        {"b_add_equivalente", "b_upd_equivalente", "b_del_equivalente"},
        {&b_add_equivalente, &b_upd_equivalente, &b_del_equivalente});
    auto* notes = new QGroupBox(QStringLiteral("&Observações"), right);
    auto* notesBox = new QVBoxLayout(notes);
    auto* memo = new mavren::ui::DataMemo(notes);
    memo->setObjectName(QStringLiteral("DBMemoObservacao"));
    notesBox->addWidget(memo);
    static_cast<QBoxLayout*>(right->layout())->addWidget(notes, 1);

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

void TF_SuprimentosDetalhe::buildEstoque()
{
    DBGridEstoque = addRowGrid(TabSheet3, QStringLiteral("Estoque por Almoxarifado"),
                               {{QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("Almoxarifado")},
                                {QStringLiteral("NOME_ALMOXARIFADO"), QStringLiteral("Descrição")},
                                {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa")},
                                {QStringLiteral("CUSTO_MEDIO"), QStringLiteral("Custo Médio")},
                                {QStringLiteral("QUANTIDADE_ATUAL"), QStringLiteral("Saldo")}},
                               {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr});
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
    const auto infoLabel = [info](const char* name, const QString& caption) {
        auto* value = new QLabel(info);
        value->setObjectName(QString::fromLatin1(name));
        formOf(info)->addRow(new QLabel(caption, info), value);
        return value;
    };
    infoLabel("lblUltimaEntrada", QStringLiteral("Última Entrada"));
    infoLabel("lblUltimaSaida", QStringLiteral("Ultima Saída"));
    infoLabel("lblEstoqueAtual", QStringLiteral("Estoque Atual "));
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
    DBGridFornecimento =
        addRowGrid(TabSheet5, QStringLiteral("Fornecedores"),
                   {{QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("Fornecedor")},
                    {QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("Razão Social")},
                    {QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), QStringLiteral("Cod. Fabricante")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Material Fornecedor")},
                    {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und")}},
                   {"btnAddMaterialFornecedor", "btnAlterarMaterialFornecedor", "btnExcluirMaterialFornecedor"},
                   {&btnAddMaterialFornecedor, &btnAlterarMaterialFornecedor, &btnExcluirMaterialFornecedor});
}

void TF_SuprimentosDetalhe::buildOtherPages()
{
    DBGridObservacao = addRowGrid(TabSheet8, QString(),
                                  {{QStringLiteral("ID_OBSERVACAO_MATERIAL"), QStringLiteral("Código")},
                                   {QStringLiteral("DATA"), QStringLiteral("Data")},
                                   {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                                   {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")}},
                                  {"b_AdicionaObservacao", "b_ModificaObservacao", "b_ExcluiObservacao"},
                                  {&b_AdicionaObservacao, &b_ModificaObservacao, &b_ExcluiObservacao});

    auto* billing = addPanel(TabSheet7, "PanelFaturamento");
    DBCheckBoxFaturamento = new mavren::ui::DataCheckBox(QStringLiteral("Habilita para o Faturamento"), billing);
    DBCheckBoxFaturamento->setObjectName(QStringLiteral("DBCheckBoxFaturamento"));
    if (m_list)
        DBCheckBoxFaturamento->setDataSource(m_list->DS_Material);
    DBCheckBoxFaturamento->setDataField(QStringLiteral("HABILITA_FATURAMENTO"));
    formOf(billing)->addRow(DBCheckBoxFaturamento);
    static_cast<QBoxLayout*>(TabSheet7->layout())->addStretch(1);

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
    addFieldEdit(efd, "DBEditAliquotaIcms", QStringLiteral("Alíquota ICMS (%)"), QStringLiteral("ALIQUOTA_ICMS_INTERNO"));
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

    auto* dates = new QWidget(tabHistorico);
    auto* datesBox = new QHBoxLayout(dates);
    datesBox->addWidget(new QLabel(QStringLiteral("Data Inicial"), dates));
    auto* from = new QDateEdit(dates);
    from->setObjectName(QStringLiteral("dedtDataInicial"));
    from->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datesBox->addWidget(from);
    datesBox->addWidget(new QLabel(QStringLiteral("Data Final"), dates));
    auto* to = new QDateEdit(dates);
    to->setObjectName(QStringLiteral("dedtDataFinal"));
    to->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    datesBox->addWidget(to);
    b_executa = toolButton(dates, "b_executa", QStringLiteral("🔍"));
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
    DBGridHistorico->setColumnVisible(QStringLiteral("CHAVE_TABELA"), false);

    DBGridBloqueio = addRowGrid(TS_Bloqueio, QString(),
                                {{QStringLiteral("DATA"), QStringLiteral("Data")},
                                 {QStringLiteral("MOTIVO"), QStringLiteral("Motivo")},
                                 {QStringLiteral("TIPO"), QStringLiteral("Ação")},
                                 {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}},
                                {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr});
}

void TF_SuprimentosDetalhe::buildStockRows()
{
    Q_Enderecamento = new Query(this);
    Q_Enderecamento->setObjectName(QStringLiteral("Q_Enderecamento"));
    Q_Enderecamento->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Enderecamento->setSql(QStringList{
        "SELECT /*PRG# 1733*/ E.*,",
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
        "AND E.CODIGO_MATERIAL = :MATERIAL",
    });
    Upd_Enderecamento = new mavren::db::UpdateSql(this);
    Upd_Enderecamento->setObjectName(QStringLiteral("Upd_Enderecamento"));
    Upd_Enderecamento->setInsertSql(QStringList{
        "insert into MAVREN_MAT.ESTOQUE",
        "  (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ID_ENDERECO_ALMOXARIFADO, ATIVO, CODIGO_UNIDADE_MEDIDA,",
        "   ESTOQUE_MINIMO, ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO, XYZ)",
        "values",
        "  (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :ID_ENDERECO_ALMOXARIFADO, :ATIVO, :CODIGO_UNIDADE_MEDIDA,",
        "   :ESTOQUE_MINIMO, :ESTOQUE_MAXIMO, :CODIGO_IDENTIFICACAO, :XYZ)",
    });
    Upd_Enderecamento->setModifySql(QStringList{
        "update MAVREN_MAT.ESTOQUE",
        "set",
        "  CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,",
        "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
        "  ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO,",
        "  ATIVO = :ATIVO,",
        "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
        "  ESTOQUE_MINIMO = :ESTOQUE_MINIMO,",
        "  ESTOQUE_MAXIMO = :ESTOQUE_MAXIMO,",
        "  CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO,",
        "  XYZ = :XYZ",
        "where",
        "  CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO and",
        "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
    });
    Upd_Enderecamento->setDeleteSql(QStringList{
        "delete from MAVREN_MAT.ESTOQUE",
        "where",
        "  CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO and",
        "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL",
    });
    Q_Enderecamento->setCachedUpdates(true);
    Q_Enderecamento->setUpdateObject(Upd_Enderecamento);
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_minimo"), QStringLiteral("##,###,##0.00"));
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_maximo"), QStringLiteral("##,###,##0.00"));
    DS_Enderecamento = new mavren::db::DataSource(this);
    DS_Enderecamento->setObjectName(QStringLiteral("DS_Enderecamento"));
    DS_Enderecamento->setDataSet(Q_Enderecamento);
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

void TF_SuprimentosDetalhe::FormShow()
{
    const mavren::db::Field* code = MainTable ? MainTable->findField(QStringLiteral("CODIGO_MATERIAL")) : nullptr;
    codigoAoMostrar = code ? code->value() : QVariant();
    // The code and the kind are chosen once, while inserting.
    const bool inserting = MainTable && MainTable->state() == Query::State::Insert;
    rgTipoMaterial->setReadOnly(!inserting);
    DBEdit1->setEnabled(inserting);
    FirstTabField = inserting ? DBEdit1 : DBEditDesc;
    TF_DetailGrid2::FormShow();
    DBCheckBoxAplicacaoDireta->setEnabled(true);
    PageControl1->setCurrentWidget(TabSheet1);
    rgTipoMaterialClick();
    GroupTransferencia->show();
}

void TF_SuprimentosDetalhe::rgTipoMaterialClick()
{
    const bool material = rgTipoMaterial->itemIndex() == 0;
    setRowShown(DBEdit19, material);
    setRowShown(DBEdit20, material);
    PanelEpi->setVisible(material);
    DBCheckBoxDestacaIpi->setVisible(material);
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
