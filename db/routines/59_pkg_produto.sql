-- mavren_ven.pkg_produto: the sales product package.

-- setar_parametros_inciais(material code as text): sets up, for every sales product of the
-- material and every company, the product's parameter row (mavren_ven.parametro_produto) when
-- it has none yet, from the product's tax situation, ICMS group and box quantity. Rows that
-- exist are left as the sales forms keep them, so the routine may run after every update of
-- the product. A material without a sales product is an error: the caller writes the product
-- first, and a product must never be left without its parameters.
CREATE OR REPLACE FUNCTION mavren_ven.pkg_produto__setar_parametros_inciais(p_codigo_material varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_material numeric;
    v_produtos integer;
BEGIN
    BEGIN
        v_material := trim(p_codigo_material)::numeric;
    EXCEPTION WHEN invalid_text_representation THEN
        RAISE EXCEPTION 'Código de material inválido: %', p_codigo_material;
    END;
    SELECT count(*) INTO v_produtos FROM mavren_ven.produto WHERE codigo_material = v_material;
    IF v_produtos = 0 THEN
        RAISE EXCEPTION 'O material % não possui produto de venda.', p_codigo_material;
    END IF;
    INSERT INTO mavren_ven.parametro_produto
           (sequencial_produto, codigo_empresa, permite_venda, codigo_situacao_tributaria,
            sequencial_grupo_icms, quantidade_caixa)
    SELECT p.sequencial_produto, e.codigo_empresa, 1, p.codigo_situacao_tributaria,
           p.sequencial_grupo_icms, p.quantidade_caixa
      FROM mavren_ven.produto p
     CROSS JOIN mavren_fis.empresa e
     WHERE p.codigo_material = v_material
    ON CONFLICT (sequencial_produto, codigo_empresa) DO NOTHING;
END
$$;
