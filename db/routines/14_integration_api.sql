-- The integration API's credentials (mavren_mat.integracao_api: usuario, senha) are readable by
-- no application role: a session that merely has mavren_user enabled (a filter criterion's, or
-- anything else run in the host's session) cannot select them. The webhook client reads them
-- here, with the role's password, which it has from the installation's settings as it has the
-- role itself; the password check is the role's own, paced as set_role_identified's is.
-- The rows of the API named p_api_name (compared upper-cased, as the client compares it).
CREATE FUNCTION mavren_mat.integration_api_credentials(p_api_name text, p_role_password text)
    RETURNS TABLE (id_integracao_api numeric, nome varchar, url varchar, usuario varchar, senha varchar)
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF NOT mavren.check_role_password('mavren_user', p_role_password) THEN
        RAISE EXCEPTION 'senha ausente ou inválida para o papel MAVREN_USER'
            USING ERRCODE = 'invalid_password';
    END IF;
    RETURN QUERY
        SELECT a.id_integracao_api, a.nome, a.url, a.usuario, a.senha
          FROM mavren_mat.integracao_api a
         WHERE upper(a.nome) = p_api_name;
END
$$;
REVOKE ALL ON FUNCTION mavren_mat.integration_api_credentials(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION mavren_mat.integration_api_credentials(text, text) TO mavren_user;
