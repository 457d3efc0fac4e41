/*
 * Builds the supplier-link dialog. It has a supplier code edit with its search, plain edits for
 * how the supplier describes, codes and classifies the material, and a unit combo box whose list
 * comes from the units source passed in. The supplier search lists razão social, code, CGC and
 * trade name. Its exit looks the numeric code up in Mavren_Mat.Fornecedor for the supplier's name.
 * FormShow only sets the first focus before the base's show.
 */
#include "supplies/U_SuprimentosDetalheFornecimento.h"

#include "supplies/editor_lookups.h"

#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_lookup_combo_box.h"

#include <QFormLayout>
#include <QLabel>

TF_SuprimentosDetalheFornecimento::TF_SuprimentosDetalheFornecimento(QWidget* parent, mavren::db::DataSource* source,
                                                                     mavren::db::Query* material,
                                                                     mavren::db::DataSource* units)
    : MaterialRowDialog(parent, source, material)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalheFornecimento"));
    setWindowTitle(QStringLiteral("Detalhes Fornecimento"));
    auto* form = new QFormLayout(clientArea());
    DBEdit1 = addRowCodeEdit(form, "DBEdit1", QStringLiteral("Fornecedor"), QStringLiteral("CODIGO_FORNECEDOR"),
                             "b_fornecedor", QStringLiteral("RAZAO_SOCIAL_FORNECEDOR"), &b_fornecedor);
    addRowEdit(form, "DBEditDescricao", QStringLiteral("Descrição Material "), QStringLiteral("DESCRICAO"));
    DBLookupComboBoxUnidade = new mavren::ui::DataLookupComboBox(clientArea());
    DBLookupComboBoxUnidade->setObjectName(QStringLiteral("DBLookupComboBoxUnidade"));
    // A null `units` leaves the combo box without a list source; the row's field binding below is
    // set either way.
    if (units)
        DBLookupComboBoxUnidade->setListSource(units);
    // The key and list fields name columns of the units list: the row's code is matched to
    // CODIGO_UNIDADE_MEDIDA there, and DESCRICAO is what is shown.
    DBLookupComboBoxUnidade->setKeyField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    DBLookupComboBoxUnidade->setListField(QStringLiteral("DESCRICAO"));
    DBLookupComboBoxUnidade->setDataSource(source);
    DBLookupComboBoxUnidade->setDataField(QStringLiteral("CODIGO_UNIDADE_MEDIDA"));
    form->addRow(new QLabel(QStringLiteral("Unidade Medida"), clientArea()), DBLookupComboBoxUnidade);
    addRowEdit(form, "DBEditCodigoFabricante", QStringLiteral("Código do Fabricante"),
               QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"));
    addRowEdit(form, "DBEditCategoria", QStringLiteral("Categoria"), QStringLiteral("CATEGORIA"));
    addRowEdit(form, "DBEditSubCategoria", QStringLiteral("SubCategoría"), QStringLiteral("SUBCATEGORIA"));
    addRowEdit(form, "DBEditGrupo", QStringLiteral("Grupo"), QStringLiteral("GRUPO"));
    addRowEdit(form, "DBEditSubGrupo", QStringLiteral("SubGrupo"), QStringLiteral("SUBGRUPO"));
    // The supplier search has no WHERE clause, so it lists every supplier. The describe entry
    // reads Razao_Social by codigo_fornecedor, taking the code as a number, into
    // razao_social_fornecedor.
    attachLookups(this,
                  {{"DBEdit1",
                    "b_fornecedor",
                    {LookupSearch::Dialog::ByColumn,
                     {"SELECT razao_social \"Razão Social\", codigo_fornecedor \"Código\", cgc \"CGC\", "
                      "nome_fantasia \"Fantasia\"",
                      "  FROM MAVREN_MAT.Fornecedor"},
                     2,
                     false,
                     1},
                    describe({{"Mavren_Mat.Fornecedor",
                               "Razao_Social",
                               "codigo_fornecedor",
                               {},
                               LookupDescription::Key::Number,
                               "razao_social_fornecedor"}})}});
    resize(560, 300);
}

void TF_SuprimentosDetalheFornecimento::FormShow()
{
    // The focus starts on the supplier code whether the row is new or not.
    FirstTabField = DBEdit1;
    MaterialRowDialog::FormShow();
}
