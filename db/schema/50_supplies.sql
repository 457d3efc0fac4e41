-- The supplies register: materials and services, the registers they point at, who may maintain
-- which families and groups, the stock rows per storeroom, the block history from which an
-- item's situation follows, and the sales products mirrored from a material.
--
-- The material and sales-product tables are shared with the invoices and the webhook document:
-- they are created only when missing and each column is added only when missing (see
-- 32_material_webhook.sql and 40_invoice.sql). Codes, keys, money and quantities are numeric
-- (Oracle NUMBER), dates timestamp(0) (Oracle DATE), texts varchar.

------------------------------------------------------------------------------------------------
-- Registers a material points at
------------------------------------------------------------------------------------------------

CREATE TABLE mavren_mat.unidade_medida (
    codigo_unidade_medida varchar(3) PRIMARY KEY,
    descricao             varchar(15) NOT NULL
);

CREATE TABLE mavren_mat.identificacao (
    codigo_identificacao numeric(5) PRIMARY KEY,
    descricao            varchar(30) NOT NULL
);

CREATE TABLE mavren_mat.marca (
    codigo_marca numeric(6) PRIMARY KEY,
    descricao    varchar(60) NOT NULL
);

-- Storerooms (almoxarifados), each of one company.
CREATE TABLE mavren_mat.almoxarifado (
    codigo_almoxarifado numeric(6) PRIMARY KEY,
    nome                varchar(40) NOT NULL,
    codigo_empresa      numeric(5) NOT NULL REFERENCES mavren_fis.empresa (codigo_empresa),
    ativo               numeric(1) DEFAULT 1 NOT NULL CHECK (ativo IN (0, 1))
);
-- The storerooms that may still be chosen.
CREATE VIEW mavren_mat.v_almoxarifado AS
SELECT a.codigo_almoxarifado, a.nome, a.codigo_empresa
  FROM mavren_mat.almoxarifado a
 WHERE a.ativo = 1;

-- Storage addresses inside a storeroom.
CREATE TABLE mavren_mat.endereco_almoxarifado (
    id_endereco_almoxarifado numeric(10) PRIMARY KEY,
    codigo_almoxarifado      numeric(6) NOT NULL REFERENCES mavren_mat.almoxarifado,
    descricao                varchar(50) NOT NULL,
    ativo                    numeric(1) CHECK (ativo IN (0, 1))  -- Null counts as active
);
CREATE INDEX endereco_almoxarifado_almox_ix ON mavren_mat.endereco_almoxarifado (codigo_almoxarifado);

-- Product lines of the sales module.
CREATE TABLE mavren_ven.linha (
    sequencial_linha numeric(10) PRIMARY KEY,
    codigo_linha     varchar(10) NOT NULL UNIQUE,
    descricao        varchar(60) NOT NULL
);

-- ICMS groups (transfers between the company's units).
CREATE TABLE mavren_ven.grupo_icms (
    sequencial_grupo_icms numeric(10) PRIMARY KEY,
    codigo_grupo_icms     numeric(6) NOT NULL UNIQUE,
    descricao             varchar(60) NOT NULL
);

-- Fiscal registers of the EFD and NF-e.
CREATE TABLE mavren_fis.tipo_item_efd (
    id_tipo_item_efd numeric(10) PRIMARY KEY,
    codigo_tipo_efd  varchar(2) NOT NULL UNIQUE,
    descricao        varchar(60) NOT NULL
);

CREATE TABLE mavren_fis.genero_item (
    id_genero_item numeric(10) PRIMARY KEY,
    codigo         varchar(2) NOT NULL UNIQUE,
    descricao      varchar(400) NOT NULL
);

CREATE TABLE mavren_fis.classificacao_item_nfe (
    id_classificacao_item_nfe numeric(10) PRIMARY KEY,
    codigo                    varchar(10) NOT NULL UNIQUE,
    descricao                 varchar(400) NOT NULL
);

CREATE TABLE mavren_fis.classificacao_pis_cofins (
    id_classificacao_pis_cofins numeric(10) PRIMARY KEY,
    codigo_pis_cofins           numeric(5) NOT NULL UNIQUE,
    descricao                   varchar(100) NOT NULL
);

CREATE TABLE mavren_fis.classificacao_cofins (
    id_classificacao_cofins numeric(10) PRIMARY KEY,
    codigo                  numeric(5) NOT NULL UNIQUE,
    descricao               varchar(100) NOT NULL
);

-- Return types, per company.
CREATE TABLE mavren_mat.tipo_devolucao (
    id_tipo_devolucao     numeric(10) PRIMARY KEY,
    codigo_empresa        numeric(5) NOT NULL REFERENCES mavren_fis.empresa (codigo_empresa),
    codigo_tipo_devolucao numeric(6) NOT NULL,
    descricao             varchar(60) NOT NULL,
    UNIQUE (codigo_empresa, codigo_tipo_devolucao)
);

------------------------------------------------------------------------------------------------
-- Families and groups, and who maintains them
------------------------------------------------------------------------------------------------

-- A product family and the defaults a new material of it takes over.
CREATE TABLE mavren_mat.familia (
    codigo_familia            numeric(10) PRIMARY KEY,
    nome                      varchar(60) NOT NULL,
    codigo_almoxarifado       numeric(6),
    classificacao_xyz         varchar(1),
    codigo_identificacao      numeric(5),
    aplicacao_direta          numeric(1),
    lead_time                 numeric(5),
    codigo_unidade_medida     varchar(3),
    forma_compra              varchar(2),
    codigo_marca              numeric(6),
    tipo_produto              varchar(1),
    utiliza_produto           numeric(1),
    sequencial_linha          numeric(10),
    margem_venda              numeric(7,2),
    metodo_conversao_unidade  varchar(1),
    obrigatorio_controle_cota numeric(1),
    imprime_inventario        numeric(1),
    lote_validade_compra      numeric(1),
    sequencial_grupo_icms     numeric(10),
    especie_volume            varchar(20),
    id_tipo_item_efd          numeric(10)
);

CREATE TABLE mavren_mat.grupo (
    codigo_familia numeric(10) NOT NULL REFERENCES mavren_mat.familia,
    codigo_grupo   numeric(10) NOT NULL,
    nome           varchar(60) NOT NULL,
    ativo          numeric(1) DEFAULT 1 CHECK (ativo IN (0, 1)),
    PRIMARY KEY (codigo_familia, codigo_grupo)
);

-- The families and groups a database user (as USER gives it, upper case) may see and, with
-- manutencao 1, maintain in the supplies register.
CREATE TABLE mavren_mat.grupo_usuario (
    usuario        varchar(128) NOT NULL,
    codigo_familia numeric(10) NOT NULL,
    codigo_grupo   numeric(10) NOT NULL,
    manutencao     numeric(1) DEFAULT 1 NOT NULL CHECK (manutencao IN (0, 1)),
    PRIMARY KEY (usuario, codigo_familia, codigo_grupo),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES mavren_mat.grupo
);
-- A user must not grant himself families: grants are kept by the administration.
REVOKE INSERT, UPDATE, DELETE ON mavren_mat.grupo_usuario FROM mavren_user;

------------------------------------------------------------------------------------------------
-- The material (materials 'M' and services 'S'; the invoices also know goods 'P')
------------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS mavren_mat.material (
    codigo_material numeric(10) PRIMARY KEY
);
CREATE SEQUENCE mavren_mat.sq_codigo_material START WITH 100000;

ALTER TABLE mavren_mat.material
    ADD COLUMN IF NOT EXISTS codigo_grupo                  numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_familia                numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_marca                  numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_identificacao          numeric(5),
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida         varchar(3),
    ADD COLUMN IF NOT EXISTS nome                          varchar(100),
    ADD COLUMN IF NOT EXISTS abc                           varchar(1),
    ADD COLUMN IF NOT EXISTS xyz                           varchar(1),
    ADD COLUMN IF NOT EXISTS enderecamento                 varchar(50),
    ADD COLUMN IF NOT EXISTS codigo_barra                  varchar(20),
    -- 'UI' internal use, '8', '12', '13', '14' the GTIN kinds
    ADD COLUMN IF NOT EXISTS padrao_codigo_barra           varchar(2),
    ADD COLUMN IF NOT EXISTS estoque_minimo                numeric(15,3),
    ADD COLUMN IF NOT EXISTS estoque_maximo                numeric(15,3),
    ADD COLUMN IF NOT EXISTS periodo_utilizacao            varchar(1),
    ADD COLUMN IF NOT EXISTS lead_time                     numeric(5),
    ADD COLUMN IF NOT EXISTS agendamento_compra            numeric(5),
    ADD COLUMN IF NOT EXISTS aplicacao_direta              numeric(1),
    ADD COLUMN IF NOT EXISTS consumo_abc                   numeric(15,3),
    ADD COLUMN IF NOT EXISTS valor_relativo                numeric(15,4),
    ADD COLUMN IF NOT EXISTS valor_acumulado               numeric(15,4),
    ADD COLUMN IF NOT EXISTS quantidade_acumulada          numeric(15,3),
    ADD COLUMN IF NOT EXISTS perc_ind_quantidade           numeric(7,4),
    ADD COLUMN IF NOT EXISTS perc_ind_valor                numeric(7,4),
    ADD COLUMN IF NOT EXISTS per_acu_quantidade            numeric(7,4),
    ADD COLUMN IF NOT EXISTS per_acu_valor                 numeric(7,4),
    ADD COLUMN IF NOT EXISTS ultima_conferencia            timestamp(0),
    ADD COLUMN IF NOT EXISTS preco_revenda                 numeric(15,2),
    ADD COLUMN IF NOT EXISTS tipo_produto                  varchar(1),
    ADD COLUMN IF NOT EXISTS codigo_antigo                 varchar(20),
    ADD COLUMN IF NOT EXISTS reducao_icms                  numeric(5,2),
    ADD COLUMN IF NOT EXISTS classificacao_fiscal          varchar(10),
    ADD COLUMN IF NOT EXISTS sequencial_parametros         numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria    varchar(3),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado           numeric(6),
    ADD COLUMN IF NOT EXISTS tipo_material                 varchar(1),
    ADD COLUMN IF NOT EXISTS usuario_visto                 varchar(30),
    -- 'PC' purchase process, 'DI' direct purchase, 'AM' both
    ADD COLUMN IF NOT EXISTS forma_compra                  varchar(2),
    ADD COLUMN IF NOT EXISTS minimo_participante           numeric(3),
    ADD COLUMN IF NOT EXISTS permitir_alteracao_compra     varchar(1),
    ADD COLUMN IF NOT EXISTS observacao                    varchar(4000),
    ADD COLUMN IF NOT EXISTS preco_vista                   numeric(15,2),
    ADD COLUMN IF NOT EXISTS preco_prazo                   numeric(15,2),
    ADD COLUMN IF NOT EXISTS preco_atacado                 numeric(15,2),
    ADD COLUMN IF NOT EXISTS custo_mercado                 numeric(15,5),
    ADD COLUMN IF NOT EXISTS id_layout_exp                 numeric(10),
    ADD COLUMN IF NOT EXISTS sequencial_grupo_icms         numeric(10),
    ADD COLUMN IF NOT EXISTS tempo_requisicao_material     numeric(5),
    ADD COLUMN IF NOT EXISTS antigo_preco_vista            numeric(15,2),
    ADD COLUMN IF NOT EXISTS antigo_preco_prazo            numeric(15,2),
    ADD COLUMN IF NOT EXISTS antigo_preco_atacado          numeric(15,2),
    ADD COLUMN IF NOT EXISTS antigo_custo_mercado          numeric(15,5),
    ADD COLUMN IF NOT EXISTS peso_liquido                  numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso_bruto                    numeric(15,3),
    ADD COLUMN IF NOT EXISTS razao_social_fabricante       varchar(100),
    ADD COLUMN IF NOT EXISTS cgc_fabricante                varchar(14),
    ADD COLUMN IF NOT EXISTS pais_origem                   varchar(60),
    ADD COLUMN IF NOT EXISTS composicao1                   varchar(100),
    ADD COLUMN IF NOT EXISTS composicao2                   varchar(100),
    ADD COLUMN IF NOT EXISTS composicao3                   varchar(100),
    ADD COLUMN IF NOT EXISTS arquivo1                      varchar(200),
    ADD COLUMN IF NOT EXISTS arquivo2                      varchar(200),
    ADD COLUMN IF NOT EXISTS arquivo3                      varchar(200),
    ADD COLUMN IF NOT EXISTS arquivo4                      varchar(200),
    ADD COLUMN IF NOT EXISTS arquivo5                      varchar(200),
    ADD COLUMN IF NOT EXISTS largura                       numeric(15,2),
    ADD COLUMN IF NOT EXISTS utiliza_lote_validade         varchar(1),
    ADD COLUMN IF NOT EXISTS id_classif_pis_cofins         numeric(10),
    ADD COLUMN IF NOT EXISTS ncm                           varchar(8),
    -- 'B' blocked, 'D' unblocked: kept by the block history (trigger below)
    ADD COLUMN IF NOT EXISTS situacao                      varchar(1) DEFAULT 'D' NOT NULL,
    ADD COLUMN IF NOT EXISTS id_classificacao_cofins       numeric(10),
    ADD COLUMN IF NOT EXISTS tipo_devolucao_default        numeric(10),
    ADD COLUMN IF NOT EXISTS durabilidade_epi              numeric(5),
    -- 'M' by material, 'G' by group
    ADD COLUMN IF NOT EXISTS tipo_validacao_durabilidade   varchar(1),
    ADD COLUMN IF NOT EXISTS lote_economico                numeric(15,3),
    ADD COLUMN IF NOT EXISTS id_classificacao_fiscal       numeric(10),
    ADD COLUMN IF NOT EXISTS controla_cota_consumo         numeric(1),
    ADD COLUMN IF NOT EXISTS habilita_faturamento          numeric(1),
    ADD COLUMN IF NOT EXISTS id_tipo_item_efd              numeric(10),
    ADD COLUMN IF NOT EXISTS id_genero_item                numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_ex_ipi                 varchar(3),
    ADD COLUMN IF NOT EXISTS codigo_lst                    numeric(5),
    ADD COLUMN IF NOT EXISTS aliquota_icms_interno         numeric(5,2),
    ADD COLUMN IF NOT EXISTS id_classificacao_item_nfe     numeric(10),
    ADD COLUMN IF NOT EXISTS destaca_ipi_base_calculo_icms numeric(1),
    -- the ANP fuel code has 9 digits; the register refuses any other length
    ADD COLUMN IF NOT EXISTS codigo_produto_anp            numeric(10),
    ADD COLUMN IF NOT EXISTS anp_percentual_mixgn          numeric(7,4),
    ADD COLUMN IF NOT EXISTS papel_imune                   numeric(1),
    ADD COLUMN IF NOT EXISTS numero_recopi                 varchar(20),
    ADD COLUMN IF NOT EXISTS descricao_produto_anp         varchar(95),
    ADD COLUMN IF NOT EXISTS quantidade_servico            numeric(15,3),
    ADD COLUMN IF NOT EXISTS tipo_servico                  varchar(1),
    ADD COLUMN IF NOT EXISTS id_codigo_atividade           numeric(10),
    ADD COLUMN IF NOT EXISTS data_criacao                  timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_criacao               varchar(128),
    ADD COLUMN IF NOT EXISTS data_alteracao                timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario_alteracao             varchar(128);
ALTER TABLE mavren_mat.material ADD CONSTRAINT material_situacao_ck CHECK (situacao IN ('B', 'D'));
CREATE INDEX material_familia_grupo_ix ON mavren_mat.material (codigo_familia, codigo_grupo);
CREATE INDEX material_tipo_ix ON mavren_mat.material (tipo_material);

-- Who created and who last changed a material, and when: stamped by the server. A change made
-- by another trigger is no change of the material.
CREATE FUNCTION mavren_mat.material_auditoria() RETURNS trigger
    LANGUAGE plpgsql
AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        NEW.data_criacao := coalesce(NEW.data_criacao, clock_timestamp()::timestamp(0));
        NEW.usuario_criacao := coalesce(NEW.usuario_criacao, upper(session_user::text));
    ELSIF pg_trigger_depth() = 1 THEN
        NEW.data_alteracao := clock_timestamp()::timestamp(0);
        NEW.usuario_alteracao := upper(session_user::text);
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER material_auditoria BEFORE INSERT OR UPDATE ON mavren_mat.material
    FOR EACH ROW EXECUTE FUNCTION mavren_mat.material_auditoria();

------------------------------------------------------------------------------------------------
-- Blocking
------------------------------------------------------------------------------------------------

CREATE TABLE mavren_mat.motivo_bloqueio_material (
    id_motivo_bloqueio_material numeric(10) PRIMARY KEY,
    descricao                   varchar(100) NOT NULL,
    tipo                        varchar(1) NOT NULL CHECK (tipo IN ('B', 'D')),  -- reason to block / to unblock
    ativo                       numeric(1) DEFAULT 1 NOT NULL CHECK (ativo IN (0, 1))
);

CREATE SEQUENCE mavren_mat.sq_historico_bloqueio_material;
CREATE TABLE mavren_mat.historico_bloqueio_material (
    id_historico_bloqueio_material numeric(12) PRIMARY KEY,
    codigo_material                numeric(10) NOT NULL REFERENCES mavren_mat.material ON DELETE CASCADE,
    data                           timestamp(0) NOT NULL,
    motivo                         varchar(100),
    tipo                           varchar(1) NOT NULL CHECK (tipo IN ('B', 'D')),
    usuario                        varchar(128),
    id_motivo_bloqueio_material    numeric(10) REFERENCES mavren_mat.motivo_bloqueio_material
);
CREATE INDEX historico_bloqueio_material_ix
    ON mavren_mat.historico_bloqueio_material (codigo_material, data, id_historico_bloqueio_material);

-- An item's situation follows its newest history row ('D' once it has one, and the history is
-- emptied). It is kept in a row of its own beside the material, not in the material's row: a
-- block issues no commit, so whatever row it writes stays locked until the session's next
-- commit, and a locked material row would keep every other user from saving the item. The row
-- kept here is what a second block of the same item waits for, within the session's lock
-- time-out; the material's own SITUACAO is the situation it was created with (a copy takes its
-- origin's), which holds until its first history row. Only the history writes here.
CREATE TABLE mavren_mat.material_block_state (
    codigo_material numeric(10) PRIMARY KEY REFERENCES mavren_mat.material ON DELETE CASCADE,
    situacao        varchar(1) NOT NULL CHECK (situacao IN ('B', 'D'))
);
REVOKE INSERT, UPDATE, DELETE ON mavren_mat.material_block_state FROM mavren_user;

CREATE FUNCTION mavren_mat.historico_bloqueio_situacao() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_material numeric := CASE WHEN TG_OP = 'DELETE' THEN OLD.codigo_material ELSE NEW.codigo_material END;
BEGIN
    -- A material being deleted takes its history and its state with it.
    INSERT INTO mavren_mat.material_block_state AS s (codigo_material, situacao)
    SELECT v_material,
           coalesce((SELECT h.tipo
                       FROM mavren_mat.historico_bloqueio_material h
                      WHERE h.codigo_material = v_material
                      ORDER BY h.data DESC, h.id_historico_bloqueio_material DESC
                      LIMIT 1), 'D')
     WHERE EXISTS (SELECT 1 FROM mavren_mat.material m WHERE m.codigo_material = v_material)
    ON CONFLICT (codigo_material) DO UPDATE SET situacao = EXCLUDED.situacao;
    RETURN NULL;
END
$$;
CREATE TRIGGER historico_bloqueio_situacao AFTER INSERT OR UPDATE OR DELETE
    ON mavren_mat.historico_bloqueio_material
    FOR EACH ROW EXECUTE FUNCTION mavren_mat.historico_bloqueio_situacao();

------------------------------------------------------------------------------------------------
-- Stock rows: one per material and storeroom
------------------------------------------------------------------------------------------------

CREATE TABLE mavren_mat.estoque (
    codigo_material          numeric(10) NOT NULL
                             CONSTRAINT estoque_material_fk REFERENCES mavren_mat.material,
    codigo_almoxarifado      numeric(6) NOT NULL REFERENCES mavren_mat.almoxarifado,
    id_endereco_almoxarifado numeric(10) REFERENCES mavren_mat.endereco_almoxarifado,
    ativo                    numeric(1) DEFAULT 1 CHECK (ativo IN (0, 1)),
    codigo_unidade_medida    varchar(3),
    estoque_minimo           numeric(15,3) DEFAULT 0,
    estoque_maximo           numeric(15,3) DEFAULT 0,
    codigo_identificacao     numeric(5),
    xyz                      varchar(1),
    PRIMARY KEY (codigo_material, codigo_almoxarifado)
);
CREATE INDEX estoque_almoxarifado_ix ON mavren_mat.estoque (codigo_almoxarifado);

------------------------------------------------------------------------------------------------
-- The sales product mirrored from a material
------------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS mavren_ven.produto (
    sequencial_produto numeric(10) PRIMARY KEY
);
CREATE SEQUENCE IF NOT EXISTS mavren_ven.sq_produto START WITH 100000;
ALTER TABLE mavren_ven.produto
    ADD COLUMN IF NOT EXISTS codigo_produto            numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_material           numeric(10),
    ADD COLUMN IF NOT EXISTS descricao                 varchar(100),
    ADD COLUMN IF NOT EXISTS descricao_faturamento     varchar(60),
    ADD COLUMN IF NOT EXISTS codigo_identificacao      numeric(5),
    ADD COLUMN IF NOT EXISTS codigo_marca              numeric(6),
    ADD COLUMN IF NOT EXISTS codigo_familia            numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida     varchar(3),
    ADD COLUMN IF NOT EXISTS codigo_almoxarifado       numeric(6),
    ADD COLUMN IF NOT EXISTS peso_liquido              numeric(15,3),
    ADD COLUMN IF NOT EXISTS peso_bruto                numeric(15,3),
    ADD COLUMN IF NOT EXISTS id_tipo_item_efd          numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_ex_ipi             varchar(3),
    ADD COLUMN IF NOT EXISTS id_classificacao_item_nfe numeric(10),
    ADD COLUMN IF NOT EXISTS codigo_lst                numeric(5),
    ADD COLUMN IF NOT EXISTS aliquota_icms_interno     numeric(5,2),
    ADD COLUMN IF NOT EXISTS codigo_produto_anp        numeric(10),
    ADD COLUMN IF NOT EXISTS descricao_produto_anp     varchar(95),
    ADD COLUMN IF NOT EXISTS anp_percentual_mixgn      numeric(7,4),
    ADD COLUMN IF NOT EXISTS id_classificacao_fiscal   numeric(10),
    ADD COLUMN IF NOT EXISTS forma_compra              varchar(2),
    ADD COLUMN IF NOT EXISTS id_genero_item            numeric(10);
CREATE INDEX IF NOT EXISTS produto_material_ix ON mavren_ven.produto (codigo_material);

------------------------------------------------------------------------------------------------
-- The material as the supplies register reads it: the row with the names and codes of what it
-- points at. The list adds the joins of its own columns (layout, return type, ICMS group, EFD
-- type, genre, NF-e class), so the view carries none of their names.
------------------------------------------------------------------------------------------------

-- The material's columns keep their order (the list's fields and the product document follow
-- it), with SITUACAO as the block history keeps it.
DO $$
DECLARE
    v_columns text;
BEGIN
    SELECT string_agg(CASE WHEN a.attname = 'situacao' THEN 'coalesce(bs.situacao, m.situacao) AS situacao'
                           ELSE format('m.%I', a.attname) END, ', ' ORDER BY a.attnum)
      INTO v_columns
      FROM pg_attribute a
     WHERE a.attrelid = 'mavren_mat.material'::regclass AND a.attnum > 0 AND NOT a.attisdropped;
    EXECUTE format($view$
CREATE VIEW mavren_mat.v_material AS
SELECT %s,
       f.nome                      AS familia,
       g.nome                      AS grupo,
       i.descricao                 AS descricao_identificacao,
       ma.descricao                AS descricao_marca,
       u.descricao                 AS unidade_medida,
       a.nome                      AS nome_almoxarifado,
       cf.codigo_classificacao     AS codigo_classificacao_fiscal,
       substr(cf.descricao, 1, 255) AS descricao_classificacao_fiscal,
       cf.codigo_ncm               AS codigo_ncm,
       pc.codigo_pis_cofins        AS codigo_pis_cofins,
       co.codigo                   AS codigo_cofins
  FROM mavren_mat.material m
  LEFT JOIN mavren_mat.material_block_state bs ON bs.codigo_material = m.codigo_material
  LEFT JOIN mavren_mat.familia f ON f.codigo_familia = m.codigo_familia
  LEFT JOIN mavren_mat.grupo g ON g.codigo_familia = m.codigo_familia AND g.codigo_grupo = m.codigo_grupo
  LEFT JOIN mavren_mat.identificacao i ON i.codigo_identificacao = m.codigo_identificacao
  LEFT JOIN mavren_mat.marca ma ON ma.codigo_marca = m.codigo_marca
  LEFT JOIN mavren_mat.unidade_medida u ON u.codigo_unidade_medida = m.codigo_unidade_medida
  LEFT JOIN mavren_mat.almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado
  LEFT JOIN mavren_fis.classificacao_fiscal cf ON cf.id_classificacao_fiscal = m.id_classificacao_fiscal
  LEFT JOIN mavren_fis.classificacao_pis_cofins pc ON pc.id_classificacao_pis_cofins = m.id_classif_pis_cofins
  LEFT JOIN mavren_fis.classificacao_cofins co ON co.id_classificacao_cofins = m.id_classificacao_cofins$view$, v_columns);
END
$$;
