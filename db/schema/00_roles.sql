-- Roles of the installation. Roles belong to the whole cluster, so they are created only when
-- missing (the template and every clone share them).
--
--   <login>      the installation's database login ("USER NAME", db/settings.conf: MAVREN_LOGIN_USER).
--                NOINHERIT: it has no rights on the ERP's objects until it enables mavren_user.
--   mavren_user  holds the rights on the ERP's objects; enabled by
--                SELECT mavren.set_role_identified('mavren_user', <password>), the server side of
--                "SET ROLE MAVREN_USER IDENTIFIED BY <password>".
--
-- The objects are owned by the superuser that loads them, so no application role owns a table
-- and row-level security applies to every application session.

\getenv mavren_login MAVREN_LOGIN_USER
\if :{?mavren_login}
\else
  \set mavren_login mavren_app
\endif

SELECT set_config('mavren.setup_login', :'mavren_login', false) AS setup_login \gset

DO $$
DECLARE
    v_login text := current_setting('mavren.setup_login');
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'mavren_user') THEN
        CREATE ROLE mavren_user NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = v_login) THEN
        EXECUTE format('CREATE ROLE %I LOGIN NOINHERIT', v_login);
    END IF;
    EXECUTE format('GRANT mavren_user TO %I', v_login);
END
$$;
