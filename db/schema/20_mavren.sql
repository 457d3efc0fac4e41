-- Schema mavren: session, configuration, rights.

-- The identity of the current database session: backend pid and start time. A pid alone is
-- reused by later sessions; with the start time it is never the same for two sessions. It is
-- computed by the server, so no session can pose as another. Definer rights: after SET ROLE
-- the session's own activity row no longer shows its start time to the current role.
CREATE FUNCTION mavren.id_sessao() RETURNS varchar
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
    SELECT pg_catalog.pg_backend_pid()::text || '@'
           || pg_catalog.to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
      FROM pg_catalog.pg_stat_get_activity(pg_catalog.pg_backend_pid()) a
$$;

-- Which sessions are still connected, by the same identity.
CREATE FUNCTION mavren.sessoes_ativas() RETURNS SETOF varchar
    LANGUAGE sql STABLE
AS $$
    SELECT a.pid::text || '@' || pg_catalog.to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
      FROM pg_catalog.pg_stat_get_activity(NULL) a
     WHERE a.backend_start IS NOT NULL
$$;

-- Hand-over rows from the host to the library (they may carry the login's password). Each
-- session sees, changes and deletes only the rows it wrote itself.
CREATE SEQUENCE mavren.sq_mavren_session;
CREATE TABLE mavren.mavren_session (
    id_mavren_session numeric PRIMARY KEY DEFAULT nextval('mavren.sq_mavren_session'),
    id_sessao varchar(60) NOT NULL DEFAULT mavren.id_sessao(),
    name varchar(200) NOT NULL,
    c_value varchar(4000),
    n_value numeric
);
CREATE INDEX mavren_session_sessao ON mavren.mavren_session (id_sessao, n_value);
ALTER SEQUENCE mavren.sq_mavren_session OWNED BY mavren.mavren_session.id_mavren_session;

ALTER TABLE mavren.mavren_session ENABLE ROW LEVEL SECURITY;
-- The owner is the loading superuser (which bypasses policies anyway); FORCE keeps any other
-- owner bound by them too.
ALTER TABLE mavren.mavren_session FORCE ROW LEVEL SECURITY;
CREATE POLICY mavren_session_da_sessao ON mavren.mavren_session
    USING (id_sessao = (SELECT mavren.id_sessao()))
    WITH CHECK (id_sessao = (SELECT mavren.id_sessao()));

-- Rows of sessions that ended without reading them would stay forever; each new write
-- removes them. Runs as the owner, which the policies do not bind.
CREATE FUNCTION mavren.mavren_session_limpa() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    DELETE FROM mavren.mavren_session s
     WHERE s.id_sessao NOT IN (SELECT mavren.sessoes_ativas());
    RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION mavren.mavren_session_limpa() FROM PUBLIC;
CREATE TRIGGER mavren_session_limpa BEFORE INSERT ON mavren.mavren_session
    FOR EACH STATEMENT EXECUTE FUNCTION mavren.mavren_session_limpa();

-- System configuration: one row, one column per setting.
CREATE TABLE mavren.config_mavren (
    id_config_mavren numeric(1) DEFAULT 1 PRIMARY KEY CHECK (id_config_mavren = 1),
    ativa_cad_produto_suprimento numeric(1),
    faixa_numerica_ativar numeric(1),
    faixa_numerica_suprimento_ini numeric(15),
    faixa_numerica_suprimento_fim numeric(15),
    faixa_numerica_servico_ini numeric(15),
    faixa_numerica_servico_fim numeric(15),
    -- 'T' every material needs an NCM; 'O' unless its EFD item type exempts it; else no rule
    obrigatorio_ncm varchar(1),
    CHECK (faixa_numerica_suprimento_ini <= faixa_numerica_suprimento_fim),
    CHECK (faixa_numerica_servico_ini <= faixa_numerica_servico_fim)
);

-- Programs of the ERP, by the number each form carries in its statements (/*PRG# n*/).
CREATE TABLE mavren.programa (
    codigo_programa numeric(10) PRIMARY KEY,
    nome varchar(100) NOT NULL
);

-- What a database user may not do in a program. A missing row, or Null in a column, allows.
CREATE TABLE mavren.restricao_programa (
    usuario varchar(128) NOT NULL,
    codigo_programa numeric(10) NOT NULL REFERENCES mavren.programa,
    no_insert numeric(1) CHECK (no_insert IN (0, 1)),
    no_update numeric(1) CHECK (no_update IN (0, 1)),
    no_delete numeric(1) CHECK (no_delete IN (0, 1)),
    PRIMARY KEY (usuario, codigo_programa)
);
-- Rights are read only through the mavren.pkg_mavren routines: a user must not grant himself any.
REVOKE ALL ON mavren.restricao_programa FROM mavren_user;
REVOKE INSERT, UPDATE, DELETE ON mavren.programa FROM mavren_user;

-- Password hashes (pgcrypto crypt) of the roles that a session enables with a password.
CREATE TABLE mavren.senha_role (
    role_name varchar(128) PRIMARY KEY,
    senha_hash varchar(200) NOT NULL
);
REVOKE ALL ON mavren.senha_role FROM mavren_user;

-- The password of mavren_user: the setting MAVREN_USER_PASSWORD (db/settings.conf, or the
-- environment of scripts/db). Terse errors keep the statement, and with it the value, out of
-- any message.
\getenv mavren_user_password MAVREN_USER_PASSWORD
\if :{?mavren_user_password}
\else
  DO $$ BEGIN RAISE EXCEPTION 'MAVREN_USER_PASSWORD is not set (db/settings.conf)'; END $$;
\endif
\set VERBOSITY terse
INSERT INTO mavren.senha_role (role_name, senha_hash)
VALUES ('mavren_user', public.crypt(:'mavren_user_password', public.gen_salt('bf', 8)));
\set VERBOSITY default
\unset mavren_user_password
