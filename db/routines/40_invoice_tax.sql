-- Tax and nature-of-operation figures of an incoming invoice, computed from its items
-- (mavren_mat.item_entrada). Each takes the invoice's sequencial_nota_entrada; an invoice
-- without items, or an unknown one, gives 0 for the amounts and null for the natures.
--
-- Per item:
--   ICMS base   = valor_total less the item's base reduction (reducao_base_icms percent),
--                 rounded to cents, for items that carry an ICMS rate above 0;
--   ICMS amount = that base times the rate (icms percent), rounded to cents;
--   IPI amount  = valor_ipi as invoiced, or valor_total times the IPI rate when none is stored.
-- The invoice's figures are the sums over its items, so the printed totals agree with the items
-- printed above them.
--
-- The functions fix their search_path: the session's path puts Oracle-compatibility schemas
-- first, whose overloads must not change these sums.

-- The invoice's items taxed by ICMS (a rate above 0): each one's ICMS base and rate. The ICMS
-- functions below sum over these rows, so that they agree on which items count and on the base.
CREATE OR REPLACE FUNCTION mavren_mat.itens_icms(p_sequencial_nota_entrada numeric)
RETURNS TABLE (base numeric, aliquota numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT round(i.valor_total * (1 - coalesce(i.reducao_base_icms, 0) / 100), 2), i.icms
      FROM mavren_mat.item_entrada i
     WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
       AND coalesce(i.icms, 0) > 0
$$;

CREATE OR REPLACE FUNCTION mavren_mat.f_base_icms(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_base numeric;
BEGIN
    SELECT coalesce(sum(t.base), 0)
      INTO v_base
      FROM mavren_mat.itens_icms(p_sequencial_nota_entrada) t;
    RETURN v_base;
END
$$;

CREATE OR REPLACE FUNCTION mavren_mat.f_valor_icms(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_icms numeric;
BEGIN
    -- Each taxed item's ICMS is rounded on its own, as invoiced.
    SELECT coalesce(sum(round(t.base * t.aliquota / 100, 2)), 0)
      INTO v_icms
      FROM mavren_mat.itens_icms(p_sequencial_nota_entrada) t;
    RETURN v_icms;
END
$$;

CREATE OR REPLACE FUNCTION mavren_mat.f_aliquota_icms(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_rates integer;
    v_rate  numeric;
    v_base  numeric;
BEGIN
    -- The rate shared by all the taxed items; with several rates, the effective rate of the
    -- invoice (ICMS amount over ICMS base, two decimals); 0 when nothing is taxed.
    SELECT count(DISTINCT t.aliquota), max(t.aliquota)
      INTO v_rates, v_rate
      FROM mavren_mat.itens_icms(p_sequencial_nota_entrada) t;
    IF v_rates = 0 THEN
        RETURN 0;
    ELSIF v_rates = 1 THEN
        RETURN v_rate;
    END IF;
    v_base := mavren_mat.f_base_icms(p_sequencial_nota_entrada);
    IF v_base = 0 THEN
        RETURN 0;
    END IF;
    RETURN round(mavren_mat.f_valor_icms(p_sequencial_nota_entrada) / v_base * 100, 2);
END
$$;

CREATE OR REPLACE FUNCTION mavren_mat.f_valor_ipi(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_ipi numeric;
BEGIN
    -- Sum of the items' IPI: the amount stored on the item, or its value times its IPI rate.
    SELECT coalesce(sum(coalesce(i.valor_ipi, round(i.valor_total * coalesce(i.ipi, 0) / 100, 2))), 0)
      INTO v_ipi
      FROM mavren_mat.item_entrada i
     WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada;
    RETURN v_ipi;
END
$$;

CREATE OR REPLACE FUNCTION mavren_mat.f_natureza_operacao(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_natureza numeric;
BEGIN
    -- The nature (CFOP) of the invoice: the items' nature that carries the largest share of the
    -- invoice's value; on a tie, the lowest code. Items without a nature do not count.
    SELECT i.codigo_natureza_operacao
      INTO v_natureza
      FROM mavren_mat.item_entrada i
     WHERE i.sequencial_nota_entrada = p_sequencial_nota_entrada
       AND i.codigo_natureza_operacao IS NOT NULL
     GROUP BY i.codigo_natureza_operacao
     ORDER BY sum(i.valor_total) DESC, i.codigo_natureza_operacao
     LIMIT 1;
    RETURN v_natureza;
END
$$;

CREATE OR REPLACE FUNCTION mavren_mat.natureza_devolucao(p_sequencial_nota_entrada numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_natureza  numeric;
    v_origem    varchar;
    v_devolucao numeric;
BEGIN
    -- The nature whose name the invoice is printed with. A return (origem 'D') whose items were
    -- recorded under the nature of the original sale is named by that sale's return nature;
    -- every other invoice by its own nature (f_natureza_operacao).
    v_natureza := mavren_mat.f_natureza_operacao(p_sequencial_nota_entrada);
    IF v_natureza IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT n.origem INTO v_origem
      FROM mavren_mat.nota_entrada n
     WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada;
    IF v_origem IS DISTINCT FROM 'D' THEN
        RETURN v_natureza;
    END IF;
    SELECT o.codigo_natureza_devolucao INTO v_devolucao
      FROM mavren_mat.natureza_operacao o
     WHERE o.codigo_natureza_operacao = v_natureza;
    RETURN coalesce(v_devolucao, v_natureza);
END
$$;
