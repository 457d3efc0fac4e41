-- Incoming invoices (notas de entrada) and the registers their printing reads: counterparts
-- (entity, supplier, client, rural property), addresses (city, postal code, state), carrier,
-- category, nature of operation, items, payable titles, tax lines, the sales parameters, the
-- companies' invoice counters and the stock ledger that numbering touches.
--
-- Registers that the supplies side also keeps (company, material, fiscal classification, sales
-- product, supplier, stock ledger) may already exist when this file runs: they are created only
-- when missing, and the columns the invoices need are added when missing, so that whichever file
-- creates such a table first, both sides find their columns.
--
-- Codes, keys, money and quantities are numeric (Oracle NUMBER), dates timestamp(0) (Oracle DATE).
-- Postal codes are kept as their 8 digits; registration numbers (CPF/CNPJ) of entities carry their
-- punctuation, those of carriers, clients and suppliers are kept as digits.

------------------------------------------------------------------------------------------------
-- Registers shared with the supplies side
------------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS mavren_fis.empresa (
    codigo_empresa numeric(4) PRIMARY KEY
);
ALTER TABLE mavren_fis.empresa ADD COLUMN IF NOT EXISTS razao_social varchar(100);

CREATE TABLE IF NOT EXISTS mavren_fis.classificacao_fiscal (
    id_classificacao_fiscal numeric(10) PRIMARY KEY
);
ALTER TABLE mavren_fis.classificacao_fiscal ADD COLUMN IF NOT EXISTS codigo_classificacao numeric(10);
ALTER TABLE mavren_fis.classificacao_fiscal ADD COLUMN IF NOT EXISTS codigo_ncm varchar(8);
ALTER TABLE mavren_fis.classificacao_fiscal ADD COLUMN IF NOT EXISTS descricao varchar(2000);

CREATE TABLE IF NOT EXISTS mavren_mat.material (
    codigo_material numeric(10) PRIMARY KEY
);
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS nome varchar(100);
-- 'M' material, 'P' product (goods), 'S' service.
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS tipo_material varchar(1);
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS id_classificacao_fiscal numeric(10);
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(3);

-- The sales product generated from a material; the fiscal classification of some printed items
-- comes from here rather than from the material.
CREATE TABLE IF NOT EXISTS mavren_ven.produto (
    sequencial_produto numeric(10) PRIMARY KEY
);
ALTER TABLE mavren_ven.produto ADD COLUMN IF NOT EXISTS codigo_produto numeric(10);
ALTER TABLE mavren_ven.produto ADD COLUMN IF NOT EXISTS codigo_material numeric(10);
ALTER TABLE mavren_ven.produto ADD COLUMN IF NOT EXISTS id_classificacao_fiscal numeric(10);
ALTER TABLE mavren_ven.produto ADD COLUMN IF NOT EXISTS descricao varchar(100);
CREATE INDEX IF NOT EXISTS produto_material_ix ON mavren_ven.produto (codigo_material);

------------------------------------------------------------------------------------------------
-- Addresses
------------------------------------------------------------------------------------------------

CREATE TABLE mavren_mat.estado (
    uf                    varchar(2) PRIMARY KEY,   -- 'EX' stands for abroad
    nome                  varchar(40) NOT NULL,
    aliquota_icms_interna numeric(5,2)
);

CREATE TABLE mavren_fin.cidade (
    id_cidade   numeric(10) PRIMARY KEY,
    descricao   varchar(60) NOT NULL,
    uf          varchar(2) NOT NULL REFERENCES mavren_mat.estado (uf),
    codigo_ibge numeric(7)
);

CREATE TABLE mavren_fin.cep (
    cep           varchar(8) PRIMARY KEY,
    codigo_cidade numeric(10) NOT NULL REFERENCES mavren_fin.cidade (id_cidade),
    logradouro    varchar(100),
    bairro        varchar(60)
);
CREATE INDEX cep_cidade_ix ON mavren_fin.cep (codigo_cidade);

------------------------------------------------------------------------------------------------
-- Counterparts
------------------------------------------------------------------------------------------------

-- Every person or firm the company deals with; suppliers and clients point at one.
CREATE TABLE mavren_ven.entidade (
    id_entidade     numeric(10) PRIMARY KEY,
    codigo_entidade numeric(8) NOT NULL UNIQUE,
    tipo_entidade   varchar(1) NOT NULL CHECK (tipo_entidade IN ('F', 'J')),  -- person / firm
    nome            varchar(100) NOT NULL,
    cpf_cnpj        varchar(18),          -- with its punctuation
    rg_inscricao    varchar(20),          -- RG of a person, state registration of a firm
    endereco        varchar(100),
    numero          varchar(10),
    bairro          varchar(60),
    cidade          varchar(60),
    cep             varchar(8),
    uf              varchar(2) REFERENCES mavren_mat.estado (uf),
    fone            varchar(20),
    regime_especial numeric(1) DEFAULT 0 NOT NULL CHECK (regime_especial IN (0, 1))
);

-- Rural properties of producers (livestock suppliers). One register for both modules that
-- read it: the livestock schema owns the table, the cooperative schema sees it through a view.
CREATE TABLE mavren_pec.propriedade_rural (
    id_propriedade_rural numeric(10) PRIMARY KEY,
    id_entidade          numeric(10) NOT NULL REFERENCES mavren_ven.entidade (id_entidade),
    descricao            varchar(100) NOT NULL,  -- how the property is named on documents
    endereco             varchar(100),
    bairro               varchar(60),
    cep                  varchar(8),
    cidade               varchar(60),
    uf                   varchar(2) REFERENCES mavren_mat.estado (uf),
    inscricao_produtor   varchar(20),
    inscricao_estadual   varchar(20),
    cnpj                 varchar(18)
);
CREATE INDEX propriedade_rural_entidade_ix ON mavren_pec.propriedade_rural (id_entidade);

CREATE VIEW mavren_coop.propriedade_rural AS
SELECT id_propriedade_rural, id_entidade, descricao, endereco, bairro, cep, cidade, uf,
       inscricao_produtor, inscricao_estadual, cnpj
  FROM mavren_pec.propriedade_rural;

CREATE TABLE IF NOT EXISTS mavren_mat.fornecedor (
    codigo_fornecedor numeric(10) PRIMARY KEY
);
ALTER TABLE mavren_mat.fornecedor ADD COLUMN IF NOT EXISTS id_entidade numeric(10)
    REFERENCES mavren_ven.entidade (id_entidade);
ALTER TABLE mavren_mat.fornecedor ADD COLUMN IF NOT EXISTS razao_social varchar(100);
ALTER TABLE mavren_mat.fornecedor ADD COLUMN IF NOT EXISTS nome_fantasia varchar(60);
ALTER TABLE mavren_mat.fornecedor ADD COLUMN IF NOT EXISTS cgc varchar(14);
CREATE INDEX IF NOT EXISTS fornecedor_entidade_ix ON mavren_mat.fornecedor (id_entidade);

CREATE TABLE mavren_fin.cliente (
    codigo_cliente     numeric(10) PRIMARY KEY,
    id_entidade        numeric(10) REFERENCES mavren_ven.entidade (id_entidade),
    razao_social       varchar(100) NOT NULL,
    nome_fantazia      varchar(60),
    endereco           varchar(100),
    numero             varchar(10),
    bairro             varchar(60),
    cidade             varchar(60),
    cep                varchar(8),
    uf                 varchar(2) REFERENCES mavren_mat.estado (uf),
    inscricao_estadual varchar(20),
    cgc                varchar(14),          -- digits only
    fone               varchar(20),
    fax                varchar(20),
    tipo_pessoa        varchar(1) CHECK (tipo_pessoa IN ('F', 'J'))
);
CREATE INDEX cliente_entidade_ix ON mavren_fin.cliente (id_entidade);

CREATE TABLE mavren_ven.transportadora (
    sequencial_transportadora numeric(10) PRIMARY KEY,
    razao_social              varchar(100) NOT NULL,  -- 'PROPRIO': the company's own transport
    cgc                       varchar(14),            -- digits only
    inscricao_estadual        varchar(20),
    endereco                  varchar(100),
    numero                    varchar(10),
    bairro                    varchar(60),
    cidade                    varchar(60),
    uf                        varchar(2) REFERENCES mavren_mat.estado (uf),
    placa_veiculo             varchar(8)
);

------------------------------------------------------------------------------------------------
-- Invoice classification
------------------------------------------------------------------------------------------------

-- CFOP codes, kept as their four digits (1102 is printed "1102").
CREATE TABLE mavren_mat.natureza_operacao (
    codigo_natureza_operacao  numeric(4) PRIMARY KEY,
    nome                      varchar(60) NOT NULL,
    -- For a nature under which goods leave (a sale), the entry nature under which they come
    -- back when the buyer returns them.
    codigo_natureza_devolucao numeric(4) REFERENCES mavren_mat.natureza_operacao (codigo_natureza_operacao)
);

CREATE TABLE mavren_mat.categoria_nota_entrada (
    sequencial_categoria_entrada numeric(10) PRIMARY KEY,
    descricao                    varchar(100) NOT NULL,
    frete                        numeric(1) DEFAULT 0 NOT NULL CHECK (frete IN (0, 1))  -- a freight invoice
);

------------------------------------------------------------------------------------------------
-- Sales parameters and invoice counters of each company
------------------------------------------------------------------------------------------------

CREATE TABLE mavren_ven.parametros (
    codigo_empresa          numeric(4) PRIMARY KEY REFERENCES mavren_fis.empresa (codigo_empresa),
    especie                 varchar(5),   -- species and series of the company's own invoices
    serie                   varchar(3),
    controla_numeracao_nota numeric(1) DEFAULT 0 NOT NULL,  -- 1: number within that species and series
    imprime_tipo_nota       numeric(1)                      -- 2 or 3: the entry form carries the "XX" mark
);

-- The company's counter of its own invoice numbers, outgoing and self-issued incoming alike.
CREATE TABLE mavren_mat.nota_saida_sequencia (
    codigo_empresa numeric(4) PRIMARY KEY REFERENCES mavren_fis.empresa (codigo_empresa),
    sequencia_nota numeric(10) DEFAULT 0 NOT NULL
);

------------------------------------------------------------------------------------------------
-- The incoming invoice
------------------------------------------------------------------------------------------------

CREATE SEQUENCE mavren_mat.sq_nota_entrada START WITH 1000000;

-- Company, category and supplier may be missing while an invoice is being keyed in; an invoice
-- that the company issues for a client names the client instead of a supplier.
CREATE TABLE mavren_mat.nota_entrada (
    sequencial_nota_entrada      numeric(10) PRIMARY KEY,
    nota_entrada                 numeric(10),    -- the invoice number; null until a self-issued one is numbered
    codigo_empresa               numeric(4) REFERENCES mavren_fis.empresa (codigo_empresa),
    codigo_fornecedor            numeric(10) REFERENCES mavren_mat.fornecedor (codigo_fornecedor),
    codigo_cliente               numeric(10) REFERENCES mavren_fin.cliente (codigo_cliente),
    especie                      varchar(5) DEFAULT 'NF' NOT NULL,
    serie                        varchar(3),
    origem                       varchar(1) DEFAULT 'C' NOT NULL
                                 CHECK (origem IN ('C', 'D', 'I', 'P')),  -- purchase, return, import, producer
    situacao                     varchar(1) DEFAULT 'A' NOT NULL
                                 CHECK (situacao IN ('A', 'F', 'C')),     -- open, closed, cancelled
    data_emissao                 timestamp(0) NOT NULL,
    data_entrada                 timestamp(0) NOT NULL,
    sequencial_categoria_entrada numeric(10) REFERENCES mavren_mat.categoria_nota_entrada (sequencial_categoria_entrada),
    id_propriedade_rural         numeric(10) REFERENCES mavren_pec.propriedade_rural (id_propriedade_rural),
    sequencial_transportadora    numeric(10) REFERENCES mavren_ven.transportadora (sequencial_transportadora),
    placa_veiculo                varchar(8),
    especie_volumes              varchar(20),
    peso_bruto                   numeric(15,3) DEFAULT 0,
    peso_liquido                 numeric(15,3) DEFAULT 0,
    total_produtos               numeric(15,2) DEFAULT 0 NOT NULL,
    frete                        numeric(15,2) DEFAULT 0 NOT NULL,
    descontos                    numeric(15,2) DEFAULT 0 NOT NULL,
    despesas_acessorias          numeric(15,2) DEFAULT 0 NOT NULL,
    valor_total                  numeric(15,2) DEFAULT 0 NOT NULL,
    observacoes                  varchar(4000),
    uso_interno                  varchar(1) CHECK (uso_interno IN ('I')),  -- 'I': printed
    sequencial_lancamento        numeric(10)     -- accounting entry of the invoice
);
CREATE INDEX nota_entrada_empresa_ix ON mavren_mat.nota_entrada (codigo_empresa, especie, serie, nota_entrada);
CREATE INDEX nota_entrada_fornecedor_ix ON mavren_mat.nota_entrada (codigo_fornecedor);
CREATE INDEX nota_entrada_cliente_ix ON mavren_mat.nota_entrada (codigo_cliente);

------------------------------------------------------------------------------------------------
-- Stock ledger (one row per movement; an invoice item points at the movement it caused)
------------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS mavren_mat.conta_corrente_estoque (
    sequencial_material numeric(12) PRIMARY KEY
);
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS codigo_empresa numeric(4);
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS codigo_material numeric(10);
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS codigo_almoxarifado numeric(6);
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS data_movimento timestamp(0);
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS tipo_movimento varchar(1);  -- 'E' in, 'S' out
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS quantidade numeric(15,3);
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS valor_total numeric(15,2);
ALTER TABLE mavren_mat.conta_corrente_estoque ADD COLUMN IF NOT EXISTS documento numeric(10);  -- invoice number
CREATE INDEX IF NOT EXISTS conta_corrente_estoque_material_ix
    ON mavren_mat.conta_corrente_estoque (codigo_material, codigo_almoxarifado);

CREATE SEQUENCE IF NOT EXISTS mavren_mat.sq_conta_corrente_estoque START WITH 1000000;

------------------------------------------------------------------------------------------------
-- Items and taxes
------------------------------------------------------------------------------------------------

CREATE SEQUENCE mavren_mat.sq_item_entrada START WITH 1000000;

CREATE TABLE mavren_mat.item_entrada (
    sequencial_item_entrada    numeric(12) PRIMARY KEY,
    sequencial_nota_entrada    numeric(10) NOT NULL
                               REFERENCES mavren_mat.nota_entrada (sequencial_nota_entrada) ON DELETE CASCADE,
    codigo_material            numeric(10) NOT NULL REFERENCES mavren_mat.material (codigo_material),
    detalhes                   varchar(200),   -- the item's own description, printed instead of the material's name
    unidade_entrada            varchar(3),     -- unit as invoiced
    quantidade_und             numeric(15,3) DEFAULT 0 NOT NULL,
    valor_unitario_item        numeric(15,4) DEFAULT 0 NOT NULL,  -- price per invoiced unit
    valor_unitario             numeric(15,4) DEFAULT 0 NOT NULL,  -- cost per stock unit
    valor_total                numeric(15,2) DEFAULT 0 NOT NULL,
    codigo_natureza_operacao   numeric(4) REFERENCES mavren_mat.natureza_operacao (codigo_natureza_operacao),
    codigo_situacao_tributaria varchar(3),
    icms                       numeric(5,2),   -- ICMS rate, percent; null: not taxed
    reducao_base_icms          numeric(5,2),   -- reduction of the ICMS base, percent
    ipi                        numeric(5,2),   -- IPI rate, percent
    valor_ipi                  numeric(15,2),  -- IPI amount as invoiced; null: computed from the rate
    codigo_almoxarifado        numeric(6),
    sequencial_material        numeric(12)     -- stock movement of the item (conta_corrente_estoque)
);
CREATE INDEX item_entrada_nota_ix ON mavren_mat.item_entrada (sequencial_nota_entrada);
CREATE INDEX item_entrada_material_ix ON mavren_mat.item_entrada (codigo_material);
CREATE INDEX item_entrada_movimento_ix ON mavren_mat.item_entrada (sequencial_material);

CREATE TABLE mavren_mat.tipo_imposto (
    codigo_tipo_imposto numeric(3) PRIMARY KEY,   -- 1 ICMS, 2 IPI, ..., 11 ISS
    descricao           varchar(40) NOT NULL
);

-- Taxes credited on an invoice beyond what its items carry (the ISS of services among them).
CREATE TABLE mavren_mat.tributacao_entrada (
    sequencial_tributacao_entrada numeric(12) PRIMARY KEY,
    sequencial_nota_entrada       numeric(10) NOT NULL
                                  REFERENCES mavren_mat.nota_entrada (sequencial_nota_entrada) ON DELETE CASCADE,
    codigo_tipo_imposto           numeric(3) NOT NULL REFERENCES mavren_mat.tipo_imposto (codigo_tipo_imposto),
    base_calculo                  numeric(15,2),
    aliquota                      numeric(5,2),
    imposto_creditado             numeric(15,2)
);
CREATE INDEX tributacao_entrada_nota_ix ON mavren_mat.tributacao_entrada (sequencial_nota_entrada);

------------------------------------------------------------------------------------------------
-- Payable titles (instalments) raised by the invoice
------------------------------------------------------------------------------------------------

CREATE TABLE mavren_fin.especie_titulo (
    sequencial_especie_titulo numeric(6) PRIMARY KEY,
    codigo_especie            varchar(5) NOT NULL UNIQUE,   -- 'TIT' instalment of an invoice
    descricao                 varchar(60) NOT NULL
);

CREATE SEQUENCE mavren_fin.sq_titulo_pagar START WITH 1000000;

CREATE TABLE mavren_fin.titulo_pagar (
    sequencial_titulo_pagar   numeric(12) PRIMARY KEY,
    sequencial_nota_entrada   numeric(10)
                              REFERENCES mavren_mat.nota_entrada (sequencial_nota_entrada) ON DELETE CASCADE,
    sequencial_especie_titulo numeric(6) NOT NULL REFERENCES mavren_fin.especie_titulo (sequencial_especie_titulo),
    codigo_empresa            numeric(4) REFERENCES mavren_fis.empresa (codigo_empresa),
    codigo_fornecedor         numeric(10) REFERENCES mavren_mat.fornecedor (codigo_fornecedor),
    numero_titulo             varchar(20) NOT NULL,
    data_vencimento           timestamp(0) NOT NULL,
    valor                     numeric(15,2) NOT NULL,
    situacao                  varchar(1) DEFAULT 'A' NOT NULL CHECK (situacao IN ('A', 'P', 'C'))  -- open, paid, cancelled
);
CREATE INDEX titulo_pagar_nota_ix ON mavren_fin.titulo_pagar (sequencial_nota_entrada);
