-- Package MAVREN_FIS.PKG_INCONSISTENCIA_CONTABIL.
--
-- Pending inconsistencies: while the accounting posting of a document checks it, it notes each
-- problem it finds with pkg_inconsistencia_contabil__adiciona, and then fails with an error
-- whose text holds "CTB_ONLINE". That failure rolls back the posting's statement, and with it
-- anything the posting wrote to tables or settings; so the notes are kept in the session's own
-- orafce pipe (shared memory, outside any transaction), named after the session. They are the
-- session's pending inconsistencies until grava_inconsistencia records them as rows of
-- mavren_fis.inconsistencia_contabilizacao, which the error dialog lists.
-- Rows and notes belong to the session that made them: no session records, sees or clears
-- those of another.
-- orafce keeps few pipes for the whole cluster (30), so a session's pipe exists only while it
-- holds notes: recording and clearing remove it, and the pipes and rows of sessions that ended
-- without doing so are removed too.

CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__pipe() RETURNS text
    LANGUAGE sql STABLE
AS $$ SELECT 'mavren_ctb$' || mavren.id_sessao() $$;

-- Removes the pipes and recorded rows of sessions that have ended. Runs as the owner, which
-- the row policy does not bind.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas() RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_pipe record;
BEGIN
    FOR v_pipe IN SELECT p.name FROM dbms_pipe.db_pipes p
                   WHERE p.name LIKE 'mavren\_ctb$%'
                     AND substr(p.name, length('mavren_ctb$') + 1) NOT IN (SELECT mavren.sessoes_ativas()) LOOP
        PERFORM dbms_pipe.remove_pipe(v_pipe.name);
    END LOOP;
    DELETE FROM mavren_fis.inconsistencia_contabilizacao i
     WHERE i.id_sessao NOT IN (SELECT mavren.sessoes_ativas());
END
$$;
REVOKE ALL ON FUNCTION mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas() TO mavren_user;

-- Notes one pending inconsistency of the session.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__adiciona(
    p_codigo_empresa numeric, p_data timestamp, p_chave numeric,
    p_especie varchar, p_documento varchar, p_descricao_erro varchar) RETURNS void
    LANGUAGE plpgsql
AS $$
DECLARE
    v_pipe text := mavren_fis.pkg_inconsistencia_contabil__pipe();
    v_nota text := pg_catalog.jsonb_build_object(
        'codigo_empresa', p_codigo_empresa, 'data', p_data, 'chave', p_chave,
        'especie', p_especie, 'documento', p_documento, 'descricao_erro', p_descricao_erro)::text;
BEGIN
    PERFORM dbms_pipe.pack_message(v_nota);
    -- Timeout 0: a full pipe memory must not stall the posting. Pipes left by ended sessions
    -- are freed and the note sent again; a loss that remains is reported, not hidden.
    IF dbms_pipe.send_message(v_pipe, 0) <> 0 THEN
        PERFORM mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas();
        PERFORM dbms_pipe.pack_message(v_nota);
        IF dbms_pipe.send_message(v_pipe, 0) <> 0 THEN
            RAISE WARNING 'inconsistência contábil não registrada (fila cheia): %', p_descricao_erro;
        END IF;
    END IF;
END
$$;

-- Records the session's pending inconsistencies as rows, and forgets them as pending.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
    LANGUAGE plpgsql
AS $$
DECLARE
    v_pipe text := mavren_fis.pkg_inconsistencia_contabil__pipe();
    v_nota jsonb;
BEGIN
    PERFORM mavren_fis.pkg_inconsistencia_contabil__limpa_encerradas();
    WHILE dbms_pipe.receive_message(v_pipe, 0) = 0 LOOP
        v_nota := dbms_pipe.unpack_message_text()::jsonb;
        INSERT INTO mavren_fis.inconsistencia_contabilizacao
               (codigo_empresa, data, chave, especie, documento, descricao_erro)
        VALUES ((v_nota ->> 'codigo_empresa')::numeric,
                (v_nota ->> 'data')::timestamp(0),
                (v_nota ->> 'chave')::numeric,
                v_nota ->> 'especie',
                v_nota ->> 'documento',
                v_nota ->> 'descricao_erro');
    END LOOP;
    PERFORM dbms_pipe.remove_pipe(v_pipe);
END
$$;

-- Clears the session's recorded inconsistencies and any still pending.
CREATE FUNCTION mavren_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
    LANGUAGE plpgsql
AS $$
DECLARE
    v_pipe text := mavren_fis.pkg_inconsistencia_contabil__pipe();
BEGIN
    PERFORM dbms_pipe.purge(v_pipe);
    PERFORM dbms_pipe.remove_pipe(v_pipe);
    -- The policy already limits this to the session's rows; the condition keeps it so for a
    -- session that the policy does not bind (a superuser).
    DELETE FROM mavren_fis.inconsistencia_contabilizacao i
     WHERE i.id_sessao = mavren.id_sessao();
END
$$;
