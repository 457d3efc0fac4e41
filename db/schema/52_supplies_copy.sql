-- What the copy of a supplies item reads and writes besides the material itself: its
-- equivalent units and observations, and the sales product with the rows that hang from it
-- (compositions, traceability, product groups, production descriptions, certificate
-- composition, nutrition table, similar-pallet products, sales quotas).
--
-- The item's reasons and block history, and the rule that keeps its situation from the newest
-- history row, live with the material in 50_supplies.sql. Tables the editor shares are created
-- only when missing and their columns added only when missing.

------------------------------------------------------------------------------------------------
-- Rows of the material
------------------------------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS mavren_mat.sq_unidade_equivalente START WITH 1000;
CREATE TABLE IF NOT EXISTS mavren_mat.unidade_equivalente (
    id_unidade_equivalente numeric(10) PRIMARY KEY
);
ALTER TABLE mavren_mat.unidade_equivalente
    ADD COLUMN IF NOT EXISTS codigo_material          numeric(10) NOT NULL REFERENCES mavren_mat.material ON DELETE CASCADE,
    ADD COLUMN IF NOT EXISTS codigo_unidade_medida    varchar(3),
    ADD COLUMN IF NOT EXISTS fator_conversao          numeric(15,6),
    -- 'M' multiply, 'D' divide
    ADD COLUMN IF NOT EXISTS metodo_conversao_unidade varchar(1);
CREATE INDEX IF NOT EXISTS unidade_equivalente_material_ix ON mavren_mat.unidade_equivalente (codigo_material);

CREATE SEQUENCE IF NOT EXISTS mavren_mat.sq_observacao_material START WITH 1000;
CREATE TABLE IF NOT EXISTS mavren_mat.observacao_material (
    id_observacao_material numeric(10) PRIMARY KEY
);
ALTER TABLE mavren_mat.observacao_material
    ADD COLUMN IF NOT EXISTS codigo_material numeric(10) NOT NULL REFERENCES mavren_mat.material ON DELETE CASCADE,
    ADD COLUMN IF NOT EXISTS data            timestamp(0),
    ADD COLUMN IF NOT EXISTS usuario         varchar(128),
    ADD COLUMN IF NOT EXISTS observacao      varchar(4000);
CREATE INDEX IF NOT EXISTS observacao_material_material_ix ON mavren_mat.observacao_material (codigo_material);

------------------------------------------------------------------------------------------------
-- The sales product: the columns a copy carries over
------------------------------------------------------------------------------------------------

ALTER TABLE mavren_ven.produto
    ADD COLUMN IF NOT EXISTS codigo_barra                    varchar(20),
    ADD COLUMN IF NOT EXISTS sequencial_linha                numeric(10),
    ADD COLUMN IF NOT EXISTS classificacao_fiscal            varchar(10),
    ADD COLUMN IF NOT EXISTS aliquota_icms                   numeric(15,4),
    ADD COLUMN IF NOT EXISTS aliquota_ipi                    numeric(15,4),
    ADD COLUMN IF NOT EXISTS especie_volume                  varchar(200),
    ADD COLUMN IF NOT EXISTS marca                           varchar(200),
    ADD COLUMN IF NOT EXISTS sequencial_grupo_icms           numeric(10),
    ADD COLUMN IF NOT EXISTS tributa_ipi                     varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_situacao_tributaria      varchar(10),
    ADD COLUMN IF NOT EXISTS tipo                            varchar(20),
    ADD COLUMN IF NOT EXISTS descricao_exportacao            varchar(200),
    ADD COLUMN IF NOT EXISTS sif                             varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_grupo                    numeric(10),
    ADD COLUMN IF NOT EXISTS quantidade_caixa                numeric(15,4),
    ADD COLUMN IF NOT EXISTS situacao                        varchar(20),
    ADD COLUMN IF NOT EXISTS usuario_aprovacao               varchar(200),
    ADD COLUMN IF NOT EXISTS dias_validade                   numeric(10),
    ADD COLUMN IF NOT EXISTS dias_incubacao                  numeric(10),
    ADD COLUMN IF NOT EXISTS preco_venda                     numeric(15,4),
    ADD COLUMN IF NOT EXISTS alterado                        varchar(1),
    ADD COLUMN IF NOT EXISTS codigo_unidade_peso             varchar(10),
    ADD COLUMN IF NOT EXISTS forma_expedicao                 varchar(20),
    ADD COLUMN IF NOT EXISTS custo_preco_venda               numeric(15,4),
    ADD COLUMN IF NOT EXISTS id_tamanho                      numeric(10),
    ADD COLUMN IF NOT EXISTS embalagem                       numeric(15,4),
    ADD COLUMN IF NOT EXISTS volume                          numeric(15,4),
    ADD COLUMN IF NOT EXISTS romaneio_composicao             varchar(20),
    ADD COLUMN IF NOT EXISTS substituicao_pis_cofins         varchar(20),
    ADD COLUMN IF NOT EXISTS metodo_conversao_unidade        varchar(20),
    ADD COLUMN IF NOT EXISTS id_embalagem                    numeric(10),
    ADD COLUMN IF NOT EXISTS substituicao_retencao           varchar(20),
    ADD COLUMN IF NOT EXISTS valor_unitario_retencao         numeric(15,4),
    ADD COLUMN IF NOT EXISTS aliquota_retencao               numeric(15,4),
    ADD COLUMN IF NOT EXISTS desconta_diferenca_icms         varchar(20),
    ADD COLUMN IF NOT EXISTS embalagem_individual            varchar(200),
    ADD COLUMN IF NOT EXISTS embalagem_coletiva              varchar(200),
    ADD COLUMN IF NOT EXISTS registro_rotulo                 varchar(200),
    ADD COLUMN IF NOT EXISTS descricao_ministerio            varchar(200),
    ADD COLUMN IF NOT EXISTS alterado2                       varchar(1),
    ADD COLUMN IF NOT EXISTS quantidade_embalagem            numeric(15,4),
    ADD COLUMN IF NOT EXISTS converte_caixa                  varchar(20),
    ADD COLUMN IF NOT EXISTS descricao_certificado           varchar(200),
    ADD COLUMN IF NOT EXISTS nbm                             varchar(10),
    ADD COLUMN IF NOT EXISTS tipo_frete                      varchar(20),
    ADD COLUMN IF NOT EXISTS credito_presumido               numeric(15,4),
    ADD COLUMN IF NOT EXISTS comestivel                      varchar(20),
    ADD COLUMN IF NOT EXISTS observacao                      varchar(4000),
    ADD COLUMN IF NOT EXISTS tipo_classificacao              varchar(20),
    ADD COLUMN IF NOT EXISTS quantidade_caixa_pallet         numeric(15,4),
    ADD COLUMN IF NOT EXISTS descricao_etiqueta              varchar(200),
    ADD COLUMN IF NOT EXISTS sexo                            varchar(20),
    ADD COLUMN IF NOT EXISTS utiliza_pagamento_icms          varchar(20),
    ADD COLUMN IF NOT EXISTS id_tipo_conservacao             numeric(10),
    ADD COLUMN IF NOT EXISTS permite_carregar_producao_dia   varchar(20),
    ADD COLUMN IF NOT EXISTS registro_ministerio             varchar(200),
    ADD COLUMN IF NOT EXISTS codigo_tipo_embalagem           numeric(10),
    ADD COLUMN IF NOT EXISTS rendimento_padrao               numeric(15,4),
    ADD COLUMN IF NOT EXISTS id_grupo                        numeric(10),
    ADD COLUMN IF NOT EXISTS tara_producao                   numeric(15,4),
    ADD COLUMN IF NOT EXISTS principal                       varchar(20),
    ADD COLUMN IF NOT EXISTS quantidade_minima_pecas         numeric(15,4),
    ADD COLUMN IF NOT EXISTS quantidade_maxima_pecas         numeric(15,4),
    ADD COLUMN IF NOT EXISTS natureza                        varchar(20),
    ADD COLUMN IF NOT EXISTS destaca_ipi_base_calculo_icms   varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_inac                     varchar(10),
    ADD COLUMN IF NOT EXISTS tempo_incubacao                 numeric(15,4),
    ADD COLUMN IF NOT EXISTS permite_peso_padrao             varchar(20),
    ADD COLUMN IF NOT EXISTS ham                             varchar(20),
    ADD COLUMN IF NOT EXISTS emitir_etiqueta                 varchar(20),
    ADD COLUMN IF NOT EXISTS unidade_medida_indea            varchar(20),
    ADD COLUMN IF NOT EXISTS codigo_embalagem_indea          varchar(10),
    ADD COLUMN IF NOT EXISTS id_ficha_tecnica                numeric(10),
    ADD COLUMN IF NOT EXISTS id_inspecao_federal             numeric(10),
    ADD COLUMN IF NOT EXISTS permite_pedido_sem_leitor       varchar(20),
    ADD COLUMN IF NOT EXISTS movimentacao_producao           varchar(20),
    ADD COLUMN IF NOT EXISTS tipo_unidade_expedicao          varchar(20),
    ADD COLUMN IF NOT EXISTS permite_quarteio                varchar(20),
    ADD COLUMN IF NOT EXISTS permite_corte_menor             varchar(20),
    ADD COLUMN IF NOT EXISTS permite_tendal                  varchar(20),
    ADD COLUMN IF NOT EXISTS tara_carretilha                 numeric(15,4),
    ADD COLUMN IF NOT EXISTS tara_gancheira                  numeric(15,4),
    ADD COLUMN IF NOT EXISTS apuracao_quantidade_expedida    varchar(20),
    ADD COLUMN IF NOT EXISTS rendimento_composto             numeric(15,4),
    ADD COLUMN IF NOT EXISTS fator_rastreabilidade_desossa   numeric(15,4),
    ADD COLUMN IF NOT EXISTS utiliza_gancheira               varchar(20),
    ADD COLUMN IF NOT EXISTS valida_producao_peso_padrao     varchar(20),
    ADD COLUMN IF NOT EXISTS variacao_peso_padrao_minimo     numeric(15,4),
    ADD COLUMN IF NOT EXISTS variacao_peso_padrao_maximo     numeric(15,4),
    ADD COLUMN IF NOT EXISTS percentual_limite_peso          numeric(15,4),
    ADD COLUMN IF NOT EXISTS tipo_peso_padrao                varchar(20),
    ADD COLUMN IF NOT EXISTS cpe                             varchar(20),
    ADD COLUMN IF NOT EXISTS quarto_traseiro                 varchar(20),
    ADD COLUMN IF NOT EXISTS limite_peso_minimo              numeric(15,4),
    ADD COLUMN IF NOT EXISTS limite_peso_maximo              numeric(15,4),
    ADD COLUMN IF NOT EXISTS forma_expedicao_padrao          varchar(20),
    ADD COLUMN IF NOT EXISTS enderecar_automaticamente       varchar(20),
    ADD COLUMN IF NOT EXISTS id_camara                       numeric(10),
    ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado        numeric(10),
    ADD COLUMN IF NOT EXISTS ingredientes                    varchar(4000),
    ADD COLUMN IF NOT EXISTS exige_etiqueta_interna          varchar(20),
    ADD COLUMN IF NOT EXISTS utiliza_atualizacao_etq_recp    varchar(20),
    ADD COLUMN IF NOT EXISTS tara_balancim                   numeric(15,4),
    ADD COLUMN IF NOT EXISTS utiliza_pre_pesagem             varchar(20),
    ADD COLUMN IF NOT EXISTS calcula_validade_sobre          varchar(20);

------------------------------------------------------------------------------------------------
-- Rows of the sales product, each keyed by a sequence of its own
------------------------------------------------------------------------------------------------

CREATE SEQUENCE mavren_ven.sq_composicao START WITH 1000;
CREATE TABLE mavren_ven.composicao (
    sequencial_composicao    numeric(10) PRIMARY KEY,
    sequencial_produto       numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    codigo_almoxarifado      numeric(6),
    sequencial_produto_filho numeric(10),
    quantidade               numeric(15,4),
    baixa_estoque            varchar(1),
    bonificado               varchar(1),
    percentual_financeiro    numeric(7,4),
    percentual_peso          numeric(7,4)
);
CREATE INDEX composicao_produto_ix ON mavren_ven.composicao (sequencial_produto);

CREATE SEQUENCE mavren_ven.sq_composicao_rastreabilidade START WITH 1000;
CREATE TABLE mavren_ven.composicao_rastreabilidade (
    id_composicao_rastreabilidade numeric(10) PRIMARY KEY,
    sequencial_produto            numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    sequencial_produto_filho      numeric(10)
);
CREATE INDEX composicao_rastreabilidade_produto_ix ON mavren_ven.composicao_rastreabilidade (sequencial_produto);

CREATE SEQUENCE mavren_ven.sq_grupo_produto START WITH 1000;
CREATE TABLE mavren_ven.grupo_produto (
    id_grupo_produto     numeric(10) PRIMARY KEY,
    sequencial_produto   numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    produto_substituido  numeric(10)
);
CREATE INDEX grupo_produto_produto_ix ON mavren_ven.grupo_produto (sequencial_produto);

CREATE SEQUENCE mavren_ven.sq_produto_pcp START WITH 1000;
CREATE TABLE mavren_ven.produto_pcp (
    id_produto_pcp       numeric(10) PRIMARY KEY,
    sequencial_produto   numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    id_idioma            numeric(5),
    descricao            varchar(200),
    descricao_ministerio varchar(200)
);
CREATE INDEX produto_pcp_produto_ix ON mavren_ven.produto_pcp (sequencial_produto);

CREATE SEQUENCE mavren_ven.sq_composicao_certificado START WITH 1000;
CREATE TABLE mavren_ven.composicao_certificado (
    id_composicao_certificado numeric(10) PRIMARY KEY,
    sequencial_produto        numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    descricao                 varchar(200),
    quantidade                numeric(15,4),
    percentual                numeric(7,4)
);
CREATE INDEX composicao_certificado_produto_ix ON mavren_ven.composicao_certificado (sequencial_produto);

CREATE SEQUENCE mavren_ven.sq_tabela_nutricional START WITH 1000;
CREATE TABLE mavren_ven.tabela_nutricional (
    id_tabela_nutricional numeric(10) PRIMARY KEY,
    sequencial_produto    numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    descricao             varchar(100),
    quantidade            varchar(30),
    percentual_diario     varchar(30),
    codigo                numeric(5)
);
CREATE INDEX tabela_nutricional_produto_ix ON mavren_ven.tabela_nutricional (sequencial_produto);

CREATE SEQUENCE mavren_ven.sq_produto_similar_pallet START WITH 1000;
CREATE TABLE mavren_ven.produto_similar_pallet (
    id_produto_similar_pallet numeric(10) PRIMARY KEY,
    sequencial_produto        numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    sequencial_produto_filho  numeric(10)
);
CREATE INDEX produto_similar_pallet_produto_ix ON mavren_ven.produto_similar_pallet (sequencial_produto);

-- Sales quotas; a product takes part in a quota through cota_venda_produto.
CREATE TABLE mavren_ven.cota_venda (
    id_cota_venda numeric(10) PRIMARY KEY,
    descricao     varchar(100) NOT NULL
);
CREATE SEQUENCE mavren_ven.sq_cota_venda_produto START WITH 1000;
CREATE TABLE mavren_ven.cota_venda_produto (
    id_cota_venda_produto numeric(10) PRIMARY KEY,
    sequencial_produto    numeric(10) NOT NULL REFERENCES mavren_ven.produto ON DELETE CASCADE,
    id_cota_venda         numeric(10) REFERENCES mavren_ven.cota_venda
);
CREATE INDEX cota_venda_produto_produto_ix ON mavren_ven.cota_venda_produto (sequencial_produto);
