-- More demo invoices of company 7 (Sapdorin), loaded after 40_invoices.sql, whose 4707 and 4708
-- are its first invoices not yet numbered: the cases of the Sapdorin form that those leave open.
-- Most are numbered and marked already (printed again with their number); 4810 is not. The
-- numbered ones are of species NFE, so that company 7's highest NF (which the OsquineCP form
-- numbers from) stays that of 40_invoices.sql.
-- The client is the counterpart. Items are generated here, each with its stock movement.

-- A name longer than the form's 35 characters, sorting between CAIXA and DETERGENTE.
INSERT INTO mavren_mat.material (codigo_material, nome, tipo_material, id_classificacao_fiscal, codigo_unidade_medida)
VALUES (8480, 'CONSERVANTE NATURAL PARA EMBUTIDOS CURADOS 25KG', 'M', 4, 'KG');

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, frete, descontos,
            despesas_acessorias, observacoes, uso_interno) VALUES
    -- Numbered before: 5 items (a name cut at 35 characters, a null ICMS rate, a price of four
    -- decimals), freight, its own carrier, three observation lines from line 28.
    (4801, 1234001, 7, NULL, 201, 'NFE', '1', 'C', '2026-04-06', '2026-04-07 08:15:00', 1, NULL, 1, NULL,
        'CAIXAS', 35.00, 0, 0, E'Pedido 7781 entregue completo.\nLacre 440021.\nConferido por Joana.', 'I'),
    -- Numbered before: 3 items and no carrier of its own; the host form's carrier stands in, and
    -- with none there the invoice has no master row.
    (4802, 1234002, 7, NULL, 202, 'NFE', '1', 'C', '2026-04-06', '2026-04-07 08:30:00', 1, NULL, NULL, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    -- Numbered before: 28 items over three pages (14, 13 below the carried total, 1).
    (4803, 1234003, 7, NULL, 201, 'NFE', '1', 'C', '2026-04-06', '2026-04-07 08:45:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, E'Duas observações.\nNa última página.', 'I'),
    -- Numbered before: 27 items, the second page full; no third page and nothing carried out of it.
    (4804, 1234004, 7, NULL, 201, 'NFE', '1', 'C', '2026-04-06', '2026-04-07 09:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    -- Numbered before: 16 items, the first 14 without value: the total at the break is zero.
    (4805, 1234005, 7, NULL, 201, 'NFE', '1', 'C', '2026-04-06', '2026-04-07 09:15:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, 'I'),
    -- Numbered before: 10 items and three observation lines, which follow the items.
    (4806, 1234006, 7, NULL, 202, 'NFE', '1', 'C', '2026-04-06', '2026-04-07 09:30:00', 1, NULL, 3, NULL,
        'CAIXAS', 0, 0, 0, E'Primeira linha.\nSegunda linha.\nTerceira linha.', 'I'),
    -- Numbered before: a foreign client (state 'EX'), no postal code, state or registration.
    (4807, 1234007, 7, NULL, 203, 'NFE', '1', 'C', '2026-04-06', '2026-04-07 09:45:00', 1, NULL, 3, NULL,
        'PALETES', 0, 0, 0, NULL, 'I'),
    -- Not numbered: 2 items, its own carrier.
    (4810, NULL, 7, NULL, 201, 'NF', '1', 'C', '2026-04-08', '2026-04-09 10:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL);

-- Item k of an invoice: quantity 10 + 2.5k, price base + 0.75k, ICMS 12 % unless given; each
-- item points at its stock movement, whose document is the invoice's number.
WITH g AS (
    SELECT n.sequencial_nota_entrada nota, n.codigo_empresa, n.nota_entrada, n.data_entrada, x.material, x.k,
           x.quantidade, x.preco, x.icms, m.codigo_unidade_medida unidade,
           nextval('mavren_mat.sq_conta_corrente_estoque') movimento
      FROM (VALUES (4801, 1, 1, 100::numeric, 0.3575::numeric, 12::numeric),
                   (4801, 2, 2, 12, 89.90, 17),
                   (4801, 8480, 3, 1234.5, 18.2250, 12),
                   (4801, 4, 4, 3, 152.00, NULL),
                   (4801, 9, 5, 20, 31.75, 12)) AS x(nota, material, k, quantidade, preco, icms)
      JOIN mavren_mat.nota_entrada n ON n.sequencial_nota_entrada = x.nota
      JOIN mavren_mat.material m ON m.codigo_material = x.material
    UNION ALL
    SELECT n.sequencial_nota_entrada, n.codigo_empresa, n.nota_entrada, n.data_entrada, 30 + k, k,
           10 + 2.5 * k,
           CASE WHEN n.sequencial_nota_entrada = 4805 AND k <= 14 THEN 0 ELSE 4.50 + 0.75 * k END,
           12, m.codigo_unidade_medida, nextval('mavren_mat.sq_conta_corrente_estoque')
      FROM (VALUES (4802, 3), (4803, 28), (4804, 27), (4805, 16), (4806, 10), (4807, 2), (4810, 2)) AS c(nota, itens)
      JOIN mavren_mat.nota_entrada n ON n.sequencial_nota_entrada = c.nota
     CROSS JOIN generate_series(1, c.itens) AS k
      JOIN mavren_mat.material m ON m.codigo_material = 30 + k
), ledger AS (
    INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, codigo_material,
                codigo_almoxarifado, data_movimento, tipo_movimento, quantidade, valor_total, documento)
    SELECT movimento, codigo_empresa, material, 1, data_entrada, 'E', quantidade, round(quantidade * preco, 2),
           nota_entrada
      FROM g
)
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total,
            codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado, sequencial_material)
SELECT nextval('mavren_mat.sq_item_entrada'), nota, material, unidade, quantidade, preco, preco,
       round(quantidade * preco, 2), 1102, CASE WHEN icms IS NULL THEN '040' ELSE '000' END, icms, 0, 1, movimento
  FROM g
 ORDER BY nota, k;

UPDATE mavren_mat.nota_entrada n
   SET total_produtos = t.produtos,
       valor_total = t.produtos + n.frete + n.despesas_acessorias - n.descontos + mavren_mat.f_valor_ipi(n.sequencial_nota_entrada),
       peso_liquido = t.peso,
       peso_bruto = round(t.peso * 1.05, 3)
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) produtos, sum(quantidade_und) peso
          FROM mavren_mat.item_entrada GROUP BY sequencial_nota_entrada) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada
   AND n.sequencial_nota_entrada BETWEEN 4801 AND 4899;

------------------------------------------------------------------------------------------------
-- The demo must say what its comments say
------------------------------------------------------------------------------------------------

DO $$
BEGIN
    IF EXISTS (
        SELECT 1 FROM (VALUES (4801, 5), (4802, 3), (4803, 28), (4804, 27), (4805, 16), (4806, 10), (4807, 2),
                              (4810, 2)) AS e(nota, itens)
         WHERE (SELECT count(*) FROM mavren_mat.item_entrada i WHERE i.sequencial_nota_entrada = e.nota) <> e.itens) THEN
        RAISE EXCEPTION 'demo invoices of Sapdorin: an item count differs from its comment';
    END IF;
    IF (SELECT sum(valor_total) FROM mavren_mat.item_entrada i
         WHERE i.sequencial_nota_entrada = 4805
           AND i.codigo_material < 45) <> 0 THEN
        RAISE EXCEPTION 'demo invoices of Sapdorin: the first 14 items of 4805 have a value';
    END IF;
END
$$;
