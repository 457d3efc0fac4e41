// The material editor's commit hook and the handlers of its child datasets: what a save of the
// material does inside its transaction, and the defaults and checks of the rows that the row
// dialogs edit.
#include "supplies/U_SuprimentosDetalhe.h"

#include "framework/U_Global_Routines.h"
#include "framework/save_lookups.h"
#include "integration/Webhooks.API.Produtos.h"
#include "integration/delivery_scope.h"
#include "supplies/U_Suprimentos.h"

#include "platform/db/abort.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/data/data_radio_group.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

#include <memory>
#include <stdexcept>

using mavren::db::Field;
using mavren::db::Query;
using mavren::ui::messageBox;
using mavren::ui::MessageKind;

namespace {

// A field of a row dialog that is open now, found by the dialog's and the field's names.
QWidget* dialogField(const char* dialogName, const char* field)
{
    // Walks the top-level windows and stops at the first visible one with the dialog's name,
    // returning its child of that name. It returns nullptr when no such dialog is open, and also
    // when that dialog has no such child; in that case no other window is tried.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(dialogName) && window->isVisible())
            return window->findChild<QWidget*>(QLatin1String(field));
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- commit hook

void TF_SuprimentosDetalhe::CommitSuprimento(std::uint8_t operation)
{
    // Only operation 0 runs the hook; any other value leaves the save untouched.
    if (operation != 0)
        return;
    // The steps run in this order. The code and kind are locked, the family's suppliers are
    // linked, the default unit is required (only when Tag is 0), and the product is posted last.
    // An Abort from requireDefaultUnit therefore stops the hook before anything is sent to the
    // webhook.
    lockCodeAndKind();
    linkFamilySuppliers();
    if (Tag == 0)
        requireDefaultUnit();
    postProduct();
}

// The kind and code can no longer be changed. The code edit is also repainted with the window
// colour so it looks read-only. Grava undoes this through unlockCodeAndKind when the save of a new
// record fails.
void TF_SuprimentosDetalhe::lockCodeAndKind()
{
    rgTipoMaterial->setReadOnly(true);
    DBEdit1->setEnabled(false);
    QPalette palette = DBEdit1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    DBEdit1->setPalette(palette);
}

// Gives a material with no supplier rows one link per supplier of its family and group. A material
// that already has any supplier row is left as it is.
void TF_SuprimentosDetalhe::linkFamilySuppliers()
{
    Query& material = *MainTable;
    const auto reopen = [&] {
        Q_Fornecimento->close();
        Q_Fornecimento->paramByName(QStringLiteral("codigo_material"))
            .setAsFloat(material.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
        Q_Fornecimento->open();
    };
    // The first reopen shows whether the material has supplier rows yet; the second, after the
    // insert, loads the links just written.
    reopen();
    if (!Q_Fornecimento->isEmpty())
        return;
    // Each link takes a new sequence number, and its supplier's material code is the material's
    // own code. Its description and unit are copied from the material. The NOT EXISTS skips
    // suppliers already linked, so running it twice adds no duplicates.
    auto insertLinks = newStatement({
        "INSERT /*PRG# 1733*/ INTO MAVREN_MAT.Material_Fornecedor (sequencial_material_fornecedor, codigo_fornecedor, "
        "codigo_material,",
        "descricao, codigo_unidade_medida, codigo_material_fornecedor)",
        "SELECT mavren_mat.sq_material_fornecedor.nextval, gf.codigo_fornecedor, :codigo_material,",
        ":descricao, :codigo_unidade_medida, :codigo_material",
        "FROM MAVREN_MAT.Grupo_Fornecedor gf",
        "WHERE gf.codigo_familia = :codigo_familia",
        "AND gf.codigo_grupo   = :codigo_grupo",
        "AND NOT EXISTS (select 1 from mavren_mat.material_fornecedor mf",
        "where mf.codigo_material            = :codigo_material",
        "and mf.codigo_fornecedor          = gf.codigo_fornecedor)",
    });
    // Null fields bind as a null parameter. A null family or group then compares equal to no row
    // in SQL, so nothing is inserted.
    const auto number = [&](const char* field) {
        const Field& f = material.fieldByName(QString::fromLatin1(field));
        return f.isNull() ? QVariant() : QVariant(f.asFloat());
    };
    insertLinks->paramByName(QStringLiteral("codigo_familia")).setValue(number("CODIGO_FAMILIA"));
    insertLinks->paramByName(QStringLiteral("codigo_grupo")).setValue(number("CODIGO_GRUPO"));
    insertLinks->paramByName(QStringLiteral("codigo_material")).setValue(number("CODIGO_MATERIAL"));
    insertLinks->paramByName(QStringLiteral("descricao"))
        .setAsString(material.fieldByName(QStringLiteral("NOME")).asString());
    insertLinks->paramByName(QStringLiteral("codigo_unidade_medida"))
        .setAsString(material.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString());
    // The insert can add zero rows, for example when the group has no suppliers; Q_Fornecimento
    // then stays empty.
    insertLinks->exec();
    reopen();
}

// Looks for a conversion row of the material with unidade_default = 1. With none, it shows the
// error and throws Abort, which ends the commit hook.
void TF_SuprimentosDetalhe::requireDefaultUnit()
{
    auto defaultUnit = newStatement({"SELECT /*PRG# 1733*/ * FROM MAVREN_MAT.Conversao_Unidade",
                                     "WHERE (codigo_material = :material", "AND  unidade_default = 1)"});
    defaultUnit->paramByName(QStringLiteral("material"))
        .setAsFloat(MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    defaultUnit->open();
    if (!defaultUnit->isEmpty())
        return;
    messageBox(MessageKind::Error, {}, QStringLiteral("É necessário ter uma unidade conversão marcada como default !"));
    throw mavren::Abort();
}

// The delivery scope and save lookups live across the whole base save, so the catch below can ask
// whether any delivery already went out.
void TF_SuprimentosDetalhe::Grava()
{
    mavren::integration::DeliveryScope deliveries;
    mavren::framework::SaveLookups lookups;
    try {
        TF_DetailGrid2::Grava();
    } catch (...) {
        // A failed save of a new record gives back the code and kind fields that lockCodeAndKind
        // locked, so the user can correct them and save again.
        if (MainTable && MainTable->isNewRecord())
            unlockCodeAndKind();
        // With nothing delivered, the original exception goes up unchanged. Otherwise it is
        // replaced by a runtime_error carrying the text that deliveries.undone returns for it.
        if (!deliveries.delivered())
            throw;
        throw std::runtime_error(deliveries.undone(std::current_exception()).toStdString());
    }
}

// Posts the material to the product webhook only when the integration is active, the operation is
// "I" or "U", and EnviaWebHooks is "S". Any std::exception raised here, including a refused post,
// comes out as a runtime_error with the "Erro ao comunicar com o WebHooks" prefix.
void TF_SuprimentosDetalhe::postProduct()
{
    try {
        if (!IntegracaoApiAtiva(QStringLiteral("ZelmarWebhooks"), QStringLiteral("Produtos")))
            return;
        if (Tipo_Operacao != QStringLiteral("I") && Tipo_Operacao != QStringLiteral("U"))
            return;
        if (EnviaWebHooks != QStringLiteral("S"))
            return;
        mavren::integration::TProdutos poster;
        const QString result = poster.Post_Produto(MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString(),
                                                   Tipo_Operacao, QStringLiteral("N"));
        // Any answer other than "OK" becomes the exception's message, which fails the save.
        if (result != QStringLiteral("OK"))
            throw std::runtime_error(result.toStdString());
        // Cleared only after an accepted post, so a later commit does not post again until
        // something sets the flag back to "S".
        EnviaWebHooks = QStringLiteral("N");
    } catch (const std::exception& e) {
        throw std::runtime_error("Erro ao comunicar com o WebHooks " + std::string(e.what()));
    }
}

// ---------------------------------------------------------------- child datasets

void TF_SuprimentosDetalhe::installChildHandlers()
{
    // Adapts a member function to the dataset's handler signature; the Query argument is ignored
    // because each handler knows its own dataset.
    const auto on = [this](Query* q, Query::Event event, void (TF_SuprimentosDetalhe::*handler)()) {
        q->setHandler(event, [this, handler](Query&) { (this->*handler)(); });
    };
    on(Q_Conversao_Unidade, Query::Event::AfterInsert, &TF_SuprimentosDetalhe::Q_Conversao_UnidadeAfterInsert);
    on(Q_Conversao_Unidade, Query::Event::BeforePost, &TF_SuprimentosDetalhe::Q_Conversao_UnidadeBeforePost);
    on(Q_Fornecimento, Query::Event::AfterInsert, &TF_SuprimentosDetalhe::Q_FornecimentoAfterInsert);
    on(Q_Fornecimento, Query::Event::BeforePost, &TF_SuprimentosDetalhe::Q_FornecimentoBeforePost);
    on(Q_Enderecamento, Query::Event::AfterInsert, &TF_SuprimentosDetalhe::Q_EnderecamentoAfterInsert);
    on(Q_Enderecamento, Query::Event::BeforePost, &TF_SuprimentosDetalhe::Q_EnderecamentoBeforePost);
    // Equivalent units and observations get only defaults on insert and have no check before post.
    on(Q_Unidade_Equivalente, Query::Event::AfterInsert, &TF_SuprimentosDetalhe::Q_Unidade_EquivalenteAfterInsert);
    on(Q_Observacao_Material, Query::Event::AfterInsert, &TF_SuprimentosDetalhe::Q_Observacao_MaterialAfterInsert);
}

// A new conversion row belongs to the material and starts as not default; the user has to mark it.
void TF_SuprimentosDetalhe::Q_Conversao_UnidadeAfterInsert()
{
    Q_Conversao_Unidade->fieldByName(QStringLiteral("CODIGO_MATERIAL"))
        .setValue(MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    Q_Conversao_Unidade->fieldByName(QStringLiteral("unidade_default")).setValue(0.0);
}

void TF_SuprimentosDetalhe::Q_Conversao_UnidadeBeforePost()
{
    Query& q = *Q_Conversao_Unidade;
    const Field& defaultUnit = q.fieldByName(QStringLiteral("unidade_default"));
    // Only a unidade_default of exactly 1 gives "Sim"; null, 0 or any other value gives "Não".
    q.fieldByName(QStringLiteral("descricao_default"))
        .setValue(!defaultUnit.isNull() && defaultUnit.asFloat() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não"));
    const Field& factor = q.fieldByName(QStringLiteral("FATOR_CONVERSAO"));
    // A null factor, 0 or -2 aborts the post; 0.5 passes.
    if (factor.isNull() || factor.asFloat() <= 0) {
        mavren::ui::messageBox(MessageKind::Warning, QStringLiteral("Atenção"),
                               QStringLiteral("Atenção! O Fator de Conversão tem que ser maior que zero"));
        throw mavren::Abort();
    }
}

void TF_SuprimentosDetalhe::Q_FornecimentoAfterInsert()
{
    // A sequence value is taken on every insert, so a row cancelled later still uses up its
    // number.
    auto sequence = newStatement({"SELECT /*PRG# 1733*/ MAVREN_MAT.SQ_MATERIAL_FORNECEDOR.NEXTVAL RESULT FROM DUAL"});
    sequence->open();
    Query& q = *Q_Fornecimento;
    const Field& codigo = MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL"));
    q.fieldByName(QStringLiteral("sequencial_material_fornecedor"))
        .setValue(sequence->fieldByName(QStringLiteral("RESULT")).value());
    q.fieldByName(QStringLiteral("codigo_material")).setValue(codigo.value());
    // The supplier's material code starts as the material's own code, the same default the family
    // link insert uses.
    q.fieldByName(QStringLiteral("CODIGO_MATERIAL_FORNECEDOR")).setAsString(codigo.asString());
}

// Rejects a second row with the same material, supplier and supplier's material code. The row's
// own sequencial is excluded, so posting an edited row does not find itself.
void TF_SuprimentosDetalhe::Q_FornecimentoBeforePost()
{
    Query& q = *Q_Fornecimento;
    auto duplicate = newStatement(
        {"select 1", "from mavren_mat.material_fornecedor", "where codigo_material = :codigo_material",
         "and codigo_fornecedor = :codigo_fornecedor", "and codigo_material_fornecedor = :codigo_material_fornecedor",
         "and sequencial_material_fornecedor <> :sequencial_material_fornecedor"});
    for (const char* name : {"codigo_material", "codigo_fornecedor", "sequencial_material_fornecedor"}) {
        const Field& f = q.fieldByName(QString::fromLatin1(name));
        // Null numbers bind as null and match no row, so a row with a null supplier is never
        // reported as a duplicate.
        duplicate->paramByName(QString::fromLatin1(name)).setValue(f.isNull() ? QVariant() : QVariant(f.asFloat()));
    }
    duplicate->paramByName(QStringLiteral("codigo_material_fornecedor"))
        .setAsString(q.fieldByName(QStringLiteral("codigo_material_fornecedor")).asString());
    duplicate->open();
    if (duplicate->isEmpty())
        return;
    messageBox(MessageKind::Error, {},
               QStringLiteral("Atenção! Este material já está cadastrado para este fornecedor! Por favor, verifique!"));
    throw mavren::Abort();
}

void TF_SuprimentosDetalhe::Q_EnderecamentoAfterInsert()
{
    Query& q = *Q_Enderecamento;
    Query& m = *MainTable;
    q.fieldByName(QStringLiteral("codigo_material")).setValue(m.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    // New addressing rows start active, with minimum and maximum stock 0, and copy the material's
    // identification and XYZ values.
    q.fieldByName(QStringLiteral("estoque_minimo")).setValue(0.0);
    q.fieldByName(QStringLiteral("estoque_maximo")).setValue(0.0);
    q.fieldByName(QStringLiteral("ativo")).setValue(1.0);
    for (const char* name : {"CODIGO_IDENTIFICACAO", "XYZ", "DESCRICAO_IDENTIFICACAO"})
        q.fieldByName(QString::fromLatin1(name)).setValue(m.fieldByName(QString::fromLatin1(name)).value());
}

void TF_SuprimentosDetalhe::Q_EnderecamentoBeforePost()
{
    Query& q = *Q_Enderecamento;
    const QVariant storeroom = q.fieldByName(QStringLiteral("codigo_almoxarifado")).value();
    // The storeroom must exist in the view and belong to a company for which
    // mavren.permissao_empresa returns 1.
    auto allowed = newStatement({"select 1 from mavren_mat.v_almoxarifado",
                                 "where codigo_almoxarifado = :codigo_almoxarifado",
                                 "and mavren.permissao_empresa(codigo_empresa) = 1"});
    allowed->paramByName(QStringLiteral("codigo_almoxarifado")).setValue(storeroom);
    allowed->open();
    if (allowed->isEmpty()) {
        messageBox(MessageKind::Error, {},
                   QStringLiteral("ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão !"));
        // Focus goes to the dialog's storeroom field only if that dialog is open; the post is
        // refused either way.
        focusIfPossible(dialogField("F_SuprimentosDetalheEnderecamento", "DBEdit1"));
        throw mavren::Abort();
    }
    // The address as the dialog shows it; without the dialog, as the row holds it.
    QWidget* field = dialogField("F_SuprimentosDetalheEnderecamento", "DBEdit2");
    // The cast gives null when the field is missing or is not a line edit, and then the row's
    // ENDERECAMENTO is used.
    const auto* edit = qobject_cast<QLineEdit*>(field);
    const QString address = edit ? edit->text() : q.fieldByName(QStringLiteral("ENDERECAMENTO")).asString();
    auto addressQuery = newStatement({"select id_endereco_almoxarifado, nvl(ativo,1) status",
                                      "from mavren_mat.endereco_almoxarifado", "where descricao = :enderecamento",
                                      "and codigo_almoxarifado = :codigo_almoxarifado"});
    addressQuery->paramByName(QStringLiteral("enderecamento")).setAsString(address);
    addressQuery->paramByName(QStringLiteral("codigo_almoxarifado")).setValue(storeroom);
    addressQuery->open();
    // An address not registered for the storeroom is accepted; the row just keeps no address id.
    if (addressQuery->isEmpty()) {
        q.fieldByName(QStringLiteral("id_endereco_almoxarifado")).clear();
        return;
    }
    // nvl(ativo,1) treats a null ativo as active, so only an explicit 0 refuses the post.
    if (addressQuery->fieldByName(QStringLiteral("status")).asFloat() == 0) {
        messageBox(MessageKind::Error, {},
                   QStringLiteral("ATENÇÃO: Endereçamento ") + address
                       + QStringLiteral(", não está ativo no Sistema. Por favor verifique!"));
        focusIfPossible(field);
        throw mavren::Abort();
    }
    // If several addresses share the description, the id comes from the first row the query
    // returns.
    q.fieldByName(QStringLiteral("id_endereco_almoxarifado"))
        .setValue(addressQuery->fieldByName(QStringLiteral("id_endereco_almoxarifado")).value());
}

void TF_SuprimentosDetalhe::Q_Unidade_EquivalenteAfterInsert()
{
    Query& q = *Q_Unidade_Equivalente;
    // The id is taken from the sequence on insert, and the factor starts at 0 with conversion
    // method "E".
    q.fieldByName(QStringLiteral("id_unidade_equivalente"))
        .setValue(ProximoSequencial(QStringLiteral("mavren_mat.sq_unidade_equivalente")));
    q.fieldByName(QStringLiteral("codigo_material"))
        .setValue(MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    q.fieldByName(QStringLiteral("fator_conversao")).setValue(0.0);
    q.fieldByName(QStringLiteral("metodo_conversao_unidade")).setValue(QStringLiteral("E"));
}

void TF_SuprimentosDetalhe::Q_Observacao_MaterialAfterInsert()
{
    Query& q = *Q_Observacao_Material;
    // The observation gets its id from the sequence and the material's code as soon as it is
    // inserted.
    q.fieldByName(QStringLiteral("ID_OBSERVACAO_MATERIAL"))
        .setValue(ProximoSequencial(QStringLiteral("MAVREN_MAT.SQ_OBSERVACAO_MATERIAL")));
    q.fieldByName(QStringLiteral("CODIGO_MATERIAL"))
        .setValue(MainTable->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
}
