-- Package MAVREN.PKG_ERRO.

-- The user text for a database error text (table mavren.mensagem_erro_banco); any text that
-- no row knows comes back unchanged, Null included.
CREATE FUNCTION mavren.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
    LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_regra record;
    v_grupos text[];
    v_texto text;
BEGIN
    IF p_mensagem IS NULL THEN
        RETURN NULL;
    END IF;
    FOR v_regra IN SELECT m.padrao, m.mensagem FROM mavren.mensagem_erro_banco m ORDER BY m.ordem LOOP
        v_grupos := regexp_match(p_mensagem, v_regra.padrao, 'i');
        IF v_grupos IS NOT NULL THEN
            v_texto := v_regra.mensagem;
            -- Highest group first, so that %1 does not eat the start of %10.
            FOR i IN REVERSE coalesce(array_length(v_grupos, 1), 0) .. 1 LOOP
                v_texto := replace(v_texto, '%' || i, coalesce(v_grupos[i], ''));
            END LOOP;
            RETURN v_texto;
        END IF;
    END LOOP;
    RETURN p_mensagem;
END
$$;
