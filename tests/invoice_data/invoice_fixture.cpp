/*
 * Provides the invoice-data fixture and the statements its tests run. Each test opens its own
 * PostgreSQL session, begins a transaction, puts the oracle schema first on the search path and
 * loads its rows; TearDown rolls all of it back, so no test sees another's data. The master,
 * client master and item statements exist in Oracle syntax and as hand-written PostgreSQL.
 * runnable() passes the Oracle text through the SQL translator and falls back to the hand form
 * when an outer-join marker survives. bindNumber turns invoice numbers into parameter text.
 */
#include "tests/invoice_data/invoice_fixture.h"

#include "platform/db/oracle_sql/translator.h"
#include "tests/support/test_database.h"

#include <cmath>
#include <sstream>

namespace mavren::test {

namespace {

// Ends every part with a newline, so adjacent fragments never run together; an empty list gives
// "".
std::string lines(std::initializer_list<const char*> parts)
{
    std::string out;
    for (const char* p : parts) {
        out += p;
        out += '\n';
    }
    return out;
}

// Select list of the common master form, from the tag on; the client variant adds the time
// column after DATA_ENTRADA.
std::string masterSelect(bool withTime)
{
    // Both forms share this select list, so the Oracle and PostgreSQL statements return the same
    // columns. withTime adds HORA_ENTRADA after DATA_ENTRADA. The NVL pairs prefer the rural
    // property's data over the entity's. TRANSLATE drops '.', '-' and '/' because the target list
    // is shorter, so '12.345.678/0001-95' becomes '12345678000195'. The list ends with VALOR_IPI
    // and no comma, so FROM must follow directly.
    return lines({"SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,", "NOTA_ENTRADA.NOTA_ENTRADA,",
                  "NOTA_ENTRADA.CODIGO_FORNECEDOR,", "NOTA_ENTRADA.CODIGO_EMPRESA,", "NOTA_ENTRADA.ESPECIE,",
                  "NOTA_ENTRADA.SERIE,", "TO_CHAR(NOTA_ENTRADA.DATA_EMISSAO,'DD/MM/YYYY') DATA_EMISSAO,",
                  "TO_CHAR(NOTA_ENTRADA.DATA_ENTRADA,'DD/MM/YYYY') DATA_ENTRADA,"})
        + (withTime ? lines({"TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA,"}) : std::string())
        + lines({"NOTA_ENTRADA.TOTAL_PRODUTOS,",
                 "NOTA_ENTRADA.VALOR_TOTAL,",
                 "NOTA_ENTRADA.FRETE,",
                 "NOTA_ENTRADA.OBSERVACOES,",
                 "NOTA_ENTRADA.DESCONTOS DESCONTO,",
                 "NOTA_ENTRADA.DESPESAS_ACESSORIAS,",
                 "NOTA_ENTRADA.USO_INTERNO,",
                 "/*FORNECEDOR*/",
                 "E.TIPO_ENTIDADE TIPO_PESSOA,",
                 "E.ID_ENTIDADE,",
                 "TO_CHAR(E.CODIGO_ENTIDADE, '00000000') ||' - '|| E.NOME RAZAO_SOCIAL_FORNECEDOR,",
                 "TRANSLATE(E.CPF_CNPJ,'0123456789.-/','0123456789') CGC_FORNECEDOR,",
                 "NVL(PR.INSCRICAO_PRODUTOR, E.RG_INSCRICAO) IE_FORNECEDOR,",
                 "NVL(PR.DESCRICAO, E.ENDERECO ||' '|| E.NUMERO) ENDERECO_FORNECEDOR,",
                 "NVL(PR.BAIRRO, E.BAIRRO) BAIRRO_FORNECEDOR,",
                 "NVL(C.DESCRICAO, E.CIDADE) CIDADE_FORNECEDOR,",
                 "NVL(PR.CEP, E.CEP) CEP_FORNECEDOR,",
                 "E.FONE FONE_FORNECEDOR,",
                 "NVL(C.UF, E.UF) UF_FORNECEDOR,",
                 "E.REGIME_ESPECIAL,",
                 "/*EMPRESA*/",
                 "EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA,",
                 "SUBSTR(CATEGORIA_NOTA_ENTRADA.DESCRICAO,0,40) NOME_CATEGORIA,",
                 "CATEGORIA_NOTA_ENTRADA.FRETE EH_FRETE,",
                 "/*TRANSPORTADORA*/",
                 "DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) "
                 "RAZAO_SOCIAL_TRANSPORTADORA,",
                 "TRANSPORTADORA.CGC CGC_TRANSPORTADORA,",
                 "TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,",
                 "TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
                 "TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,",
                 "TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
                 "TRANSPORTADORA.UF UF_TRANSPORTADORA,",
                 "(select sum(quantidade_und) from mavren_mat.item_entrada where sequencial_nota_entrada = "
                 "nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,",
                 "DECODE(TRANSPORTADORA.PLACA_VEICULO,NULL,DECODE(NOTA_ENTRADA.PLACA_VEICULO,NULL,'DVS', "
                 "NOTA_ENTRADA.PLACA_VEICULO),TRANSPORTADORA.PLACA_VEICULO) PLACA_CAMINHAO,",
                 "NOTA_ENTRADA.ESPECIE_VOLUMES,",
                 "NOTA_ENTRADA.PESO_BRUTO,",
                 "NOTA_ENTRADA.PESO_LIQUIDO,",
                 "DECODE(TRANSPORTADORA.RAZAO_SOCIAL,'PROPRIO', 1, 2) TIPO_FRETE,",
                 "MAVREN_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
                 "NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
                 "MAVREN_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_CALCULO_ICMS,",
                 "MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,",
                 "MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI"});
}

// Oracle form: a comma-separated FROM list, joins in WHERE, and "(+)" marking the optional side.
// client swaps FORNECEDOR F for CLIENTE CL and reaches the entity through the client. The invoice
// is bound by the named parameter :SEQUENCIAL_NOTA_ENTRADA.
std::string masterOracleFor(bool client)
{
    return masterSelect(client)
        + lines({"FROM MAVREN_MAT.NOTA_ENTRADA,", "MAVREN_FIS.EMPRESA,", "MAVREN_MAT.CATEGORIA_NOTA_ENTRADA,",
                 "MAVREN_VEN.ENTIDADE E,", "MAVREN_PEC.PROPRIEDADE_RURAL PR,", "MAVREN_FIN.CIDADE C,",
                 "MAVREN_FIN.CEP,"})
        + (client ? lines({"MAVREN_FIN.CLIENTE CL,"}) : lines({"MAVREN_MAT.FORNECEDOR F,"}))
        + lines({"MAVREN_VEN.TRANSPORTADORA,", "MAVREN_MAT.NATUREZA_OPERACAO",
                 "WHERE EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA",
                 "AND CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA",
                 "AND NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = PR.ID_PROPRIEDADE_RURAL(+)"})
        + (client ? lines({"AND NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE", "AND CL.ID_ENTIDADE = E.ID_ENTIDADE"})
                  : lines({"AND NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR",
                           "AND F.ID_ENTIDADE = E.ID_ENTIDADE"}))
        + lines({"AND PR.CEP = CEP.CEP(+)", "AND CEP.CODIGO_CIDADE = C.ID_CIDADE(+)",
                 "AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+)",
                 "AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
                 "MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
                 "AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"});
}

// Hand translation: the "(+)" conditions become LEFT JOINs on the side they mark, the inner
// conditions become JOINs, and SYSDATE gets its parentheses; the select list is unchanged.
std::string masterPostgresFor(bool client)
{
    std::string select = masterSelect(client);
    // Only the client select contains SYSDATE. On the supplier select, find would return npos and
    // replace would throw, so the replacement runs for the client form alone.
    if (client) {
        const std::string bare = "TO_CHAR(SYSDATE,";
        // Replaces only the first occurrence, which is the only SYSDATE in the select.
        select.replace(select.find(bare), bare.size(), "TO_CHAR(SYSDATE(),");
    }
    // The entity join comes after the supplier or client join because its ON clause refers to F or
    // CL, which must already be joined. The property, CEP and city joins chain: with no property,
    // the CEP and city are null and the NVLs fall back to the entity's fields.
    return select
        + lines({"FROM MAVREN_MAT.NOTA_ENTRADA",
                 "JOIN MAVREN_FIS.EMPRESA ON EMPRESA.CODIGO_EMPRESA = NOTA_ENTRADA.CODIGO_EMPRESA",
                 "JOIN MAVREN_MAT.CATEGORIA_NOTA_ENTRADA ON CATEGORIA_NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA = "
                 "NOTA_ENTRADA.SEQUENCIAL_CATEGORIA_ENTRADA",
                 "LEFT JOIN MAVREN_PEC.PROPRIEDADE_RURAL PR ON NOTA_ENTRADA.ID_PROPRIEDADE_RURAL = "
                 "PR.ID_PROPRIEDADE_RURAL",
                 "LEFT JOIN MAVREN_FIN.CEP ON PR.CEP = CEP.CEP",
                 "LEFT JOIN MAVREN_FIN.CIDADE C ON CEP.CODIGO_CIDADE = C.ID_CIDADE"})
        + (client ? lines({"JOIN MAVREN_FIN.CLIENTE CL ON NOTA_ENTRADA.CODIGO_CLIENTE = CL.CODIGO_CLIENTE"})
                  : lines({"JOIN MAVREN_MAT.FORNECEDOR F ON NOTA_ENTRADA.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR"}))
        + (client ? lines({"JOIN MAVREN_VEN.ENTIDADE E ON CL.ID_ENTIDADE = E.ID_ENTIDADE"})
                  : lines({"JOIN MAVREN_VEN.ENTIDADE E ON F.ID_ENTIDADE = E.ID_ENTIDADE"}))
        + lines({"LEFT JOIN MAVREN_VEN.TRANSPORTADORA ON NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = "
                 "TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA",
                 "LEFT JOIN MAVREN_MAT.NATUREZA_OPERACAO ON NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO = "
                 "MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
                 "WHERE NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = $1"});
}

// Base rows for the fixture's tests. ON CONFLICT DO NOTHING keeps existing states and operation
// natures with the same keys instead of failing the script. For example, 9006's property has CEP
// 85999901, which has no cep row, so its city falls back to the entity's 'Quatro Pontes'. 9002 has
// no carrier and no plate, so its plate is 'DVS'. 9004's 'PROPRIO' carrier gives freight type 1
// and its own plate. 9007, 9008 and 9009 lack a category, company or supplier and drop out of the
// inner-joined supplier form. 9010 has only a client. 9001 has two 'TIT' instalments and one
// 'ADT'.
const char* const fixtureSql = R"SQL(
INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES
    (901, 'Empresa de Teste Um Ltda'), (902, 'Empresa de Teste Dois Ltda');
INSERT INTO mavren_mat.estado (uf, nome) VALUES ('PR', 'Paraná'), ('SP', 'São Paulo'), ('EX', 'Exterior')
    ON CONFLICT DO NOTHING;
INSERT INTO mavren_fin.cidade (id_cidade, descricao, uf) VALUES
    (9001, 'Toledo', 'PR'), (9002, 'Marechal Cândido Rondon', 'PR');
INSERT INTO mavren_fin.cep (cep, codigo_cidade) VALUES ('85900901', 9001), ('85960901', 9002);
INSERT INTO mavren_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, nome, cpf_cnpj, rg_inscricao,
                                 endereco, numero, bairro, cidade, cep, uf, fone) VALUES
    (9001, 91501, 'J', 'Embalagens Teste Ltda', '12.345.678/0001-95', '9012345678',
        'Rua Barão do Rio Branco', '1200', 'Centro', 'Toledo', '85900901', 'PR', '(45) 3252-1100'),
    (9002, 92877, 'F', 'João Produtor', '123.456.789-09', '4.567.890-1',
        'Linha Guaraní', 's/n', 'Interior', 'Quatro Pontes', '85960901', 'PR', '(45) 99911-2233'),
    (9003, 94120, 'J', 'Cliente Teste S/A', '11.222.333/0001-81', '111222333114',
        'Avenida Paulista', '1578', 'Bela Vista', 'São Paulo', '01310100', 'SP', '(11) 3170-2000');
INSERT INTO mavren_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, bairro, cep, inscricao_produtor) VALUES
    (9001, 9002, 'Sítio Santa Rita', 'Linha Guaraní', '85960901', 'PR-9988776655'),
    (9002, 9002, 'Fazenda Boa Esperança', 'Arroio Grande', '85999901', NULL);
INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social) VALUES
    (9101, 9001, 'Embalagens Teste Ltda'), (9102, 9002, 'João Produtor');
INSERT INTO mavren_fin.cliente (codigo_cliente, id_entidade, razao_social, cgc, uf) VALUES
    (9201, 9003, 'Cliente Teste S/A', '11222333000181', 'SP');
INSERT INTO mavren_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco,
                                       numero, bairro, cidade, uf, placa_veiculo) VALUES
    (9301, 'Transportes Andorinha Ltda', '76543210000188', '9076543210', 'Rodovia BR-467', '2100',
        'Parque Industrial', 'Cascavel', 'PR', 'AAB1C23'),
    (9302, 'PROPRIO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'BRA2E19'),
    (9303, 'Expresso Oeste Cargas Ltda', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO mavren_mat.natureza_operacao (codigo_natureza_operacao, nome, codigo_natureza_devolucao) VALUES
    (1102, 'Compra para comercialização', NULL),
    (1202, 'Devolução de venda de mercadoria adquirida', NULL),
    (1556, 'Compra de material para uso ou consumo', NULL),
    (5102, 'Venda de mercadoria adquirida', 1202)
    ON CONFLICT DO NOTHING;
INSERT INTO mavren_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete) VALUES
    (9401, 'Aquisição de materiais de uso, consumo e manutenção industrial', 0),
    (9402, 'Conhecimento de transporte', 1);
INSERT INTO mavren_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
    (9501, 'TIT', 'Título de nota fiscal'), (9502, 'ADT', 'Adiantamento');
INSERT INTO mavren_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm, descricao) VALUES
    (9601, 4819, '48191000', 'Caixas'), (9602, 3923, '39232190', 'Sacos');
INSERT INTO mavren_mat.material (codigo_material, nome, tipo_material, id_classificacao_fiscal) VALUES
    (9701, 'ARRUELA LISA ZINCADA 8MM', 'M', 9601),
    (9702, 'BOBINA STRETCH 500MM', 'M', 9602),
    (9703, 'CAIXA DE PAPELAO 60X40X30', 'P', NULL);

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, peso_bruto, peso_liquido,
            total_produtos, frete, descontos, despesas_acessorias, valor_total, observacoes, uso_interno) VALUES
    (9001, 1201, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12 08:15:00', 9401, NULL, 9301, 'ZZZ9Z99',
        'CAIXAS', 1234.5, 1200, 2163.80, 120, 10, 5, 2290.55, E'Pedido 4512.\nEntrega parcial.', NULL),
    (9002, 1202, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, NULL, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9003, 1203, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, NULL, 'MKT4F21',
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9004, 1204, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9402, NULL, 9302, 'ZZZ9Z99',
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9005, 88, 901, 9102, NULL, 'NFP', '1', 'P', '2026-01-10', '2026-01-12', 9401, 9001, 9303, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9006, 89, 901, 9102, NULL, 'NFP', '1', 'P', '2026-01-10', '2026-01-12', 9401, 9002, NULL, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9007, 1207, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', NULL, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9008, 1208, NULL, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9009, 1209, 901, NULL, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9010, 1210, 902, NULL, 9201, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9011, 1211, 901, 9101, NULL, 'NF', '1', 'D', '2026-01-10', '2026-01-12', 9401, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9012, 1212, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9013, 1213, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL),
    (9014, 1214, 901, 9101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12', 9401, NULL, 9301, NULL,
        NULL, 0, 0, 0, 0, 0, 0, 0, NULL, NULL);

INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, detalhes,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, reducao_base_icms, ipi, valor_ipi) VALUES
    -- 9001: the washer's own text sorts last, its material's name first.
    (90011, 9001, 9703, NULL, 'UN', 250, 4.20, 4.20, 1050.00, 1556, '090', 0, NULL, 0, NULL),
    (90012, 9001, 9701, 'VEDACAO ARRUELA', 'UN', 100, 0.35, 0.35, 35.00, 1102, '000', 12, NULL, 5, NULL),
    (90013, 9001, 9702, NULL, 'UN', 12, 89.90, 89.90, 1078.80, 1102, '020', 17, 20, 1, 10.00),
    (90021, 9002, 9701, NULL, 'UN', 1, 10, 10, 10, 1102, '000', 12, NULL, 0, NULL),
    (90111, 9011, 9701, NULL, 'UN', 10, 7.5, 7.5, 75.00, 5102, '000', 12, NULL, 0, NULL),
    (90112, 9011, 9702, NULL, 'UN', 1, 20, 20, 20.00, 1202, '000', 12, NULL, 0, NULL),
    (90131, 9013, 9701, NULL, 'UN', 3, 33.33, 33.33, 99.99, 1102, '000', 7, NULL, 0, NULL),
    (90132, 9013, 9702, NULL, 'UN', 1, 0.01, 0.01, 0.01, 1102, '000', 7, NULL, 0, NULL),
    (90141, 9014, 9701, NULL, 'UN', 1, 500, 500, 500.00, 1556, '040', NULL, NULL, 10, NULL),
    (90142, 9014, 9702, NULL, 'UN', 1, 300, 300, 300.00, 1102, '020', 12, 33.33, 0, 0);

INSERT INTO mavren_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, sequencial_especie_titulo,
            codigo_empresa, codigo_fornecedor, numero_titulo, data_vencimento, valor) VALUES
    (90011, 9001, 9501, 901, 9101, 'T9001/1', '2026-02-09', 765.18),
    (90012, 9001, 9502, 901, 9101, 'A9001', '2026-01-09', 500.00),
    (90013, 9001, 9501, 901, 9101, 'T9001/2', '2026-03-11 00:00:00', 1525.37);
)SQL";

} // namespace

namespace invoice_sql {

// These namespace-scope strings are built during static initialization from the functions above,
// and each variant is built once.
const std::string masterOracle = masterOracleFor(false);
const std::string masterPostgres = masterPostgresFor(false);
const std::string masterClientOracle = masterOracleFor(true);
const std::string masterClientPostgres = masterPostgresFor(true);

// DECODE shows the item's own details when present and the material name otherwise, but ORDER BY
// sorts on the material name. For 9001, ARRUELA, BOBINA and CAIXA put item 90012 ('VEDACAO
// ARRUELA') first, 90013 second and 90011 last.
const std::string itemsOracle = lines(
    {"SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "I.UNIDADE_ENTRADA,", "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
     "I.VALOR_TOTAL,", "M.CODIGO_MATERIAL,", "DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,", "C.CODIGO_NCM,",
     "I.CODIGO_SITUACAO_TRIBUTARIA,", "0 DESCONTO,", "I.ICMS ALIQUOTA_ICMS", "FROM MAVREN_MAT.ITEM_ENTRADA I,",
     "MAVREN_MAT.MATERIAL M,", "MAVREN_FIS.CLASSIFICACAO_FISCAL C", "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
     "AND I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
     "AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL", "ORDER BY M.NOME"});

// Hand translation: the outer join on the fiscal class becomes a LEFT JOIN.
const std::string itemsPostgres = lines(
    {"SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "I.UNIDADE_ENTRADA,", "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
     "I.VALOR_TOTAL,", "M.CODIGO_MATERIAL,", "DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,", "C.CODIGO_NCM,",
     "I.CODIGO_SITUACAO_TRIBUTARIA,", "0 DESCONTO,", "I.ICMS ALIQUOTA_ICMS", "FROM MAVREN_MAT.ITEM_ENTRADA I",
     "JOIN MAVREN_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
     "LEFT JOIN MAVREN_FIS.CLASSIFICACAO_FISCAL C ON C.ID_CLASSIFICACAO_FISCAL = M.ID_CLASSIFICACAO_FISCAL",
     "WHERE I.SEQUENCIAL_NOTA_ENTRADA = $1", "ORDER BY M.NOME"});

// Only the 'TIT' species is listed, so 9001's 'ADT' advance is left out. There is no outer join,
// so instalments() runs the translator's output without a hand form.
const std::string instalmentsOracle = lines(
    {"SELECT TITULO_PAGAR.NUMERO_TITULO,", "TO_CHAR(TITULO_PAGAR.DATA_VENCIMENTO, 'DD/MM/YYYY') DATA_VENCIMENTO,",
     "TITULO_PAGAR.VALOR", "FROM MAVREN_FIN.TITULO_PAGAR, MAVREN_MAT.NOTA_ENTRADA, MAVREN_FIN.ESPECIE_TITULO",
     "WHERE TITULO_PAGAR.SEQUENCIAL_NOTA_ENTRADA = NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA",
     "AND TITULO_PAGAR.SEQUENCIAL_ESPECIE_TITULO = ESPECIE_TITULO.SEQUENCIAL_ESPECIE_TITULO",
     "AND ESPECIE_TITULO.CODIGO_ESPECIE = 'TIT'",
     "AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"});

// Marks the bound invoice with USO_INTERNO 'I'.
const std::string markingUpdateOracle = lines({"UPDATE /*PRG#7783*/ MAVREN_MAT.NOTA_ENTRADA", "SET USO_INTERNO = 'I'",
                                               "WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"});

} // namespace invoice_sql

// Translates the Oracle text and uses its first statement; at(0) throws if the translation yields
// none. If "(+)" or "( +)" is still in the output, the outer joins were not rewritten, so the hand
// translation is returned unchanged.
std::string runnable(const std::string& oracle, const std::string& handTranslation)
{
    const auto& translation = mavren::sql::translate(oracle);
    const std::string& text = translation.statements.at(0).text;
    if (text.find("(+)") != std::string::npos || text.find("( +)") != std::string::npos)
        return handTranslation;
    return text;
}

// Precision 15 prints whole invoice numbers without decimals or an exponent, such as "4001" and
// "1000001". The default precision of 6 would turn 1000001 into "1e+06".
std::string bindNumber(double value)
{
    std::ostringstream out;
    out.precision(15);
    out << value;
    return out.str();
}

// Each test gets a fresh session. The search path uses SET LOCAL, which lasts only until the
// transaction ends, so it must follow BEGIN. loadData runs last, inside the transaction, and a
// derived fixture can replace it.
void InvoiceDataTest::SetUp()
{
    m_db = std::make_unique<PgSession>(TestDatabase::conninfo());
    db().script("BEGIN");
    // orafce's Oracle functions (DECODE, NVL, SUBSTR from 0) ahead of PostgreSQL's, as the
    // driver's sessions have them.
    db().script("SET LOCAL search_path = oracle, pg_catalog, public");
    loadData();
}

void InvoiceDataTest::loadData()
{
    db().script(fixtureSql);
}

void InvoiceDataTest::TearDown()
{
    // TearDown runs even when SetUp failed before the session existed, so the rollback is sent
    // only when there is a session.
    if (m_db)
        db().script("ROLLBACK");
}

Rows InvoiceDataTest::master(double sequencial)
{
    // The supplier form of the master statement, with the invoice number bound as $1.
    return db().query(runnable(invoice_sql::masterOracle, invoice_sql::masterPostgres), {bindNumber(sequencial)});
}

Rows InvoiceDataTest::masterClient(double sequencial)
{
    // The client-counterpart form, which also returns HORA_ENTRADA.
    return db().query(runnable(invoice_sql::masterClientOracle, invoice_sql::masterClientPostgres),
                      {bindNumber(sequencial)});
}

Rows InvoiceDataTest::items(double sequencial)
{
    return db().query(runnable(invoice_sql::itemsOracle, invoice_sql::itemsPostgres), {bindNumber(sequencial)});
}

Rows InvoiceDataTest::instalments(double sequencial)
{
    // Uses the translator's output directly, with no check for outer-join markers, since this
    // statement has none.
    return db().query(mavren::sql::translate(invoice_sql::instalmentsOracle).statements.at(0).text,
                      {bindNumber(sequencial)});
}

} // namespace mavren::test
