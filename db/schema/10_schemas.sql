-- The ERP's schemas, one per module.
CREATE SCHEMA mavren;
CREATE SCHEMA mavren_mat;
CREATE SCHEMA mavren_ven;
CREATE SCHEMA mavren_fis;
CREATE SCHEMA mavren_fin;
CREATE SCHEMA mavren_pec;
CREATE SCHEMA mavren_coop;

-- The login reaches the role routines before it enables mavren_user; everything else needs the role.
GRANT USAGE ON SCHEMA mavren TO PUBLIC;
GRANT USAGE ON SCHEMA mavren_mat, mavren_ven, mavren_fis, mavren_fin, mavren_pec, mavren_coop TO mavren_user;

-- Every table and sequence created later by the loading superuser is usable by mavren_user;
-- tables that hold rights or secrets revoke this explicitly.
ALTER DEFAULT PRIVILEGES IN SCHEMA mavren, mavren_mat, mavren_ven, mavren_fis, mavren_fin, mavren_pec, mavren_coop
    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO mavren_user;
ALTER DEFAULT PRIVILEGES IN SCHEMA mavren, mavren_mat, mavren_ven, mavren_fis, mavren_fin, mavren_pec, mavren_coop
    GRANT USAGE, SELECT ON SEQUENCES TO mavren_user;

CREATE EXTENSION IF NOT EXISTS pgcrypto;
