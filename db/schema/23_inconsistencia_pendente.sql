-- Pending accounting inconsistencies (db/routines/30_pkg_inconsistencia_contabil.sql): noted
-- by a posting that then fails, so they are written over a connection of their own, which
-- commits them at once, and survive the rollback of the posting. Each row carries the
-- server-computed identity of the session that noted it. No application role has any right
-- on the table: only the package's definer-rights routines, which take the calling session's
-- identity from the server, write, read and delete it.
CREATE TABLE mavren_fis.inconsistencia_pendente (
    id_inconsistencia_pendente bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    id_sessao varchar(60) NOT NULL,
    codigo_empresa numeric(5),
    data timestamp(0),
    chave numeric,
    especie varchar(60),
    documento varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_pendente_sessao ON mavren_fis.inconsistencia_pendente (id_sessao);
REVOKE ALL ON mavren_fis.inconsistencia_pendente FROM mavren_user;

-- The connection of the package's own: dblink, in a schema that no application role may use.
CREATE SCHEMA mavren_dblink;
REVOKE ALL ON SCHEMA mavren_dblink FROM PUBLIC;
CREATE EXTENSION dblink SCHEMA mavren_dblink;
REVOKE EXECUTE ON ALL FUNCTIONS IN SCHEMA mavren_dblink FROM PUBLIC;
DO $$
BEGIN
    EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM mavren_user',
                   pg_get_serial_sequence('mavren_fis.inconsistencia_pendente', 'id_inconsistencia_pendente'));
END
$$;
