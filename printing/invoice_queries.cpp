/*
 * Builds the SQL text of the incoming-invoice print statements as lists of lines: the master query
 * (invoice, supplier or client, company, category, carrier and taxes), instalments, items, the
 * block that marks the invoice, the company lookup, the client master and an item query with
 * optional IPI. Each builder takes a small options struct or flags that switch select items,
 * tables, joins, column aliases or whitespace. An optional tag goes right after SELECT or UPDATE.
 * The company lookup binds the invoice sequence as :nota_entrada; every other statement binds it
 * as SEQUENCIAL_NOTA_ENTRADA in upper or lower case, and the caller sets it before opening.
 */
#include "printing/invoice_queries.h"

namespace mavren::printing {

namespace {

// A select item of the master statement, or a group comment ("/*FORNECEDOR*/") standing before
// the items of its group.
struct SelectPart {
    // The select item, or the comment text itself when comment is set.
    QString text;
    // Comment parts get no comma and never carry the SELECT keyword, in either the multi-line or
    // the one-line form.
    bool comment = false;
};

// The order of this list is the column order of the statement, and its first non-comment part
// receives the SELECT keyword.
QList<SelectPart> masterSelectList(const MasterQueryForm& form)
{
    // Dates come back as DD/MM/YYYY text, so layouts print them without formatting them again.
    QList<SelectPart> items{
        {QStringLiteral("NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA")},
        {QStringLiteral("NOTA_ENTRADA.NOTA_ENTRADA")},
        {QStringLiteral("NOTA_ENTRADA.CODIGO_FORNECEDOR")},
        {QStringLiteral("NOTA_ENTRADA.CODIGO_EMPRESA")},
        {QStringLiteral("NOTA_ENTRADA.ESPECIE")},
        {QStringLiteral("NOTA_ENTRADA.SERIE")},
        {QStringLiteral("TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO,'DD/MM/YYYY') DATA_EMISSAO")},
        {QStringLiteral("TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA")},
    };
    // HORA_ENTRADA is the database clock when the statement runs, not a stored time.
    if (form.entryTime)
        items << SelectPart{QStringLiteral("TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA")};
    // Supplier columns prefer the rural property (PR) and its city (C) over the entity through
    // NVL; both are outer-joined, so they fall back to the entity's own data when missing.
    // TRANSLATE drops every character after the ten digits, e.g. '12.345.678/0001-90' becomes
    // '12345678000190'. TO_CHAR with '00000000' pads the code and leaves a sign space, so 42 gives
    // ' 00000042 - ' before the name. With no carrier, its name reads 'O Mesmo'. The truck plate
    // is the carrier's, else the invoice's, else 'DVS'. TIPO_FRETE is 1 only when the carrier is
    // named 'PROPRIO'; no carrier gives 2.
    items
        << SelectPart{QStringLiteral("NOTA_ENTRADA.TOTAL_PRODUTOS")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.VALOR_TOTAL")} << SelectPart{QStringLiteral("NOTA_ENTRADA.FRETE")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.OBSERVACOES")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.DESCONTOS DESCONTO")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.DESPESAS_ACESSORIAS")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.USO_INTERNO")} << SelectPart{QStringLiteral("/*FORNECEDOR*/"), true}
        << SelectPart{QStringLiteral("E.TIPO_ENTIDADE TIPO_PESSOA")} << SelectPart{QStringLiteral("E.ID_ENTIDADE")}
        << SelectPart{QStringLiteral("TO_CHAR(E.CODIGO_ENTIDADE, '00000000') ||' - '|| E.NOME RAZAO_SOCIAL_FORNECEDOR")}
        << SelectPart{QStringLiteral("TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_FORNECEDOR")}
        << SelectPart{QStringLiteral("NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR")}
        << SelectPart{QStringLiteral("NVL(PR.DESCRICAO, E.ENDERECO ||' '|| E.NUMERO) ENDERECO_FORNECEDOR")}
        << SelectPart{QStringLiteral("NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR")}
        << SelectPart{QStringLiteral("NVL(C.DESCRICAO, E.CIDADE) CIDADE_FORNECEDOR")}
        << SelectPart{QStringLiteral("NVL(PR.CEP, E.CEP) CEP_FORNECEDOR")}
        << SelectPart{QStringLiteral("E.FONE FONE_FORNECEDOR")}
        << SelectPart{QStringLiteral("NVL(C.UF, E.UF) UF_FORNECEDOR")}
        << SelectPart{QStringLiteral("E.REGIME_ESPECIAL")} << SelectPart{QStringLiteral("/*EMPRESA*/"), true}
        << SelectPart{QStringLiteral("EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA")}
        << SelectPart{QStringLiteral("SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO,0,40) NOME_CATEGORIA")}
        << SelectPart{QStringLiteral("CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE")}
        << SelectPart{QStringLiteral("/*TRANSPORTADORA*/"), true}
        << SelectPart{QStringLiteral("DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) "
                                     "RAZAO_SOCIAL_TRANSPORTADORA")}
        << SelectPart{QStringLiteral("TRANSPORTADORA.CGC CGC_TRANSPORTADORA")}
        << SelectPart{QStringLiteral("TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA")}
        << SelectPart{QStringLiteral("TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA")}
        << SelectPart{QStringLiteral("TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA")}
        << SelectPart{QStringLiteral("TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA")}
        << SelectPart{QStringLiteral("TRANSPORTADORA.UF UF_TRANSPORTADORA")}
        << SelectPart{QStringLiteral(
               "(select sum(quantidade_und) from mavren_mat.item_entrada where sequencial_nota_entrada = "
               "nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES")}
        << SelectPart{QStringLiteral("DECODE(TRANSPORTADORA.PLACA_VEICULO,NULL,DECODE(NOTA_ENTRADA.PLACA_VEICULO,NULL,'"
                                     "DVS', NOTA_ENTRADA.PLACA_VEICULO),TRANSPORTADORA.PLACA_VEICULO) PLACA_CAMINHAO")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.ESPECIE_VOLUMES")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.PESO_BRUTO")}
        << SelectPart{QStringLiteral("NOTA_ENTRADA.PESO_LIQUIDO")}
        << SelectPart{QStringLiteral("DECODE(TRANSPORTADORA.RAZAO_SOCIAL,'PROPRIO', 1, 2) TIPO_FRETE")}
        << SelectPart{QStringLiteral(
               "MAVREN_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO")}
        << SelectPart{QStringLiteral("NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO")}
        << SelectPart{QStringLiteral("MAVREN_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS")}
        << SelectPart{QStringLiteral("MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS")}
        << SelectPart{QStringLiteral("MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI")};
    // Position 0 in SUBSTR counts as 1, so NOME_CATEGORIA holds the category's first 40
    // characters.
    return items;
}

// The counterpart table and the conditions in masterConditions switch on the same flag: CL for a
// client, F for a supplier. Both paths reach the entity E through that table's ID_ENTIDADE.
QStringList masterFromList(const MasterQueryForm& form)
{
    return {
        QStringLiteral("MAVREN_MAT.NOTA_ENTRADA"),
        QStringLiteral("MAVREN_FIS.EMPRESA"),
        QStringLiteral("MAVREN_MAT.CATEGORIA_NOTA_ENTRADA"),
        QStringLiteral("MAVREN_VEN.ENTIDADE E"),
        QStringLiteral("MAVREN_PEC.PROPRIEDADE_RURAL PR"),
        QStringLiteral("MAVREN_FIN.CIDADE C"),
        QStringLiteral("MAVREN_FIN.CEP"),
        form.clientCounterpart ? QStringLiteral("MAVREN_FIN.CLIENTE CL") : QStringLiteral("MAVREN_MAT.FORNECEDOR F"),
        QStringLiteral("MAVREN_VEN.TRANSPORTADORA"),
        QStringLiteral("MAVREN_MAT.NATUREZA_OPERACAO"),
    };
}

// Only the first condition lacks AND, because both renderers put WHERE in front of the first one.
// The rural property, CEP, city, carrier and operation nature are outer-joined (+), so their
// absence still yields the invoice row. The counterpart join is inner, so an invoice without a
// matching client or supplier returns no row. NATUREZA_OPERACAO is joined through
// NATUREZA_DEVOLUCAO, while CODIGO_NATUREZA_OPERACAO is computed by F_NATUREZA_OPERACAO.
QStringList masterConditions(const MasterQueryForm& form)
{
    QStringList conditions{
        QStringLiteral("EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA"),
        QStringLiteral(
            "AND CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA"),
        QStringLiteral("AND NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL(+)"),
    };
    if (form.clientCounterpart)
        conditions << QStringLiteral("AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE")
                   << QStringLiteral("AND CL.ID_ENTIDADE = E.ID_ENTIDADE");
    else
        conditions << QStringLiteral("AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR")
                   << QStringLiteral("AND F.ID_ENTIDADE = E.ID_ENTIDADE");
    conditions << QStringLiteral("AND PR.CEP = CEP.CEP(+)") << QStringLiteral("AND CEP.CODIGO_CIDADE = C.ID_CIDADE(+)")
               << QStringLiteral(
                      "AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+)")
               << QStringLiteral("AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
                                 "MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)")
               << QStringLiteral("AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
    return conditions;
}

QString selectKeyword(const QString& tag)
{
    return tag.isEmpty() ? QStringLiteral("SELECT ") : QStringLiteral("SELECT %1 ").arg(tag);
}

// One line per select item (comma-terminated but the last), per FROM item and per condition.
QStringList masterLines(const MasterQueryForm& form)
{
    const QList<SelectPart> items = masterSelectList(form);
    QStringList sql;
    // A tag that does not go after SELECT becomes a line of its own ahead of the statement.
    if (!form.tagAfterSelect && !form.tag.isEmpty())
        sql << form.tag;
    // The prefix is spent on the first real select item.
    QString prefix = selectKeyword(form.tagAfterSelect ? form.tag : QString());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Group comments get a line of their own, keep the prefix pending and carry no comma.
        if (items[i].comment) {
            sql << items[i].text;
            continue;
        }
        // The comma test counts comment parts too; the last part is a real item, so it is the one
        // line left without a comma. The first line reads "SELECT
        // NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,".
        sql << prefix + items[i].text + (i + 1 < items.size() ? QStringLiteral(",") : QString());
        prefix.clear();
    }
    const QStringList from = masterFromList(form);
    // FROM goes only on the first table, and every table but the last ends with a comma.
    for (qsizetype i = 0; i < from.size(); ++i)
        sql << (i == 0 ? QStringLiteral("FROM ") : QString()) + from[i]
                + (i + 1 < from.size() ? QStringLiteral(",") : QString());
    const QStringList conditions = masterConditions(form);
    // Only the first condition is prefixed with WHERE; the rest carry their own AND.
    for (qsizetype i = 0; i < conditions.size(); ++i)
        sql << (i == 0 ? QStringLiteral("WHERE ") : QString()) + conditions[i];
    return sql;
}

// Always puts the tag after SELECT, whatever tagAfterSelect says.
QString masterOneLine(const MasterQueryForm& form)
{
    const QString itemSeparator = QStringLiteral(",        ");
    QString text = selectKeyword(form.tag);
    QString pendingComments;
    bool first = true;
    for (const SelectPart& item : masterSelectList(form)) {
        if (item.comment) {
            pendingComments += item.text + u' ';
            continue;
        }
        if (!first)
            text += itemSeparator;
        text += pendingComments + item.text;
        pendingComments.clear();
        first = false;
    }
    // The two leading spaces keep FROM apart from the last select item.
    text += QStringLiteral("  FROM ") + masterFromList(form).join(QStringLiteral(", "));
    // Conditions are joined with a single space, since each one after the first already starts
    // with AND.
    text += QStringLiteral("  WHERE ") + masterConditions(form).join(u' ');
    return text;
}

} // namespace

// The one-line form still comes back as a list, holding a single element.
QStringList masterQuerySql(const MasterQueryForm& form)
{
    return form.oneLine ? QStringList{masterOneLine(form)} : masterLines(form);
}

// Lists the invoice's payable titles of species 'TIT', each with its number, its due date as
// DD/MM/YYYY and its value. There is no ORDER BY, so the row order is whatever the database
// returns.
QStringList instalmentQuerySql(const QString& tag)
{
    return {
        selectKeyword(tag) + QStringLiteral("TITULO_PAGAR.NUMERO_TITULO,"),
        QStringLiteral("TO_CHAR(TITULO_PAGAR.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO,"),
        QStringLiteral("TITULO_PAGAR.VALOR"),
        QStringLiteral("FROM MAVREN_FIN.TITULO_PAGAR, MAVREN_MAT.NOTA_ENTRADA, MAVREN_FIN.ESPECIE_TITULO"),
        QStringLiteral("WHERE TITULO_PAGAR.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("AND TITULO_PAGAR.SEQUENCIAL_ESPECIE_TITULO = ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO"),
        QStringLiteral("AND ESPECIE_TITULO.CODIGO_ESPECIE = 'TIT'"),
        QStringLiteral("AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"),
    };
}

// Items of the invoice sorted by material name. The fiscal classification is outer-joined, so an
// unclassified material still prints, with a null NCM. DESCRICAO is the item's DETALHES when
// present, otherwise the material name.
QStringList itemQuerySql(const ItemQueryForm& form)
{
    // With plainUnitPrice off, VALOR_UNITARIO_ITEM is aliased to VALOR_UNITARIO, so layouts read
    // the same column name in both cases.
    QStringList sql{
        selectKeyword(form.tag) + QStringLiteral("I.QUANTIDADE_UND,"),
        QStringLiteral("I.UNIDADE_ENTRADA,"),
        form.plainUnitPrice ? QStringLiteral("I.VALOR_UNITARIO,")
                            : QStringLiteral("I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("I.VALOR_TOTAL,"),
        QStringLiteral("M.CODIGO_MATERIAL,"),
        QStringLiteral("DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,"),
        QStringLiteral("C.CODIGO_NCM,"),
        QStringLiteral("I.CODIGO_SITUACAO_TRIBUTARIA,"),
    };
    if (form.classificationCode)
        sql << QStringLiteral("C.CODIGO_CLASSIFICACAO,");
    // DESCONTO is always the constant 0 per item.
    sql << QStringLiteral("0 DESCONTO,");
    // ALIQUOTA_ICMS ends with a comma only when QTD_ITENS follows it. COUNT(1) OVER() repeats the
    // item total on every row, e.g. 3 on each of three rows, so a layout knows the count before it
    // has read every item.
    if (form.itemCount)
        sql << QStringLiteral("       I.ICMS ALIQUOTA_ICMS,") << QStringLiteral("       COUNT(1) OVER() QTD_ITENS");
    else
        sql << QStringLiteral("I.ICMS ALIQUOTA_ICMS");
    sql << QStringLiteral("FROM MAVREN_MAT.ITEM_ENTRADA I,") << QStringLiteral("MAVREN_MAT.MATERIAL M,")
        << QStringLiteral("MAVREN_FIS.CLASSIFICACAO_FISCAL C")
        << QStringLiteral("WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL")
        << QStringLiteral("AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA")
        << QStringLiteral("AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL")
        << QStringLiteral("ORDER BY M.NOME");
    return sql;
}

// An anonymous PL/SQL block that sets USO_INTERNO to 'I' and commits. With setsNumber it also
// writes :NOTA_ENTRADA as the invoice number, so the caller must bind that parameter as well. The
// aligned form differs only in indentation and trailing spaces.
QStringList markingBlockSql(const MarkingBlockForm& form)
{
    const QString update = form.tag.isEmpty() ? QStringLiteral("UPDATE MAVREN_MAT.NOTA_ENTRADA")
                                              : QStringLiteral("UPDATE %1 MAVREN_MAT.NOTA_ENTRADA").arg(form.tag);
    if (form.aligned) {
        QStringList sql{QStringLiteral("BEGIN"), u' ' + update + u' ', QStringLiteral("    SET USO_INTERNO = 'I' ")};
        if (form.setsNumber)
            sql << QStringLiteral("      , NOTA_ENTRADA = :NOTA_ENTRADA ");
        sql << QStringLiteral("  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; ")
            << QStringLiteral(" COMMIT; ") << QStringLiteral("END; ");
        return sql;
    }
    QStringList sql{QStringLiteral("BEGIN"), update, QStringLiteral("SET USO_INTERNO = 'I'")};
    if (form.setsNumber)
        sql << QStringLiteral(", NOTA_ENTRADA = :NOTA_ENTRADA");
    sql << QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA;") << QStringLiteral("COMMIT;")
        << QStringLiteral("END;");
    return sql;
}

// Reads the invoice's company code. The aligned form differs only in indentation.
QStringList companyQuerySql(const CompanyQueryForm& form)
{
    const QString select = selectKeyword(form.tag) + QStringLiteral("codigo_empresa");
    if (form.aligned)
        return {u' ' + select, QStringLiteral("   FROM mavren_mat.nota_entrada"),
                QStringLiteral("  WHERE sequencial_nota_entrada = :nota_entrada")};
    return {select, QStringLiteral("FROM mavren_mat.nota_entrada"),
            QStringLiteral("WHERE sequencial_nota_entrada = :nota_entrada")};
}

} // namespace mavren::printing

namespace mavren::printing {

namespace {

// When propertyFound is set, the address comes from bind parameters the caller must set, including
// the extra CNPJ_PROPRIEDADE, instead of CLIENTE columns. Every line ends with a comma because
// CGC_CLIENTE follows in clientMasterSql.
QStringList clientAddressLines(ClientMaster form, bool propertyFound)
{
    if (propertyFound)
        return {
            QStringLiteral("       :ENDERECO_CLIENTE ENDERECO_CLIENTE,"),
            QStringLiteral("       :BAIRRO_CLIENTE BAIRRO_CLIENTE,"),
            QStringLiteral("       :INSCRICAO_ESTADUAL_CLIENTE INSCRICAO_ESTADUAL_CLIENTE,"),
            QStringLiteral("       :CNPJ_PROPRIEDADE CNPJ_PROPRIEDADE,"),
            QStringLiteral("       :CIDADE_CLIENTE CIDADE_CLIENTE,"),
            QStringLiteral("       :CEP_CLIENTE CEP_CLIENTE,"),
            QStringLiteral("       :UF_CLIENTE UF_CLIENTE,"),
        };
    // Only the Counterpart form aliases the registration as IE_CLIENTE.
    const QString registration = form == ClientMaster::Counterpart ? QStringLiteral("IE_CLIENTE")
                                                                   : QStringLiteral("INSCRICAO_ESTADUAL_CLIENTE");
    // For a client with UF 'EX', DECODE blanks the registration, CEP and UF. The Holdrave variant
    // differs only in the spacing of the concatenation.
    return {
        form == ClientMaster::Holdrave
            ? QStringLiteral("       CLIENTE.ENDERECO ||' '||CLIENTE.NUMERO ENDERECO_CLIENTE, ")
            : QStringLiteral("       CLIENTE.ENDERECO ||' '|| CLIENTE.NUMERO ENDERECO_CLIENTE, "),
        QStringLiteral("       CLIENTE.BAIRRO BAIRRO_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.INSCRICAO_ESTADUAL) %1, ").arg(registration),
        QStringLiteral("       CLIENTE.CIDADE CIDADE_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.CEP) CEP_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.UF) UF_CLIENTE, "),
    };
}

} // namespace

// Holdrave and HoldraveNovo share one header and one WHERE block; Counterpart and the other forms
// have their own headers and share the second WHERE. The client is chosen by :CODIGO_CLIENTE and
// is not joined to the invoice row.
QStringList clientMasterSql(ClientMaster form, bool propertyFound)
{
    const bool holdrave = form == ClientMaster::Holdrave || form == ClientMaster::HoldraveNovo;
    QStringList sql;
    if (holdrave)
        sql << QStringLiteral("SELECT /*PRG# 1688*/ ")
            << QStringLiteral("       NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,");
    else if (form == ClientMaster::Counterpart)
        sql << QStringLiteral("SELECT /*PRG #7653*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,");
    else
        sql << QStringLiteral("SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,");
    sql << QStringLiteral("       NOTA_ENTRADA.NOTA_ENTRADA,")
        << QStringLiteral("       NOTA_ENTRADA.CODIGO_FORNECEDOR,")
        << QStringLiteral("       NOTA_ENTRADA.CODIGO_EMPRESA,") << QStringLiteral("       NOTA_ENTRADA.ESPECIE,")
        << QStringLiteral("       NOTA_ENTRADA.SERIE,") << QStringLiteral("       NOTA_ENTRADA.DATA_ENTRADA,")
        << QStringLiteral("       NOTA_ENTRADA.DATA_EMISSAO,") << QStringLiteral("       NOTA_ENTRADA.TOTAL_PRODUTOS,")
        << QStringLiteral("       NOTA_ENTRADA.VALOR_TOTAL,")
        << QStringLiteral("       NOTA_ENTRADA.OBSERVACOES observacoes_corpo,")
        << QStringLiteral("       NOTA_ENTRADA.DESCONTOS DESCONTO,") << QStringLiteral("       NOTA_ENTRADA.FRETE,")
        << QStringLiteral("       NOTA_ENTRADA.DESPESAS_ACESSORIAS,")
        << QStringLiteral("       NOTA_ENTRADA.USO_INTERNO,")
        << QStringLiteral("       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) "
                          "RAZAO_SOCIAL_TRANSPORTADORA,")
        << QStringLiteral("       TRANSPORTADORA.UF UF_TRANSPORTADORA,")
        << QStringLiteral("       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,")
        << QStringLiteral("       TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,")
        << QStringLiteral("       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,")
        << QStringLiteral("       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,");
    // Only Counterpart and Sapdorin select the carrier's registration, and each under its own
    // alias; the other forms leave it out.
    if (form == ClientMaster::Counterpart)
        sql << QStringLiteral("       TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA, ");
    else if (form == ClientMaster::Sapdorin)
        sql << QStringLiteral("       TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP, ");
    // TIPO_FRETE is always '2' here, unlike the master query.
    sql << QStringLiteral("       (select sum(quantidade_und) from mavren_mat.item_entrada where "
                          "sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,")
        << QStringLiteral("       NOTA_ENTRADA.ESPECIE_VOLUMES,") << QStringLiteral("       NOTA_ENTRADA.SITUACAO,")
        << QStringLiteral("       '2' TIPO_FRETE,") << QStringLiteral("       NOTA_ENTRADA.SEQUENCIAL_LANCAMENTO,")
        << QStringLiteral("       NOTA_ENTRADA.PESO_BRUTO,") << QStringLiteral("       NOTA_ENTRADA.PESO_LIQUIDO,")
        << QStringLiteral("       CLIENTE.CODIGO_CLIENTE,")
        << QStringLiteral("       CLIENTE.RAZAO_SOCIAL  RAZAO_SOCIAL_CLIENTE,")
        << QStringLiteral("       CLIENTE.NOME_FANTAZIA,") << clientAddressLines(form, propertyFound)
        << (holdrave ? QStringLiteral("       CLIENTE.CGC CGC_CLIENTE,")
                     : QStringLiteral("       CLIENTE.CGC    CGC_CLIENTE,"))
        << QStringLiteral("       CLIENTE.FONE FONE_CLIENTE,") << QStringLiteral("       CLIENTE.FAX FAX_CLIENTE,")
        << QStringLiteral("       CLIENTE.TIPO_PESSOA,")
        << QStringLiteral("       NOTA_ENTRADA.OBSERVACOES OBSERVACAO_NOTA,")
        << QStringLiteral(
               "       MAVREN_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,")
        << QStringLiteral("       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,")
        << QStringLiteral("       MAVREN_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS,")
        << QStringLiteral("       MAVREN_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,");
    // The tax aliases differ by form: VALOR_ICMS and VALOR_IPI for Counterpart, IMPOSTO_ICMS and
    // VALOR_TOTAL_IPI otherwise.
    if (form == ClientMaster::Counterpart)
        sql << QStringLiteral("       MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,")
            << QStringLiteral("       MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI");
    else
        sql << QStringLiteral("       MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS,")
            << QStringLiteral("       MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI");
    sql << QStringLiteral("  FROM MAVREN_MAT.NOTA_ENTRADA,") << QStringLiteral("       MAVREN_FIN.CLIENTE,")
        << QStringLiteral("       MAVREN_MAT.NATUREZA_OPERACAO,") << QStringLiteral("       MAVREN_VEN.TRANSPORTADORA");
    // The Holdrave forms outer-join the carrier, so an invoice with no carrier still returns its
    // row with null carrier columns.
    if (holdrave)
        return sql << QStringLiteral(" WHERE CLIENTE.CODIGO_CLIENTE                        = :CODIGO_CLIENTE")
                   << QStringLiteral("   AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
                                     "MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)")
                   << QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA          = :SEQUENCIAL_NOTA_ENTRADA ")
                   << QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA        = "
                                     "TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+) ");
    // Here the carrier join is inner: either the invoice's own carrier, or, when the invoice has
    // none, the carrier bound in :TRANSPORTADORA. With no carrier on the invoice and no carrier
    // matching the bind, no row comes back.
    return sql
        << QStringLiteral(" WHERE CLIENTE.CODIGO_CLIENTE =  :CODIGO_CLIENTE")
        << QStringLiteral("   AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
                          "MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)")
        << QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ")
        << QStringLiteral(
               "   AND ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR ")
        << QStringLiteral("         ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and "
                          "(TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = :TRANSPORTADORA) ) ")
        << QStringLiteral("       ) ");
}

// Items sorted by material name, with the unit price aliased to VALOR_UNITARIO. With ipi set, the
// IPI rate and value follow the ICMS rate. Otherwise rateLineBlank only adds a trailing space to
// the last select line. The caller binds both :sequencial_nota_entrada and :UF.
QStringList selfNumberedItemSql(const QString& tag, bool ipi, bool rateLineBlank)
{
    QStringList sql{
        selectKeyword(tag) + QStringLiteral("I.QUANTIDADE_UND,"),
        QStringLiteral("       I.UNIDADE_ENTRADA,"),
        QStringLiteral("       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("       I.VALOR_TOTAL,"),
        QStringLiteral("       M.CODIGO_MATERIAL,"),
        QStringLiteral("       M.NOME,"),
        QStringLiteral("       C.CODIGO_NCM,"),
        QStringLiteral("       I.CODIGO_SITUACAO_TRIBUTARIA,"),
        QStringLiteral("       0 DESCONTO,"),
    };
    if (ipi)
        sql << QStringLiteral("       I.ICMS ALIQUOTA_ICMS,") << QStringLiteral("       I.IPI ALIQUOTA_IPI,")
            << QStringLiteral("       I.VALOR_IPI ");
    else
        sql << (rateLineBlank ? QStringLiteral("       I.ICMS ALIQUOTA_ICMS ")
                              : QStringLiteral("       I.ICMS ALIQUOTA_ICMS"));
    return sql << QStringLiteral("  FROM MAVREN_MAT.ITEM_ENTRADA I,") << QStringLiteral("       MAVREN_MAT.MATERIAL M,")
               << QStringLiteral("       MAVREN_MAT.ESTADO ES, ")
               << QStringLiteral("       MAVREN_FIS.CLASSIFICACAO_FISCAL C ")
               << QStringLiteral(" WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL ")
               << QStringLiteral("   AND I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ")
               << QStringLiteral("   AND ES.UF (+) = :UF ")
               << QStringLiteral("   AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL ")
               << QStringLiteral(" ORDER BY M.NOME ");
}

} // namespace mavren::printing
