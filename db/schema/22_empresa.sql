-- Companies of the installation and who may work with them.
CREATE TABLE mavren_fis.empresa (
    codigo_empresa numeric(5) PRIMARY KEY,
    razao_social varchar(100) NOT NULL,
    logotipo bytea
);

-- The companies a database user may work with (mavren.permissao_empresa).
CREATE TABLE mavren.usuario_empresa (
    usuario varchar(128) NOT NULL,
    codigo_empresa numeric(5) NOT NULL REFERENCES mavren_fis.empresa,
    PRIMARY KEY (usuario, codigo_empresa)
);
-- Read only through mavren.permissao_empresa: a user must not grant himself a company.
REVOKE ALL ON mavren.usuario_empresa FROM mavren_user;

-- Accounting-posting inconsistencies recorded for the error dialog's list. Like the hand-over
-- rows, each session sees and deletes only its own (the dialog reads and deletes without a filter).
CREATE SEQUENCE mavren_fis.sq_inconsistencia_contabilizacao;
CREATE TABLE mavren_fis.inconsistencia_contabilizacao (
    id_inconsistencia_contabilizacao numeric PRIMARY KEY
        DEFAULT nextval('mavren_fis.sq_inconsistencia_contabilizacao'),
    id_sessao varchar(60) NOT NULL DEFAULT mavren.id_sessao(),
    codigo_empresa numeric(5) REFERENCES mavren_fis.empresa,
    data timestamp(0),
    chave numeric,
    especie varchar(60),
    documento varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_sessao ON mavren_fis.inconsistencia_contabilizacao (id_sessao);
ALTER SEQUENCE mavren_fis.sq_inconsistencia_contabilizacao
    OWNED BY mavren_fis.inconsistencia_contabilizacao.id_inconsistencia_contabilizacao;

ALTER TABLE mavren_fis.inconsistencia_contabilizacao ENABLE ROW LEVEL SECURITY;
ALTER TABLE mavren_fis.inconsistencia_contabilizacao FORCE ROW LEVEL SECURITY;
CREATE POLICY inconsistencia_da_sessao ON mavren_fis.inconsistencia_contabilizacao
    USING (id_sessao = (SELECT mavren.id_sessao()))
    WITH CHECK (id_sessao = (SELECT mavren.id_sessao()));
