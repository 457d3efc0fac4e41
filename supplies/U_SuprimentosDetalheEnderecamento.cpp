/*
 * Builds the storage-row dialog: code edits bound to the editor's storage rows, with searches for
 * the storeroom, address, unit and identification. Two exit handlers run when a code edit is left
 * while the row is being edited. The storeroom one fills the row's name and company. The address
 * one turns the typed description into the row's address id within the row's storeroom. FormShow
 * locks the storeroom unless the row is new, and saving re-reads the material's storage rows after
 * the base's save.
 */
#include "supplies/U_SuprimentosDetalheEnderecamento.h"

#include "supplies/editor_lookups.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/message_box.h"

#include <QFormLayout>
#include <QToolButton>

using mavren::db::Query;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

namespace {

// A storeroom the user's companies may use: its name, then its company.
void storeroomExit(const LookupContext& c)
{
    // Leaving the edit of a row that is only being browsed writes nothing, so the name and company
    // shown stay as read.
    if (!c.row.isEditing())
        return;
    // Both stay empty QVariants when the code is empty, so clearing the code also clears the name
    // and company below.
    QVariant name, company;
    if (!c.code().isNull()) {
        // BuscaCampo takes no server routine in its condition: the same look-up, written out.
        name = lookupValue({"SELECT nome FROM Mavren_Mat.v_Almoxarifado", " WHERE codigo_almoxarifado = :codigo",
                            "   AND mavren.permissao_empresa(codigo_empresa) = 1"},
                           {{"codigo", c.edit->field()->asFloat()}});
        // The company is read by BuscaCampo from the same view, keyed by the storeroom code.
        company = BuscaCampo(QStringLiteral("Mavren_Mat.v_Almoxarifado"), QStringLiteral("codigo_empresa"),
                             QStringLiteral("codigo_almoxarifado"), QString(), c.edit->field()->asFloat());
    }
    // Both fields are written on every edited exit, even when the code was empty.
    c.row.fieldByName(QStringLiteral("nome")).setValue(name);
    c.row.fieldByName(QStringLiteral("codigo_empresa")).setValue(company);
}

// The address typed or picked, among the storeroom's addresses.
void addressExit(const LookupContext& c)
{
    if (!c.row.isEditing())
        return;
    // The text is trimmed only to decide whether anything was typed; the query below takes the
    // field's text as it stands.
    const QString text = c.edit->field()->asString().trimmed();
    if (text.isEmpty()) {
        // No address typed: the row keeps none, rather than the one it showed before.
        c.row.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).clear();
        return;
    }
    // A separate read-only query on the Data_Base database, opened and dropped within this call.
    Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setReadOnly(true);
    // The address must match by exact description and belong to the row's storeroom; nvl makes a
    // Null ATIVO read as active (1).
    query.setSql(QStringList{"select descricao, id_endereco_almoxarifado, nvl(ativo,1) status",
                             "  from mavren_mat.endereco_almoxarifado", " where descricao = :enderecamento",
                             "   and codigo_almoxarifado = :codigo_almoxarifado"});
    query.paramByName(QStringLiteral("enderecamento")).setAsString(c.edit->field()->asString());
    query.paramByName(QStringLiteral("codigo_almoxarifado"))
        .setValue(c.row.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).value());
    query.open();
    // An unknown address is reported, and both the id and the typed text are cleared. The exit
    // then ends without Abort, so the focus may still leave the edit.
    if (query.isEmpty()) {
        messageBox(MessageKind::Error, {}, QStringLiteral("Endereçamento não cadastrado no Sistema!"));
        c.row.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).clear();
        c.row.fieldByName(QStringLiteral("ENDERECAMENTO")).clear();
        return;
    }
    // A known but inactive address (status 0) sends the focus back to the edit, and Abort stops
    // the exit. ID_ENDERECO_ALMOXARIFADO is not touched on this path.
    if (query.fieldByName(QStringLiteral("status")).asFloat() == 0) {
        messageBox(MessageKind::Error, {},
                   QStringLiteral("ATENÇÃO: Endereçamento ") + c.edit->field()->asString()
                       + QStringLiteral(", não está ativo no Sistema. Por favor verifique!"));
        c.edit->setFocus(Qt::OtherFocusReason);
        throw mavren::Abort();
    }
    // Only a known, active address reaches here; its id goes into ID_ENDERECO_ALMOXARIFADO beside
    // the typed description.
    c.row.fieldByName(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"))
        .setValue(query.fieldByName(QStringLiteral("id_endereco_almoxarifado")).value());
}

} // namespace

// Lays the rows out top to bottom in tab order. addRowCodeEdit returns the code edit and hands
// back its search button through its last argument.
TF_SuprimentosDetalheEnderecamento::TF_SuprimentosDetalheEnderecamento(QWidget* parent, mavren::db::DataSource* source,
                                                                       Query* material)
    : MaterialRowDialog(parent, source, material)
{
    setObjectName(QStringLiteral("F_SuprimentosDetalheEnderecamento"));
    setWindowTitle(QStringLiteral("Detalhes Endereçamento"));
    auto* form = new QFormLayout(clientArea());
    DBEdit1 = addRowCodeEdit(form, "DBEdit1", QStringLiteral("Almoxarifado"), QStringLiteral("CODIGO_ALMOXARIFADO"),
                             "b_almoxarifado", QStringLiteral("NOME"), &b_almoxarifado);
    // With no description field, the address edit holds the description text itself, which
    // addressExit resolves to an id.
    DBEdit2 = addRowCodeEdit(form, "DBEdit2", QStringLiteral("Endereçamento"), QStringLiteral("ENDERECAMENTO"),
                             "b_enderecamento", QString(), &b_enderecamento);
    DBEdit11 = addRowCodeEdit(form, "DBEdit11", QStringLiteral("Unidade Medida"),
                              QStringLiteral("CODIGO_UNIDADE_MEDIDA"), "b_unidade",
                              QStringLiteral("DESCRICAO_UNIDADE_MEDIDA"), &b_unidade);
    addRowEdit(form, "DBEditEstoqueMinimo", QStringLiteral("Estoque Mínimo"), QStringLiteral("ESTOQUE_MINIMO"));
    addRowEdit(form, "DBEditEstoqueMaximo", QStringLiteral("Estoque Máximo"), QStringLiteral("ESTOQUE_MAXIMO"));
    // Built by hand as a row with no separate label, bound to ATIVO of the same source.
    DBCheckBoxAtivo = new mavren::ui::DataCheckBox(QStringLiteral("Ativo"), clientArea());
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    DBCheckBoxAtivo->setDataSource(source);
    DBCheckBoxAtivo->setDataField(QStringLiteral("ATIVO"));
    form->addRow(DBCheckBoxAtivo);
    DBEdit3 = addRowCodeEdit(form, "DBEdit3", QStringLiteral("Identificação"), QStringLiteral("CODIGO_IDENTIFICACAO"),
                             "b_identificacao", QStringLiteral("DESCRICAO_IDENTIFICACAO"), &b_identificacao);
    // The storage row's own class, which its update object writes.
    DBRadioGroupXYZ = new mavren::ui::DataRadioGroup(QStringLiteral("Classificação"), clientArea());
    DBRadioGroupXYZ->setObjectName(QStringLiteral("DBRadioGroupXYZ"));
    DBRadioGroupXYZ->setItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    DBRadioGroupXYZ->setColumns(3);
    DBRadioGroupXYZ->setDataSource(source);
    DBRadioGroupXYZ->setDataField(QStringLiteral("XYZ"));
    form->addRow(DBRadioGroupXYZ);

    // Each entry ties an edit and its button to a search and an exit handler. The storeroom search
    // filters by :wordsearch and by the user's company permission, and it orders by name.
    attachLookups(this,
                  {{"DBEdit1",
                    "b_almoxarifado",
                    {LookupSearch::Dialog::Global,
                     {"SELECT Nome \"Nome\", codigo_almoxarifado \"Código\"", "  FROM mavren_mat.v_almoxarifado",
                      " WHERE Nome like :wordsearch", "   AND mavren.permissao_empresa(codigo_empresa) = 1",
                      " ORDER BY \"Nome\""},
                     2,
                     true},
                    storeroomExit},
                   {"DBEdit2",
                    "b_enderecamento",
                    {LookupSearch::Dialog::ByColumn,
                     {"SELECT Descricao \"Descrição\"", "  FROM mavren_mat.endereco_almoxarifado",
                      " WHERE codigo_almoxarifado = :codigo_almoxarifado", "   and ativo = 1"},
                     1,
                     false,
                     1,
                     [](Query& search, Query& row) {
                         // The address search lists only active addresses. This hook copies the
                         // row's storeroom code into the search's parameter.
                         search.paramByName(QStringLiteral("codigo_almoxarifado"))
                             .setValue(row.fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).value());
                     }},
                    addressExit},
                   unitLookup("DBEdit11", "b_unidade", "descricao_unidade_medida"),
                   identificationLookup("DBEdit3", "b_identificacao", "Descricao_Identificacao")});
    resize(560, 380);
}

// Settles which controls are live before the base's show runs, so the base sees the chosen
// FirstTabField.
void TF_SuprimentosDetalheEnderecamento::FormShow()
{
    // The storeroom is the key of a saved storage row.
    const bool inserting = MainTable && MainTable->state() == Query::State::Insert;
    // The storeroom edit and its button are enabled only for a row in Insert state; with no
    // MainTable, both are disabled.
    DBEdit1->setEnabled(inserting);
    b_almoxarifado->setEnabled(inserting);
    // On insert, the first focus goes to the storeroom; otherwise it goes to the address, since
    // the storeroom cannot be edited then.
    FirstTabField = inserting ? DBEdit1 : DBEdit2;
    MaterialRowDialog::FormShow();
}

void TF_SuprimentosDetalheEnderecamento::B_GravaClick()
{
    // The base saves first; if it throws, the re-read below does not run.
    MaterialRowDialog::B_GravaClick();
    // The storage query takes the material through the parameter "material", not CODIGO_MATERIAL
    // as the observation dialog's does.
    reopenForMaterial(QStringLiteral("material"));
}
