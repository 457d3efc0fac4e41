-- Roles enabled with a password: the server side of "SET ROLE <role> IDENTIFIED BY <password>".
--
-- PostgreSQL has no password-protected roles. SET ROLE needs the session's login to be a member
-- of the role, and a membership is a catalog fact that every session of that login sees as soon
-- as it is committed. So the user logins are not members of mavren_user (db/schema/00_roles.sql),
-- and set_role_identified gives a session the membership for the length of one statement,
-- inside the session's own uncommitted transaction, which no other session ever sees:
--   1. concede_papel (definer rights) checks the password against the stored hash and creates a
--      role of this session alone, a member of the role, with the login as its member;
--   2. set_role_identified, which runs with the caller's rights because a definer-rights routine
--      may not change the role, enables the role;
--   3. retira_papel drops the session's role again.
-- The role then stays the session's current role (until RESET ROLE or the rollback of the
-- transaction that enabled it), and once changed it cannot be enabled again without the
-- password. A role per session (rather than the membership of the login itself) keeps two
-- sessions of one login that enable the role at the same time from waiting on each other.
-- A client that calls concede_papel itself (it needs the password for that) and commits without
-- retira_papel leaves nothing behind either: a deferred trigger drops the session's role when
-- the transaction ends.
-- Only the definer-rights routines compare a password (confere_senha_role is nobody else's),
-- and each comparison goes through check_role_password: a wrong password costs its login a
-- pause, during which the login's other attempts wait.

-- Whether the password enables the role: compared with the stored crypt() hash.
-- Definer rights: the hashes are readable by nobody else.
CREATE FUNCTION mavren.confere_senha_role(p_role text, p_senha text) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
    SELECT coalesce((SELECT s.senha_hash = public.crypt(p_senha, s.senha_hash)
                       FROM mavren.senha_role s
                      WHERE s.role_name = lower(p_role)), false)
$$;
REVOKE ALL ON FUNCTION mavren.confere_senha_role(text, text) FROM PUBLIC;

-- The password check that a login may reach (through concede_papel and the routines that
-- hand out a secret to the holder of the password). The attempts of one login run one at a
-- time, and a wrong (or missing) password holds the turn for one second: however many
-- sessions a login opens, it tries at most one wrong password a second, and learns nothing
-- sooner. Each failure is counted in the server's log, by login and role, never with the
-- password. A session-level lock, given back on every path: the enabling transaction may stay
-- open long after the check.
CREATE FUNCTION mavren.check_role_password(p_role text, p_password text) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_turn bigint := hashtextextended('mavren.check_role_password:' || session_user, 0);
    v_matches boolean;
BEGIN
    PERFORM pg_advisory_lock(v_turn);
    BEGIN
        v_matches := p_role IS NOT NULL AND p_password IS NOT NULL AND mavren.confere_senha_role(p_role, p_password);
        IF NOT v_matches THEN
            PERFORM pg_sleep(1);
        END IF;
    EXCEPTION WHEN query_canceled OR OTHERS THEN
        PERFORM pg_advisory_unlock(v_turn);
        RAISE;
    END;
    PERFORM pg_advisory_unlock(v_turn);
    IF NOT v_matches THEN
        RAISE LOG 'mavren: senha inválida para o papel % (login %)', upper(coalesce(p_role, '')), session_user;
    END IF;
    RETURN v_matches;
END
$$;
REVOKE ALL ON FUNCTION mavren.check_role_password(text, text) FROM PUBLIC;

-- The name of the session's own role: from the session's server-computed identity.
CREATE FUNCTION mavren.papel_sessao_nome() RETURNS text
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$ SELECT 'mavren_sessao_' || replace(mavren.id_sessao(), '@', '_') $$;

-- Drops a session's role, when it exists, and its row.
CREATE FUNCTION mavren.papel_sessao_descarta(p_papel text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = p_papel) THEN
        EXECUTE format('DROP ROLE %I', p_papel);
    END IF;
    DELETE FROM mavren.papel_sessao p WHERE p.nome = p_papel;
END
$$;
REVOKE ALL ON FUNCTION mavren.papel_sessao_descarta(text) FROM PUBLIC;

-- Checks the password and makes the session's login a member of the role, through a role of
-- the session, until retira_papel or the end of the transaction. The error never carries the
-- password.
CREATE FUNCTION mavren.concede_papel(p_role text, p_senha text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_papel text := mavren.papel_sessao_nome();
BEGIN
    IF NOT mavren.check_role_password(p_role, p_senha) THEN
        RAISE EXCEPTION 'senha ausente ou inválida para o papel %', upper(coalesce(p_role, ''))
            USING ERRCODE = 'invalid_password';
    END IF;
    PERFORM mavren.papel_sessao_descarta(v_papel); -- enabled once already in this transaction
    EXECUTE format('CREATE ROLE %I NOLOGIN NOINHERIT', v_papel);
    INSERT INTO mavren.papel_sessao (nome) VALUES (v_papel);
    EXECUTE format('GRANT %I TO %I', lower(p_role), v_papel);
    EXECUTE format('GRANT %I TO %I', v_papel, session_user);
END
$$;

-- Ends the membership that concede_papel gave.
CREATE FUNCTION mavren.retira_papel() RETURNS void
    LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$ SELECT mavren.papel_sessao_descarta(mavren.papel_sessao_nome()) $$;

-- At the end of the transaction that created it, a session role still there is dropped.
CREATE FUNCTION mavren.papel_sessao_fim() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM mavren.papel_sessao_descarta(NEW.nome);
    RETURN NULL;
END
$$;
REVOKE ALL ON FUNCTION mavren.papel_sessao_fim() FROM PUBLIC;
CREATE CONSTRAINT TRIGGER papel_sessao_fim AFTER INSERT ON mavren.papel_sessao
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION mavren.papel_sessao_fim();

-- Checks the password, then makes the role the session's current role. No SET clause and
-- caller's rights: SET ROLE is refused inside definer-rights routines.
CREATE FUNCTION mavren.set_role_identified(p_role text, p_senha text) RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM mavren.concede_papel(p_role, p_senha);
    EXECUTE pg_catalog.format('SET ROLE %I', pg_catalog.lower(p_role));
    PERFORM mavren.retira_papel();
END
$$;
