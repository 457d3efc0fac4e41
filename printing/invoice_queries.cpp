#include "printing/invoice_queries.h"

namespace mavren::printing {

QStringList masterQuerySql(const MasterQueryForm& form)
{
    QStringList sql{
        form.tag,
        QStringLiteral("SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"),
        QStringLiteral("NOTA_ENTRADA.NOTA_ENTRADA,"),
        QStringLiteral("NOTA_ENTRADA.CODIGO_FORNECEDOR,"),
        QStringLiteral("NOTA_ENTRADA.CODIGO_EMPRESA,"),
        QStringLiteral("NOTA_ENTRADA.ESPECIE,"),
        QStringLiteral("NOTA_ENTRADA.SERIE,"),
        QStringLiteral("TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO,'DD/MM/YYYY') DATA_EMISSAO,"),
        QStringLiteral("TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,"),
    };
    if (form.entryTime)
        sql << QStringLiteral("TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,");
    sql << QStringLiteral("NOTA_ENTRADA.TOTAL_PRODUTOS,")
        << QStringLiteral("NOTA_ENTRADA.VALOR_TOTAL,")
        << QStringLiteral("NOTA_ENTRADA.FRETE,")
        << QStringLiteral("NOTA_ENTRADA.OBSERVACOES,")
        << QStringLiteral("NOTA_ENTRADA.DESCONTOS DESCONTO,")
        << QStringLiteral("NOTA_ENTRADA.DESPESAS_ACESSORIAS,")
        << QStringLiteral("NOTA_ENTRADA.USO_INTERNO,")
        << QStringLiteral("/*FORNECEDOR*/")
        << QStringLiteral("E.TIPO_ENTIDADE TIPO_PESSOA,")
        << QStringLiteral("E.ID_ENTIDADE,")
        << QStringLiteral("TO_CHAR(E.CODIGO_ENTIDADE, '00000000') ||' - '|| E.NOME RAZAO_SOCIAL_FORNECEDOR,")
        << QStringLiteral("TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_FORNECEDOR,")
        << QStringLiteral("NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR,")
        << QStringLiteral("NVL(PR.DESCRICAO, E.ENDERECO ||' '|| E.NUMERO) ENDERECO_FORNECEDOR,")
        << QStringLiteral("NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR,")
        << QStringLiteral("NVL(C.DESCRICAO, E.CIDADE) CIDADE_FORNECEDOR,")
        << QStringLiteral("NVL(PR.CEP, E.CEP) CEP_FORNECEDOR,")
        << QStringLiteral("E.FONE FONE_FORNECEDOR,")
        << QStringLiteral("NVL(C.UF, E.UF) UF_FORNECEDOR,")
        << QStringLiteral("E.REGIME_ESPECIAL,")
        << QStringLiteral("/*EMPRESA*/")
        << QStringLiteral("EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,")
        << QStringLiteral("SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO,0,40) NOME_CATEGORIA,")
        << QStringLiteral("CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE,")
        << QStringLiteral("/*TRANSPORTADORA*/")
        << QStringLiteral("DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,")
        << QStringLiteral("TRANSPORTADORA.CGC CGC_TRANSPORTADORA,")
        << QStringLiteral("TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,")
        << QStringLiteral("TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,")
        << QStringLiteral("TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,")
        << QStringLiteral("TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,")
        << QStringLiteral("TRANSPORTADORA.UF UF_TRANSPORTADORA,")
        << QStringLiteral("(select sum(quantidade_und) from mavren_mat.item_entrada where sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,")
        << QStringLiteral("DECODE(TRANSPORTADORA.PLACA_VEICULO,NULL,DECODE(NOTA_ENTRADA.PLACA_VEICULO,NULL,'DVS', NOTA_ENTRADA.PLACA_VEICULO),TRANSPORTADORA.PLACA_VEICULO) PLACA_CAMINHAO,")
        << QStringLiteral("NOTA_ENTRADA.ESPECIE_VOLUMES,")
        << QStringLiteral("NOTA_ENTRADA.PESO_BRUTO,")
        << QStringLiteral("NOTA_ENTRADA.PESO_LIQUIDO,")
        << QStringLiteral("DECODE(TRANSPORTADORA.RAZAO_SOCIAL,'PROPRIO', 1, 2) TIPO_FRETE,")
        << QStringLiteral("MAVREN_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,")
        << QStringLiteral("NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,")
        << QStringLiteral("MAVREN_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS,")
        << QStringLiteral("MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,")
        << QStringLiteral("MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI")
        << QStringLiteral("FROM MAVREN_MAT.NOTA_ENTRADA,")
        << QStringLiteral("MAVREN_FIS.EMPRESA,")
        << QStringLiteral("MAVREN_MAT.CATEGORIA_NOTA_ENTRADA,")
        << QStringLiteral("MAVREN_VEN.ENTIDADE E,")
        << QStringLiteral("MAVREN_PEC.PROPRIEDADE_RURAL PR,")
        << QStringLiteral("MAVREN_FIN.CIDADE C,")
        << QStringLiteral("MAVREN_FIN.CEP,");
    sql << (form.clientCounterpart ? QStringLiteral("MAVREN_FIN.CLIENTE CL,")
                                   : QStringLiteral("MAVREN_MAT.FORNECEDOR F,"));
    sql << QStringLiteral("MAVREN_VEN.TRANSPORTADORA,")
        << QStringLiteral("MAVREN_MAT.NATUREZA_OPERACAO")
        << QStringLiteral("WHERE EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA")
        << QStringLiteral("AND CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA")
        << QStringLiteral("AND NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL(+)");
    if (form.clientCounterpart)
        sql << QStringLiteral("AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE")
            << QStringLiteral("AND CL.ID_ENTIDADE = E.ID_ENTIDADE");
    else
        sql << QStringLiteral("AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR")
            << QStringLiteral("AND F.ID_ENTIDADE = E.ID_ENTIDADE");
    sql << QStringLiteral("AND PR.CEP = CEP.CEP(+)")
        << QStringLiteral("AND CEP.CODIGO_CIDADE = C.ID_CIDADE(+)")
        << QStringLiteral("AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+)")
        << QStringLiteral("AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)")
        << QStringLiteral("AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
    return sql;
}

QStringList instalmentQuerySql()
{
    return {
        QStringLiteral("SELECT TITULO_PAGAR.NUMERO_TITULO,"),
        QStringLiteral("TO_CHAR(TITULO_PAGAR.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO,"),
        QStringLiteral("TITULO_PAGAR.VALOR"),
        QStringLiteral("FROM MAVREN_FIN.TITULO_PAGAR, MAVREN_MAT.NOTA_ENTRADA, MAVREN_FIN.ESPECIE_TITULO"),
        QStringLiteral("WHERE TITULO_PAGAR.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("AND TITULO_PAGAR.SEQUENCIAL_ESPECIE_TITULO = ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO"),
        QStringLiteral("AND ESPECIE_TITULO.CODIGO_ESPECIE = 'TIT'"),
        QStringLiteral("AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"),
    };
}

QStringList itemQuerySql(const QString& tag)
{
    const QString select = tag.isEmpty() ? QStringLiteral("SELECT I.QUANTIDADE_UND,")
                                         : QStringLiteral("SELECT %1 I.QUANTIDADE_UND,").arg(tag);
    return {
        select,
        QStringLiteral("I.UNIDADE_ENTRADA,"),
        QStringLiteral("I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("I.VALOR_TOTAL,"),
        QStringLiteral("M.CODIGO_MATERIAL,"),
        QStringLiteral("DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,"),
        QStringLiteral("C.CODIGO_NCM,"),
        QStringLiteral("I.CODIGO_SITUACAO_TRIBUTARIA,"),
        QStringLiteral("0 DESCONTO,"),
        QStringLiteral("I.ICMS ALIQUOTA_ICMS"),
        QStringLiteral("FROM MAVREN_MAT.ITEM_ENTRADA I,"),
        QStringLiteral("MAVREN_MAT.MATERIAL M,"),
        QStringLiteral("MAVREN_FIS.CLASSIFICACAO_FISCAL C"),
        QStringLiteral("WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL"),
        QStringLiteral("AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL"),
        QStringLiteral("ORDER BY M.NOME"),
    };
}

QStringList markingBlockSql(const QString& tag)
{
    return {
        QStringLiteral("BEGIN"),
        tag.isEmpty() ? QStringLiteral("UPDATE MAVREN_MAT.NOTA_ENTRADA")
                      : QStringLiteral("UPDATE %1 MAVREN_MAT.NOTA_ENTRADA").arg(tag),
        QStringLiteral("SET USO_INTERNO = 'I'"),
        QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA;"),
        QStringLiteral("COMMIT;"),
        QStringLiteral("END;"),
    };
}

QStringList companyQuerySql()
{
    return {
        QStringLiteral("SELECT codigo_empresa"),
        QStringLiteral("FROM mavren_mat.nota_entrada"),
        QStringLiteral("WHERE sequencial_nota_entrada = :nota_entrada"),
    };
}

} // namespace mavren::printing
