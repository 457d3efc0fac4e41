/*
 * Builds and runs the sales-product part of the material editor: a cached-updates query of the
 * products of the editor's material, with insert, modify and delete statements, a statement that
 * copies chosen values to the material's other products, and a panel with line and ICMS-group code
 * edits plus a generate/update button. Ticking the billing box saves the material and then either
 * starts a new product row with defaults or deletes the existing product. The button saves the
 * material, posts the product and runs a server procedure, in a transaction of its own when none
 * is open. Query event handlers fill a new row from the material, complete fiscal and stored
 * fields before posting, and after posting push values to the other products and copy the fiscal
 * class back to the material.
 */
#include "supplies/sales_product.h"

#include "framework/C_DetailGrid2.h"
#include "framework/U_Global_Routines.h"
#include "supplies/code_edit_row.h"

#include "platform/db/abort.h"
#include "platform/db/data_source.h"
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/update_sql.h"
#include "platform/ui/control_exit.h"
#include "platform/ui/data/data_check_box.h"
#include "platform/ui/data/data_edit.h"
#include "platform/ui/event_guard.h"
#include "platform/ui/message_box.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using mavren::db::Field;
using mavren::db::Query;

namespace {

// The button's caption also acts as state: `generateProduct` compares the text with
// GenerateCaption to choose its message, and `updateControls` sets it.
const QString GenerateCaption = QStringLiteral("Gerar Produto");
const QString UpdateCaption = QStringLiteral("Atualizar Produto");

// The product columns that the insert and the modify statement write, in their order.
const QStringList ProductColumns = {
    "SEQUENCIAL_PRODUTO",
    "CODIGO_PRODUTO",
    "SEQUENCIAL_LINHA",
    "CLASSIFICACAO_FISCAL",
    "CODIGO_UNIDADE_MEDIDA",
    "CODIGO_IDENTIFICACAO",
    "ALIQUOTA_ICMS",
    "PESO_BRUTO",
    "PESO_LIQUIDO",
    "ESPECIE_VOLUME",
    "MARCA",
    "DESCRICAO",
    "SEQUENCIAL_GRUPO_ICMS",
    "DESCRICAO_FATURAMENTO",
    "CODIGO_SITUACAO_TRIBUTARIA",
    "TIPO",
    "DESCRICAO_EXPORTACAO",
    "SIF",
    "QUANTIDADE_CAIXA",
    "QUANTIDADE_CAIXA_PALLET",
    "SITUACAO",
    "USUARIO_APROVACAO",
    "DIAS_VALIDADE",
    "DIAS_INCUBACAO",
    "CODIGO_ALMOXARIFADO",
    "CODIGO_material",
    "CODIGO_UNIDADE_PESO",
    "ROMANEIO_COMPOSICAO",
    "ID_TAMANHO",
    "EMBALAGEM",
    "VOLUME",
    "CODIGO_BARRA",
    "PADRAO_CODIGO_BARRA",
    "SUBSTITUICAO_PIS_COFINS",
    "METODO_CONVERSAO_UNIDADE",
    "ID_EMBALAGEM",
    "ID_CLASSIFICACAO_FISCAL",
    "SUBSTITUICAO_RETENCAO",
    "VALOR_UNITARIO_RETENCAO",
    "ALIQUOTA_RETENCAO",
    "DESCONTA_DIFERENCA_ICMS",
    "EMBALAGEM_INDIVIDUAL",
    "EMBALAGEM_COLETIVA",
    "REGISTRO_ROTULO",
    "DESCRICAO_MINISTERIO",
    "CONVERTE_CAIXA",
    "QUANTIDADE_EMBALAGEM",
    "TEMPO_INCUBACAO",
    "DESCRICAO_CERTIFICADO",
    "NBM",
    "tipo_frete",
    "COMESTIVEL",
    "CREDITO_PRESUMIDO",
    "OBSERVACAO",
    "TIPO_CLASSIFICACAO",
    "DESCRICAO_ETIQUETA",
    "UTILIZA_PAGAMENTO_ICMS",
    "ID_TIPO_CONSERVACAO",
    "SEXO",
    "PERMITE_CARREGAR_PRODUCAO_DIA",
    "REGISTRO_MINISTERIO",
    "CODIGO_TIPO_EMBALAGEM",
    "ID_GRUPO",
    "TARA_PRODUCAO",
    "PRINCIPAL",
    "quantidade_minima_pecas",
    "quantidade_maxima_pecas",
    "NATUREZA",
    "CODIGO_INAC",
    "RENDIMENTO_PADRAO",
    "PERMITE_PESO_PADRAO",
    "HAM",
    "EMITIR_ETIQUETA",
    "UNIDADE_MEDIDA_INDEA",
    "CODIGO_EMBALAGEM_INDEA",
    "ID_FICHA_TECNICA",
    "ID_INSPECAO_FEDERAL",
    "DESTACA_IPI_BASE_CALCULO_ICMS",
    "PERMITE_PEDIDO_SEM_LEITOR",
    "MOVIMENTACAO_PRODUCAO",
    "TIPO_UNIDADE_EXPEDICAO",
    "TARA_CARRETILHA",
    "TARA_GANCHEIRA",
    "APURACAO_QUANTIDADE_EXPEDIDA",
    "RENDIMENTO_COMPOSTO",
    "FATOR_RASTREABILIDADE_DESOSSA",
    "UTILIZA_GANCHEIRA",
    "VALIDA_PRODUCAO_PESO_PADRAO",
    "VARIACAO_PESO_PADRAO_MINIMO",
    "VARIACAO_PESO_PADRAO_MAXIMO",
    "PERCENTUAL_LIMITE_PESO",
    "TIPO_PESO_PADRAO",
    "CPE",
    "LIMITE_PESO_MINIMO",
    "LIMITE_PESO_MAXIMO",
    "PERTENCE_VARIAS_FAMILIAS",
    "FORMA_EXPEDICAO_PADRAO",
    "EXIGE_EXPEDIR_TODAS_ETIQUETAS",
    "MULTIPLAS_ETQ_EXPEDICAO",
    "IMPRIMIR_ETIQUETA_PRODUCAO",
    "EPDV_QUANTIDADE_SECUNDARIA",
    "ID_LAYOUT_ETQ_INTERNA",
    "FORMA_MOVIMENTACAO",
    "TIPO_PECA",
    "INF_PESO_BRUTO_FECHA_ROMANEIO",
    "ENDERECAR_AUTOMATICAMENTE",
    "ID_CAMARA",
    "ID_ENDERECO_ALMOXARIFADO",
    "TARA_VARA",
    "VALIDAR_LIMITE_PESO",
    "TIPO_LIMITE_PESO",
    "PESO_EXPED_MINIMO",
    "PESO_EXPED_MAXIMO",
    "UTILIZA_RECIPIENTE_INDUSTRIAL",
    "INGREDIENTES",
    "EXIGE_ETIQUETA_INTERNA",
    "CODIGO_MARCA",
    "ID_TIPO_ITEM_EFD",
    "CODIGO_FAMILIA",
    "CODIGO_GRUPO",
};

// The columns that only the insert writes: the modify leaves them as they are.
const QStringList InsertOnlyColumns = {
    "ID_GENERO_ITEM",     "ID_CLASSIFICACAO_ITEM_NFE", "CODIGO_EX_IPI",        "CODIGO_LST",   "ALIQUOTA_ICMS_INTERNO",
    "CODIGO_PRODUTO_ANP", "DESCRICAO_PRODUTO_ANP",     "ANP_PERCENTUAL_MIXGN", "FORMA_COMPRA",
};

// Product fields a new row takes from the material's field of the same name.
const QStringList FromMaterial = {
    "codigo_material",
    "codigo_almoxarifado",
    "classificacao_fiscal",
    "codigo_unidade_medida",
    "peso_bruto",
    "peso_liquido",
    "CODIGO_BARRA",
    "PADRAO_CODIGO_BARRA",
    "DESTACA_IPI_BASE_CALCULO_ICMS",
    "CODIGO_IDENTIFICACAO",
    "CODIGO_GRUPO",
    "CODIGO_FAMILIA",
    "CODIGO_MARCA",
    "ID_TIPO_ITEM_EFD",
    "ID_GENERO_ITEM",
    "ID_CLASSIFICACAO_ITEM_NFE",
    "CODIGO_EX_IPI",
    "CODIGO_LST",
    "ALIQUOTA_ICMS_INTERNO",
    "CODIGO_PRODUTO_ANP",
    "DESCRICAO_PRODUTO_ANP",
    "ANP_PERCENTUAL_MIXGN",
    "FORMA_COMPRA",
    "SEQUENCIAL_GRUPO_ICMS",
};

// Product fields a new row starts with at 0.
const QStringList Zeros = {
    "tributa_ipi",
    "aliquota_ipi",
    "substituicao_pis_cofins",
    "substituicao_retencao",
    "volume",
    "romaneio_composicao",
    "desconta_diferenca_icms",
    "credito_presumido",
    "comestivel",
    "embalagem_individual",
    "embalagem_coletiva",
    "utiliza_pagamento_icms",
    "PERMITE_CARREGAR_PRODUCAO_DIA",
    "TARA_PRODUCAO",
    "RENDIMENTO_PADRAO",
    "PERMITE_PESO_PADRAO",
    "EMITIR_ETIQUETA",
    "TARA_GANCHEIRA",
    "TARA_CARRETILHA",
    "APURACAO_QUANTIDADE_EXPEDIDA",
    "RENDIMENTO_COMPOSTO",
    "FATOR_RASTREABILIDADE_DESOSSA",
    "UTILIZA_GANCHEIRA",
    "VALIDA_PRODUCAO_PESO_PADRAO",
    "VARIACAO_PESO_PADRAO_MINIMO",
    "VARIACAO_PESO_PADRAO_MAXIMO",
    "PERCENTUAL_LIMITE_PESO",
    "PERTENCE_VARIAS_FAMILIAS",
    "EXIGE_EXPEDIR_TODAS_ETIQUETAS",
    "MULTIPLAS_ETQ_EXPEDICAO",
    "ENDERECAR_AUTOMATICAMENTE",
    "TARA_VARA",
    "VALIDAR_LIMITE_PESO",
    "UTILIZA_RECIPIENTE_INDUSTRIAL",
    "MULTIPLAS_ETQ_EXPEDICAO_IMP",
    "EXIGE_ETIQUETA_INTERNA",
};

// The product's values that Q_AlteraProdutos passes to the other products, in its order.
const QStringList OtherProductsColumns = {
    "ALIQUOTA_IPI",
    "PESO_BRUTO",
    "PESO_LIQUIDO",
    "ESPECIE_VOLUME",
    "SEQUENCIAL_GRUPO_ICMS",
    "ROMANEIO_COMPOSICAO",
    "SUBSTITUICAO_RETENCAO",
    "VALOR_UNITARIO_RETENCAO",
    "ALIQUOTA_RETENCAO",
    "VOLUME",
    "TRIBUTA_IPI",
    "DESTACA_IPI_BASE_CALCULO_ICMS",
    "SUBSTITUICAO_PIS_COFINS",
    "DESCONTA_DIFERENCA_ICMS",
    "PERCENTUAL_LIMITE_PESO",
    "ID_CLASSIFICACAO_FISCAL",
};

// What a column's value is in the statements: its parameter, or the expression the design has.
QString valueOf(const QString& column)
{
    // Names are compared in upper case because the lists mix cases. A null ALIQUOTA_ICMS,
    // DIAS_VALIDADE or DIAS_INCUBACAO is written as 0 through DECODE. SITUACAO and
    // USUARIO_APROVACAO are always written as the literal 0, whatever the field holds.
    const QString upper = column.toUpper();
    if (upper == QStringLiteral("ALIQUOTA_ICMS"))
        return QStringLiteral("DECODE(:ALIQUOTA_ICMS, NULL, 0, :ALIQUOTA_ICMS)");
    if (upper == QStringLiteral("DIAS_VALIDADE"))
        return QStringLiteral("DECODE(:DIAS_VALIDADE,NULL,0,:DIAS_VALIDADE)");
    if (upper == QStringLiteral("DIAS_INCUBACAO"))
        return QStringLiteral("DECODE(:DIAS_INCUBACAO,NULL,0,:DIAS_INCUBACAO)");
    if (upper == QStringLiteral("SITUACAO") || upper == QStringLiteral("USUARIO_APROVACAO"))
        return QStringLiteral("0");
    // Every other column is bound to a parameter of the same name in its original case; for
    // example, "tipo_frete" gives ":tipo_frete".
    return u':' + column;
}

QStringList insertSql()
{
    // The insert writes both lists, while the modify writes only ProductColumns, so the
    // insert-only columns keep their stored values on update.
    const QStringList columns = ProductColumns + InsertOnlyColumns;
    QStringList values;
    for (const QString& column : columns)
        values << valueOf(column);
    QStringList lines{QStringLiteral("insert into MAVREN_VEN.PRODUTO"), QStringLiteral("  (")};
    lines << QStringLiteral("   ") + columns.join(QStringLiteral(",\n   ")) << QStringLiteral("  )")
          << QStringLiteral("values") << QStringLiteral("  (")
          << QStringLiteral("   ") + values.join(QStringLiteral(",\n   ")) << QStringLiteral("  )");
    // The joined column and value entries contain embedded newlines, so joining everything and
    // splitting again yields exactly one string per SQL line.
    return lines.join(u'\n').split(u'\n');
}

QStringList modifySql()
{
    QStringList lines{QStringLiteral("update MAVREN_VEN.PRODUTO"), QStringLiteral("set")};
    // Every line except the last gets a trailing comma; with columns A, B and C this gives "A =
    // :A,", "B = :B," and "C = :C".
    for (qsizetype i = 0; i < ProductColumns.size(); ++i)
        lines << QStringLiteral("  %1 = %2%3")
                     .arg(ProductColumns[i], valueOf(ProductColumns[i]),
                          i + 1 < ProductColumns.size() ? QStringLiteral(",") : QString());
    // The row is located by the OLD_ value of its key, which is the value the row had before the
    // edit.
    lines << QStringLiteral("where") << QStringLiteral("  SEQUENCIAL_PRODUTO = :OLD_SEQUENCIAL_PRODUTO");
    return lines;
}

bool isBlank(const Field& field)
{
    // An empty string is treated the same as null.
    return field.isNull() || field.asString().isEmpty();
}

void setColor(QWidget* control, QPalette::ColorRole role)
{
    QPalette palette = control->palette();
    // The colour comes from a default-constructed QWidget's palette, not the control's own, and is
    // placed in Base. Enabled edits get Base; disabled ones get Window, so a disabled edit takes
    // the background's colour.
    palette.setColor(QPalette::Base, QWidget().palette().color(role));
    control->setPalette(palette);
}

} // namespace

SalesProduct::SalesProduct(const SalesProductEditor& editor)
    : QObject(editor.form), m_form(editor.form), m_editor(editor)
{
    setObjectName(QStringLiteral("SalesProduct"));
    // Data comes before controls because the code-edit rows bind to DSQ_Produto, which `buildData`
    // creates.
    buildData();
    buildControls(editor.page);
}

SalesProduct::~SalesProduct() = default;

QStringList SalesProduct::productSql()
{
    // `:CODIGO_MATERIAL` is set by `reopenProduct`. The (+) outer joins keep a product that has no
    // inspection, internal-label layout, chamber or warehouse address.
    return {
        "SELECT /*PRG# 1733*/ V.*,",
        "I.CODIGO_INSPECAO,",
        "I.DESCRICAO DESCRICAO_CERTIFICADO_INSPECAO,",
        "LE.DESCRICAO Descricao_Layout_Etq_Interna ,",
        "C.CODIGO_CAMARA ,",
        "C.DESCRICAO DESCRICAO_CAMARA ,",
        "E.DESCRICAO DESCRICAO_ENDERECO  ,",
        "E.BUSCA CODIGO_ENDERECO",
        "FROM MAVREN_VEN.V_PRODUTO V,",
        "MAVREN_PEC.INSPECAO_FEDERAL I,",
        "MAVREN_VEN.LAYOUT_EXP LE   ,",
        "MAVREN_MAT.CAMARA C ,",
        "MAVREN_MAT.ENDERECO_ALMOXARIFADO E",
        "WHERE I.ID_INSPECAO_FEDERAL(+) = V.ID_INSPECAO_FEDERAL",
        "AND V.CODIGO_MATERIAL        = :CODIGO_MATERIAL",
        "AND V.ID_LAYOUT_ETQ_INTERNA = LE.ID_LAYOUT_EXP(+)",
        "AND V.ID_CAMARA             = C.ID_CAMARA(+)",
        "AND V.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO(+)",
    };
}

QStringList SalesProduct::otherProductsSql()
{
    QStringList lines;
    // Each line is "COLUMN = :COLUMN," with the name padded to 23 characters, and the first line
    // carries the update clause; for example, the first line is "update … set ALIQUOTA_IPI
    // = :ALIQUOTA_IPI,".
    for (qsizetype i = 0; i < OtherProductsColumns.size(); ++i)
        lines << QStringLiteral("%1%2 = :%3,")
                     .arg(i == 0 ? QStringLiteral("update /*PRG# 1733*/ MAVREN_VEN.PRODUTO  set ")
                                 : QStringLiteral("       "),
                          OtherProductsColumns[i].leftJustified(23), OtherProductsColumns[i]);
    // Removes the comma from the last column line, just before the where clause.
    lines.last().chop(1);
    lines << QStringLiteral("where SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    return lines;
}

void SalesProduct::buildData()
{
    // Every query, update object and data source here is created with this object as its parent.
    Q_Produto = new Query(this);
    Q_Produto->setObjectName(QStringLiteral("Q_Produto"));
    Q_Produto->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Produto->setSql(productSql());
    Upd_Produto = new mavren::db::UpdateSql(this);
    Upd_Produto->setObjectName(QStringLiteral("Upd_Produto"));
    Upd_Produto->setInsertSql(insertSql());
    Upd_Produto->setModifySql(modifySql());
    Upd_Produto->setDeleteSql(
        QStringList{"delete from MAVREN_VEN.PRODUTO", "where", "  SEQUENCIAL_PRODUTO = :OLD_SEQUENCIAL_PRODUTO"});
    // With cached updates on, the code below sends posted changes with `applyUpdates` and then
    // calls `commitUpdates` after success or `cancelUpdates` after a failure.
    Q_Produto->setCachedUpdates(true);
    Q_Produto->setUpdateObject(Upd_Produto);
    // These handlers need `material()`, so they throw a usage error if they run while the form or
    // its MainTable is gone.
    Q_Produto->setHandler(Query::Event::AfterInsert, [this](Query&) { Q_ProdutoAfterInsert(); });
    Q_Produto->setHandler(Query::Event::BeforePost, [this](Query&) { Q_ProdutoBeforePost(); });
    Q_Produto->setHandler(Query::Event::AfterPost, [this](Query&) { Q_ProdutoAfterPost(); });
    DSQ_Produto = new mavren::db::DataSource(this);
    DSQ_Produto->setObjectName(QStringLiteral("DSQ_Produto"));
    DSQ_Produto->setDataSet(Q_Produto);

    Q_AlteraProdutos = new Query(this);
    Q_AlteraProdutos->setObjectName(QStringLiteral("Q_AlteraProdutos"));
    Q_AlteraProdutos->setDatabaseName(QStringLiteral("Data_Base"));
    Q_AlteraProdutos->setSql(otherProductsSql());
}

void SalesProduct::buildControls(QWidget* page)
{
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("PanelProduto"));
    auto* form = new QFormLayout(panel);
    // Both code rows are bound to DSQ_Produto and pass 90 as their last argument.
    const CodeEditRow line = addCodeEditRow(form, QStringLiteral("Linha"), QStringLiteral("DBEdit35"), DSQ_Produto,
                                            QStringLiteral("CODIGO_LINHA"), QStringLiteral("DESCRICAO_LINHA"),
                                            QStringLiteral("b_linha"), 90);
    DBEdit35 = line.edit;
    b_linha = line.button;
    const CodeEditRow icms = addCodeEditRow(form, QStringLiteral("Grupo ICMS"), QStringLiteral("DBEdit39"), DSQ_Produto,
                                            QStringLiteral("CODIGO_GRUPO_ICMS"), QStringLiteral("DESCRICAO_GRUPO_ICMS"),
                                            QStringLiteral("SpeedButton8"), 90);
    DBEdit39 = icms.edit;
    SpeedButton8 = icms.button;
    SpeedButton7 = new QToolButton(panel);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setText(GenerateCaption);
    SpeedButton7->setToolButtonStyle(Qt::ToolButtonTextOnly);
    form->addRow(QString(), SpeedButton7);
    // The panel goes just before the last item of the page's box layout, or at position 0 when the
    // layout is empty; with any other layout it is not added to one.
    if (auto* box = qobject_cast<QBoxLayout*>(page->layout()))
        box->insertWidget(box->count() > 0 ? box->count() - 1 : 0, panel);

    connect(SpeedButton7, &QToolButton::clicked, this,
            mavren::ui::guarded(m_form.data(), [this] { SpeedButton7Click(); }));
    // `billing` may be null, in which case the billing switch has no handler here.
    if (m_editor.billing)
        connect(m_editor.billing, &QAbstractButton::clicked, this,
                mavren::ui::guarded(m_form.data(), [this] { DBCheckBox4Click(); }));
}

Query& SalesProduct::material() const
{
    // Throws when the form has gone or has no MainTable, so callers can rely on a valid reference.
    if (!m_form || !m_form->MainTable)
        throw mavren::db::UsageError(QStringLiteral("SalesProduct: no material"));
    return *m_form->MainTable;
}

mavren::db::Database& SalesProduct::database() const
{
    // The database is looked up by the query's database name in the default session.
    mavren::db::Database* db = mavren::db::Session::defaultSession()->findDatabase(Q_Produto->databaseName());
    if (!db)
        throw mavren::db::UsageError(QStringLiteral("SalesProduct: unknown database Data_Base"));
    return *db;
}

// ---------------------------------------------------------------- show

void SalesProduct::reopenProduct()
{
    // Closing first makes the new CODIGO_MATERIAL value take effect on the following open.
    Q_Produto->close();
    Q_Produto->paramByName(QStringLiteral("CODIGO_MATERIAL"))
        .setAsFloat(material().fieldByName(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    Q_Produto->open();
}

void SalesProduct::enableControls(bool enabled)
{
    // Only the two code edits are recoloured; the buttons are just enabled or disabled.
    for (QWidget* edit : {static_cast<QWidget*>(DBEdit35), static_cast<QWidget*>(DBEdit39)}) {
        edit->setEnabled(enabled);
        setColor(edit, enabled ? QPalette::Base : QPalette::Window);
    }
    b_linha->setEnabled(enabled);
    SpeedButton8->setEnabled(enabled);
    SpeedButton7->setEnabled(enabled);
}

void SalesProduct::updateControls()
{
    // Billing counts as on only when the field's text is exactly "1".
    const bool billingOn = material().fieldByName(QStringLiteral("HABILITA_FATURAMENTO")).asString() == u"1";
    enableControls(billingOn);
    // The caption reads "update" only when billing is on and an open product query holds a row;
    // every other case shows "generate".
    SpeedButton7->setText(billingOn && Q_Produto->isActive() && !Q_Produto->isEmpty() ? UpdateCaption
                                                                                      : GenerateCaption);
}

// ---------------------------------------------------------------- billing switch

void SalesProduct::DBCheckBox4Click()
{
    // Clicks are ignored while the form is hidden or another tab is current, so the switch acts
    // only from this page.
    if (!m_form || !m_form->isVisible() || m_editor.tabs->currentWidget() != m_editor.page)
        return;
    Query& m = material();
    // The switch's state is copied into the field by hand, and only while the material is being
    // edited.
    if (!m.isEditing())
        return;
    const bool ticked = m_editor.billing->isChecked();
    m.fieldByName(QStringLiteral("HABILITA_FATURAMENTO")).setValue(ticked ? QStringLiteral("1") : QStringLiteral("0"));
    // The material is saved before the product query is reopened for its code.
    m_editor.saveMaterial();
    reopenProduct();
    enableControls(ticked);
    // Ticked with no product starts a new unposted row; unticked with a product deletes it. The
    // other two combinations change nothing.
    if (ticked && Q_Produto->isEmpty()) {
        SpeedButton7->setText(GenerateCaption);
        startProduct();
    } else if (!ticked && !Q_Produto->isEmpty()) {
        mavren::db::Database& db = database();
        // A transaction is started only when none is open; an enclosing one is left for its owner
        // to commit or roll back.
        const bool own = !db.inTransaction();
        if (own)
            db.startTransaction();
        try {
            Q_Produto->deleteRecord();
            Q_Produto->applyUpdates();
            if (own)
                db.commit();
        } catch (...) {
            if (own && db.inTransaction())
                db.rollback();
            Q_Produto->cancelUpdates();
            throw;
        }
        // Runs only after the delete has been applied without an exception.
        Q_Produto->commitUpdates();
    }
}

void SalesProduct::startProduct()
{
    Q_Produto->insert();
    // `especie_volume` starts as a single space; `generateProduct` also fills a null one the same
    // way before posting.
    Q_Produto->fieldByName(QStringLiteral("especie_volume")).setValue(QStringLiteral(" "));

    auto familyLine = newStatement(
        {"SELECT /*PRG# 1733*/ LINHA.CODIGO_LINHA", "FROM MAVREN_VEN.LINHA, MAVREN_MAT.FAMILIA",
         "WHERE FAMILIA.SEQUENCIAL_LINHA = LINHA.SEQUENCIAL_LINHA", "AND FAMILIA.CODIGO_FAMILIA = :CODIGO_FAMILIA"});
    // The family code comes from the text of the editor's family edit.
    familyLine->paramByName(QStringLiteral("CODIGO_FAMILIA")).setAsString(m_editor.family->text());
    familyLine->open();
    if (!familyLine->isEmpty()) {
        Q_Produto->fieldByName(QStringLiteral("CODIGO_LINHA"))
            .setValue(familyLine->fieldByName(QStringLiteral("CODIGO_LINHA")).value());
        // The line lookup that the editor attached to the field fills the line's other columns.
        if (const mavren::ui::ExitHandler lookup = mavren::ui::exitHandler(DBEdit35))
            lookup(DBEdit35);
    } else {
        // When the family has no line, the code is cleared instead of keeping a value from
        // `Q_ProdutoAfterInsert`.
        Q_Produto->fieldByName(QStringLiteral("CODIGO_LINHA")).clear();
    }

    auto taxSituation = newStatement(
        {"SELECT /*PRG# 1733*/ MIN(codigo_situacao_tributaria) CODIGO FROM MAVREN_FIS.Situacao_Tributaria"});
    taxSituation->open();
    if (!taxSituation->fieldByName(QStringLiteral("CODIGO")).isNull())
        Q_Produto->fieldByName(QStringLiteral("codigo_situacao_tributaria"))
            .setAsString(taxSituation->fieldByName(QStringLiteral("CODIGO")).asString());

    auto icmsGroup = newStatement({"SELECT MIN(sequencial_grupo_icms) SEQUENCIAL FROM MAVREN_VEN.Grupo_ICMS"});
    icmsGroup->open();
    if (!icmsGroup->fieldByName(QStringLiteral("SEQUENCIAL")).isNull())
        Q_Produto->fieldByName(QStringLiteral("sequencial_grupo_icms"))
            .setValue(icmsGroup->fieldByName(QStringLiteral("SEQUENCIAL")).value());
}

// ---------------------------------------------------------------- generate or update

void SalesProduct::SpeedButton7Click()
{
    Query& m = material();
    if (!m.isEditing())
        m.edit();
    // Both the line edit and the ICMS-group edit must hold non-blank text; otherwise a warning is
    // shown and nothing is saved.
    if (DBEdit35->text().trimmed().isEmpty() || DBEdit39->text().trimmed().isEmpty()) {
        mavren::ui::messageBox(mavren::ui::MessageKind::Warning, QString(),
                               QStringLiteral("Preencha a \"Linha\" e o \"Grupo de ICMS\" "));
        return;
    }
    m_editor.saveMaterial();
    generateProduct();
}

void SalesProduct::generateProduct()
{
    // The message is chosen from the caption before posting, because success switches the caption
    // to the update text.
    const QString message = SpeedButton7->text() == GenerateCaption ? QStringLiteral("Produto gerado! ")
                                                                    : QStringLiteral("Produto atualizado! ");
    mavren::db::Database& db = database();
    const bool own = !db.inTransaction();
    if (own)
        db.startTransaction();
    try {
        // A row is started only while browsing; a row already being inserted or edited, such as
        // one from `startProduct`, is posted as it is.
        if (Q_Produto->state() == Query::State::Browse) {
            if (Q_Produto->isEmpty())
                Q_Produto->insert();
            else
                Q_Produto->edit();
        }
        if (Q_Produto->fieldByName(QStringLiteral("especie_volume")).isNull())
            Q_Produto->fieldByName(QStringLiteral("especie_volume")).setValue(QStringLiteral(" "));
        // Posting runs the BeforePost and AfterPost handlers, so their statements and the material
        // post happen inside this same transaction.
        Q_Produto->post();
        Q_Produto->applyUpdates();
        // The server sets the parameters up from the rows just written, in the same transaction.
        auto parametros = newStatement({" begin  ", "  begin ",
                                        "   mavren_ven.pkg_produto.setar_parametros_inciais(:p_codigo_material); ",
                                        "  end;  ", " end;   "});
        parametros->paramByName(QStringLiteral("p_codigo_material"))
            .setAsString(material().fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString());
        parametros->exec();
        if (own)
            db.commit();
    } catch (...) {
        // A failing rollback is swallowed so that the original exception is the one rethrown.
        try {
            if (own && db.inTransaction())
                db.rollback();
        } catch (...) {
        }
        // `cancel` drops the unposted row or edit, and `cancelUpdates` drops the posted changes
        // that were never committed.
        Q_Produto->cancel();
        Q_Produto->cancelUpdates();
        throw;
    }
    Q_Produto->commitUpdates();
    mavren::ui::messageBox(mavren::ui::MessageKind::Information, QString(), message);
    // After success the caption switches to the update text and the row is put back in edit, ready
    // for the next change.
    if (!Q_Produto->isEmpty()) {
        SpeedButton7->setText(UpdateCaption);
        Q_Produto->edit();
    }
}

// ---------------------------------------------------------------- product handlers

void SalesProduct::Q_ProdutoAfterInsert()
{
    Query& m = material();
    const auto p = [this](const QString& name) -> Field& { return Q_Produto->fieldByName(name); };
    const auto materialField = [&m](const QString& name) -> Field& { return m.fieldByName(name); };
    // The new key is the value ProximoSequencial returns for MAVREN_VEN.SQ_PRODUTO, and the
    // product code is the material's code as text.
    p(QStringLiteral("sequencial_produto")).setValue(ProximoSequencial(QStringLiteral("MAVREN_VEN.SQ_PRODUTO")));
    p(QStringLiteral("codigo_produto")).setAsString(materialField(QStringLiteral("CODIGO_MATERIAL")).asString());
    // Each name is read from the material and written to the product under the same name.
    for (const QString& field : FromMaterial)
        p(field).setValue(materialField(field).value());
    p(QStringLiteral("descricao")).setValue(materialField(QStringLiteral("NOME")).value());
    p(QStringLiteral("descricao_faturamento")).setValue(materialField(QStringLiteral("NOME")).value());
    p(QStringLiteral("MARCA")).setValue(materialField(QStringLiteral("DESCRICAO_MARCA")).value());
    const QVariant familia = materialField(QStringLiteral("CODIGO_FAMILIA")).value();
    // Both lookups use the material's CODIGO_FAMILIA; the line lookup joins the family to the line
    // through SEQUENCIAL_LINHA.
    p(QStringLiteral("tipo"))
        .setValue(BuscaCampo(QStringLiteral("MAVREN_MAT.Familia"), QStringLiteral("tipo_produto"),
                             QStringLiteral("codigo_familia"), QString(), familia));
    p(QStringLiteral("codigo_linha"))
        .setValue(BuscaCampo(QStringLiteral("MAVREN_MAT.Familia F, MAVREN_VEN.Linha L"),
                             QStringLiteral("L.Codigo_Linha"), QStringLiteral("F.Codigo_Familia"),
                             QStringLiteral("L.Sequencial_Linha = F.Sequencial_Linha"), familia));
    // These fields start at 1, and `quantidade_maxima_pecas` starts at 99.
    for (const char* field : {"quantidade_caixa", "PRINCIPAL", "quantidade_minima_pecas", "PERMITE_PEDIDO_SEM_LEITOR",
                              "IMPRIMIR_ETIQUETA_PRODUCAO", "EPDV_QUANTIDADE_SECUNDARIA"})
        p(QString::fromLatin1(field)).setValue(1.0);
    p(QStringLiteral("quantidade_maxima_pecas")).setValue(99.0);
    const std::pair<const char*, const char*> texts[] = {
        {"converte_caixa", "A"},
        {"TIPO_PESO_PADRAO", "A"},
        {"metodo_conversao_unidade", "E"},
        {"tipo_frete", "C"},
        {"FORMA_MOVIMENTACAO", "C"},
        {"tipo_classificacao", "CCO"},
        {"natureza", "P"},
        {"SEXO", "S"},
        {"MOVIMENTACAO_PRODUCAO", "M"},
        {"TIPO_UNIDADE_EXPEDICAO", "U"},
        {"FORMA_EXPEDICAO_PADRAO", "L"},
        {"TIPO_LIMITE_PESO", "L"},
    };
    for (const auto& [field, value] : texts)
        p(QString::fromLatin1(field)).setValue(QString::fromLatin1(value));
    // The zeros are written last, after the copied, numeric and text defaults.
    for (const QString& field : Zeros)
        p(field).setValue(0.0);
}

void SalesProduct::Q_ProdutoBeforePost()
{
    Query& m = material();
    // Only when TIPO_MATERIAL is "M": a missing fiscal class shows a warning and throws Abort, so
    // the post does not happen.
    if (m.fieldByName(QStringLiteral("TIPO_MATERIAL")).asString() == u"M") {
        const Field& fiscalClass = m.fieldByName(QStringLiteral("CODIGO_CLASSIFICACAO_FISCAL"));
        if (fiscalClass.isNull()) {
            mavren::ui::messageBox(
                mavren::ui::MessageKind::Warning, mavren::ui::warningTitle(),
                QStringLiteral("É obrigatório informar o campo \"Classificação Fiscal\" na aba \"Geral\"!"));
            throw mavren::Abort();
        }
        auto id = newStatement({"Select /*PRG# 1733*/ id_classificacao_fiscal", "from mavren_fis.classificacao_fiscal",
                                "where codigo_classificacao = :cod_classificacao"});
        id->paramByName(QStringLiteral("cod_classificacao")).setAsFloat(fiscalClass.asFloat());
        id->open();
        // The product's `id_classificacao_fiscal` becomes null when no fiscal class has that code.
        Q_Produto->fieldByName(QStringLiteral("id_classificacao_fiscal"))
            .setValue(id->isEmpty() ? QVariant() : id->fieldByName(QStringLiteral("id_classificacao_fiscal")).value());
    }
    // On edit only, each of the five fields that the stored product row, as found by the
    // material's code, holds null or empty is taken from the material; for example, a stored
    // CODIGO_MARCA that is null makes the product take the material's CODIGO_MARCA.
    if (Q_Produto->state() == Query::State::Edit) {
        auto stored = newStatement(
            {"select codigo_identificacao, codigo_grupo, codigo_familia, codigo_marca, id_tipo_item_efd",
             "from mavren_ven.produto p", "where p.codigo_material  = :codigo_material"});
        stored->paramByName(QStringLiteral("codigo_material"))
            .setValue(m.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
        stored->open();
        if (!stored->isEmpty())
            for (const char* name :
                 {"CODIGO_IDENTIFICACAO", "CODIGO_GRUPO", "CODIGO_FAMILIA", "CODIGO_MARCA", "ID_TIPO_ITEM_EFD"}) {
                const QString field = QString::fromLatin1(name);
                if (isBlank(stored->fieldByName(field)))
                    Q_Produto->fieldByName(field).setValue(m.fieldByName(field).value());
            }
    }
}

void SalesProduct::Q_ProdutoAfterPost()
{
    Query& m = material();
    const Field& boxQuantity = Q_Produto->fieldByName(QStringLiteral("QUANTIDADE_CAIXA"));
    // Runs only when the box quantity is exactly 1 and the product's unit equals the material's.
    // It then targets the material's products whose unit differs from the material's.
    if (!boxQuantity.isNull() && boxQuantity.asFloat() == 1.0
        && Q_Produto->fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString()
            == m.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString()) {
        auto otherProducts = newStatement({"SELECT  /*PRG# 1733*/ P.SEQUENCIAL_PRODUTO", "FROM MAVREN_VEN.PRODUTO P,",
                                           "MAVREN_MAT.MATERIAL M", "WHERE P.CODIGO_MATERIAL       = :MATERIAL",
                                           "AND P.CODIGO_MATERIAL       = M.CODIGO_MATERIAL",
                                           "AND P.CODIGO_UNIDADE_MEDIDA <> M.CODIGO_UNIDADE_MEDIDA"});
        otherProducts->paramByName(QStringLiteral("MATERIAL"))
            .setValue(m.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
        otherProducts->open();
        // For each other product, ESPECIE_VOLUME is passed as text, null values as null, and every
        // other value as a float; the statement then runs for that product's SEQUENCIAL_PRODUTO.
        for (otherProducts->first(); !otherProducts->eof(); otherProducts->next()) {
            for (const QString& column : OtherProductsColumns) {
                mavren::db::Param& param = Q_AlteraProdutos->paramByName(column);
                const Field& value = Q_Produto->fieldByName(column);
                if (column == u"ESPECIE_VOLUME")
                    param.setAsString(value.asString());
                else if (value.isNull())
                    param.setValue(QVariant());
                else
                    param.setAsFloat(value.asFloat());
            }
            Q_AlteraProdutos->paramByName(QStringLiteral("SEQUENCIAL_PRODUTO"))
                .setAsFloat(otherProducts->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
            Q_AlteraProdutos->exec();
        }
    }
    const QVariant productFiscalClass = Q_Produto->fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).value();
    // When the fiscal class id differs, both the id and the code are copied to the material and
    // posted, and the material is put back in edit.
    if (productFiscalClass != m.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).value()) {
        if (!m.isEditing())
            m.edit();
        m.fieldByName(QStringLiteral("ID_CLASSIFICACAO_FISCAL")).setValue(productFiscalClass);
        m.fieldByName(QStringLiteral("codigo_classificacao_fiscal"))
            .setValue(Q_Produto->fieldByName(QStringLiteral("codigo_classificacao_fiscal")).value());
        m.post();
        m.edit();
    }
}
