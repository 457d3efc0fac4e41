-- The sales product that the material editor generates from a material: the columns of
-- mavren_ven.produto that the billing tab writes besides those of the copy (52_supplies_copy.sql),
-- the registers its query joins, the tax situations it takes its default from, the product view
-- it reads, and the per-company parameters that mavren_ven.pkg_produto.setar_parametros_inciais
-- sets up for each product (db/routines/59_pkg_produto.sql).
--
-- Shared tables are created only when missing and their columns added only when missing.

ALTER TABLE mavren_ven.produto
    ADD COLUMN IF NOT EXISTS padrao_codigo_barra           varchar(2),
    ADD COLUMN IF NOT EXISTS pertence_varias_familias      varchar(20),
    ADD COLUMN IF NOT EXISTS exige_expedir_todas_etiquetas varchar(20),
    ADD COLUMN IF NOT EXISTS multiplas_etq_expedicao       varchar(20),
    ADD COLUMN IF NOT EXISTS multiplas_etq_expedicao_imp   varchar(20),
    ADD COLUMN IF NOT EXISTS imprimir_etiqueta_producao    varchar(20),
    ADD COLUMN IF NOT EXISTS epdv_quantidade_secundaria    varchar(20),
    ADD COLUMN IF NOT EXISTS id_layout_etq_interna         numeric(10),
    ADD COLUMN IF NOT EXISTS forma_movimentacao            varchar(20),
    ADD COLUMN IF NOT EXISTS tipo_peca                     varchar(20),
    ADD COLUMN IF NOT EXISTS inf_peso_bruto_fecha_romaneio varchar(20),
    ADD COLUMN IF NOT EXISTS tara_vara                     numeric(15,4),
    ADD COLUMN IF NOT EXISTS validar_limite_peso           varchar(20),
    ADD COLUMN IF NOT EXISTS tipo_limite_peso              varchar(20),
    ADD COLUMN IF NOT EXISTS peso_exped_minimo             numeric(15,4),
    ADD COLUMN IF NOT EXISTS peso_exped_maximo             numeric(15,4),
    ADD COLUMN IF NOT EXISTS utiliza_recipiente_industrial varchar(20);

-- The short code a storage address is searched by.
ALTER TABLE mavren_mat.endereco_almoxarifado ADD COLUMN IF NOT EXISTS busca varchar(20);

-- Federal inspection services (SIF) whose certificate a product may carry.
CREATE TABLE IF NOT EXISTS mavren_pec.inspecao_federal (
    id_inspecao_federal numeric(10) PRIMARY KEY,
    codigo_inspecao     varchar(10) NOT NULL,
    descricao           varchar(100) NOT NULL
);

-- Cold rooms of the plant.
CREATE TABLE IF NOT EXISTS mavren_mat.camara (
    id_camara     numeric(10) PRIMARY KEY,
    codigo_camara varchar(10) NOT NULL,
    descricao     varchar(60) NOT NULL
);

-- Tax situations (CST) of the invoices' items.
CREATE TABLE IF NOT EXISTS mavren_fis.situacao_tributaria (
    codigo_situacao_tributaria varchar(3) PRIMARY KEY,
    descricao                  varchar(100) NOT NULL
);

-- The product as the sales forms read it: its row with the codes and names of its line, ICMS
-- group and fiscal class.
DROP VIEW IF EXISTS mavren_ven.v_produto;
CREATE VIEW mavren_ven.v_produto AS
SELECT p.*,
       l.codigo_linha,
       l.descricao AS descricao_linha,
       g.codigo_grupo_icms,
       g.descricao AS descricao_grupo_icms,
       cf.codigo_classificacao AS codigo_classificacao_fiscal
  FROM mavren_ven.produto p
  LEFT JOIN mavren_ven.linha l ON l.sequencial_linha = p.sequencial_linha
  LEFT JOIN mavren_ven.grupo_icms g ON g.sequencial_grupo_icms = p.sequencial_grupo_icms
  LEFT JOIN mavren_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = p.id_classificacao_fiscal;

-- What a product starts with in each company once it is generated: sold there, with its tax
-- situation, ICMS group and box quantity. The sales forms maintain the rows afterwards.
CREATE TABLE IF NOT EXISTS mavren_ven.parametro_produto (
    sequencial_produto         numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    codigo_empresa             numeric(5) NOT NULL REFERENCES mavren_fis.empresa,
    permite_venda              numeric(1) DEFAULT 1 NOT NULL CHECK (permite_venda IN (0, 1)),
    codigo_situacao_tributaria varchar(10),
    sequencial_grupo_icms      numeric(10),
    quantidade_caixa           numeric(15,4),
    data_inclusao              timestamp(0) DEFAULT localtimestamp(0) NOT NULL,
    usuario_inclusao           varchar(128) DEFAULT upper(session_user) NOT NULL,
    PRIMARY KEY (sequencial_produto, codigo_empresa)
);
