-- More demo invoices for the continuous forms (Telvuna Pirsoke, Vesparo continuous, Yendral,
-- Ulmeth), loaded after 40_invoices.sql, whose invoices 4201 to 4209 cover the page breaks of
-- each form: the cases those leave open. Items are generated here; the client is the counterpart.

-- Spare parts numbered 8001 to 8200 with names that sort as their numbers, for the long invoice.
INSERT INTO mavren_mat.material (codigo_material, nome, tipo_material, id_classificacao_fiscal, codigo_unidade_medida)
SELECT n, 'PECA DE REPOSICAO REF ' || lpad((n - 8000)::text, 4, '0'), 'M', 1 + n % 5,
       (ARRAY['UN', 'KG', 'CX', 'PC', 'LT'])[1 + n % 5]
  FROM generate_series(8001, 8200) AS n;

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, frete, descontos,
            despesas_acessorias, observacoes, uso_interno) VALUES
    -- 33 items, some of them 0 or negative (left blank, still in the running total); no carrier
    -- and no plate: "O Mesmo", freight type 2, carrier document "..-", plate "DVS".
    (4210, 5210, 1, NULL, 201, 'NF', '1', 'C', '2026-02-13', '2026-02-14 08:00:00', 1, NULL, NULL, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 200 items over many pages, with a carrier; one observation line.
    (4211, 5211, 1, NULL, 202, 'NF', '1', 'C', '2026-02-13', '2026-02-14 08:10:00', 1, NULL, 1, NULL,
        'CAIXAS', 35.00, 0, 0, 'Entrega de peças de reposição em três remessas.', NULL),
    -- 2 items and 3950 characters of observations: 31 pieces of 130, more than a page holds. The
    -- last item moves to page 2 with them, and they run on below the item area.
    (4212, 5212, 1, NULL, 201, 'NF', '1', 'C', '2026-02-13', '2026-02-14 08:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- No client (a supplier only): no master row in the continuous forms, nothing printed or marked.
    (4213, 5213, 1, 101, NULL, 'NF', '1', 'C', '2026-02-13', '2026-02-14 08:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 24 items, no observations: one page of Yendral (lines 28 to 51).
    (4214, 5214, 1, NULL, 201, 'NF', '1', 'C', '2026-02-13', '2026-02-14 08:40:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL);

-- Observations of 4212: numbered sentences cut to 3950 characters, ending in a full stop.
UPDATE mavren_mat.nota_entrada
   SET observacoes = left(t, 3949) || '.'
  FROM (SELECT string_agg('Volume ' || lpad(k::text, 3, '0') || ' conferido na portaria e lacrado.', ' ' ORDER BY k) t
          FROM generate_series(1, 120) AS k) x
 WHERE sequencial_nota_entrada = 4212;

-- Item k of an invoice: quantity 10 + 2.5k, price 4.50 + 0.75k (1.20 + 0.05k on the long
-- invoice), ICMS 12 %. On 4210 item 3 is all zeros and item 7 a negative adjustment.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total,
            codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado)
SELECT nextval('mavren_mat.sq_item_entrada'), g.nota, g.material, m.codigo_unidade_medida,
       g.quantidade, g.preco, g.preco, round(g.quantidade * g.preco, 2), 1102, '000', g.icms, 0, 1
  FROM (SELECT 4210 nota, 30 + k material, k,
               CASE WHEN k = 3 THEN 0 ELSE 10 + 2.5 * k END quantidade,
               CASE WHEN k = 3 THEN 0 WHEN k = 7 THEN -1.25 ELSE 4.50 + 0.75 * k END preco,
               CASE WHEN k IN (3, 7) THEN 0 ELSE 12 END icms
          FROM generate_series(1, 33) AS k
        UNION ALL
        SELECT 4211, 8000 + k, k, 1 + k % 7, 1.20 + 0.05 * k, 12 FROM generate_series(1, 200) AS k
        UNION ALL
        SELECT 4212, 30 + k, k, 10 + 2.5 * k, 4.50 + 0.75 * k, 12 FROM generate_series(1, 2) AS k
        UNION ALL
        SELECT 4213, 30 + k, k, 10 + 2.5 * k, 4.50 + 0.75 * k, 12 FROM generate_series(1, 2) AS k
        UNION ALL
        SELECT 4214, 30 + k, k, 10 + 2.5 * k, 4.50 + 0.75 * k, 12 FROM generate_series(1, 24) AS k) g
  JOIN mavren_mat.material m ON m.codigo_material = g.material
 ORDER BY g.nota, g.k;

UPDATE mavren_mat.nota_entrada n
   SET total_produtos = t.produtos,
       valor_total = t.produtos + n.frete + n.despesas_acessorias - n.descontos + mavren_mat.f_valor_ipi(n.sequencial_nota_entrada),
       peso_liquido = t.peso,
       peso_bruto = round(t.peso * 1.05, 3)
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) produtos, sum(quantidade_und) peso
          FROM mavren_mat.item_entrada GROUP BY sequencial_nota_entrada) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada
   AND n.sequencial_nota_entrada BETWEEN 4210 AND 4214;

------------------------------------------------------------------------------------------------
-- The demo must say what its comments say
------------------------------------------------------------------------------------------------

DO $$
BEGIN
    IF EXISTS (
        SELECT 1 FROM (VALUES (4210, 33), (4211, 200), (4212, 2), (4213, 2), (4214, 24)) AS e(nota, itens)
         WHERE (SELECT count(*) FROM mavren_mat.item_entrada i WHERE i.sequencial_nota_entrada = e.nota) <> e.itens) THEN
        RAISE EXCEPTION 'continuous demo invoices: an item count differs from its comment';
    END IF;
    IF (SELECT length(observacoes) FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4212) <> 3950 THEN
        RAISE EXCEPTION 'continuous demo invoices: the observations of 4212 are not 3950 characters long';
    END IF;
    IF (SELECT valor_total FROM mavren_mat.item_entrada i JOIN mavren_mat.material m USING (codigo_material)
         WHERE i.sequencial_nota_entrada = 4210 AND m.codigo_material = 37) >= 0 THEN
        RAISE EXCEPTION 'continuous demo invoices: item 7 of 4210 is not negative';
    END IF;
END
$$;
