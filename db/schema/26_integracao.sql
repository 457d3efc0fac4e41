-- Outside integration APIs, their resources and the log of every exchange with them.
CREATE TABLE mavren_mat.integracao_api (
    id_integracao_api numeric(10) PRIMARY KEY,
    nome varchar(100) NOT NULL,
    url varchar(500),
    -- Basic-authentication credentials of the API: the webhook client reads them to log on,
    -- through mavren_mat.integration_api_credentials (db/routines/14_integration_api.sql).
    usuario varchar(100),
    senha varchar(200)
);
-- The role may keep the API's rows but read only their name and address.
REVOKE SELECT ON mavren_mat.integracao_api FROM mavren_user;
GRANT SELECT (id_integracao_api, nome, url) ON mavren_mat.integracao_api TO mavren_user;

CREATE TABLE mavren_mat.integracao_recurso (
    id_integracao_recurso numeric(10) PRIMARY KEY,
    id_integracao_api numeric(10) NOT NULL REFERENCES mavren_mat.integracao_api,
    nome_recurso varchar(100) NOT NULL,
    stored_procedure varchar(200),
    frequencia numeric(10),
    id_job numeric(10),
    ponteiro_integracao timestamp(0),
    ultima_mensagem varchar(4000),
    resolve_automatico numeric(1)
);
CREATE INDEX integracao_recurso_api ON mavren_mat.integracao_recurso (id_integracao_api);

CREATE SEQUENCE mavren_mat.sq_integracao_log;
CREATE TABLE mavren_mat.integracao_log (
    id_integracao_log numeric PRIMARY KEY,
    id_integracao_recurso numeric(10) NOT NULL REFERENCES mavren_mat.integracao_recurso,
    timestamp_log timestamp(0),
    identificador varchar(30),
    chave varchar(100),
    situacao varchar(100),
    json_envio varchar,
    json_retorno varchar,
    mensagem_retorno varchar,
    -- 1 pending, 0 settled (by the log row id_resolve_integracao)
    resolve_integracao numeric(1) CHECK (resolve_integracao IN (0, 1)),
    id_resolve_integracao numeric REFERENCES mavren_mat.integracao_log
);
-- The client looks up the pending rows of one resource, identifier and key.
CREATE INDEX integracao_log_pendente
    ON mavren_mat.integracao_log (id_integracao_recurso, identificador, chave, resolve_integracao);
