-- Demo incoming invoices: each one exercises a case of the printed layouts (item limits, pieces
-- of observations, carriers, instalment lines, counterparts, dispatch by company, numbering).
-- The comment above each invoice says what it is for. Sequence numbers (sequencial_nota_entrada)
-- are fixed so that pages, tests and the README can name them:
--   40xx supplier counterpart, full page (Lintavo and its kin)
--   41xx client counterpart, full page (Vesparo)         42xx continuous forms
--   43xx goods and services (Quenrol)                    44xx Nadrumel / Kelmo
--   45xx numbered from the company's invoices (Osquine)  46xx counterpart from the host form
--   47xx numbered from the company's counter (Holdrave, Sapdorin)

------------------------------------------------------------------------------------------------
-- Companies, sales parameters and invoice counters
------------------------------------------------------------------------------------------------

INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES
    (1, 'Frigorífico Lintavo Alimentos Ltda'),            -- general company of most layouts
    (2, 'Osquine Carnes e Derivados S/A'),                -- numbers from its NF invoices (max 1500)
    (3, 'Nadrumel Indústria de Alimentos Ltda - Filial'), -- company 3: the Nadrumel company-3 form
    (4, 'Vesparo Alimentos S/A - Unidade Plemba'),        -- company 4: the Plemba form
    (5, 'Vesparo Alimentos S/A - Unidade Fossel'),        -- company 5: the Fossel form
    (6, 'Holdrave Cooperativa Agroindustrial'),           -- self-numbering, counter at 999999
    (7, 'Sapdorin Frigorífico Ltda'),                     -- self-numbering, counter at 1234567
    (8, 'Osquine Carnes e Derivados S/A - Filial Sul'),   -- numbers within species NFE, series 2
    (9, 'Entreposto Tavrick Ltda')                        -- no invoices of its own yet, no counter
ON CONFLICT (codigo_empresa) DO UPDATE SET razao_social = coalesce(empresa.razao_social, EXCLUDED.razao_social);

INSERT INTO mavren_ven.parametros (codigo_empresa, especie, serie, controla_numeracao_nota, imprime_tipo_nota) VALUES
    (1, 'NF', '1', 0, 2),     -- Merlune prints its "XX" mark (2)
    (2, 'NF', '1', 0, 1),
    (3, 'NF', '1', 0, 3),
    (4, 'NF', '1', 0, NULL),
    (5, 'NF', '1', 0, 1),
    (6, 'NF', '1', 0, 3),
    (8, 'NFE', '2', 1, 1),    -- numbering within its own species and series
    (9, 'NF', '1', 0, NULL);
-- Company 7 has no sales parameters on purpose.

INSERT INTO mavren_mat.nota_saida_sequencia (codigo_empresa, sequencia_nota) VALUES
    (1, 48210),
    (6, 999999),              -- next number 1000000, raised to 1000001 by the six-zero rule
    (7, 1234567);             -- next number 1234568, printed as 234568
-- Company 9 has no counter on purpose.

------------------------------------------------------------------------------------------------
-- Places
------------------------------------------------------------------------------------------------

INSERT INTO mavren_mat.estado (uf, nome, aliquota_icms_interna) VALUES
    ('PR', 'Paraná', 19.00), ('SC', 'Santa Catarina', 17.00), ('RS', 'Rio Grande do Sul', 17.00),
    ('SP', 'São Paulo', 18.00), ('MS', 'Mato Grosso do Sul', 17.00), ('EX', 'Exterior', NULL);

INSERT INTO mavren_fin.cidade (id_cidade, descricao, uf, codigo_ibge) VALUES
    (1, 'Toledo', 'PR', 4127700),
    (2, 'Cascavel', 'PR', 4104808),
    (3, 'Chapecó', 'SC', 4204202),
    (4, 'São Paulo', 'SP', 3550308),
    (5, 'Dourados', 'MS', 5003702),
    (6, 'Marechal Cândido Rondon', 'PR', 4114609);

INSERT INTO mavren_fin.cep (cep, codigo_cidade, logradouro, bairro) VALUES
    ('85900000', 1, NULL, NULL),
    ('85801000', 2, 'Avenida Brasil', 'Centro'),
    ('89801000', 3, 'Avenida Getúlio Vargas', 'Centro'),
    ('01310100', 4, 'Avenida Paulista', 'Bela Vista'),
    ('79800000', 5, NULL, NULL),
    ('85960000', 6, NULL, NULL);

------------------------------------------------------------------------------------------------
-- Counterparts
------------------------------------------------------------------------------------------------

INSERT INTO mavren_ven.entidade (id_entidade, codigo_entidade, tipo_entidade, nome, cpf_cnpj, rg_inscricao,
                                 endereco, numero, bairro, cidade, cep, uf, fone, regime_especial) VALUES
    (1, 1501, 'J', 'Embalagens Paraná Indústria e Comércio Ltda', '12.345.678/0001-95', '9012345678',
        'Rua Barão do Rio Branco', '1200', 'Jardim Gisela', 'Toledo', '85900000', 'PR', '(45) 3252-1100', 0),
    (2, 2877, 'F', 'João Carlos Wollmann', '123.456.789-09', '4.567.890-1',
        'Linha Guaraní', 's/n', 'Interior', 'Marechal Cândido Rondon', '85960000', 'PR', '(45) 99911-2233', 0),
    (3, 3110, 'J', 'Agropecuária Três Marcos S/A', '03.210.987/0001-44', '254123987',
        'Rodovia SC-283', '4500', 'Distrito Industrial', 'Chapecó', '89801000', 'SC', '(49) 3322-4000', 1),
    (4, 3542, 'J', 'Comercial de Máquinas Oeste Eireli', '45.678.123/0001-08', '9087654321',
        'Avenida Brasil', '8800', 'Centro', 'Cascavel', '85801000', 'PR', '(45) 3223-9090', 0),
    (5, 4120, 'J', 'Supermercados Bom Preço Ltda', '11.222.333/0001-81', '111222333114',
        'Avenida Paulista', '1578', 'Bela Vista', 'São Paulo', '01310100', 'SP', '(11) 3170-2000', 0),
    (6, 4288, 'F', 'Maria Aparecida Schmitz', '987.654.321-00', '7.654.321-0',
        'Rua Sete de Setembro', '455', 'Centro', 'Toledo', '85900000', 'PR', '(45) 3378-1234', 0),
    (7, 4391, 'J', 'Uruguay Carnes Sociedad Anónima', NULL, NULL,
        'Avenida 18 de Julio', '1234', 'Centro', 'Montevideo', NULL, 'EX', '+598 2900 1234', 0),
    (8, 4402, 'J', 'Cooperativa Agroindustrial dos Produtores Rurais do Oeste do Paraná e Santa Catarina', '22.333.444/0001-05', '9023456781',
        'Rua Marechal Floriano Peixoto', '2311', 'Centro', 'Dourados', '79800000', 'MS', '(67) 3421-7000', 0);

-- Rural properties: one whose postal code is known (city and state from it), one whose postal
-- code is not (the entity's city and state stand), one without district, city or state, and one
-- without a CNPJ.
INSERT INTO mavren_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, endereco, bairro, cep,
                                          cidade, uf, inscricao_produtor, inscricao_estadual, cnpj) VALUES
    (1, 2, 'Sítio Santa Rita - Linha Guaraní km 4', 'Linha Guaraní km 4', 'Linha Guaraní', '85960000',
        'Marechal Cândido Rondon', 'PR', 'PR-9988776655', '9011223344', '98765432000155'),
    (2, 2, 'Fazenda Boa Esperança - Estrada do Arroio', 'Estrada do Arroio km 12', 'Arroio Grande', '85999999',
        'Quatro Pontes', 'PR', 'PR-9988770011', NULL, '98765432000236'),
    (3, 8, 'Granja Recanto Verde', 'Estrada Municipal 70', NULL, '79800000',
        NULL, NULL, 'MS-5544332211', '285123456', '22333444000286'),
    (4, 6, 'Chácara São José', 'Rua das Palmeiras 90', 'Vila Rural', '85900000',
        'Toledo', 'PR', 'PR-7766554433', '9055667788', NULL);

INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, id_entidade, razao_social, nome_fantasia, cgc) VALUES
    (101, 1, 'Embalagens Paraná Indústria e Comércio Ltda', 'Embalagens Paraná', '12345678000195'),
    (102, 2, 'João Carlos Wollmann', 'Sítio Santa Rita', '12345678909'),
    (103, 3, 'Agropecuária Três Marcos S/A', 'Três Marcos', '03210987000144'),
    (104, 4, 'Comercial de Máquinas Oeste Eireli', 'Máquinas Oeste', '45678123000108');

INSERT INTO mavren_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, endereco, numero, bairro,
                                cidade, cep, uf, inscricao_estadual, cgc, fone, fax, tipo_pessoa) VALUES
    (201, 5, 'Supermercados Bom Preço Ltda', 'Bom Preço', 'Avenida Paulista', '1578', 'Bela Vista',
        'São Paulo', '01310100', 'SP', '111222333114', '11222333000181', '(11) 3170-2000', '(11) 3170-2001', 'J'),
    (202, 6, 'Maria Aparecida Schmitz', NULL, 'Rua Sete de Setembro', '455', 'Centro',
        'Toledo', '85900000', 'PR', NULL, '98765432100', '(45) 3378-1234', NULL, 'F'),
    (203, 7, 'Uruguay Carnes Sociedad Anónima', 'Uruguay Carnes', 'Avenida 18 de Julio', '1234', 'Centro',
        'Montevideo', '11100', 'EX', 'EXT-5566', NULL, '+598 2900 1234', NULL, 'J'),
    (204, 8, 'Cooperativa Agroindustrial dos Produtores Rurais do Oeste do Paraná e Santa Catarina', 'Coopercentral Oeste',
        'Rua Marechal Floriano Peixoto', '2311', 'Centro', 'Dourados', '79800000', 'MS', '285000111', '22333444000105',
        '(67) 3421-7000', NULL, 'J');

INSERT INTO mavren_ven.transportadora (sequencial_transportadora, razao_social, cgc, inscricao_estadual, endereco, numero,
                                       bairro, cidade, uf, placa_veiculo) VALUES
    (1, 'Transportes Rodoviários Andorinha Ltda', '76543210000188', '9076543210', 'Rodovia BR-467', '2100',
        'Parque Industrial', 'Cascavel', 'PR', 'AAB1C23'),
    (2, 'PROPRIO', '12345678000195', '9012345678', 'Rua Barão do Rio Branco', '1200',
        'Jardim Gisela', 'Toledo', 'PR', 'BRA2E19'),
    (3, 'Expresso Oeste Cargas Ltda', '33444555000166', '9033445566', 'Avenida Tancredo Neves', '77',
        'Centro', 'Chapecó', 'SC', NULL);

------------------------------------------------------------------------------------------------
-- Classification: natures of operation, categories, title species, tax types
------------------------------------------------------------------------------------------------

INSERT INTO mavren_mat.natureza_operacao (codigo_natureza_operacao, nome, codigo_natureza_devolucao) VALUES
    (1101, 'Compra para industrialização ou produção rural', NULL),   -- name longer than 40
    (1102, 'Compra para comercialização', NULL),
    (1201, 'Devolução de venda de produção do estabelecimento', NULL),
    (1202, 'Devolução de venda de mercadoria adquirida', NULL),
    (1556, 'Compra de material para uso ou consumo', NULL),
    (1933, 'Aquisição de serviço tributado pelo ISSQN', NULL),
    (5101, 'Venda de produção do estabelecimento', 1201),
    (5102, 'Venda de mercadoria adquirida', 1202);

INSERT INTO mavren_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete) VALUES
    (1, 'Compra de insumos e embalagens', 0),
    (2, 'Conhecimento de transporte', 1),
    (3, 'Compra de gado para abate', 0),
    (4, 'Devolução de clientes', 0),
    (5, 'Prestação de serviços de terceiros', 0),
    (6, 'Aquisição de materiais de uso, consumo e manutenção industrial', 0);  -- longer than 40

INSERT INTO mavren_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES
    (1, 'TIT', 'Título de nota fiscal de entrada'),
    (2, 'DUP', 'Duplicata'),
    (3, 'ADT', 'Adiantamento a fornecedor');

INSERT INTO mavren_mat.tipo_imposto (codigo_tipo_imposto, descricao) VALUES
    (1, 'ICMS'), (2, 'IPI'), (3, 'PIS'), (4, 'COFINS'), (11, 'ISS');

------------------------------------------------------------------------------------------------
-- Materials, fiscal classes, sales products
------------------------------------------------------------------------------------------------

INSERT INTO mavren_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm, descricao) VALUES
    (1, 4819, '48191000', 'Caixas de papel ou cartão, canelado'),
    (2, 3923, '39232190', 'Sacos de polímeros de etileno'),
    (3, 7318, '73181500', 'Parafusos e pinos de ferro ou aço'),
    (4, 2710, '27101932', 'Óleos lubrificantes'),
    (5, 8481, '84818099', 'Torneiras, válvulas e dispositivos semelhantes'),
    (6, 9985, '00000000', 'Serviços');

INSERT INTO mavren_mat.material (codigo_material, nome, tipo_material, id_classificacao_fiscal, codigo_unidade_medida) VALUES
    (1, 'ARRUELA LISA ZINCADA 8MM', 'M', 3, 'UN'),
    (2, 'BOBINA STRETCH 500MM X 25 MICRAS', 'M', 2, 'UN'),
    (3, 'CAIXA DE PAPELAO 60X40X30', 'P', 1, 'UN'),
    (4, 'DETERGENTE ALCALINO CLORADO 50L', 'M', NULL, 'LT'),
    (5, 'ETIQUETA TERMICA 100X150', 'M', 1, 'CX'),
    (6, 'FITA ADESIVA TRANSPARENTE 48MM', 'M', 2, 'UN'),
    (7, 'GRAXA DE ALTA TEMPERATURA', 'M', 4, 'KG'),
    (8, 'LUVA NITRILICA DESCARTAVEL', 'M', NULL, 'CX'),
    (9, 'OLEO LUBRIFICANTE GRAU ALIMENTICIO', 'M', 4, 'LT'),
    (10, 'PARAFUSO SEXTAVADO M8 X 30', 'M', 3, 'UN'),
    (11, 'SACO PLASTICO VACUO 30X40', 'P', 2, 'UN'),
    (12, 'VALVULA ESFERA INOX 1 POL', 'M', 5, 'PC'),
    (13, 'BOVINO MACHO PARA ABATE', 'P', NULL, 'KG'),
    (14, 'BOVINO FEMEA PARA ABATE', 'P', NULL, 'KG');

-- Goods numbered 31 to 99 with names that sort as their numbers, for the long invoices.
INSERT INTO mavren_mat.material (codigo_material, nome, tipo_material, id_classificacao_fiscal, codigo_unidade_medida)
SELECT n, 'INSUMO DE PRODUCAO REF ' || lpad(n::text, 3, '0'), 'M', 1 + n % 5,
       (ARRAY['UN', 'KG', 'CX', 'PC', 'LT'])[1 + n % 5]
  FROM generate_series(31, 99) AS n;

-- Services numbered 101 to 120.
INSERT INTO mavren_mat.material (codigo_material, nome, tipo_material, id_classificacao_fiscal, codigo_unidade_medida)
SELECT n, 'SERVICO DE MANUTENCAO ' || lpad((n - 100)::text, 2, '0'), 'S', 6, 'SV'
  FROM generate_series(101, 120) AS n;

-- One sales product per material that is sold as well; its class may differ from the material's.
INSERT INTO mavren_ven.produto (sequencial_produto, codigo_produto, codigo_material, id_classificacao_fiscal, descricao)
SELECT m.codigo_material, 9000 + m.codigo_material, m.codigo_material,
       CASE WHEN m.codigo_material = 3 THEN 2 ELSE m.id_classificacao_fiscal END, m.nome
  FROM mavren_mat.material m
 WHERE m.codigo_material IN (1, 2, 3, 5, 6, 11, 12) OR m.codigo_material BETWEEN 31 AND 99
ON CONFLICT DO NOTHING;

------------------------------------------------------------------------------------------------
-- Helpers for the rows below (session-local, gone after the load)
------------------------------------------------------------------------------------------------

-- Observation text of exactly p_length characters, cut from one paragraph; never ends in a blank.
CREATE FUNCTION pg_temp.obs(p_length integer) RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN right(t, 1) = ' ' THEN left(t, p_length - 1) || '.' ELSE t END
      FROM (SELECT substr(
          'Mercadoria conferida no recebimento pelo almoxarifado central. Pedido de compra 4512 entregue '
          || 'em duas viagens, conforme canhoto assinado pelo motorista. Pagamento em carteira, sem protesto. '
          || 'Lote de fabricação informado na embalagem de cada volume. Diferença de peso apurada na balança '
          || 'da portaria registrada no boletim de ocorrência 318. Produto armazenado na câmara 2 aguardando '
          || 'liberação do controle de qualidade. Frete pago pelo remetente até o pátio da unidade.',
          1, p_length) AS t) x
$$;

-- p_count items on consecutive materials from p_first: quantity 10 + 2.5k, price p_price + 0.75k,
-- each with its stock movement (documento = the invoice number, when it has one).
CREATE FUNCTION pg_temp.itens(p_nota numeric, p_count integer, p_first numeric,
                              p_price numeric DEFAULT 4.50, p_icms numeric DEFAULT 12,
                              p_natureza numeric DEFAULT 1102, p_ipi numeric DEFAULT 0)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_nota  mavren_mat.nota_entrada%ROWTYPE;
    v_mov   numeric;
    v_qtd   numeric;
    v_preco numeric;
    v_unid  varchar;
BEGIN
    SELECT * INTO v_nota FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = p_nota;
    FOR k IN 1 .. p_count LOOP
        SELECT codigo_unidade_medida INTO v_unid FROM mavren_mat.material WHERE codigo_material = p_first + k - 1;
        v_qtd := 10 + 2.5 * k;
        v_preco := p_price + 0.75 * k;
        v_mov := nextval('mavren_mat.sq_conta_corrente_estoque');
        INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, codigo_material,
                    codigo_almoxarifado, data_movimento, tipo_movimento, quantidade, valor_total, documento)
        VALUES (v_mov, v_nota.codigo_empresa, p_first + k - 1, 1, v_nota.data_entrada, 'E', v_qtd,
                round(v_qtd * v_preco, 2), v_nota.nota_entrada);
        INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
                    unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total,
                    codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado,
                    sequencial_material)
        VALUES (nextval('mavren_mat.sq_item_entrada'), p_nota, p_first + k - 1, v_unid, v_qtd, v_preco, v_preco,
                round(v_qtd * v_preco, 2), p_natureza, CASE WHEN p_icms IS NULL THEN '040' ELSE '000' END,
                p_icms, p_ipi, 1, v_mov);
    END LOOP;
END
$$;

-- p_count instalments of species p_especie splitting the invoice's total (the last one takes the
-- rounding), due every 30 days from the issue date; numbered "<sequence>/<k>".
CREATE FUNCTION pg_temp.parcelas(p_nota numeric, p_count integer, p_especie numeric DEFAULT 1)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_nota mavren_mat.nota_entrada%ROWTYPE;
    v_parcela numeric;
BEGIN
    SELECT * INTO v_nota FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = p_nota;
    v_parcela := trunc(v_nota.valor_total / p_count, 2);
    FOR k IN 1 .. p_count LOOP
        INSERT INTO mavren_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, sequencial_especie_titulo,
                    codigo_empresa, codigo_fornecedor, numero_titulo, data_vencimento, valor)
        VALUES (nextval('mavren_fin.sq_titulo_pagar'), p_nota, p_especie, v_nota.codigo_empresa,
                v_nota.codigo_fornecedor, lpad(p_nota::text, 6, '0') || '/' || k,
                v_nota.data_emissao + make_interval(days => 30 * k),
                CASE WHEN k < p_count THEN v_parcela ELSE v_nota.valor_total - v_parcela * (p_count - 1) END);
    END LOOP;
END
$$;

------------------------------------------------------------------------------------------------
-- Invoices
------------------------------------------------------------------------------------------------

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, frete, descontos,
            despesas_acessorias, observacoes, uso_interno) VALUES
-- Supplier counterpart, full page ---------------------------------------------------------------
    -- 3 items (taxes of two rates, a base reduction, IPI), an item whose own text sorts apart from
    -- its material's name, 3 instalments, carrier, short observation.
    (4001, 1201, 1, 101, NULL, 'NF', '1', 'C', '2026-01-10', '2026-01-12 08:15:00', 1, NULL, 1, NULL,
        'CAIXAS', 120.00, 0, 0, 'Pedido de compra 4512. Entrega parcial.', NULL),
    -- Exactly 13 items, no observations (the Lintavo/OsquineCP/Merlune limit); long category and
    -- nature names (cut to 40).
    (4002, 1202, 1, 101, NULL, 'NF', '1', 'C', '2026-01-11', '2026-01-13 09:00:00', 6, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 14 items: one over the limit of 13, refused and not marked.
    (4003, 1203, 1, 101, NULL, 'NF', '1', 'C', '2026-01-11', '2026-01-13 09:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 10 items and 170 characters of observations: pieces of 80/80/10, 13 lines, prints.
    (4004, 1204, 1, 101, NULL, 'NF', '1', 'C', '2026-01-12', '2026-01-14 10:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 35.50, 0, 0, pg_temp.obs(170), NULL),
    -- 11 items and 240 characters (3 pieces): 14 lines, refused.
    (4005, 1205, 1, 101, NULL, 'NF', '1', 'C', '2026-01-12', '2026-01-14 10:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(240), NULL),
    -- No carrier and no plate: "O Mesmo", freight type 2, plate "DVS", empty carrier document.
    (4006, 1206, 1, 104, NULL, 'NF', '1', 'C', '2026-01-13', '2026-01-15 11:00:00', 1, NULL, NULL, NULL,
        'VOLUMES', 0, 0, 0, NULL, NULL),
    -- No carrier, the invoice's own plate is printed.
    (4007, 1207, 1, 104, NULL, 'NF', '1', 'C', '2026-01-13', '2026-01-15 11:20:00', 1, NULL, NULL, 'MKT4F21',
        'VOLUMES', 0, 0, 0, NULL, NULL),
    -- Carrier 'PROPRIO' (freight type 1, its plate); 5 instalments of 30-character entries: columns
    -- 1, 40 and 79 of line 18, the 4th wraps past column 146 to line 19.
    (4008, 1208, 1, 101, NULL, 'NF', '1', 'C', '2026-01-14', '2026-01-16 13:45:00', 1, NULL, 2, NULL,
        'FARDOS', 0, 0, 0, NULL, NULL),
    -- Zero quantity, zero price, zero total and zero rate on its items; all totals and weights 0.
    (4009, 1209, 1, 101, NULL, 'NF', '1', 'C', '2026-01-14', '2026-01-16 14:00:00', 1, NULL, 1, NULL,
        NULL, 0, 0, 0, NULL, NULL),
    -- Without category: no master row, nothing printed or marked.
    (4010, 1210, 1, 101, NULL, 'NF', '1', 'C', '2026-01-15', '2026-01-17 08:00:00', NULL, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Without company: no master row.
    (4011, 1211, NULL, 101, NULL, 'NF', '1', 'C', '2026-01-15', '2026-01-17 08:05:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Without supplier (and without client): no master row in any layout.
    (4012, 1212, 1, NULL, NULL, 'NF', '1', 'C', '2026-01-15', '2026-01-17 08:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- A producer (CPF, 11 digits) on a rural property whose postal code is known: address, district,
    -- postal code and registration of the property, city and state from its postal code.
    (4013, 88, 1, 102, NULL, 'NFP', '1', 'P', '2026-01-16', '2026-01-18 07:30:00', 3, 1, 2, NULL,
        'CABECAS', 0, 0, 0, 'Nota de produtor rural. GTA 123456.', NULL),
    -- Rural property whose postal code is not registered: the entity's city and state stand.
    (4014, 89, 1, 102, NULL, 'NFP', '1', 'P', '2026-01-16', '2026-01-18 07:45:00', 3, 2, 2, NULL,
        'CABECAS', 0, 0, 0, NULL, NULL),
    -- Already printed ('I'): prints again and stays marked.
    (4015, 1215, 1, 103, NULL, 'NF', '1', 'C', '2026-01-05', '2026-01-06 16:00:00', 1, NULL, 3, 'QWE7R88',
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    -- A return whose items carry the sale's nature 5102: code 5102 printed with the name of 1202.
    (4016, 1216, 1, 103, NULL, 'NF', '1', 'D', '2026-01-17', '2026-01-19 09:30:00', 4, NULL, 3, 'QWE7R88',
        'CAIXAS', 0, 0, 0, 'Devolução referente à nota fiscal de venda 33871.', NULL),
-- Client counterpart, full page (Vesparo, Plemba, Fossel) ---------------------------------------
    -- Company 1: 20 items (the limit of 20), 4 instalments (3 slots), a total whose words take two pieces.
    (4101, 3301, 1, 101, 201, 'NF', '1', 'C', '2026-02-02', '2026-02-03 10:11:12', 1, NULL, 1, NULL,
        'CAIXAS', 850.00, 0, 0, NULL, NULL),
    -- Company 4 (Plemba): 20 items printed twice, 6 instalments (5 slots), a client with a CPF.
    (4102, 3302, 4, 101, 202, 'NF', '1', 'C', '2026-02-02', '2026-02-03 10:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 5 (Fossel): 21 items, refused.
    (4103, 3303, 5, 101, 201, 'NF', '1', 'C', '2026-02-03', '2026-02-04 10:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 18 items and 300 characters (3 pieces of 80 or of 122): 21 lines, refused.
    (4104, 3304, 1, 101, 201, 'NF', '1', 'C', '2026-02-03', '2026-02-04 10:40:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(300), NULL),
    -- 18 items and 150 characters (2 pieces): 20 lines, prints.
    (4105, 3305, 1, 101, 201, 'NF', '1', 'C', '2026-02-03', '2026-02-04 10:50:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(150), NULL),
-- Continuous forms (Telvuna Pirsoke, Vesparo continuous, Yendral, Ulmeth) ------------------------
    -- 32 items: one page of Telvuna Pirsoke.
    (4201, 5201, 1, NULL, 201, 'NF', '1', 'C', '2026-02-10', '2026-02-11 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 33 items: a carry-over to a second page.
    (4202, 5202, 1, NULL, 201, 'NF', '1', 'C', '2026-02-10', '2026-02-11 08:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 63 items, no observations: 32 + 31 on two pages.
    (4203, 5203, 1, NULL, 201, 'NF', '1', 'C', '2026-02-10', '2026-02-11 08:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 30 items and 300 characters (3 lines of 130): the last item moves with the observations.
    (4204, 5204, 1, NULL, 201, 'NF', '1', 'C', '2026-02-11', '2026-02-12 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(300), NULL),
    -- 25 items: one page of Vesparo continuous and Ulmeth; a second page in Yendral.
    (4205, 5205, 1, NULL, 201, 'NF', '1', 'C', '2026-02-11', '2026-02-12 08:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 26 items: a carry-over in Vesparo continuous.
    (4206, 5206, 1, NULL, 201, 'NF', '1', 'C', '2026-02-11', '2026-02-12 08:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 24 items and 260 characters (2 lines): the last item breaks in Vesparo continuous (24 + 2 > 25).
    (4207, 5207, 1, NULL, 201, 'NF', '1', 'C', '2026-02-12', '2026-02-13 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(260), NULL),
    -- A client name longer than 60 characters (the footer cut), exactly 130 characters (one line).
    (4208, 5208, 1, NULL, 204, 'NF', '1', 'C', '2026-02-12', '2026-02-13 08:10:00', 1, NULL, NULL, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(130), NULL),
    -- Observations made of blanks only: no observation line.
    (4209, 5209, 1, NULL, 202, 'NF', '1', 'C', '2026-02-12', '2026-02-13 08:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, '      ', NULL),
-- Goods and services (Quenrol) ------------------------------------------------------------------
    -- 10 goods, no services, invoice number 123 (000123).
    (4301, 123, 1, 104, NULL, 'NF', '1', 'C', '2026-02-16', '2026-02-17 09:00:00', 5, NULL, 1, NULL,
        'VOLUMES', 0, 0, 0, E'Manutenção preventiva da linha 2.\nOrdem de serviço 7781.', NULL),
    -- 11 goods, no services, invoice number 1234567 (234567 on earlier footers).
    (4302, 1234567, 1, 104, NULL, 'NF', '1', 'C', '2026-02-16', '2026-02-17 09:10:00', 5, NULL, 1, NULL,
        'VOLUMES', 0, 0, 0, NULL, NULL),
    -- No goods and 14 services, with ISS credited.
    (4303, 7303, 1, 104, NULL, 'NF', '1', 'C', '2026-02-16', '2026-02-17 09:20:00', 5, NULL, NULL, NULL,
        NULL, 0, 0, 0, NULL, NULL),
    -- 1 goods and 12 services, with ISS: one page.
    (4304, 7304, 1, 104, NULL, 'NF', '1', 'C', '2026-02-16', '2026-02-17 09:30:00', 5, NULL, NULL, NULL,
        NULL, 0, 0, 0, NULL, NULL),
    -- 1 goods and 13 services: the last goods waits for the services.
    (4305, 7305, 1, 104, NULL, 'NF', '1', 'C', '2026-02-16', '2026-02-17 09:40:00', 5, NULL, NULL, NULL,
        NULL, 0, 0, 0, NULL, NULL),
-- Nadrumel and Kelmo ----------------------------------------------------------------------------
    -- Company 3: 19 items and 100 characters (2 pieces of 80): 21 lines, refused; 3 instalments.
    (4401, 6401, 3, 101, NULL, 'NF', '1', 'C', '2026-03-02', '2026-03-03 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(100), NULL),
    -- Company 3: 5 items, 3 instalments (2 printed), amount in words.
    (4402, 6402, 3, 101, NULL, 'NF', '1', 'C', '2026-03-02', '2026-03-03 08:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(60), NULL),
    -- 20 items, no observations: the limit of 20.
    (4403, 6403, 1, 101, NULL, 'NF', '1', 'C', '2026-03-02', '2026-03-03 08:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 18 items and 300 characters (3 pieces of 133): 21 lines, refused.
    (4404, 6404, 1, 101, NULL, 'NF', '1', 'C', '2026-03-03', '2026-03-04 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(300), NULL),
    -- 17 items and 300 characters: 20 lines, prints.
    (4405, 6405, 1, 101, NULL, 'NF', '1', 'C', '2026-03-03', '2026-03-04 08:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(300), NULL),
    -- No items and 140 characters (2 pieces of 133).
    (4406, 6406, 1, 101, NULL, 'NF', '1', 'C', '2026-03-03', '2026-03-04 08:20:00', 1, NULL, 1, NULL,
        NULL, 0, 0, 0, pg_temp.obs(140), NULL),
    -- 19 items and 140 characters: 21 lines, refused.
    (4407, 6407, 1, 101, NULL, 'NF', '1', 'C', '2026-03-03', '2026-03-04 08:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(140), NULL),
-- Numbered from the company's invoices (OsquineCP) -----------------------------------------------
    -- Company 2, not printed yet: receives 1501 (its highest NF is 1500).
    (4501, NULL, 2, 101, NULL, 'NF', '1', 'C', '2026-03-10', '2026-03-11 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(200), NULL),
    -- Company 2's printed invoices: the highest NF (1500), another NF, a return and another species
    -- with higher numbers that the numbering passes over.
    (4502, 1500, 2, 101, NULL, 'NF', '1', 'C', '2026-03-01', '2026-03-02 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    (4503, 1499, 2, 101, NULL, 'NF', '1', 'C', '2026-02-27', '2026-02-28 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    (4504, 9999, 2, 103, NULL, 'NF', '1', 'D', '2026-03-01', '2026-03-02 09:00:00', 4, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    (4505, 5000, 2, 101, NULL, 'CTE', '1', 'C', '2026-03-01', '2026-03-02 09:30:00', 2, NULL, 1, NULL,
        NULL, 0, 0, 0, NULL, 'I'),
    -- Company 2, 14 items, not printed: refused, no number stored.
    (4506, NULL, 2, 101, NULL, 'NF', '1', 'C', '2026-03-10', '2026-03-11 08:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 8 numbers within NFE series 2 (highest 77, while its NF reach 900): receives 78.
    (4507, NULL, 8, 101, NULL, 'NFE', '2', 'C', '2026-03-10', '2026-03-11 09:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    (4508, 77, 8, 101, NULL, 'NFE', '2', 'C', '2026-03-01', '2026-03-02 09:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    (4509, 900, 8, 101, NULL, 'NF', '1', 'C', '2026-03-01', '2026-03-02 09:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    -- Company 9, its first NF: receives 1 (000001).
    (4510, NULL, 9, 101, NULL, 'NF', '1', 'C', '2026-03-10', '2026-03-11 09:30:00', 1, NULL, NULL, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 7 has no sales parameters: the numbering statement yields no row.
    (4511, NULL, 7, 101, NULL, 'NF', '1', 'C', '2026-03-10', '2026-03-11 09:40:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
-- Counterpart from the host's invoice form (Brunsel, Tavrick) ------------------------------------
    -- 11 items (the Brunsel limit), own carrier.
    (4601, 8601, 1, NULL, 201, 'NF', '1', 'C', '2026-03-16', '2026-03-17 10:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, E'Primeira linha da observação.\nSegunda linha.', NULL),
    -- 12 items: refused by Brunsel.
    (4602, 8602, 1, NULL, 201, 'NF', '1', 'C', '2026-03-16', '2026-03-17 10:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 3 items, 2 observation lines (the second longer than the page), no carrier of its own: the
    -- host form's carrier stands in (give it 3); with none there, no master row.
    (4603, 8603, 1, NULL, 202, 'NF', '1', 'C', '2026-03-16', '2026-03-17 10:20:00', 1, NULL, NULL, NULL,
        'CAIXAS', 0, 0, 0, E'Devolução parcial do pedido 991.\n' || pg_temp.obs(120), NULL),
    -- A foreign client (state 'EX'): no postal code, state or registration printed.
    (4604, 8604, 1, NULL, 203, 'NF', '1', 'C', '2026-03-17', '2026-03-18 10:00:00', 1, NULL, 1, NULL,
        'PALETES', 0, 0, 0, NULL, NULL),
    -- 20 items (the Tavrick limit).
    (4605, 8605, 1, NULL, 201, 'NF', '1', 'C', '2026-03-17', '2026-03-18 10:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 21 items: refused by Tavrick.
    (4606, 8606, 1, NULL, 201, 'NF', '1', 'C', '2026-03-17', '2026-03-18 10:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 5 items and a three-line observation.
    (4607, 8607, 1, NULL, 202, 'NF', '1', 'C', '2026-03-17', '2026-03-18 10:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, E'Linha um da observação.\nLinha dois.\nLinha três.', NULL),
-- Numbered from the company's counter (Holdrave, HoldraveNovo, Sapdorin) -------------------------
    -- Company 6, not numbered: 21 items (two pages), null ICMS rates, IPI; gets 1000001.
    (4701, NULL, 6, NULL, 201, 'NF', '1', 'C', '2026-04-01', '2026-04-02 14:25:36', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(200), NULL),
    -- Company 6, not numbered: 19 items, one page.
    (4702, NULL, 6, NULL, 201, 'NF', '1', 'C', '2026-04-01', '2026-04-02 14:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 6, not numbered: 20 items, the 20th on a second page with the observations.
    (4703, NULL, 6, NULL, 201, 'NF', '1', 'C', '2026-04-01', '2026-04-02 14:35:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, pg_temp.obs(170), NULL),
    -- Company 6, not numbered: 37 items, two full pages.
    (4704, NULL, 6, NULL, 204, 'NF', '1', 'C', '2026-04-01', '2026-04-02 14:40:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 6, numbered and printed before (555): printed again, not numbered again.
    (4705, 555, 6, NULL, 201, 'NF', '1', 'C', '2026-03-20', '2026-03-21 15:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    -- Company 6, foreign client, no carrier.
    (4706, NULL, 6, NULL, 203, 'NF', '1', 'C', '2026-04-02', '2026-04-03 09:00:00', 1, NULL, NULL, NULL,
        'PALETES', 0, 0, 0, NULL, NULL),
    -- Company 7 (Sapdorin), not numbered: 3 items, three observation lines, no carrier of its own
    -- (the host form's carrier stands in); gets 1234568.
    (4707, NULL, 7, NULL, 202, 'NF', '1', 'C', '2026-04-02', '2026-04-03 09:10:00', 1, NULL, NULL, NULL,
        'CAIXAS', 0, 0, 0, E'Carga lacrada.\nLacre 778812.\nConferido por Antônio.', NULL),
    -- Company 7, not numbered: 14 items, own carrier.
    (4708, NULL, 7, NULL, 201, 'NF', '1', 'C', '2026-04-02', '2026-04-03 09:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 9 has no counter: the next-number statement yields null.
    (4709, NULL, 9, NULL, 201, 'NF', '1', 'C', '2026-04-02', '2026-04-03 09:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL);

------------------------------------------------------------------------------------------------
-- Items
------------------------------------------------------------------------------------------------

-- 4001: three items keyed one by one. The washer prints as its own text "VEDACAO ..." but sorts
-- first by its material's name; ICMS 12 % on it, 17 % with a 20 % base reduction on the film,
-- none on the boxes; IPI from the rate on the washer, as invoiced on the film.
INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, codigo_material, codigo_almoxarifado,
            data_movimento, tipo_movimento, quantidade, valor_total, documento) VALUES
    (500001, 1, 1, 1, '2026-01-12 08:15:00', 'E', 100, 35.00, 1201),
    (500002, 1, 2, 1, '2026-01-12 08:15:00', 'E', 12, 1078.80, 1201),
    (500003, 1, 3, 1, '2026-01-12 08:15:00', 'E', 250, 1050.00, 1201);
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, detalhes,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, reducao_base_icms, ipi, valor_ipi, codigo_almoxarifado, sequencial_material) VALUES
    (500001, 4001, 1, 'VEDACAO ARRUELA LISA ZINCADA 8MM', 'UN', 100, 0.35, 0.35, 35.00, 1102, '000', 12, NULL, 5, NULL, 1, 500001),
    (500002, 4001, 2, NULL, 'UN', 12, 89.90, 89.90, 1078.80, 1102, '020', 17, 20, 1, 10.00, 1, 500002),
    (500003, 4001, 3, NULL, 'UN', 250, 4.20, 4.20, 1050.00, 1556, '090', 0, NULL, 0, NULL, 1, 500003);

-- 4009: zero quantity, zero price, everything zero; no ICMS rate anywhere.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado) VALUES
    (500011, 4009, 5, 'CX', 0, 5.00, 5.00, 0, 1102, '000', 0, 0, 1),
    (500012, 4009, 6, 'UN', 3, 0, 0, 0, 1102, '000', 0, 0, 1),
    (500013, 4009, 7, 'KG', 0, 0, 0, 0, 1102, '000', 0, 0, 1);

-- 4013, 4014: cattle by weight.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado) VALUES
    (500021, 4013, 13, 'KG', 4850.5, 10.85, 10.85, 52627.93, 1101, '051', NULL, 0, 1),
    (500022, 4013, 14, 'KG', 3120.25, 10.10, 10.10, 31514.53, 1101, '051', NULL, 0, 1),
    (500023, 4014, 13, 'KG', 2410, 10.90, 10.90, 26269.00, 1101, '051', NULL, 0, 1);

DO $$ BEGIN
    PERFORM pg_temp.itens(4002, 13, 31, p_natureza => 1101);
    PERFORM pg_temp.itens(4003, 14, 31);
    PERFORM pg_temp.itens(4004, 10, 31);
    PERFORM pg_temp.itens(4005, 11, 31);
    PERFORM pg_temp.itens(4006, 2, 9, 18.00);
    PERFORM pg_temp.itens(4007, 2, 9, 18.00);
    PERFORM pg_temp.itens(4008, 5, 40, 150.00);
    PERFORM pg_temp.itens(4010, 2, 31);
    PERFORM pg_temp.itens(4011, 2, 31);
    PERFORM pg_temp.itens(4012, 2, 31);
    PERFORM pg_temp.itens(4015, 3, 5, 12.00, 17);
    PERFORM pg_temp.itens(4016, 2, 3, 7.50, 12, 5102);
    PERFORM pg_temp.itens(4101, 20, 31, 5000.00);
    PERFORM pg_temp.itens(4102, 20, 31);
    PERFORM pg_temp.itens(4103, 21, 31);
    PERFORM pg_temp.itens(4104, 18, 31);
    PERFORM pg_temp.itens(4105, 18, 31);
    PERFORM pg_temp.itens(4201, 32, 31);
    PERFORM pg_temp.itens(4202, 33, 31);
    PERFORM pg_temp.itens(4203, 63, 31);
    PERFORM pg_temp.itens(4204, 30, 31);
    PERFORM pg_temp.itens(4205, 25, 31);
    PERFORM pg_temp.itens(4206, 26, 31);
    PERFORM pg_temp.itens(4207, 24, 31);
    PERFORM pg_temp.itens(4208, 3, 1);
    PERFORM pg_temp.itens(4209, 2, 1);
    PERFORM pg_temp.itens(4301, 10, 31);
    PERFORM pg_temp.itens(4302, 11, 31);
    PERFORM pg_temp.itens(4303, 14, 101, 80.00, 0, 1933);
    PERFORM pg_temp.itens(4304, 1, 3);
    PERFORM pg_temp.itens(4304, 12, 101, 80.00, 0, 1933);
    PERFORM pg_temp.itens(4305, 1, 3);
    PERFORM pg_temp.itens(4305, 13, 101, 80.00, 0, 1933);
    PERFORM pg_temp.itens(4401, 19, 31);
    PERFORM pg_temp.itens(4402, 5, 31);
    PERFORM pg_temp.itens(4403, 20, 31);
    PERFORM pg_temp.itens(4404, 18, 31);
    PERFORM pg_temp.itens(4405, 17, 31);
    PERFORM pg_temp.itens(4407, 19, 31);
    PERFORM pg_temp.itens(4501, 5, 31);
    PERFORM pg_temp.itens(4502, 2, 31);
    PERFORM pg_temp.itens(4503, 2, 31);
    PERFORM pg_temp.itens(4504, 2, 31);
    PERFORM pg_temp.itens(4506, 14, 31);
    PERFORM pg_temp.itens(4507, 4, 31);
    PERFORM pg_temp.itens(4508, 2, 31);
    PERFORM pg_temp.itens(4509, 2, 31);
    PERFORM pg_temp.itens(4510, 2, 31);
    PERFORM pg_temp.itens(4511, 2, 31);
    PERFORM pg_temp.itens(4601, 11, 31);
    PERFORM pg_temp.itens(4602, 12, 31);
    PERFORM pg_temp.itens(4603, 3, 1);
    PERFORM pg_temp.itens(4604, 2, 13, 19.00);
    PERFORM pg_temp.itens(4605, 20, 31);
    PERFORM pg_temp.itens(4606, 21, 31);
    PERFORM pg_temp.itens(4607, 5, 31);
    PERFORM pg_temp.itens(4701, 11, 31, p_icms => NULL, p_ipi => 10);
    PERFORM pg_temp.itens(4701, 10, 60, p_ipi => 5);
    PERFORM pg_temp.itens(4702, 19, 31);
    PERFORM pg_temp.itens(4703, 20, 31);
    PERFORM pg_temp.itens(4704, 37, 31);
    PERFORM pg_temp.itens(4705, 3, 31);
    PERFORM pg_temp.itens(4706, 2, 13, 19.00, NULL);
    PERFORM pg_temp.itens(4707, 3, 1);
    PERFORM pg_temp.itens(4708, 14, 31);
    PERFORM pg_temp.itens(4709, 2, 31);
END $$;

------------------------------------------------------------------------------------------------
-- Totals, weights, taxes credited and instalments
------------------------------------------------------------------------------------------------

UPDATE mavren_mat.nota_entrada n
   SET total_produtos = t.produtos,
       valor_total = t.produtos + n.frete + n.despesas_acessorias - n.descontos + mavren_mat.f_valor_ipi(n.sequencial_nota_entrada),
       peso_liquido = t.peso,
       peso_bruto = round(t.peso * 1.05, 3)
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) produtos, sum(quantidade_und) peso
          FROM mavren_mat.item_entrada GROUP BY sequencial_nota_entrada) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada
   AND n.sequencial_nota_entrada BETWEEN 4001 AND 4799;
UPDATE mavren_mat.nota_entrada SET peso_liquido = 0, peso_bruto = 0 WHERE sequencial_nota_entrada = 4009;

-- ISS on the services of 4303, 4304 and 4305 (5 %).
INSERT INTO mavren_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
            base_calculo, aliquota, imposto_creditado)
SELECT 700000 + i.sequencial_nota_entrada, i.sequencial_nota_entrada, 11, sum(i.valor_total), 5,
       round(sum(i.valor_total) * 0.05, 2)
  FROM mavren_mat.item_entrada i JOIN mavren_mat.material m ON m.codigo_material = i.codigo_material
 WHERE i.sequencial_nota_entrada IN (4303, 4304, 4305) AND m.tipo_material = 'S'
 GROUP BY i.sequencial_nota_entrada;

DO $$ BEGIN
    PERFORM pg_temp.parcelas(4001, 3);
    PERFORM pg_temp.parcelas(4002, 1);
    PERFORM pg_temp.parcelas(4004, 2);
    PERFORM pg_temp.parcelas(4008, 5);   -- entries of 30 characters: "004008/k  dd/mm/yyyy  9.999,99"
    PERFORM pg_temp.parcelas(4101, 4);
    PERFORM pg_temp.parcelas(4102, 6);
    PERFORM pg_temp.parcelas(4401, 3);
    PERFORM pg_temp.parcelas(4402, 3);
END $$;
-- A title of another species on 4001: never printed as an instalment.
INSERT INTO mavren_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, sequencial_especie_titulo,
            codigo_empresa, codigo_fornecedor, numero_titulo, data_vencimento, valor)
VALUES (nextval('mavren_fin.sq_titulo_pagar'), 4001, 3, 1, 101, 'ADT-4001', '2026-01-09', 500.00);

------------------------------------------------------------------------------------------------
-- The demo must say what its comments say
------------------------------------------------------------------------------------------------

DO $$
BEGIN
    IF EXISTS (
        SELECT 1 FROM (VALUES (4002, 13), (4003, 14), (4004, 10), (4005, 11), (4101, 20), (4103, 21),
                              (4201, 32), (4202, 33), (4203, 63), (4301, 10), (4302, 11), (4601, 11),
                              (4605, 20), (4606, 21), (4701, 21), (4704, 37)) AS e(nota, itens)
         WHERE (SELECT count(*) FROM mavren_mat.item_entrada i WHERE i.sequencial_nota_entrada = e.nota) <> e.itens) THEN
        RAISE EXCEPTION 'demo invoices: an item count differs from its comment';
    END IF;
    IF (SELECT length(observacoes) FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4004) <> 170
       OR (SELECT length(observacoes) FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4104) <> 300 THEN
        RAISE EXCEPTION 'demo invoices: an observation length differs from its comment';
    END IF;
    IF EXISTS (SELECT 1 FROM mavren_fin.titulo_pagar
                WHERE sequencial_nota_entrada = 4008
                  AND length(numero_titulo || '  ' || to_char(data_vencimento, 'DD/MM/YYYY') || '  '
                             || trim(to_char(valor, '999G999G990D00'))) <> 30) THEN
        RAISE EXCEPTION 'demo invoices: an instalment entry of 4008 is not 30 characters long';
    END IF;
END
$$;
