-- More demo incoming invoices for the goods-and-services form (Quenrol, 43xx) and the form that
-- numbers from the company's invoices (Osquine, 45xx), beside those of 40_invoices.sql, whose
-- registers (companies, supplier, carriers, materials 31-99 and services 101-120) they use.
-- The comment above each invoice says what it is for.

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, frete, descontos,
            despesas_acessorias, observacoes, uso_interno) VALUES
-- Goods and services (Quenrol) ------------------------------------------------------------------
    -- 11 goods and 13 services, with ISS: both areas carry over to a second page.
    (4306, 7306, 1, 104, NULL, 'NF', '1', 'C', '2026-02-18', '2026-02-19 08:00:00', 5, NULL, 1, NULL,
        'VOLUMES', 45.00, 0, 0, E'Reforma do túnel de congelamento.\nContrato 2026/014.\nMedição final.', NULL),
    -- 11 goods whose zero quantity, price, total or rate leaves its column blank, and a negative
    -- correction that is left blank too; every value still enters the goods carry-over total.
    (4307, 7307, 1, 104, NULL, 'NF', '1', 'C', '2026-02-18', '2026-02-19 08:30:00', 5, NULL, NULL, NULL,
        'VOLUMES', 0, 0, 0, 'Itens sem valor enviados em bonificação.', NULL),
    -- 11 goods sent free of charge: a goods total of 0 at the page turn, so no carry-over lines,
    -- and the 11th goods line heads page 2 with the observations right below it.
    (4308, 7308, 1, 104, NULL, 'NF', '1', 'C', '2026-02-18', '2026-02-19 09:00:00', 5, NULL, NULL, NULL,
        'VOLUMES', 0, 0, 0, 'Remessa em bonificação.', NULL),
-- Numbered from the company's invoices (OsquineCP) -----------------------------------------------
    -- Company 2, not printed yet, beside 4501: two first prints at the same moment take 1501 and 1502.
    (4512, NULL, 2, 103, NULL, 'NF', '1', 'C', '2026-03-12', '2026-03-13 08:00:00', 1, NULL, 3, 'QWE7R88',
        'FARDOS', 0, 0, 0, 'Entrega programada.', NULL),
    -- Company 2, printed before as 1320: 13 items on lines 19 to 31, a short observation, no
    -- carrier ("O Mesmo", freight type 2); it prints 001320 again.
    (4513, 1320, 2, 101, NULL, 'NF', '1', 'C', '2026-02-20', '2026-02-21 08:00:00', 1, NULL, NULL, NULL,
        'CAIXAS', 0, 0, 0, 'Pedido 7781.', 'I');

-- Items: quantity 10 + 2.5k, price p + 0.75k on consecutive materials, as in 40_invoices.sql.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total,
            codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado)
SELECT nextval('mavren_mat.sq_item_entrada'), s.nota, s.first + k - 1, m.codigo_unidade_medida,
       10 + 2.5 * k, s.price + 0.75 * k, s.price + 0.75 * k, round((10 + 2.5 * k) * (s.price + 0.75 * k), 2),
       s.natureza, '000', s.icms, 0, 1
  FROM (VALUES (4306, 11, 31, 4.50, 12, 1102),
               (4306, 13, 101, 80.00, 0, 1933),
               (4512, 3, 31, 4.50, 12, 1102),
               (4513, 13, 31, 4.50, 12, 1102)) AS s(nota, count, first, price, icms, natureza)
 CROSS JOIN LATERAL generate_series(1, s.count) AS k
  JOIN mavren_mat.material m ON m.codigo_material = s.first + k - 1
 ORDER BY s.nota, k;

-- 4307: goods 31-41, the cases on some of them: 3 has no quantity, 5 no unit price, 7 no total,
-- 8 a negative correction of -12,50, 9 no ICMS rate; 11 (on page 2) no quantity nor price.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total,
            codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado)
SELECT nextval('mavren_mat.sq_item_entrada'), 4307, 30 + k, m.codigo_unidade_medida,
       CASE WHEN k IN (3, 11) THEN 0 ELSE 10 + 2.5 * k END,
       CASE WHEN k IN (5, 11) THEN 0 ELSE 4.50 + 0.75 * k END,
       CASE WHEN k IN (5, 11) THEN 0 ELSE 4.50 + 0.75 * k END,
       CASE k WHEN 7 THEN 0 WHEN 8 THEN -12.50 ELSE 20.00 END,
       1102, '000', CASE WHEN k = 9 THEN 0 ELSE 12 END, 0, 1
  FROM generate_series(1, 11) AS k
  JOIN mavren_mat.material m ON m.codigo_material = 30 + k
 ORDER BY k;

-- 4308: goods 31-41 at no charge.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total,
            codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado)
SELECT nextval('mavren_mat.sq_item_entrada'), 4308, 30 + k, m.codigo_unidade_medida, 5, 0, 0, 0,
       1102, '000', NULL, 0, 1
  FROM generate_series(1, 11) AS k
  JOIN mavren_mat.material m ON m.codigo_material = 30 + k
 ORDER BY k;

UPDATE mavren_mat.nota_entrada n
   SET total_produtos = t.produtos,
       valor_total = t.produtos + n.frete + n.despesas_acessorias - n.descontos + mavren_mat.f_valor_ipi(n.sequencial_nota_entrada),
       peso_liquido = t.peso,
       peso_bruto = round(t.peso * 1.05, 3)
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) produtos, sum(quantidade_und) peso
          FROM mavren_mat.item_entrada GROUP BY sequencial_nota_entrada) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada
   AND n.sequencial_nota_entrada IN (4306, 4307, 4308, 4512, 4513);

-- ISS on the services of 4306 (5 %).
INSERT INTO mavren_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada, codigo_tipo_imposto,
            base_calculo, aliquota, imposto_creditado)
SELECT 700000 + i.sequencial_nota_entrada, i.sequencial_nota_entrada, 11, sum(i.valor_total), 5,
       round(sum(i.valor_total) * 0.05, 2)
  FROM mavren_mat.item_entrada i JOIN mavren_mat.material m ON m.codigo_material = i.codigo_material
 WHERE i.sequencial_nota_entrada = 4306 AND m.tipo_material = 'S'
 GROUP BY i.sequencial_nota_entrada;

DO $$
BEGIN
    IF EXISTS (
        SELECT 1 FROM (VALUES (4306, 'M', 11), (4306, 'S', 13), (4307, 'M', 11), (4308, 'M', 11),
                              (4512, 'M', 3), (4513, 'M', 13)) AS e(nota, tipo, itens)
         WHERE (SELECT count(*) FROM mavren_mat.item_entrada i
                  JOIN mavren_mat.material m ON m.codigo_material = i.codigo_material
                 WHERE i.sequencial_nota_entrada = e.nota AND m.tipo_material = e.tipo) <> e.itens) THEN
        RAISE EXCEPTION 'demo invoices: an item count differs from its comment';
    END IF;
    IF (SELECT sum(valor_total) FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = 4307) <> 9 * 20.00 - 12.50
       OR (SELECT sum(valor_total) FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = 4308) <> 0 THEN
        RAISE EXCEPTION 'demo invoices: a goods total differs from its comment';
    END IF;
END
$$;
