-- Stock figures of a material, read from the stock ledger (mavren_mat.conta_corrente_estoque:
-- one row per movement, tipo_movimento 'E' receipt or 'S' issue, quantidade always positive,
-- valor_total the receipt's value). A movement counts when its data_movimento is at or before
-- the date asked for; movements of the same instant count receipts first, then in ledger order.
--
-- The functions fix their search_path: the session's path puts Oracle-compatibility schemas
-- first, whose overloads must not change these figures.

-- Moving weighted average cost of the material in the company at a date: each receipt
-- averages its value into the stock on hand, an issue leaves the average as it was. A receipt
-- into a stock that is empty (or short, after issues beyond it) starts the average over at its
-- own unit value. 0 when the material had no receipt yet.
CREATE OR REPLACE FUNCTION mavren_mat.custo_medio(p_codigo_material numeric, p_data timestamp,
                                                  p_codigo_empresa numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_saldo numeric := 0;
    v_media numeric := 0;
    v_mov   record;
BEGIN
    FOR v_mov IN
        SELECT c.tipo_movimento, coalesce(c.quantidade, 0) AS quantidade, coalesce(c.valor_total, 0) AS valor
          FROM mavren_mat.conta_corrente_estoque c
         WHERE c.codigo_material = p_codigo_material
           AND c.codigo_empresa = p_codigo_empresa
           AND c.data_movimento <= p_data
         ORDER BY c.data_movimento, CASE c.tipo_movimento WHEN 'E' THEN 0 ELSE 1 END, c.sequencial_material
    LOOP
        IF v_mov.tipo_movimento = 'E' THEN
            IF v_saldo <= 0 THEN
                IF v_mov.quantidade > 0 THEN
                    v_media := v_mov.valor / v_mov.quantidade;
                END IF;
            ELSIF v_saldo + v_mov.quantidade > 0 THEN
                v_media := (v_saldo * v_media + v_mov.valor) / (v_saldo + v_mov.quantidade);
            END IF;
            v_saldo := v_saldo + v_mov.quantidade;
        ELSIF v_mov.tipo_movimento = 'S' THEN
            v_saldo := v_saldo - v_mov.quantidade;
        END IF;
    END LOOP;
    RETURN v_media;
END
$$;

-- Quantity of the material in the warehouse at a date: receipts less issues. 0 without movements.
CREATE OR REPLACE FUNCTION mavren_mat.estoque_atual_almoxarifado(p_codigo_material numeric,
                                                                 p_codigo_almoxarifado numeric,
                                                                 p_data timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_quantidade numeric;
BEGIN
    SELECT coalesce(sum(CASE c.tipo_movimento WHEN 'E' THEN c.quantidade
                                              WHEN 'S' THEN -c.quantidade
                                              ELSE 0 END), 0)
      INTO v_quantidade
      FROM mavren_mat.conta_corrente_estoque c
     WHERE c.codigo_material = p_codigo_material
       AND c.codigo_almoxarifado = p_codigo_almoxarifado
       AND c.data_movimento <= p_data;
    RETURN v_quantidade;
END
$$;

-- Date of the material's last receipt at or before a date, in any warehouse; null without one.
CREATE OR REPLACE FUNCTION mavren_mat.data_ultima_entrada(p_codigo_material numeric, p_data timestamp)
RETURNS timestamp(0)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_data timestamp(0);
BEGIN
    SELECT max(c.data_movimento)
      INTO v_data
      FROM mavren_mat.conta_corrente_estoque c
     WHERE c.codigo_material = p_codigo_material
       AND c.tipo_movimento = 'E'
       AND c.data_movimento <= p_data;
    RETURN v_data;
END
$$;

-- Date of the material's last issue, in any warehouse; null without one.
CREATE OR REPLACE FUNCTION mavren_mat.data_ultima_saida(p_codigo_material numeric)
RETURNS timestamp(0)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    v_data timestamp(0);
BEGIN
    SELECT max(c.data_movimento)
      INTO v_data
      FROM mavren_mat.conta_corrente_estoque c
     WHERE c.codigo_material = p_codigo_material
       AND c.tipo_movimento = 'S';
    RETURN v_data;
END
$$;
