// The material editor's header and tabs: their panels, groups, fields and row grids, bound to the
// list's DS_Material and to the editor's child datasets.
#include "supplies/U_SuprimentosDetalhe.h"

#include "supplies/U_Suprimentos.h"
#include "supplies/code_edit_row.h"

#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_grid.h"
#include "platform/ui/data/data_memo.h"
#include "platform/ui/data/data_radio_group.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A captioned group with a form layout inside `page`'s box layout.
QGroupBox* addGroup(QWidget* page, const QString& caption, int stretch = 0)
{
    auto* group = new QGroupBox(caption, page);
    new QFormLayout(group);
    // Unchecked cast: the page's layout must already be a QBoxLayout. The group goes at the end of
    // it with the given stretch, so a group with stretch 0 keeps its natural height while
    // stretched siblings take the rest.
    static_cast<QBoxLayout*>(page->layout())->addWidget(group, stretch);
    return group;
}

// A panel with a form layout inside `page`'s box layout.
QWidget* addPanel(QWidget* page, const char* name)
{
    // Nothing is added to the panel here; callers fill the form layout made on the next lines
    // through formOf.
    auto* panel = new QWidget(page);
    // The object name lets the panel be found by name later, like the edits and buttons whose
    // names the lookup tables give.
    panel->setObjectName(QString::fromLatin1(name));
    new QFormLayout(panel);
    static_cast<QBoxLayout*>(page->layout())->addWidget(panel);
    return panel;
}

QFormLayout* formOf(QWidget* panel)
{
    // Unchecked cast. It holds for the widgets made by addGroup, addPanel and the info and header
    // field widgets, which all get a QFormLayout, but not for tab pages or columns with box
    // layouts.
    return static_cast<QFormLayout*>(panel->layout());
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    // The button gets only a name and a text. Actions are connected elsewhere, and the name is
    // what code keyed on object names uses to find it.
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
    // Without the list form the edit has no data source. Its field name is still set below, so
    // binding a source later needs only setDataSource.
    if (m_list)
        edit->setDataSource(m_list->DS_Material);
    edit->setDataField(field);
    // The label goes in the label role of the same row, which is what setRowShown looks up through
    // labelForField to hide or show it with the edit.
    formOf(page)->addRow(new QLabel(label, page), edit);
    return edit;
}

mavren::ui::DataEdit* TF_SuprimentosDetalhe::addCodeEdit(QWidget* panel, const char* name, const QString& label,
                                                         const QString& field, const QString& descriptionField,
                                                         QToolButton** button, const char* buttonName)
{
    // The row is built by addCodeEditRow from the panel's form layout, the list's material source
    // (null without a list) and the code and description fields. A button name is passed only when
    // the caller asked for the button pointer.
    const CodeEditRow row = addCodeEditRow(formOf(panel), label, QString::fromLatin1(name),
                                           m_list ? m_list->DS_Material : nullptr, field, descriptionField,
                                           button ? QString::fromLatin1(buttonName) : QString());
    // Only callers that keep a member for the button, here the family and group, get it back. The
    // other code edits ask for none; attachLookups makes a search button beside an edit when the
    // form has none of the lookup's name.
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
    // Rows in these grids are never edited in place. Any change goes through the side buttons made
    // below, or the grid only shows data.
    grid->setReadOnly(true);
    grid->setWordWrap(false);
    // Row height follows the font, for example 13 + 6 = 19 pixels for a 13-pixel font, so rows
    // stay compact at any font size.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->verticalHeader()->hide();
    // The last column takes whatever width is left, so the computed widths below are minimums for
    // every column but the last.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setMinimumHeight(110);
    // Names and texts get room; codes and numbers as much as their title needs.
    static const QStringList wide{QStringLiteral("NOME"),
                                  QStringLiteral("NOME_ALMOXARIFADO"),
                                  QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"),
                                  QStringLiteral("DESCRICAO"),
                                  QStringLiteral("ENDERECAMENTO"),
                                  QStringLiteral("MOTIVO"),
                                  QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"),
                                  QStringLiteral("UNIDADE_MEDIDA"),
                                  QStringLiteral("VALOR_ANTERIOR"),
                                  QStringLiteral("OBSERVACAO")};
    static const QStringList medium{QStringLiteral("DATA_ALTERACAO"), QStringLiteral("DATA"),
                                    QStringLiteral("NOME_CAMPO"), QStringLiteral("TIPO")};
    for (const auto& [field, title] : columns) {
        // The title's advance plus 24 pixels leaves room for header padding. For example, a title
        // measuring 70 pixels gives 94.
        const int titleWidth = grid->fontMetrics().horizontalAdvance(title) + 24;
        // Sized so that the storage grid's eight columns fit the tab without scrolling.
        const int width = wide.contains(field) ? 150 : medium.contains(field) ? 145 : 60;
        grid->addColumn(field, title, std::max(width, titleWidth));
    }
    box->addWidget(grid, 1);
    // Only the first name is tested. When it is set, all three names and all three member pointers
    // in `buttons` must be valid, because each is dereferenced below. Passing nullptr first gives
    // a grid with no side buttons.
    if (buttonNames[0]) {
        auto* side = new QVBoxLayout;
        // The texts and tips follow a fixed order: index 0 adds, 1 modifies, 2 deletes. Callers
        // list their names and members in that same order.
        const QString texts[3] = {QStringLiteral("+"), QStringLiteral("✎"), QStringLiteral("−")};
        const QString tips[3] = {QStringLiteral("Adiciona"), QStringLiteral("Modifica"), QStringLiteral("Exclui")};
        for (int i = 0; i < 3; ++i) {
            *buttons[i] = toolButton(group, buttonNames[i], texts[i]);
            (*buttons[i])->setToolTip(tips[i]);
            side->addWidget(*buttons[i]);
        }
        // The stretch keeps the three buttons packed at the top of the side column, whatever the
        // grid's height.
        side->addStretch(1);
        box->addLayout(side);
    }
    // Each grid's group is added with stretch 1, so several grids on one page share the spare
    // height equally.
    static_cast<QBoxLayout*>(page->layout())->addWidget(group, 1);
    return grid;
}

void TF_SuprimentosDetalhe::setRowShown(QWidget* control, bool shown)
{
    // A control wrapped in a row widget whose name ends in _Linha is hidden through that wrapper,
    // so its neighbours in the row go with it. Any other control is hidden on its own. The chosen
    // widget must have a parent.
    QWidget* row = control->parentWidget() && control->parentWidget()->objectName().endsWith(QStringLiteral("_Linha"))
        ? control->parentWidget()
        : control;
    row->setVisible(shown);
    // Only a row in a QFormLayout has a label to hide. labelForField returns whatever sits in the
    // label role, which for the identification panel's last row is the XYZ radio group, not a
    // QLabel.
    if (auto* form = qobject_cast<QFormLayout*>(row->parentWidget()->layout()))
        if (QWidget* label = form->labelForField(row))
            label->setVisible(shown);
}

void TF_SuprimentosDetalhe::buildHeader(QWidget* area)
{
    auto* header = new QWidget(area);
    header->setObjectName(QStringLiteral("Panel_Cabecalho"));
    // Fields on the left take all spare width; the type radio group on the right keeps its natural
    // size.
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
    // Values pair with items by position: Material is stored as M and Serviço as S in
    // TIPO_MATERIAL.
    rgTipoMaterial->setValues({QStringLiteral("M"), QStringLiteral("S")});
    if (m_list)
        rgTipoMaterial->setDataSource(m_list->DS_Material);
    rgTipoMaterial->setDataField(QStringLiteral("TIPO_MATERIAL"));
    // A click, not every value change, runs rgTipoMaterialClick, so a value loaded from the row
    // does not trigger it.
    connect(rgTipoMaterial, &mavren::ui::DataRadioGroup::clicked, this, [this] { rgTipoMaterialClick(); });
    columns->addWidget(rgTipoMaterial);
    static_cast<QBoxLayout*>(area->layout())->addWidget(header);
}

void TF_SuprimentosDetalhe::buildGeneralTab()
{
    // The general tab has two equal columns: identification, fiscal and barcode panels on the
    // left, and the equivalent-units grid with the notes on the right.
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

    // The builders create the check boxes, the barcode group and the memo as members or return
    // values. Their binding therefore waits until all the builders below have run.
    mavren::ui::DataRadioGroup* xyz = buildIdentificationPanel(left);
    buildFiscalPanel(left);
    buildBarcodePanel(left);
    // The stretch holds the left panels at the top when the right column is taller.
    static_cast<QBoxLayout*>(left->layout())->addStretch(1);
    mavren::ui::DataMemo* memo = buildUnitsAndNotes(right);

    // Without the list form these controls stay unbound, though their field names are still set
    // below.
    if (m_list) {
        xyz->setDataSource(m_list->DS_Material);
        DBCheckBoxAplicacaoDireta->setDataSource(m_list->DS_Material);
        DBCheckBoxDestacaIpi->setDataSource(m_list->DS_Material);
        cxRgTipoCodigoBarra->setDataSource(m_list->DS_Material);
        memo->setDataSource(m_list->DS_Material);
    }
    // The XYZ group gets items but no values here, unlike the other radio groups, which are given
    // values.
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
    // Zero margins and 3-pixel spacing keep the panel's rows tight within the fixed height given
    // in the comment above.
    formOf(PanelIdentificacao)->setVerticalSpacing(3);
    auto* xyz = new mavren::ui::DataRadioGroup(QStringLiteral("Classificação"), PanelIdentificacao);
    xyz->setObjectName(QStringLiteral("DBRadioGroupXYZ"));
    xyz->setItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    // Three columns put X, Y and Z on one line, and 220 pixels keeps the group from widening the
    // panel.
    xyz->setColumns(3);
    xyz->setMaximumWidth(220);
    DBCheckBoxAplicacaoDireta = new mavren::ui::DataCheckBox(QStringLiteral("Aplicação Direta"), PanelIdentificacao);
    DBCheckBoxAplicacaoDireta->setObjectName(QStringLiteral("DBCheckBoxAplicacaoDireta"));
    // The radio group is placed in the label role and the check box in the field role, so both
    // share one row. labelForField on the check box therefore returns the XYZ group.
    formOf(PanelIdentificacao)->addRow(xyz, DBCheckBoxAplicacaoDireta);
    return xyz;
}

void TF_SuprimentosDetalhe::buildFiscalPanel(QWidget* column)
{
    auto* fiscal = addPanel(column, "PanelClassificacaoFiscal");
    DBEdit10 = addCodeEdit(fiscal, "DBEdit10", QStringLiteral("Classificação Fiscal"),
                           QStringLiteral("CODIGO_CLASSIFICACAO_FISCAL"),
                           QStringLiteral("DESCRICAO_CLASSIFICACAO_FISCAL"));
    // The NCM code is shown, not typed: it is read-only and takes no focus, so tabbing passes over
    // it.
    auto* ncm = addFieldEdit(fiscal, "DBEditNCM", QStringLiteral("Código NCM"), QStringLiteral("CODIGO_NCM"));
    ncm->setReadOnly(true);
    ncm->setFocusPolicy(Qt::NoFocus);
    DBEdit18 = addFieldEdit(fiscal, "DBEdit18", QStringLiteral("Layout Exportação"), QStringLiteral("ID_LAYOUT_EXP"));
    DBCheckBoxDestacaIpi = new mavren::ui::DataCheckBox(QStringLiteral("Destaca IPI Base de Cálculo Imposto"), fiscal);
    DBCheckBoxDestacaIpi->setObjectName(QStringLiteral("DBCheckBoxDestacaIpi"));
    // A single-widget row spans both columns, letting the long caption use the full width.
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
    // Values pair with items by position, so Uso Interno is stored as UI and each GTIN kind as its
    // digit count. The field and data source are set in buildGeneralTab.
    cxRgTipoCodigoBarra->setValues(
        {QStringLiteral("UI"), QStringLiteral("8"), QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")});
    // Five columns lay all five kinds on one line.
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
    // The grid reads the editor's own child dataset, not the list's material source, so it is
    // bound whether or not a list form exists.
    DBGridUnidadeEquivalente->setDataSource(DS_Unidade_Equivalente);
    auto* notes = new QGroupBox(QStringLiteral("&Observações"), column);
    auto* notesBox = new QVBoxLayout(notes);
    auto* memo = new mavren::ui::DataMemo(notes);
    memo->setObjectName(QStringLiteral("DBMemoObservacao"));
    notesBox->addWidget(memo);
    // The notes group and the units grid both have stretch 1, so they split the column's height
    // evenly.
    static_cast<QBoxLayout*>(column->layout())->addWidget(notes, 1);
    // The memo is returned unbound; buildGeneralTab gives it the material source and the
    // OBSERVACAO field.
    return memo;
}

void TF_SuprimentosDetalhe::buildStockTab()
{
    // The stock grid gets null button names, so it is a read-only view with no side buttons.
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
    // Added without stretch, the bottom part keeps its natural height, and the two stretched grids
    // above share the rest.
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
    // An explicit QLabel is used so the row has a label widget that setRowShown can hide with the
    // group.
    formOf(PanelEpi)->addRow(new QLabel(QStringLiteral("Validação Durabilidade"), PanelEpi), validation);
    DBEdit37 = addCodeEdit(PanelEpi, "DBEdit37", QStringLiteral("Tipo de Devolução"),
                           QStringLiteral("CODIGO_TIPO_DEVOLUCAO"), QStringLiteral("DESCRICAO_TIPO_DEVOLUCAO"));
    // The default storeroom sits in its own panel, separate from PanelEpi, so the two can be shown
    // or hidden apart.
    auto* standard = addPanel(left, "PanelAlmoxarifadoPadrao");
    DBEdit13 = addCodeEdit(standard, "DBEdit13", QStringLiteral("Almoxarifado Padrão"),
                           QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("NOME_ALMOXARIFADO"));
    GroupTransferencia = addGroup(left, QStringLiteral("Transferência"));
    // addGroup names nothing, so the transfer group is named here to be found like the panels.
    GroupTransferencia->setObjectName(QStringLiteral("GroupTransferencia"));
    DBEdit24 = addCodeEdit(GroupTransferencia, "DBEdit24", QStringLiteral("Grupo ICMS"),
                           QStringLiteral("CODIGO_GRUPO_ICMS"), QStringLiteral("DESCRICAO"));

    auto* info = new QWidget(bottom);
    new QFormLayout(info);
    bottomBox->addWidget(info, 1);
    // These fields show values from the informative and stock datasets rather than the material
    // row. They are read-only, take no focus and are bound even without the list form.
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
    infoField("DBEditUltimaEntrada", QStringLiteral("Última Entrada"), DS_Informativo,
              QStringLiteral("ULTIMA_ENTRADA"));
    infoField("DBEditUltimaSaida", QStringLiteral("Ultima Saída"), DS_Informativo, QStringLiteral("ULTIMA_SAIDA"));
    infoField("DBEditEstoqueAtual", QStringLiteral("Estoque Atual "), DS_Estoque, QStringLiteral("ESTOQUE_TOTAL"));
    // The last-purchase value, unlike the fields above, is an editable material field bound
    // through addFieldEdit.
    addFieldEdit(info, "DBEditCustoMercado", QStringLiteral("Valor Última Compra"), QStringLiteral("CUSTO_MERCADO"));
    auto* note = new QLabel(QStringLiteral("Valor inicial a ser considerado quando ainda não se tem movimentação de "
                                           "compra registrada no sistema"),
                            info);
    note->setWordWrap(true);
    // The wrapped note spans the whole row under the value it explains.
    formOf(info)->addRow(note);
}

void TF_SuprimentosDetalhe::buildPurchaseTab()
{
    auto* top = addPanel(TabSheet5, "PanelCompra");
    addFieldEdit(top, "DBEditLeadTime", QStringLiteral("Lead Time"), QStringLiteral("LEAD_TIME"));
    auto* form = new mavren::ui::DataRadioGroup(top);
    form->setObjectName(QStringLiteral("DBRadioGroupFormaCompra"));
    form->setItems({QStringLiteral("Processo de Compra"), QStringLiteral("Compra Direta"), QStringLiteral("Ambos")});
    // Values pair with items by position: PC, DI and AM are stored in FORMA_COMPRA.
    form->setValues({QStringLiteral("PC"), QStringLiteral("DI"), QStringLiteral("AM")});
    form->setColumns(3);
    if (m_list)
        form->setDataSource(m_list->DS_Material);
    form->setDataField(QStringLiteral("FORMA_COMPRA"));
    formOf(top)->addRow(new QLabel(QStringLiteral("Forma Compra "), top), form);
    addFieldEdit(top, "DBEditLoteEconomico", QStringLiteral("Lote Econômico"), QStringLiteral("LOTE_ECONOMICO"));
    // Conversion and supplier grids both have stretch 1 and share the purchase tab's height below
    // the compact top panel.
    DBGridConversao = addRowGrid(TabSheet5, QStringLiteral("Conversão de Unidades"),
                                 {{QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("Unidade Compra")},
                                  {QStringLiteral("FATOR_CONVERSAO"), QStringLiteral("Fator Conversão")},
                                  {QStringLiteral("DESCRICAO_DEFAULT"), QStringLiteral("Padrão")}},
                                 {"b_adiciona", "b_modifica", "b_exclui"}, {&b_adiciona, &b_modifica, &b_exclui});
    DBGridConversao->setDataSource(DS_Conversao_Unidade);
    DBGridFornecimento = addRowGrid(
        TabSheet5, QStringLiteral("Fornecedores"),
        {{QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("Fornecedor")},
         {QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("Razão Social")},
         {QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), QStringLiteral("Cod. Fabricante")},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Material Fornecedor")},
         {QStringLiteral("CODIGO_UNIDADE_MEDIDA"), QStringLiteral("Und")}},
        {"btnAddMaterialFornecedor", "btnAlterarMaterialFornecedor", "btnExcluirMaterialFornecedor"},
        {&btnAddMaterialFornecedor, &btnAlterarMaterialFornecedor, &btnExcluirMaterialFornecedor});
    DBGridFornecimento->setDataSource(DS_Fornecimento);
}

void TF_SuprimentosDetalhe::buildObservationTab()
{
    // The observation grid's group has no title, since the tab itself names it.
    DBGridObservacao = addRowGrid(TabSheet8, QString(),
                                  {{QStringLiteral("ID_OBSERVACAO_MATERIAL"), QStringLiteral("Código")},
                                   {QStringLiteral("DATA"), QStringLiteral("Data")},
                                   {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                                   {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")}},
                                  {"b_AdicionaObservacao", "b_ModificaObservacao", "b_ExcluiObservacao"},
                                  {&b_AdicionaObservacao, &b_ModificaObservacao, &b_ExcluiObservacao});
    DBGridObservacao->setDataSource(DS_Observacao_Material);
}

void TF_SuprimentosDetalhe::buildBillingTab()
{
    auto* billing = addPanel(TabSheet7, "PanelFaturamento");
    DBCheckBoxFaturamento = new mavren::ui::DataCheckBox(QStringLiteral("Habilita para o Faturamento"), billing);
    DBCheckBoxFaturamento->setObjectName(QStringLiteral("DBCheckBoxFaturamento"));
    if (m_list)
        DBCheckBoxFaturamento->setDataSource(m_list->DS_Material);
    DBCheckBoxFaturamento->setDataField(QStringLiteral("HABILITA_FATURAMENTO"));
    formOf(billing)->addRow(DBCheckBoxFaturamento);
    // The stretch keeps the single check box at the top of the tab.
    static_cast<QBoxLayout*>(TabSheet7->layout())->addStretch(1);
}

void TF_SuprimentosDetalhe::buildFiscalTab()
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
    auto* icmsRate = addFieldEdit(efd, "DBEditAliquotaIcms", QStringLiteral("Alíquota ICMS"),
                                  QStringLiteral("ALIQUOTA_ICMS_INTERNO"));
    icmsRate->setMaximumWidth(110);
    // The alíquota edit just filled the field cell of the form's last row. It is taken out of that
    // cell here so it can be put back inside a row widget with a % label.
    auto* percent = formOf(efd)->itemAt(formOf(efd)->rowCount() - 1, QFormLayout::FieldRole)->widget();
    formOf(efd)->removeWidget(percent);
    auto* icmsRateRow = new QWidget(efd);
    auto* icmsRateBox = new QHBoxLayout(icmsRateRow);
    icmsRateBox->setContentsMargins(0, 0, 0, 0);
    icmsRateBox->addWidget(icmsRate);
    icmsRateBox->addWidget(new QLabel(QStringLiteral("%"), icmsRateRow));
    icmsRateBox->addStretch(1);
    // The row widget goes into the same last-row field cell, beside the Alíquota ICMS label, so
    // the label row stays intact.
    formOf(efd)->setWidget(formOf(efd)->rowCount() - 1, QFormLayout::FieldRole, icmsRateRow);
    auto* paper = addPanel(TabSheet9, "PanelRecopi");
    edtNumeroRecopi = addFieldEdit(paper, "edtNumeroRecopi", QStringLiteral("Número RECOPI"),
                                   QStringLiteral("NUMERO_RECOPI"));
    cbkPapelImune = new mavren::ui::DataCheckBox(QStringLiteral("Papel Imune"), paper);
    cbkPapelImune->setObjectName(QStringLiteral("cbkPapelImune"));
    if (m_list)
        cbkPapelImune->setDataSource(m_list->DS_Material);
    cbkPapelImune->setDataField(QStringLiteral("PAPEL_IMUNE"));
    formOf(paper)->addRow(cbkPapelImune);
    // The stretch holds the fuel, EFD and RECOPI sections at the top.
    static_cast<QBoxLayout*>(TabSheet9->layout())->addStretch(1);
}

void TF_SuprimentosDetalhe::buildHistoryTab()
{
    auto* dates = new QWidget(tabHistorico);
    auto* datesBox = new QHBoxLayout(dates);
    datesBox->addWidget(new QLabel(QStringLiteral("Data Inicial"), dates));
    const auto dateEdit = [dates](const char* name) {
        auto* edit = new QLineEdit(dates);
        edit->setObjectName(QString::fromLatin1(name));
        // The mask wants two, two and four digits split by slashes. The blank character after the
        // semicolon is a space, so unfilled positions show as spaces.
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
    // The button shows only a standard style icon with a tooltip, since its text is left empty.
    b_executa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    b_executa->setToolTip(QStringLiteral("Pesquisar"));
    datesBox->addWidget(b_executa);
    datesBox->addStretch(1);
    static_cast<QBoxLayout*>(tabHistorico->layout())->addWidget(dates);
    // The history grid gets null button names: it is read-only, filled from DS_Historico, and
    // queried through the date range and b_executa.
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
    // CHAVE_TABELA stays a grid column but is hidden from view.
    DBGridHistorico->setColumnVisible(QStringLiteral("CHAVE_TABELA"), false);
}

void TF_SuprimentosDetalhe::buildBlockHistoryTab()
{
    // The block history is shown read-only with no side buttons, in an untitled group that fills
    // the tab.
    DBGridBloqueio = addRowGrid(TS_Bloqueio, QString(),
                                {{QStringLiteral("DATA"), QStringLiteral("Data")},
                                 {QStringLiteral("MOTIVO"), QStringLiteral("Motivo")},
                                 {QStringLiteral("TIPO"), QStringLiteral("Ação")},
                                 {QStringLiteral("USUARIO"), QStringLiteral("Usuário")}},
                                {nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr});
    DBGridBloqueio->setDataSource(DS_Bloqueio);
}
