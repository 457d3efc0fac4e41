-- Demo supplies register: the registers a material points at, thirteen families with their
-- groups, the demo login's grants, and a few thousand materials and services, some blocked,
-- each with its stock row in its default storeroom.
--
-- The materials of the demo invoices (1 to 14, 31 to 99, 101 to 120) keep their codes, names,
-- kinds and units; they only get the rest of their register here. Generated materials are
-- numbered from 1000, generated services from 900001 (the service range of the configuration).

\getenv mavren_login MAVREN_LOGIN_USER
\if :{?mavren_login}
\else
  \set mavren_login mavren_app
\endif
\getenv mavren_logins MAVREN_USER_LOGINS
\if :{?mavren_logins}
\else
  \set mavren_logins 'mavren_app mavren_app2'
\endif

------------------------------------------------------------------------------------------------
-- Registers
------------------------------------------------------------------------------------------------

INSERT INTO mavren_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES
    ('UN', 'Unidade'), ('KG', 'Quilograma'), ('CX', 'Caixa'), ('PC', 'Peça'), ('LT', 'Litro'),
    ('SV', 'Serviço'), ('MT', 'Metro'), ('M2', 'Metro quadrado'), ('RL', 'Rolo'), ('GL', 'Galão'),
    ('PCT', 'Pacote'), ('FD', 'Fardo'), ('SC', 'Saco'), ('PR', 'Par'), ('TON', 'Tonelada'), ('HR', 'Hora');

INSERT INTO mavren_mat.identificacao (codigo_identificacao, descricao) VALUES
    (1, 'Consumo'), (2, 'Embalagem'), (3, 'Manutenção'), (4, 'EPI'), (5, 'Limpeza e higiene'),
    (6, 'Serviço'), (7, 'Matéria-prima'), (8, 'Imobilizado');

INSERT INTO mavren_mat.marca (codigo_marca, descricao) VALUES
    (1, 'Genérica'), (2, 'Brolvan'), (3, 'Tessamar'), (4, 'Quirinox'), (5, 'Pelandra'),
    (6, 'Volturi'), (7, 'Asmedra'), (8, 'Coralit'), (9, 'Fenwold'), (10, 'Marisque');

INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES
    (1, 'Central', 1),
    (2, 'Manutenção', 1),
    (3, 'Embalagens', 1),
    (4, 'Filial Sul', 2);

INSERT INTO mavren_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, descricao, ativo) VALUES
    (1, 1, 'RUA A - PRATELEIRA 01', 1), (2, 1, 'RUA A - PRATELEIRA 02', 1), (3, 1, 'RUA B - PALETE 01', 1),
    (4, 2, 'ARMÁRIO 01', 1), (5, 2, 'ARMÁRIO 02', NULL), (6, 3, 'MEZANINO', 1), (7, 3, 'DOCA 2', 0);

INSERT INTO mavren_ven.linha (sequencial_linha, codigo_linha, descricao) VALUES
    (1, '01', 'Embalagens'), (2, '02', 'Insumos'), (3, '03', 'Temperos');

INSERT INTO mavren_ven.grupo_icms (sequencial_grupo_icms, codigo_grupo_icms, descricao) VALUES
    (1, 10, 'Transferência tributada'), (2, 20, 'Transferência isenta'), (3, 30, 'Transferência com diferimento');

INSERT INTO mavren_fis.tipo_item_efd (id_tipo_item_efd, codigo_tipo_efd, descricao) VALUES
    (1, '00', 'Mercadoria para Revenda'), (2, '01', 'Matéria-Prima'), (3, '02', 'Embalagem'),
    (4, '03', 'Produto em Processo'), (5, '04', 'Produto Acabado'), (6, '05', 'Subproduto'),
    (7, '06', 'Produto Intermediário'), (8, '07', 'Material de Uso e Consumo'), (9, '08', 'Ativo Imobilizado'),
    (10, '09', 'Serviços'), (11, '10', 'Outros insumos'), (12, '99', 'Outras');

INSERT INTO mavren_fis.genero_item (id_genero_item, codigo, descricao) VALUES
    (1, '02', 'Animais vivos'), (2, '27', 'Combustíveis minerais, óleos minerais e produtos da sua destilação'),
    (3, '39', 'Plásticos e suas obras'), (4, '48', 'Papel e cartão; obras de pasta de celulose, de papel ou de cartão'),
    (5, '73', 'Obras de ferro fundido, ferro ou aço'), (6, '84', 'Máquinas, aparelhos e instrumentos mecânicos'),
    (7, '00', 'Serviço');

INSERT INTO mavren_fis.classificacao_item_nfe (id_classificacao_item_nfe, codigo, descricao) VALUES
    (1, '101', 'Mercadoria nacional'), (2, '102', 'Mercadoria importada'), (3, '900', 'Serviço');

INSERT INTO mavren_fis.classificacao_pis_cofins (id_classificacao_pis_cofins, codigo_pis_cofins, descricao) VALUES
    (1, 1, 'Operação tributável com alíquota básica'), (2, 6, 'Operação tributável a alíquota zero'),
    (3, 50, 'Operação com direito a crédito');

INSERT INTO mavren_fis.classificacao_cofins (id_classificacao_cofins, codigo, descricao) VALUES
    (1, 1, 'COFINS alíquota básica'), (2, 6, 'COFINS alíquota zero'), (3, 50, 'COFINS com crédito');

INSERT INTO mavren_mat.tipo_devolucao (id_tipo_devolucao, codigo_empresa, codigo_tipo_devolucao, descricao) VALUES
    (1, 1, 1, 'Devolução ao fornecedor'), (2, 1, 2, 'Devolução ao estoque'), (3, 2, 1, 'Devolução ao fornecedor');

-- More fiscal classes beside those of the invoices.
INSERT INTO mavren_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, codigo_ncm, descricao) VALUES
    (7, 6401, '64019900', 'Calçados impermeáveis de borracha ou plástico'),
    (8, 3402, '34022000', 'Preparações tensoativas para lavagem e limpeza'),
    (9, 4016, '40169300', 'Juntas, gaxetas e semelhantes de borracha vulcanizada'),
    (10, 8536, '85365090', 'Interruptores, seccionadores e comutadores'),
    (11, 9603, '96039000', 'Vassouras, escovas e pincéis'),
    (12, 4820, '48201000', 'Livros de registro, blocos de notas e semelhantes'),
    (13, 8205, '82055900', 'Ferramentas manuais'),
    (14, 0910, '09109900', 'Especiarias e condimentos'),
    (15, 0102, '01022990', 'Animais vivos da espécie bovina')
ON CONFLICT (id_classificacao_fiscal) DO NOTHING;

------------------------------------------------------------------------------------------------
-- Families, groups and who maintains them
------------------------------------------------------------------------------------------------

INSERT INTO mavren_mat.familia (codigo_familia, nome, codigo_almoxarifado, classificacao_xyz, codigo_identificacao,
                                aplicacao_direta, lead_time, codigo_unidade_medida, forma_compra, codigo_marca,
                                tipo_produto, sequencial_linha, sequencial_grupo_icms, id_tipo_item_efd) VALUES
    (1, 'MATERIAIS DE EMBALAGEM', 3, 'X', 2, 0, 10, 'UN', 'PC', 1, 'M', 1, 1, 3),
    (2, 'MANUTENÇÃO MECÂNICA', 2, 'Y', 3, 0, 15, 'PC', 'PC', 1, 'M', NULL, 1, 8),
    (3, 'MANUTENÇÃO ELÉTRICA', 2, 'Y', 3, 0, 15, 'PC', 'PC', 1, 'M', NULL, 1, 8),
    (4, 'EQUIPAMENTOS DE PROTEÇÃO', 1, 'X', 4, 1, 7, 'UN', 'AM', 1, 'M', NULL, 2, 8),
    (5, 'LIMPEZA E HIGIENE', 1, 'X', 5, 1, 5, 'LT', 'DI', 1, 'M', NULL, 2, 8),
    (6, 'INSUMOS DE PRODUÇÃO', 1, 'X', 7, 1, 10, 'KG', 'PC', 1, 'M', 2, 1, 2),
    (7, 'LUBRIFICANTES E COMBUSTÍVEIS', 2, 'Z', 1, 1, 10, 'LT', 'PC', 1, 'M', NULL, 3, 8),
    (8, 'MATERIAL DE ESCRITÓRIO', 1, 'Z', 1, 1, 5, 'UN', 'DI', 1, 'M', NULL, 2, 8),
    (9, 'FERRAMENTAS', 2, 'Y', 8, 0, 20, 'UN', 'PC', 1, 'M', NULL, 1, 9),
    (10, 'SERVIÇOS DE MANUTENÇÃO', 2, NULL, 6, 1, 0, 'SV', 'DI', NULL, 'S', NULL, NULL, 10),
    (11, 'SERVIÇOS GERAIS', 1, NULL, 6, 1, 0, 'SV', 'DI', NULL, 'S', NULL, NULL, 10),
    (12, 'TEMPEROS E CONDIMENTOS', 1, 'X', 7, 1, 10, 'KG', 'PC', 1, 'M', 3, 1, 2),
    (13, 'MATÉRIA-PRIMA ANIMAL', 1, 'X', 7, 1, 0, 'KG', 'DI', NULL, 'P', 2, 3, 2);

INSERT INTO mavren_mat.grupo (codigo_familia, codigo_grupo, nome, ativo) VALUES
    (1, 1, 'CAIXAS E CARTUCHOS', 1), (1, 2, 'FILMES E SACOS', 1), (1, 3, 'ETIQUETAS E FITAS', 1), (1, 4, 'BANDEJAS', 1),
    (2, 1, 'FIXAÇÃO', 1), (2, 2, 'VEDAÇÃO', 1), (2, 3, 'ROLAMENTOS E TRANSMISSÃO', 1), (2, 4, 'VÁLVULAS E CONEXÕES', 1),
    (3, 1, 'CABOS E FIOS', 1), (3, 2, 'COMANDO E PROTEÇÃO', 1), (3, 3, 'ILUMINAÇÃO', 1),
    (4, 1, 'PROTEÇÃO DAS MÃOS', 1), (4, 2, 'PROTEÇÃO DOS PÉS', 1), (4, 3, 'PROTEÇÃO DA CABEÇA E FACE', 1),
    (4, 4, 'VESTIMENTAS', 1),
    (5, 1, 'DETERGENTES E SANITIZANTES', 1), (5, 2, 'UTENSÍLIOS DE LIMPEZA', 1), (5, 3, 'DESCARTÁVEIS', 1),
    (6, 1, 'ADITIVOS', 1), (6, 2, 'TRIPAS E ENVOLTÓRIOS', 1), (6, 3, 'INSUMOS DIVERSOS', 1),
    (7, 1, 'ÓLEOS E GRAXAS', 1), (7, 2, 'COMBUSTÍVEIS', 1),
    (8, 1, 'PAPELARIA', 1), (8, 2, 'INFORMÁTICA', 1), (8, 3, 'MATERIAL ANTIGO', 0),
    (9, 1, 'FERRAMENTAS MANUAIS', 1), (9, 2, 'FERRAMENTAS ELÉTRICAS', 1),
    (10, 1, 'MANUTENÇÃO PREDIAL', 1), (10, 2, 'MANUTENÇÃO DE EQUIPAMENTOS', 1),
    (11, 1, 'TRANSPORTE E FRETE', 1), (11, 2, 'CONSULTORIA E ANÁLISES', 1),
    (12, 1, 'ESPECIARIAS', 1), (12, 2, 'CONDIMENTOS PREPARADOS', 1),
    (13, 1, 'BOVINOS', 1);

-- The demo login maintains every family and group but the spices (family 12), which it does not
-- see; the installation's other logins see the spices and share the tools (family 9) with it, so
-- that two users can work on the same items at once.
INSERT INTO mavren_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo, manutencao)
SELECT upper(:'mavren_login'), g.codigo_familia, g.codigo_grupo, 1
  FROM mavren_mat.grupo g
 WHERE g.codigo_familia <> 12;
INSERT INTO mavren_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo, manutencao)
SELECT upper(l), g.codigo_familia, g.codigo_grupo, 1
  FROM unnest(string_to_array(trim(:'mavren_logins'), ' ')) AS l, mavren_mat.grupo g
 WHERE g.codigo_familia IN (9, 12) AND l <> '' AND upper(l) <> upper(:'mavren_login');

INSERT INTO mavren_mat.motivo_bloqueio_material (id_motivo_bloqueio_material, descricao, tipo, ativo) VALUES
    (1, 'Fora de linha', 'B', 1), (2, 'Substituído por outro material', 'B', 1),
    (3, 'Problema de qualidade', 'B', 1), (4, 'Cadastro em duplicidade', 'B', 0),
    (5, 'Retorno de linha', 'D', 1), (6, 'Liberado pela qualidade', 'D', 1);

------------------------------------------------------------------------------------------------
-- The invoices' materials get the rest of their register
------------------------------------------------------------------------------------------------

-- Demo rows keep the creation and change stamps given here.
ALTER TABLE mavren_mat.material DISABLE TRIGGER material_auditoria;

CREATE TEMP TABLE material_nota (codigo numeric, familia numeric, grupo numeric, peso numeric, faturamento numeric);
INSERT INTO material_nota VALUES
    (1, 2, 1, 0.005, 1), (2, 1, 2, 4.2, 1), (3, 1, 1, 0.35, 1), (4, 5, 1, 52.0, 0), (5, 1, 3, 0.8, 1),
    (6, 1, 3, 0.3, 1), (7, 7, 1, 1.0, 0), (8, 4, 1, 0.6, 0), (9, 7, 1, 0.9, 0), (10, 2, 1, 0.02, 0),
    (11, 1, 2, 0.01, 1), (12, 2, 4, 1.4, 1), (13, 13, 1, 450, 0), (14, 13, 1, 380, 0);
INSERT INTO material_nota SELECT n, 6, 1 + n % 3, 1 + n % 7, 1 FROM generate_series(31, 99) AS n;
INSERT INTO material_nota SELECT n, 10, 1 + n % 2, 0, 0 FROM generate_series(101, 120) AS n;

UPDATE mavren_mat.material m
   SET codigo_familia = f.codigo_familia, codigo_grupo = v.grupo,
       codigo_identificacao = f.codigo_identificacao, codigo_marca = f.codigo_marca,
       codigo_almoxarifado = f.codigo_almoxarifado, xyz = coalesce(f.classificacao_xyz, 'X'),
       id_tipo_item_efd = f.id_tipo_item_efd, periodo_utilizacao = 'C', aplicacao_direta = f.aplicacao_direta,
       permitir_alteracao_compra = 'N', forma_compra = f.forma_compra, minimo_participante = 3,
       estoque_minimo = 0, estoque_maximo = 0, preco_vista = 0, preco_prazo = 0, preco_atacado = 0,
       custo_mercado = 0, utiliza_lote_validade = 'N', durabilidade_epi = 0, tipo_validacao_durabilidade = 'M',
       lote_economico = 1, habilita_faturamento = v.faturamento, destaca_ipi_base_calculo_icms = 0,
       papel_imune = 0, padrao_codigo_barra = CASE WHEN m.tipo_material = 'S' THEN NULL ELSE 'UI' END,
       lead_time = f.lead_time, peso_liquido = v.peso, peso_bruto = round(v.peso * 1.05, 3),
       data_criacao = timestamp '2021-03-01 08:00:00' + m.codigo_material * interval '1 day',
       usuario_criacao = 'ADMIN'
  FROM material_nota v
  JOIN mavren_mat.familia f ON f.codigo_familia = v.familia
 WHERE m.codigo_material = v.codigo;

------------------------------------------------------------------------------------------------
-- Generated materials: per family and group, a few item names in many sizes or grades
------------------------------------------------------------------------------------------------

CREATE TEMP TABLE item_base (familia numeric, grupo numeric, nome text, unidade text, peso numeric, classe numeric);
INSERT INTO item_base VALUES
    (1, 1, 'CAIXA DE PAPELÃO ONDULADO', 'UN', 0.4, 1), (1, 1, 'CARTUCHO DE PAPEL CARTÃO', 'UN', 0.05, 1),
    (1, 2, 'SACO PLÁSTICO PARA VÁCUO', 'UN', 0.01, 2), (1, 2, 'FILME STRETCH', 'RL', 4.0, 2),
    (1, 2, 'FILME TERMOENCOLHÍVEL', 'RL', 6.0, 2), (1, 3, 'ETIQUETA TÉRMICA', 'RL', 0.6, 1),
    (1, 3, 'FITA ADESIVA', 'RL', 0.2, 2), (1, 4, 'BANDEJA DE ISOPOR', 'PCT', 1.2, 2),
    (2, 1, 'PARAFUSO SEXTAVADO INOX', 'PC', 0.02, 3), (2, 1, 'PORCA SEXTAVADA ZINCADA', 'PC', 0.01, 3),
    (2, 1, 'ARRUELA DE PRESSÃO', 'PC', 0.005, 3), (2, 2, 'ANEL O-RING NITRÍLICO', 'PC', 0.003, 9),
    (2, 2, 'GAXETA DE VEDAÇÃO', 'PC', 0.05, 9), (2, 3, 'ROLAMENTO RÍGIDO DE ESFERAS', 'PC', 0.3, 5),
    (2, 3, 'CORREIA EM V', 'PC', 0.4, 5), (2, 4, 'VÁLVULA ESFERA INOX', 'PC', 1.1, 5),
    (3, 1, 'CABO FLEXÍVEL', 'MT', 0.1, 10), (3, 2, 'DISJUNTOR TRIPOLAR', 'PC', 0.5, 10),
    (3, 2, 'CONTATOR TRIPOLAR', 'PC', 0.6, 10), (3, 3, 'LÂMPADA LED TUBULAR', 'PC', 0.25, 10),
    (4, 1, 'LUVA NITRÍLICA DESCARTÁVEL', 'CX', 0.6, 7), (4, 1, 'LUVA DE MALHA DE AÇO', 'PR', 0.3, 7),
    (4, 2, 'BOTA DE PVC BRANCA', 'PR', 1.4, 7), (4, 3, 'PROTETOR AURICULAR TIPO PLUG', 'PR', 0.01, 7),
    (4, 3, 'TOUCA DESCARTÁVEL', 'PCT', 0.2, 7), (4, 4, 'AVENTAL DE PVC', 'UN', 0.5, 7),
    (5, 1, 'DETERGENTE ALCALINO CLORADO', 'GL', 5.2, 8), (5, 1, 'SANITIZANTE A BASE DE CLORO', 'GL', 5.1, 8),
    (5, 2, 'VASSOURA DE NYLON', 'UN', 0.6, 11), (5, 2, 'RODO DE BORRACHA', 'UN', 0.7, 11),
    (5, 3, 'PAPEL TOALHA INTERFOLHADO', 'FD', 4.5, 12), (5, 3, 'COPO DESCARTÁVEL', 'PCT', 0.3, 12),
    (6, 1, 'ANTIOXIDANTE ERITORBATO DE SÓDIO', 'KG', 1.0, 14), (6, 1, 'ESTABILIZANTE TRIPOLIFOSFATO', 'KG', 1.0, 14),
    (6, 2, 'TRIPA NATURAL SUÍNA', 'KG', 1.0, 14), (6, 2, 'TRIPA DE COLÁGENO', 'KG', 1.0, 14),
    (6, 3, 'SAL REFINADO INDUSTRIAL', 'SC', 25.0, 14), (6, 3, 'AÇÚCAR CRISTAL', 'SC', 50.0, 14),
    (7, 1, 'ÓLEO LUBRIFICANTE GRAU ALIMENTÍCIO', 'LT', 0.9, 4), (7, 1, 'GRAXA DE ALTA TEMPERATURA', 'KG', 1.0, 4),
    (7, 2, 'ÓLEO DIESEL S10', 'LT', 0.85, 4),
    (8, 1, 'CANETA ESFEROGRÁFICA', 'CX', 0.3, 12), (8, 1, 'PAPEL SULFITE A4', 'PCT', 2.3, 12),
    (8, 2, 'CARTUCHO DE TONER', 'UN', 0.8, 12), (8, 3, 'FORMULÁRIO CONTÍNUO', 'CX', 8.0, 12),
    (9, 1, 'CHAVE COMBINADA', 'PC', 0.15, 13), (9, 1, 'ALICATE UNIVERSAL', 'PC', 0.3, 13),
    (9, 2, 'FURADEIRA DE IMPACTO', 'PC', 2.2, 13), (9, 2, 'ESMERILHADEIRA ANGULAR', 'PC', 2.0, 13),
    (12, 1, 'PIMENTA DO REINO MOÍDA', 'KG', 1.0, 14), (12, 1, 'NOZ-MOSCADA EM PÓ', 'KG', 1.0, 14),
    (12, 2, 'CONDIMENTO PARA LINGUIÇA', 'KG', 1.0, 14), (12, 2, 'TEMPERO PARA CHURRASCO', 'KG', 1.0, 14);

-- The sizes and grades an item comes in.
CREATE TEMP TABLE item_variante (familia numeric, ordem integer, texto text);
INSERT INTO item_variante
SELECT f, v.ordem, v.texto
  FROM unnest(ARRAY[1, 2, 3, 4, 5, 6, 7, 8, 9, 12]) AS f,
       LATERAL (SELECT ordem, texto FROM (
           SELECT row_number() OVER () AS ordem, t AS texto
             FROM unnest(CASE f
                 WHEN 1 THEN ARRAY['10X15CM', '15X20CM', '20X30CM', '25X35CM', '30X40CM', '35X45CM', '40X60CM',
                                   '50X70CM', '60X80CM', '70X90CM']
                 WHEN 2 THEN ARRAY['M4', 'M5', 'M6', 'M8', 'M10', 'M12', 'M14', 'M16', 'M18', 'M20', 'M22', 'M24']
                 WHEN 3 THEN ARRAY['1,5MM', '2,5MM', '4MM', '6MM', '10MM', '16MM', '10A', '16A', '20A', '25A',
                                   '32A', '40A']
                 WHEN 4 THEN ARRAY['TAM PP', 'TAM P', 'TAM M', 'TAM G', 'TAM GG', 'TAM XG', 'Nº 36', 'Nº 38',
                                   'Nº 40', 'Nº 42', 'Nº 44']
                 WHEN 5 THEN ARRAY['1L', '2L', '5L', '20L', '50L', '200L', 'PEQUENO', 'MÉDIO', 'GRANDE']
                 WHEN 6 THEN ARRAY['GRAU A', 'GRAU B', 'LOTE 1 KG', 'LOTE 5 KG', 'LOTE 25 KG', 'CALIBRE 18',
                                   'CALIBRE 22', 'CALIBRE 26', 'CALIBRE 32']
                 WHEN 7 THEN ARRAY['ISO 32', 'ISO 46', 'ISO 68', 'ISO 100', 'ISO 150', 'ISO 220', 'ISO 320',
                                   'NLGI 1', 'NLGI 2', 'NLGI 3']
                 WHEN 8 THEN ARRAY['AZUL', 'PRETA', 'VERMELHA', 'BRANCO', 'COLORIDO', 'PADRÃO']
                 WHEN 9 THEN ARRAY['8MM', '10MM', '12MM', '13MM', '17MM', '19MM', '22MM', '24MM', '600W', '750W',
                                   '1050W']
                 ELSE ARRAY['PACOTE 500G', 'PACOTE 1KG', 'BALDE 5KG', 'SACO 10KG', 'SACO 25KG']
             END) AS t) x) v;

-- Each base name in every grade of its family, five times over in lots of different origin.
CREATE TEMP TABLE item_gerado AS
SELECT 999 + row_number() OVER (ORDER BY b.familia, b.grupo, b.nome, v.ordem, l.lote) AS codigo,
       b.*, v.texto AS variante, l.lote
  FROM item_base b
  JOIN item_variante v ON v.familia = b.familia
 CROSS JOIN generate_series(1, 5) AS l(lote);

INSERT INTO mavren_mat.material
       (codigo_material, tipo_material, nome, codigo_familia, codigo_grupo, codigo_identificacao, codigo_marca,
        codigo_unidade_medida, codigo_almoxarifado, xyz, id_tipo_item_efd, id_classificacao_fiscal,
        id_classif_pis_cofins, id_classificacao_cofins, id_genero_item, id_classificacao_item_nfe,
        periodo_utilizacao, aplicacao_direta, permitir_alteracao_compra, forma_compra, minimo_participante,
        estoque_minimo, estoque_maximo, preco_vista, preco_prazo, preco_atacado, custo_mercado, utiliza_lote_validade,
        durabilidade_epi, tipo_validacao_durabilidade, lote_economico, habilita_faturamento,
        destaca_ipi_base_calculo_icms, papel_imune, padrao_codigo_barra, codigo_barra, lead_time, peso_liquido,
        peso_bruto, tipo_devolucao_default, sequencial_grupo_icms, data_criacao, usuario_criacao, data_alteracao,
        usuario_alteracao)
SELECT g.codigo, 'M',
       left(g.nome || ' ' || g.variante || CASE WHEN g.lote > 1 THEN ' - MARCA ' || (ARRAY['', 'B', 'C', 'D', 'E'])[g.lote]
                                               ELSE '' END, 100),
       g.familia, g.grupo, f.codigo_identificacao, 1 + (g.codigo % 10)::int, g.unidade, f.codigo_almoxarifado,
       (ARRAY['X', 'Y', 'Z'])[1 + (g.codigo % 3)::int], f.id_tipo_item_efd, g.classe,
       1 + (g.codigo % 3)::int, 1 + (g.codigo % 3)::int, NULL, 1 + (g.codigo % 2)::int,
       'C', f.aplicacao_direta, 'N', f.forma_compra, 3,
       (g.codigo % 20) * 5, (g.codigo % 20) * 5 + 100, 0, 0, 0, round((g.codigo % 97) * 1.37 + 0.5, 5), 'N',
       CASE WHEN g.familia = 4 THEN 90 ELSE 0 END, 'M', 1, CASE WHEN g.familia = 12 THEN 1 ELSE 0 END,
       0, 0, 'UI', CASE WHEN g.codigo % 4 = 0 THEN '789' || lpad(g.codigo::text, 10, '0') END, f.lead_time,
       g.peso, round(g.peso * 1.05, 3), CASE WHEN g.familia IN (4, 9) THEN 1 END, f.sequencial_grupo_icms,
       timestamp '2022-01-03 07:30:00' + (g.codigo - 1000) * interval '7 hours 13 minutes',
       (ARRAY['ADMIN', upper(:'mavren_login'), 'COMPRAS02'])[1 + (g.codigo % 3)::int],
       CASE WHEN g.codigo % 5 = 0 THEN timestamp '2024-06-10 14:00:00' + (g.codigo % 300) * interval '1 day' END,
       CASE WHEN g.codigo % 5 = 0 THEN upper(:'mavren_login') END
  FROM item_gerado g
  JOIN mavren_mat.familia f ON f.codigo_familia = g.familia;

-- Generated services, numbered in the service range.
INSERT INTO mavren_mat.material
       (codigo_material, tipo_material, nome, codigo_familia, codigo_grupo, codigo_identificacao,
        codigo_unidade_medida, codigo_almoxarifado, id_tipo_item_efd, id_classificacao_fiscal, periodo_utilizacao,
        aplicacao_direta, permitir_alteracao_compra, forma_compra, minimo_participante, estoque_minimo,
        estoque_maximo, preco_vista, preco_prazo, preco_atacado, custo_mercado, utiliza_lote_validade,
        durabilidade_epi, tipo_validacao_durabilidade, lote_economico, habilita_faturamento,
        destaca_ipi_base_calculo_icms, papel_imune, data_criacao, usuario_criacao)
SELECT 900000 + n, 'S',
       (ARRAY['MANUTENÇÃO PREVENTIVA DE', 'MANUTENÇÃO CORRETIVA DE', 'CALIBRAÇÃO DE', 'INSTALAÇÃO DE',
              'LIMPEZA TÉCNICA DE', 'INSPEÇÃO DE', 'FRETE DE', 'ANÁLISE LABORATORIAL DE'])[1 + n % 8]
       || ' ' ||
       (ARRAY['CÂMARA FRIA', 'CALDEIRA', 'COMPRESSOR', 'BALANÇA', 'EMPILHADEIRA', 'ESTEIRA', 'SERRA DE FITA',
              'TÚNEL DE CONGELAMENTO', 'SUBESTAÇÃO', 'REDE DE VAPOR', 'ÁGUA', 'EFLUENTE', 'PRODUTO ACABADO',
              'SUBPRODUTOS', 'EMBALAGENS', 'EQUIPAMENTOS'])[1 + (n / 8) % 16]
       || ' - CONTRATO ' || lpad(n::text, 4, '0'),
       CASE WHEN n % 8 IN (6, 7) THEN 11 ELSE 10 END,
       CASE WHEN n % 8 = 6 THEN 1 WHEN n % 8 = 7 THEN 2 ELSE 1 + n % 2 END,
       6, (ARRAY['SV', 'HR'])[1 + n % 2], CASE WHEN n % 8 IN (6, 7) THEN 1 ELSE 2 END, 10, 6, 'C', 1, 'N', 'DI', 3,
       0, 0, 0, 0, 0, 0, 'N', 0, 'M', 1, 0, 0, 0,
       timestamp '2022-02-01 09:00:00' + n * interval '2 days', 'ADMIN'
  FROM generate_series(1, 400) AS n;

ALTER TABLE mavren_mat.material ENABLE TRIGGER material_auditoria;

------------------------------------------------------------------------------------------------
-- Blocked items, stock rows, sales products
------------------------------------------------------------------------------------------------

-- Every 23rd item was blocked; every third of those was unblocked again later.
INSERT INTO mavren_mat.historico_bloqueio_material
       (id_historico_bloqueio_material, codigo_material, data, motivo, tipo, usuario, id_motivo_bloqueio_material)
SELECT nextval('mavren_mat.sq_historico_bloqueio_material'), m.codigo_material,
       timestamp '2024-01-15 10:00:00' + (m.codigo_material % 200) * interval '1 day', r.descricao, r.tipo, 'ADMIN',
       r.id_motivo_bloqueio_material
  FROM mavren_mat.material m
  JOIN mavren_mat.motivo_bloqueio_material r ON r.id_motivo_bloqueio_material = 1 + (m.codigo_material / 23) % 3
 WHERE m.codigo_material % 23 = 0 AND m.tipo_material IN ('M', 'S');
INSERT INTO mavren_mat.historico_bloqueio_material
       (id_historico_bloqueio_material, codigo_material, data, motivo, tipo, usuario, id_motivo_bloqueio_material)
SELECT nextval('mavren_mat.sq_historico_bloqueio_material'), h.codigo_material, h.data + interval '30 days',
       r.descricao, r.tipo, 'ADMIN', r.id_motivo_bloqueio_material
  FROM mavren_mat.historico_bloqueio_material h
  JOIN mavren_mat.motivo_bloqueio_material r ON r.id_motivo_bloqueio_material = 5
 WHERE h.codigo_material % 69 = 0;

INSERT INTO mavren_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida, codigo_identificacao, xyz,
                                estoque_minimo, estoque_maximo, id_endereco_almoxarifado)
SELECT m.codigo_material, m.codigo_almoxarifado, m.codigo_unidade_medida, m.codigo_identificacao, m.xyz,
       coalesce(m.estoque_minimo, 0), coalesce(m.estoque_maximo, 0),
       CASE m.codigo_almoxarifado WHEN 1 THEN 1 + m.codigo_material % 3 WHEN 2 THEN 4 WHEN 3 THEN 6 END
  FROM mavren_mat.material m
 WHERE m.codigo_almoxarifado IS NOT NULL;

-- The invoices' sales products take over their material's data, and the spices are sold too.
UPDATE mavren_ven.produto p
   SET descricao = m.nome, descricao_faturamento = left(m.nome, 60), codigo_identificacao = m.codigo_identificacao,
       codigo_marca = m.codigo_marca, codigo_familia = m.codigo_familia,
       codigo_unidade_medida = m.codigo_unidade_medida, codigo_almoxarifado = m.codigo_almoxarifado,
       peso_liquido = m.peso_liquido, peso_bruto = m.peso_bruto, id_tipo_item_efd = m.id_tipo_item_efd,
       forma_compra = m.forma_compra
  FROM mavren_mat.material m
 WHERE m.codigo_material = p.codigo_material;
INSERT INTO mavren_ven.produto (sequencial_produto, codigo_produto, codigo_material, descricao, descricao_faturamento,
                                codigo_identificacao, codigo_marca, codigo_familia, codigo_unidade_medida,
                                codigo_almoxarifado, peso_liquido, peso_bruto, id_tipo_item_efd,
                                id_classificacao_fiscal, forma_compra)
SELECT nextval('mavren_ven.sq_produto'), m.codigo_material, m.codigo_material, m.nome, left(m.nome, 60),
       m.codigo_identificacao, m.codigo_marca, m.codigo_familia, m.codigo_unidade_medida, m.codigo_almoxarifado,
       m.peso_liquido, m.peso_bruto, m.id_tipo_item_efd, m.id_classificacao_fiscal, m.forma_compra
  FROM mavren_mat.material m
 WHERE m.codigo_familia = 12;
