-- The roles of one session that mavren.concede_papel creates while a session enables a role
-- with its password (db/routines/12_role_password.sql). A row lives only inside the enabling
-- transaction; nobody but the definer-rights routines reads or writes the table.
CREATE TABLE mavren.papel_sessao (
    nome varchar(63) PRIMARY KEY
);
REVOKE ALL ON mavren.papel_sessao FROM mavren_user;
