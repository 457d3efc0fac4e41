-- Package MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.
--
-- Pending inconsistencies: while the accounting posting of a document checks it, it notes each
-- problem it finds with pkg_inconsistencia_contabil__adiciona, and then fails with an error
-- whose text holds "CTB_ONLINE". That failure rolls back the posting's statement, and with it
-- anything the posting wrote in its session; so adiciona writes each note over a connection of
-- the package's own (dblink, as the package's owner), which commits it at once, as a row of
-- mavren_fis.inconsistencia_pendente stamped with the noting session's server-computed
-- identity (mavren.id_sessao()). They are the session's pending inconsistencies until
-- grava_inconsistencia records them as rows of mavren_fis.inconsistencia_contabilizacao,
-- which the error dialog lists.
-- Rows and notes belong to the session that made them: no session records, sees, takes,
-- clears or adds those of another. The routines have definer rights and take the session's
-- identity from the server, never from an argument; no application role may touch the
-- pending table or the package's connection. Rows of sessions that have ended are removed
-- when a session records its own.
--
-- The package's connection goes to this database over the server's own Unix socket, as the
-- package's owner: the installation must let that account log on there without a password
-- (peer or trust for the local socket, as a packaged server has it for postgres).

-- Where the package's own connection goes: this database, through the server's first Unix
-- socket folder and port, as the owner of the package.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__conexao() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
    SELECT concat_ws(' ',
                     'dbname=' || quote_literal(current_database()),
                     'user=' || quote_literal(current_user),
                     'port=' || current_setting('port'),
                     'host=' || quote_literal(nullif(btrim(split_part(current_setting('unix_socket_directories'), ',', 1)), '')),
                     'application_name=mavren_inconsistencia')
$$;
REVOKE ALL ON FUNCTION mavren_fis.pkg_inconsistencia_contabil__conexao() FROM PUBLIC;

-- Removes the pending and recorded rows of sessions that have ended. Runs as the owner, which
-- the row policy does not bind. Rows that another session is removing already are left to it:
-- its transaction may stay open while its user reads the list.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    DELETE FROM mavren_fis.inconsistencia_pendente p
     WHERE p.id_inconsistencia_pendente IN (
               SELECT q.id_inconsistencia_pendente
                 FROM mavren_fis.inconsistencia_pendente q
                WHERE q.id_sessao NOT IN (SELECT mavren.sessoes_ativas())
                  FOR UPDATE SKIP LOCKED);
    DELETE FROM mavren_fis.inconsistencia_contabilizacao i
     WHERE i.id_inconsistencia_contabilizacao IN (
               SELECT c.id_inconsistencia_contabilizacao
                 FROM mavren_fis.inconsistencia_contabilizacao c
                WHERE c.id_sessao NOT IN (SELECT mavren.sessoes_ativas())
                  FOR UPDATE SKIP LOCKED);
END
$$;
REVOKE ALL ON FUNCTION mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas() FROM PUBLIC;

-- Notes one pending inconsistency of the calling session. A read-only statement may not note
-- one: its write would otherwise pass by the read-only rule over the other connection.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__adiciona(
    p_codigo_empresa numeric, p_data timestamp, p_chave numeric,
    p_especie varchar, p_documento varchar, p_descricao_erro varchar) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF current_setting('transaction_read_only') = 'on' THEN
        RAISE EXCEPTION 'cannot note an accounting inconsistency in a read-only transaction'
            USING ERRCODE = 'read_only_sql_transaction';
    END IF;
    PERFORM mavren_dblink.dblink_exec(
        mavren_fis.pkg_inconsistencia_contabil__conexao(),
        format('INSERT INTO mavren_fis.inconsistencia_pendente'
               ' (id_sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)'
               ' VALUES (%L, %L, %L, %L, %L, %L, %L)',
               mavren.id_sessao(), p_codigo_empresa, to_char(p_data, 'YYYY-MM-DD HH24:MI:SS.US'), p_chave,
               p_especie, p_documento, p_descricao_erro));
END
$$;

-- Records the session's pending inconsistencies as rows, and forgets them as pending. Both
-- happen in the session's transaction: undone together if it rolls back.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_sessao text := mavren.id_sessao();
BEGIN
    PERFORM mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas();
    WITH tomadas AS (
        DELETE FROM mavren_fis.inconsistencia_pendente p
         WHERE p.id_sessao = v_sessao
        RETURNING p.*
    )
    INSERT INTO mavren_fis.inconsistencia_contabilizacao
           (id_sessao, codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT v_sessao, t.codigo_empresa, t.data, t.chave, t.especie, t.documento, t.descricao_erro
      FROM tomadas t
     ORDER BY t.id_inconsistencia_pendente;
END
$$;

-- Clears the session's recorded inconsistencies and any still pending.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_sessao text := mavren.id_sessao();
BEGIN
    DELETE FROM mavren_fis.inconsistencia_pendente p WHERE p.id_sessao = v_sessao;
    DELETE FROM mavren_fis.inconsistencia_contabilizacao i WHERE i.id_sessao = v_sessao;
END
$$;
