-- The demo's ERP users: each has a database login of its own (db/schema/00_roles.sql,
-- MAVREN_USER_LOGINS) and works with the first company (the host's login, 10_base.sql, with
-- both), with every right in the supplies register. Log on as another user with
-- MAVREN_LOGIN_USER=<login> scripts/demo.

\getenv mavren_logins MAVREN_USER_LOGINS
\if :{?mavren_logins}
\else
  \set mavren_logins ''
\endif

INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa)
SELECT l, 1
  FROM unnest(regexp_split_to_array(btrim(:'mavren_logins'), '[\s,]+')) l
 WHERE l <> ''
ON CONFLICT DO NOTHING;
