-- What the material editor reads and writes around the material row: its unit conversions,
-- supplier links, stock balances per warehouse and the change log that the server keeps.
--
-- The equivalent units and observations live in 52_supplies_copy.sql, the storage rows
-- (mavren_mat.estoque), warehouses, addresses and identifications in 50_supplies.sql, the stock
-- ledger in 40_invoice.sql. Tables another part may share are created only when missing and
-- their columns added only when missing.

------------------------------------------------------------------------------------------------
-- Unit conversions: the units a material is bought in, one of them the default
------------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS mavren_mat.conversao_unidade (
    codigo_material          numeric(10) NOT NULL REFERENCES mavren_mat.material ON DELETE CASCADE,
    unidade_medida_conversao varchar(3) NOT NULL REFERENCES mavren_mat.unidade_medida,
    PRIMARY KEY (codigo_material, unidade_medida_conversao)
);
ALTER TABLE mavren_mat.conversao_unidade
    ADD COLUMN IF NOT EXISTS fator_conversao numeric(15,6) DEFAULT 0,
    -- 1 the default unit of purchase, 0 another
    ADD COLUMN IF NOT EXISTS unidade_default numeric(1) DEFAULT 0;

-- The conversions with the name of their unit.
CREATE OR REPLACE VIEW mavren_mat.v_conversao_unidade AS
SELECT c.codigo_material,
       c.unidade_medida_conversao,
       c.fator_conversao,
       c.unidade_default,
       u.descricao AS unidade_medida
  FROM mavren_mat.conversao_unidade c
  JOIN mavren_mat.unidade_medida u ON u.codigo_unidade_medida = c.unidade_medida_conversao;

------------------------------------------------------------------------------------------------
-- Supplier links: a supplier may hold the material under several item codes of its own
------------------------------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS mavren_mat.sq_material_fornecedor START WITH 1000;
CREATE TABLE IF NOT EXISTS mavren_mat.material_fornecedor (
    sequencial_material_fornecedor numeric(12) PRIMARY KEY
);
ALTER TABLE mavren_mat.material_fornecedor
    ADD COLUMN IF NOT EXISTS codigo_fornecedor          numeric(10) NOT NULL REFERENCES mavren_mat.fornecedor,
    ADD COLUMN IF NOT EXISTS codigo_material            numeric(10) NOT NULL
                                                        REFERENCES mavren_mat.material ON DELETE CASCADE,
    ADD COLUMN IF NOT EXISTS descricao                  varchar(100),
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida      varchar(3),
    ADD COLUMN IF NOT EXISTS codigo_material_fornecedor varchar(30),
    ADD COLUMN IF NOT EXISTS categoria                  varchar(60),
    ADD COLUMN IF NOT EXISTS subcategoria               varchar(60),
    ADD COLUMN IF NOT EXISTS grupo                      varchar(60),
    ADD COLUMN IF NOT EXISTS subgrupo                   varchar(60);
CREATE INDEX IF NOT EXISTS material_fornecedor_material_ix
    ON mavren_mat.material_fornecedor (codigo_material, codigo_fornecedor);

-- The links with the supplier's name.
CREATE OR REPLACE VIEW mavren_mat.v_material_fornecedor AS
SELECT mf.sequencial_material_fornecedor,
       mf.codigo_fornecedor,
       f.razao_social AS razao_social_fornecedor,
       mf.codigo_material,
       mf.descricao,
       mf.codigo_unidade_medida,
       mf.codigo_material_fornecedor,
       mf.categoria,
       mf.subcategoria,
       mf.grupo,
       mf.subgrupo
  FROM mavren_mat.material_fornecedor mf
  JOIN mavren_mat.fornecedor f ON f.codigo_fornecedor = mf.codigo_fornecedor;

------------------------------------------------------------------------------------------------
-- Stock balances: what each warehouse holds of a material, by month, from the stock ledger
------------------------------------------------------------------------------------------------

-- Kept from the ledger by the server, so a balance never disagrees with the movements.
CREATE OR REPLACE VIEW mavren_mat.saldo_estoque AS
SELECT c.codigo_material,
       c.codigo_almoxarifado,
       c.codigo_empresa,
       date_trunc('month', c.data_movimento)::timestamp(0) AS mes_ano,
       sum(CASE c.tipo_movimento WHEN 'E' THEN c.quantidade WHEN 'S' THEN -c.quantidade ELSE 0 END) AS quantidade,
       sum(CASE c.tipo_movimento WHEN 'E' THEN c.valor_total ELSE 0 END) AS valor_entradas
  FROM mavren_mat.conta_corrente_estoque c
 GROUP BY c.codigo_material, c.codigo_almoxarifado, c.codigo_empresa, date_trunc('month', c.data_movimento);

------------------------------------------------------------------------------------------------
-- Observations: the server stamps when and by whom each was written
------------------------------------------------------------------------------------------------

ALTER TABLE mavren_mat.observacao_material
    ALTER COLUMN data SET DEFAULT clock_timestamp()::timestamp(0),
    ALTER COLUMN usuario SET DEFAULT upper(session_user::text);

------------------------------------------------------------------------------------------------
-- The change log of the register's tables, one row per changed column
------------------------------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS mavren.sq_parametro_log;
CREATE TABLE IF NOT EXISTS mavren.parametro_log (
    id_parametro_log numeric(15) PRIMARY KEY DEFAULT nextval('mavren.sq_parametro_log'),
    nome_tabela      varchar(61) NOT NULL,  -- schema.table, upper case
    chave_tabela     varchar(100) NOT NULL, -- the row's key as text
    nome_campo       varchar(30) NOT NULL,  -- upper case
    valor_anterior   varchar(4000),
    valor_atual      varchar(4000),
    data_alteracao   timestamp(0) NOT NULL,
    usuario          varchar(128)
);
CREATE INDEX IF NOT EXISTS parametro_log_tabela_ix
    ON mavren.parametro_log (nome_tabela, chave_tabela, data_alteracao);
-- Written by the server's triggers only.
REVOKE INSERT, UPDATE, DELETE ON mavren.parametro_log FROM mavren_user;

-- Logs every column of a material that a user's change altered. A change made by another
-- trigger (the situation that the block history keeps) is no change of the material, as for the
-- audit columns.
CREATE OR REPLACE FUNCTION mavren_mat.material_parametro_log() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_antes  jsonb := to_jsonb(OLD);
    v_depois jsonb := to_jsonb(NEW);
    v_campo  text;
    v_quando timestamp(0) := clock_timestamp()::timestamp(0);
BEGIN
    IF pg_trigger_depth() > 1 THEN
        RETURN NULL;
    END IF;
    FOR v_campo IN SELECT jsonb_object_keys(v_depois) LOOP
        IF v_antes -> v_campo IS DISTINCT FROM v_depois -> v_campo THEN
            INSERT INTO mavren.parametro_log (nome_tabela, chave_tabela, nome_campo, valor_anterior,
                                              valor_atual, data_alteracao, usuario)
            VALUES ('MAVREN_MAT.MATERIAL', NEW.codigo_material::text, upper(v_campo),
                    v_antes ->> v_campo, v_depois ->> v_campo, v_quando, upper(session_user::text));
        END IF;
    END LOOP;
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS material_parametro_log ON mavren_mat.material;
CREATE TRIGGER material_parametro_log AFTER UPDATE ON mavren_mat.material
    FOR EACH ROW EXECUTE FUNCTION mavren_mat.material_parametro_log();
