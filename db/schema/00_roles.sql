-- Roles of the installation. Roles belong to the whole cluster, so they are created only when
-- missing (the template and every clone share them).
--
--   <user logins>  one database login per ERP user (db/settings.conf: MAVREN_USER_LOGINS, and
--                  MAVREN_LOGIN_USER, the one the host logs on as). The list's grants, the rights
--                  of a program and the companies are read from the session's login (USER).
--                  They are NOT members of mavren_user: a plain SET ROLE MAVREN_USER is refused.
--   mavren_user    holds the rights on the ERP's objects. A session enables it only with its
--                  password: SELECT mavren.set_role_identified('mavren_user', <password>), the
--                  server side of "SET ROLE MAVREN_USER IDENTIFIED BY <password>"
--                  (db/routines/12_role_password.sql).
--
-- The objects are owned by the superuser that loads them, so no application role owns a table
-- and row-level security applies to every application session.

\getenv mavren_login MAVREN_LOGIN_USER
\if :{?mavren_login}
\else
  \set mavren_login mavren_app
\endif
\getenv mavren_logins MAVREN_USER_LOGINS
\if :{?mavren_logins}
\else
  \set mavren_logins ''
\endif

SELECT set_config('mavren.setup_login', :'mavren_login', false) AS setup_login,
       set_config('mavren.setup_logins', :'mavren_logins', false) AS setup_logins \gset

DO $$
DECLARE
    v_login text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'mavren_user') THEN
        CREATE ROLE mavren_user NOLOGIN;
    END IF;
    FOR v_login IN
        SELECT DISTINCT l
          FROM unnest(array_prepend(current_setting('mavren.setup_login'),
                                    regexp_split_to_array(btrim(current_setting('mavren.setup_logins')), '[\s,]+'))) l
         WHERE l <> ''
    LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_login) THEN
            EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT', v_login);
        END IF;
        -- A cluster made before the role had a password kept the logins as members.
        IF EXISTS (SELECT 1 FROM pg_auth_members m
                    WHERE m.roleid = 'mavren_user'::regrole AND m.member = v_login::regrole) THEN
            EXECUTE format('REVOKE mavren_user FROM %I', v_login);
        END IF;
    END LOOP;
END
$$;
