// The material editor's child datasets: each query with its statement, display formats, update
// object (where the row dialogs edit it) and data source.
#include "supplies/U_SuprimentosDetalhe.h"

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/update_sql.h"

using mavren::db::Query;

namespace {

// Builds an unopened query on the Data_Base connection from the statement's lines, owned by
// `owner` and named `name`. Nothing here binds its named parameters, such as :CODIGO_MATERIAL or
// :MATERIAL; each needs a value before the query is opened.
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
    // The update object gets all three statements before it is handed to the query. The modify and
    // delete statements find the stored row through :OLD_-prefixed key parameters, which are kept
    // apart from the plain parameters that the set list writes.
    auto* update = new mavren::db::UpdateSql(owner);
    update->setObjectName(QString::fromLatin1(name));
    update->setInsertSql(insertSql);
    update->setModifySql(modifySql);
    update->setDeleteSql(deleteSql);
    // Only queries passed through this helper get cached updates and an update object. The
    // read-only stock, last-moves, block and history queries get neither.
    query->setCachedUpdates(true);
    query->setUpdateObject(update);
    return update;
}

// autoEdit defaults to true. Only the supplier and block-history sources pass false.
mavren::db::DataSource* dataSourceOf(QObject* owner, const char* name, Query* query, bool autoEdit = true)
{
    auto* source = new mavren::db::DataSource(owner);
    source->setObjectName(QString::fromLatin1(name));
    source->setDataSet(query);
    source->setAutoEdit(autoEdit);
    return source;
}

} // namespace

// Creates every child query, update object and data source of the editor. Each builder touches
// only its own members, so this order only sets the order of creation, and none of the builders
// opens a query.
void TF_SuprimentosDetalhe::buildChildDatasets()
{
    buildConversionDataset();
    buildEquivalentUnitDataset();
    buildSupplierDataset();
    buildStorageDataset();
    buildStockDataset();
    buildLastMovesDataset();
    buildBlockHistoryDataset();
    buildObservationDataset();
    buildChangeHistoryDataset();
}

// Unit conversions are read from the V_CONVERSAO_UNIDADE view but written to the CONVERSAO_UNIDADE
// table. Modify and delete both key the row by the pair of material code and conversion unit.
// DESCRICAO_DEFAULT reads 'Não' when UNIDADE_DEFAULT is 0 and 'Sim' for any other value.
void TF_SuprimentosDetalhe::buildConversionDataset()
{
    Q_Conversao_Unidade = childQuery(
        this, "Q_Conversao_Unidade",
        {"SELECT /*PRG# 1733*/ V_CONVERSAO_UNIDADE.*,", "DECODE(UNIDADE_DEFAULT,0,'Não','Sim') DESCRICAO_DEFAULT",
         "FROM MAVREN_MAT.V_CONVERSAO_UNIDADE", "WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL"});
    // On insert, Oracle's DECODE matches NULL against NULL, so a missing factor or default flag is
    // stored as 0. For example, an empty factor is written as 0, while 2.5 is written as 2.5.
    Upd_Conversao_Unidade = updateObject(
        this, "Upd_Conversao_Unidade", Q_Conversao_Unidade,
        {"insert into MAVREN_MAT.CONVERSAO_UNIDADE",
         "  (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, UNIDADE_DEFAULT)", "values",
         "  (:CODIGO_MATERIAL, :UNIDADE_MEDIDA_CONVERSAO, DECODE(:FATOR_CONVERSAO,NULL,0,:FATOR_CONVERSAO),",
         "   DECODE(:UNIDADE_DEFAULT,NULL,0,:UNIDADE_DEFAULT))"},
        {"update MAVREN_MAT.CONVERSAO_UNIDADE", "set", "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
         "  UNIDADE_MEDIDA_CONVERSAO = :UNIDADE_MEDIDA_CONVERSAO,", "  FATOR_CONVERSAO = :FATOR_CONVERSAO,",
         "  UNIDADE_DEFAULT = :UNIDADE_DEFAULT", "where", "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL and",
         "  UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO"},
        {"delete from MAVREN_MAT.CONVERSAO_UNIDADE", "where", "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL and",
         "  UNIDADE_MEDIDA_CONVERSAO = :OLD_UNIDADE_MEDIDA_CONVERSAO"});
    // The conversion factor shows four decimal places with grouped thousands.
    Q_Conversao_Unidade->setDisplayFormat(QStringLiteral("fator_conversao"), QStringLiteral("##,##0.0000"));
    DS_Conversao_Unidade = dataSourceOf(this, "DS_Conversao_Unidade", Q_Conversao_Unidade);
}

// Equivalent units are joined to UNIDADE_MEDIDA for the unit's description. The join is inner, so
// a unit code with no UNIDADE_MEDIDA row hides the row. Rows are keyed by ID_UNIDADE_EQUIVALENTE
// alone: the insert takes that id from the row, and the modify never changes the material code.
void TF_SuprimentosDetalhe::buildEquivalentUnitDataset()
{
    Q_Unidade_Equivalente = childQuery(this, "Q_Unidade_Equivalente",
                                       {"SELECT /*PRG# 1733*/ UE.*,", "U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA",
                                        "FROM MAVREN_MAT.UNIDADE_EQUIVALENTE UE,", "MAVREN_MAT.UNIDADE_MEDIDA U",
                                        "WHERE U.CODIGO_UNIDADE_MEDIDA = UE.CODIGO_UNIDADE_MEDIDA",
                                        "AND UE.CODIGO_MATERIAL = :CODIGO_MATERIAL"});
    Upd_Unidade_Equivalente = updateObject(
        this, "Upd_Unidade_Equivalente", Q_Unidade_Equivalente,
        {"insert into MAVREN_MAT.UNIDADE_EQUIVALENTE",
         "  (ID_UNIDADE_EQUIVALENTE, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, FATOR_CONVERSAO,",
         "   METODO_CONVERSAO_UNIDADE)", "values",
         "  (:ID_UNIDADE_EQUIVALENTE, :CODIGO_MATERIAL, :CODIGO_UNIDADE_MEDIDA, :FATOR_CONVERSAO,",
         "   :METODO_CONVERSAO_UNIDADE)"},
        {"update MAVREN_MAT.UNIDADE_EQUIVALENTE", "set", "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
         "  FATOR_CONVERSAO = :FATOR_CONVERSAO,", "  METODO_CONVERSAO_UNIDADE = :METODO_CONVERSAO_UNIDADE", "where",
         "  ID_UNIDADE_EQUIVALENTE = :OLD_ID_UNIDADE_EQUIVALENTE"},
        {"delete from MAVREN_MAT.UNIDADE_EQUIVALENTE", "where",
         "  ID_UNIDADE_EQUIVALENTE = :OLD_ID_UNIDADE_EQUIVALENTE"});
    // Here the factor shows six decimal places, against four in the conversion dataset.
    Q_Unidade_Equivalente->setDisplayFormat(QStringLiteral("fator_conversao"), QStringLiteral(",0.000000"));
    DS_Unidade_Equivalente = dataSourceOf(this, "DS_Unidade_Equivalente", Q_Unidade_Equivalente);
}

void TF_SuprimentosDetalhe::buildSupplierDataset()
{
    // Suppliers are read from the V_MATERIAL_FORNECEDOR view and written to the
    // MATERIAL_FORNECEDOR table, keyed by SEQUENCIAL_MATERIAL_FORNECEDOR. Any view column outside
    // the listed ones is never written by these statements.
    Q_Fornecimento = childQuery(
        this, "Q_Fornecimento",
        {"SELECT /*PRG# 1733*/ * FROM MAVREN_MAT.V_MATERIAL_FORNECEDOR", "WHERE CODIGO_MATERIAL = :codigo_material"});
    Upd_Fornecimento = updateObject(
        this, "Upd_Fornecimento", Q_Fornecimento,
        {"insert into MAVREN_MAT.MATERIAL_FORNECEDOR",
         "  (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, DESCRICAO,",
         "   CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR, CATEGORIA, SUBCATEGORIA, GRUPO, SUBGRUPO)", "values",
         "  (:SEQUENCIAL_MATERIAL_FORNECEDOR, :CODIGO_FORNECEDOR, :CODIGO_MATERIAL, :DESCRICAO,",
         "   :CODIGO_UNIDADE_MEDIDA, :CODIGO_MATERIAL_FORNECEDOR, :CATEGORIA, :SUBCATEGORIA, :GRUPO, :SUBGRUPO)"},
        {"update MAVREN_MAT.MATERIAL_FORNECEDOR", "set", "  CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR,",
         "  CODIGO_MATERIAL = :CODIGO_MATERIAL,", "  DESCRICAO = :DESCRICAO,",
         "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
         "  CODIGO_MATERIAL_FORNECEDOR = :CODIGO_MATERIAL_FORNECEDOR,", "  CATEGORIA = :CATEGORIA,",
         "  SUBCATEGORIA = :SUBCATEGORIA,", "  GRUPO = :GRUPO,", "  SUBGRUPO = :SUBGRUPO", "where",
         "  SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR"},
        {"delete from MAVREN_MAT.MATERIAL_FORNECEDOR", "where",
         "  SEQUENCIAL_MATERIAL_FORNECEDOR = :OLD_SEQUENCIAL_MATERIAL_FORNECEDOR"});
    // Of the editable datasets, only the supplier source is made with autoEdit off.
    DS_Fornecimento = dataSourceOf(this, "DS_Fornecimento", Q_Fornecimento, false);
}

void TF_SuprimentosDetalhe::buildStorageDataset()
{
    // ALMOXARIFADO and UNIDADE_MEDIDA are inner joins, so a stock row appears only when both
    // match. The address and the identification use Oracle's (+) outer join, so a row without them
    // still shows, with ENDERECAMENTO and DESCRICAO_IDENTIFICACAO null. ATIVADO reads 'Sim' only
    // for ATIVO 1. The material is bound as :MATERIAL, not as :CODIGO_MATERIAL like the other
    // children.
    Q_Enderecamento = childQuery(
        this, "Q_Enderecamento",
        {"SELECT /*PRG# 1733*/ E.*,", "DECODE(E.ATIVO,1,'Sim','Não') ATIVADO,", "A.NOME,", "A.CODIGO_EMPRESA,",
         "EA.DESCRICAO ENDERECAMENTO,", "U.DESCRICAO DESCRICAO_UNIDADE_MEDIDA,", "I.DESCRICAO DESCRICAO_IDENTIFICACAO,",
         "(MAVREN.permissao_empresa(A.CODIGO_EMPRESA)) Permissao", "FROM MAVREN_MAT.ESTOQUE E,",
         "MAVREN_MAT.ALMOXARIFADO A,", "MAVREN_MAT.ENDERECO_ALMOXARIFADO EA,", "MAVREN_MAT.UNIDADE_MEDIDA U,",
         "MAVREN_MAT.IDENTIFICACAO I", "WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO",
         "AND E.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO(+)",
         "AND U.CODIGO_UNIDADE_MEDIDA = E.CODIGO_UNIDADE_MEDIDA",
         "AND E.CODIGO_IDENTIFICACAO = I.CODIGO_IDENTIFICACAO (+)", "AND E.CODIGO_MATERIAL = :MATERIAL"});
    // This is the where clause shared by modify and delete: the row is found by its previous
    // storeroom and material codes. It is appended after each statement's own lines, so it must
    // stay last.
    const QStringList storageKey{"where", "  CODIGO_ALMOXARIFADO = :OLD_CODIGO_ALMOXARIFADO and",
                                 "  CODIGO_MATERIAL = :OLD_CODIGO_MATERIAL"};
    Upd_Enderecamento = updateObject(
        this, "Upd_Enderecamento", Q_Enderecamento,
        {"insert into MAVREN_MAT.ESTOQUE",
         "  (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, ID_ENDERECO_ALMOXARIFADO, ATIVO, CODIGO_UNIDADE_MEDIDA,",
         "   ESTOQUE_MINIMO, ESTOQUE_MAXIMO, CODIGO_IDENTIFICACAO, XYZ)", "values",
         "  (:CODIGO_ALMOXARIFADO, :CODIGO_MATERIAL, :ID_ENDERECO_ALMOXARIFADO, :ATIVO, :CODIGO_UNIDADE_MEDIDA,",
         "   :ESTOQUE_MINIMO, :ESTOQUE_MAXIMO, :CODIGO_IDENTIFICACAO, :XYZ)"},
        QStringList{"update MAVREN_MAT.ESTOQUE", "set", "  CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,",
                    "  CODIGO_MATERIAL = :CODIGO_MATERIAL,", "  ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO,",
                    "  ATIVO = :ATIVO,", "  CODIGO_UNIDADE_MEDIDA = :CODIGO_UNIDADE_MEDIDA,",
                    "  ESTOQUE_MINIMO = :ESTOQUE_MINIMO,", "  ESTOQUE_MAXIMO = :ESTOQUE_MAXIMO,",
                    "  CODIGO_IDENTIFICACAO = :CODIGO_IDENTIFICACAO,", "  XYZ = :XYZ"}
            + storageKey,
        QStringList{"delete from MAVREN_MAT.ESTOQUE"} + storageKey);
    // Minimum and maximum stock both show two decimal places.
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_minimo"), QStringLiteral("##,###,##0.00"));
    Q_Enderecamento->setDisplayFormat(QStringLiteral("estoque_maximo"), QStringLiteral("##,###,##0.00"));
    DS_Enderecamento = dataSourceOf(this, "DS_Enderecamento", Q_Enderecamento);
}

void TF_SuprimentosDetalhe::buildStockDataset()
{
    // The inner select takes each distinct storeroom that has SALDO_ESTOQUE rows for the material,
    // then computes the company's average cost and the current quantity, both as of sysdate. The
    // analytic sum over () repeats the grand total on every row: storerooms holding 10 and 5.5
    // both show estoque_total 15.5.
    Q_Estoque = childQuery(this, "Q_Estoque",
                           {"SELECT /*PRG# 1733*/", "t.*,", "sum(t.quantidade_atual) over () estoque_total", "FROM (",
                            "SELECT", "s.codigo_material,", "a.codigo_almoxarifado,", "a.nome nome_almoxarifado,",
                            "a.codigo_empresa,",
                            "mavren_mat.custo_medio(s.codigo_material, sysdate, a.codigo_empresa) custo_medio,",
                            "mavren_mat.estoque_atual_almoxarifado(s.codigo_material,a.codigo_almoxarifado, sysdate) "
                            "quantidade_atual",
                            "FROM (select distinct codigo_material, codigo_almoxarifado from MAVREN_MAT.SALDO_ESTOQUE "
                            "where codigo_material = :codigo_material) s,",
                            "MAVREN_MAT.ALMOXARIFADO a", "WHERE a.codigo_almoxarifado = s.codigo_almoxarifado", ") t",
                            "ORDER BY t.codigo_almoxarifado"});
    Q_Estoque->setReadOnly(true);
    // Cost shows six decimal places; the storeroom quantity and the total show three.
    Q_Estoque->setDisplayFormat(QStringLiteral("custo_medio"), QStringLiteral("#,0.000000"));
    Q_Estoque->setDisplayFormat(QStringLiteral("quantidade_atual"), QStringLiteral("##,###,##0.000"));
    Q_Estoque->setDisplayFormat(QStringLiteral("estoque_total"), QStringLiteral("##,###,##0.000"));
    DS_Estoque = dataSourceOf(this, "DS_Estoque", Q_Estoque);
}

void TF_SuprimentosDetalhe::buildLastMovesDataset()
{
    // Returns a single row from DUAL holding the last entry date, as of sysdate, and the last exit
    // date. :CODIGO_MATERIAL appears twice in the statement under one name.
    Q_Informativo = childQuery(this, "Q_Informativo",
                               {"select /*PRG# 1733*/",
                                "mavren_mat.data_ultima_entrada(:CODIGO_MATERIAL, sysdate) ultima_entrada,",
                                "mavren_mat.data_ultima_saida(:CODIGO_MATERIAL) ultima_saida", "from DUAL"});
    Q_Informativo->setReadOnly(true);
    DS_Informativo = dataSourceOf(this, "DS_Informativo", Q_Informativo);
}

void TF_SuprimentosDetalhe::buildBlockHistoryDataset()
{
    // The block history comes oldest first. TIPO 'B' reads 'Bloqueado'; any other value, null
    // included, reads 'Desbloqueado'.
    Q_Bloqueio = childQuery(this, "Q_Bloqueio",
                            {"SELECT /*PRG# 1733*/", "ID_HISTORICO_BLOQUEIO_MATERIAL,", "DATA,", "MOTIVO,",
                             "DECODE(TIPO, 'B', 'Bloqueado', 'Desbloqueado') TIPO,", "USUARIO", "FROM",
                             "MAVREN_mat.HISTORICO_BLOQUEIO_MATERIAL", "WHERE", "CODIGO_MATERIAL = :CODIGO_MATERIAL",
                             "ORDER BY", "DATA"});
    Q_Bloqueio->setReadOnly(true);
    DS_Bloqueio = dataSourceOf(this, "DS_Bloqueio", Q_Bloqueio, false);
}

void TF_SuprimentosDetalhe::buildObservationDataset()
{
    // Notes come newest day first and, within a day, highest id first. DATA is truncated to the
    // day, so the time of a note is neither shown nor used in the order.
    Q_Observacao_Material = childQuery(
        this, "Q_Observacao_Material",
        {"SELECT /*PRG# 1733*/ * FROM(", "SELECT ID_OBSERVACAO_MATERIAL,", "CODIGO_MATERIAL,", "TRUNC(DATA) DATA,",
         "USUARIO,", "OBSERVACAO", "FROM MAVREN_MAT.OBSERVACAO_MATERIAL", "WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL",
         "ORDER BY DATA DESC, ID_OBSERVACAO_MATERIAL DESC)"});
    // The insert writes only the id, the material and the text, setting neither DATA nor USUARIO.
    Upd_Observacao_Material = updateObject(
        this, "Upd_Observacao_Material", Q_Observacao_Material,
        {"insert into MAVREN_MAT.OBSERVACAO_MATERIAL", "  (ID_OBSERVACAO_MATERIAL, CODIGO_MATERIAL, OBSERVACAO)",
         "values", "  (:ID_OBSERVACAO_MATERIAL, :CODIGO_MATERIAL, :OBSERVACAO)"},
        {"update MAVREN_MAT.OBSERVACAO_MATERIAL", "set", "  CODIGO_MATERIAL = :CODIGO_MATERIAL,",
         "  OBSERVACAO = :OBSERVACAO", "where", "  ID_OBSERVACAO_MATERIAL = :OLD_ID_OBSERVACAO_MATERIAL"},
        {"delete from MAVREN_MAT.OBSERVACAO_MATERIAL", "where",
         "  ID_OBSERVACAO_MATERIAL = :OLD_ID_OBSERVACAO_MATERIAL"});
    DS_Observacao_Material = dataSourceOf(this, "DS_Observacao_Material", Q_Observacao_Material);
}

void TF_SuprimentosDetalhe::buildChangeHistoryDataset()
{
    // The inner select takes MAVREN_MAT.MATERIAL's log rows and compares TRUNC of the change time,
    // so both bounds are whole days. With the same day as both bounds, every change made that day
    // at any hour is included. The outer select keeps this material, whose code comes from
    // CHAVE_TABELA, and drops the USUARIO_ALTERACAO and DATA_ALTERACAO entries.
    Q_Historico = childQuery(
        this, "Q_Historico",
        {"SELECT LOG.*", "FROM(", "SELECT LOG.CHAVE_TABELA CODIGO_MATERIAL,", "LOG.DATA_ALTERACAO,", "LOG.USUARIO,",
         "'MATERIAL' NOME_TABELA,", "LOG.CHAVE_TABELA,", "LOG.NOME_CAMPO,", "LOG.VALOR_ANTERIOR,", "LOG.VALOR_ATUAL",
         "FROM MAVREN.PARAMETRO_LOG LOG", "WHERE NOME_TABELA = 'MAVREN_MAT.MATERIAL'",
         "AND TRUNC(LOG.DATA_ALTERACAO) BETWEEN :DATA_ALTERACAO_INICIAL AND "
         ":DATA_ALTERACAO_FINAL",
         ") LOG", "WHERE LOG.CODIGO_MATERIAL = :CODIGO_MATERIAL",
         "AND LOG.NOME_CAMPO NOT IN ('USUARIO_ALTERACAO', 'DATA_ALTERACAO')", "ORDER BY LOG.DATA_ALTERACAO DESC"});
    // All three parameters, the two day bounds and the material code, need values before the query
    // is opened.
    Q_Historico->setReadOnly(true);
    DS_Historico = dataSourceOf(this, "DS_Historico", Q_Historico);
}
