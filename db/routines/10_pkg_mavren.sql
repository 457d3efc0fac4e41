-- Package MAVREN.PKG_MAVREN and the session routines of schema mavren.
--
-- Session state lives in custom settings of the database session:
--   mavren.empresa   the current company (pkg_mavren__set_empresa)
--   mavren.programa  the program the host is running (pkg_mavren__set_programa)
-- They are set with set_config(..., false): they last for the session. Like every setting,
-- a change made inside a transaction that is then rolled back is undone.
-- The functions that set them must not carry a SET clause: leaving such a function restores
-- every setting it changed.

CREATE FUNCTION mavren.pkg_mavren__set_empresa(p_codigo_empresa numeric) RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM pg_catalog.set_config('mavren.empresa', coalesce(p_codigo_empresa::text, ''), false);
END
$$;

-- The session's current company; Null when none was set.
CREATE FUNCTION mavren.pkg_mavren__get_empresa() RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT nullif(pg_catalog.current_setting('mavren.empresa', true), '')::numeric
$$;

-- The host names the program it runs; the rights below are those of this program.
CREATE FUNCTION mavren.pkg_mavren__set_programa(p_codigo_programa numeric) RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM pg_catalog.set_config('mavren.programa', coalesce(p_codigo_programa::text, ''), false);
END
$$;

CREATE FUNCTION mavren.pkg_mavren__get_programa() RETURNS numeric
    LANGUAGE sql STABLE
AS $$
    SELECT nullif(pg_catalog.current_setting('mavren.programa', true), '')::numeric
$$;

-- Denials of the session's user in the current program: 1 denies; 0, Null, no row or no
-- program allow. The user is the session's login (SET ROLE does not change it). Definer rights:
-- the denials table is not readable by the application role.
CREATE FUNCTION mavren.pkg_mavren__restricao(p_direito text) RETURNS numeric
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE p_direito
               WHEN 'insert' THEN r.no_insert
               WHEN 'update' THEN r.no_update
               WHEN 'delete' THEN r.no_delete
           END
      FROM mavren.restricao_programa r
     WHERE upper(r.usuario) = upper(session_user)
       AND r.codigo_programa = mavren.pkg_mavren__get_programa()
$$;
REVOKE ALL ON FUNCTION mavren.pkg_mavren__restricao(text) FROM PUBLIC;

CREATE FUNCTION mavren.pkg_mavren__get_no_insert() RETURNS numeric
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$ SELECT mavren.pkg_mavren__restricao('insert') $$;

CREATE FUNCTION mavren.pkg_mavren__get_no_update() RETURNS numeric
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$ SELECT mavren.pkg_mavren__restricao('update') $$;

CREATE FUNCTION mavren.pkg_mavren__get_no_delete() RETURNS numeric
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$ SELECT mavren.pkg_mavren__restricao('delete') $$;

-- 1 when the session's user may work with the company, else 0.
CREATE FUNCTION mavren.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1
                               FROM mavren.usuario_empresa u
                              WHERE upper(u.usuario) = upper(session_user)
                                AND u.codigo_empresa = p_codigo_empresa)
                THEN 1 ELSE 0 END::numeric
$$;

-- The session's national-language settings, as an Oracle session of the ERP has them:
--   mavren.nls_numeric_characters  decimal and group separators (',.')
--   mavren.nls_date_format         the default date format ('DD/MM/YYYY')
-- read by the Oracle compatibility functions; DateStyle makes dates typed as day/month/year
-- read that way, while dates still come back in ISO form.
CREATE FUNCTION mavren.set_nls_parameters() RETURNS void
    LANGUAGE plpgsql
AS $$
BEGIN
    PERFORM pg_catalog.set_config('mavren.nls_numeric_characters', ',.', false);
    PERFORM pg_catalog.set_config('mavren.nls_date_format', 'DD/MM/YYYY', false);
    PERFORM pg_catalog.set_config('DateStyle', 'ISO, DMY', false);
END
$$;
