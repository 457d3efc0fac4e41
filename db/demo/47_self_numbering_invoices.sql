-- More demo invoices for the self-numbering Holdrave forms (company 6, counter at 999999),
-- loaded after 40_invoices.sql, whose invoices 4701 to 4709 cover the page breaks, the
-- reprint, the foreign client and the company without a counter: the cases those leave open.
-- All of them unnumbered; each print numbers the next one from the counter. Numbers 4720 to
-- 4729 (4710 to 4719 stay free for the Sapdorin form).

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, frete, descontos,
            despesas_acessorias, observacoes, uso_interno) VALUES
    -- The producer's rural property 1 in place of the client's address: its address, district,
    -- postal code, city, state, producer registration and CNPJ; 3 items.
    (4720, NULL, 6, NULL, 202, 'NF', '1', 'P', '2026-04-06', '2026-04-07 07:45:10', 1, 1, 1, NULL,
        'CABECAS', 0, 0, 0, 'Gado recebido na balança da unidade.', NULL),
    -- Property 3 has no district, city or state: those places stay empty on both pages of its
    -- 21 items.
    (4721, NULL, 6, NULL, 204, 'NF', '1', 'P', '2026-04-06', '2026-04-07 08:00:00', 1, 3, 1, NULL,
        'CABECAS', 0, 0, 0, NULL, NULL),
    -- Property 4 has no CNPJ: the client's own document is printed.
    (4722, NULL, 6, NULL, 202, 'NF', '1', 'P', '2026-04-06', '2026-04-07 08:15:00', 1, 4, NULL, NULL,
        'CABECAS', 0, 0, 0, NULL, NULL),
    -- 21 items whose first 19 are worth 0: the running total is 0 at the break, so page 2
    -- opens without a carry-over line and its items start on line 19.
    (4723, NULL, 6, NULL, 201, 'NF', '1', 'C', '2026-04-06', '2026-04-07 08:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- IPI on the second form: a null rate (the percent sign alone), a zero rate and value
    -- ("0,00"), and a rate of 12 %; a null ICMS rate on the first item.
    (4724, NULL, 6, NULL, 201, 'NF', '1', 'C', '2026-04-06', '2026-04-07 08:45:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- 260 characters of observations: pieces 1-80, 81-160 and 161-240 (trimmed) on lines 36 to
    -- 38; the last 20 are not printed.
    (4725, NULL, 6, NULL, 201, 'NF', '1', 'C', '2026-04-06', '2026-04-07 09:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL);

UPDATE mavren_mat.nota_entrada
   SET observacoes = left(t, 159) || ' ' || substr(t, 161, 99) || '.'
  FROM (SELECT string_agg('Lote ' || lpad(k::text, 2, '0') || ' conferido e pesado.', ' ' ORDER BY k) t
          FROM generate_series(1, 20) AS k) x
 WHERE sequencial_nota_entrada = 4725;

-- Item k of an invoice: material 30 + k, quantity 10 + 2.5k, price 4.50 + 0.75k, ICMS 12 %,
-- IPI 0, each with its stock movement (its document is set when the invoice is numbered).
CREATE TEMPORARY TABLE self_numbered_item AS
SELECT g.nota, g.k, 30 + g.k material, g.quantidade, g.preco, g.icms, g.ipi, g.valor_ipi,
       nextval('mavren_mat.sq_conta_corrente_estoque') movimento
  FROM (SELECT 4720 nota, k, 10 + 2.5 * k quantidade, 4.50 + 0.75 * k preco, 12 icms, 0 ipi, 0 valor_ipi
          FROM generate_series(1, 3) AS k
        UNION ALL
        SELECT 4721, k, 10 + 2.5 * k, 4.50 + 0.75 * k, 12, 0, 0 FROM generate_series(1, 21) AS k
        UNION ALL
        SELECT 4722, k, 10 + 2.5 * k, 4.50 + 0.75 * k, 12, 0, 0 FROM generate_series(1, 2) AS k
        UNION ALL
        SELECT 4723, k, CASE WHEN k <= 19 THEN 0 ELSE 10 + 2.5 * k END, CASE WHEN k <= 19 THEN 0 ELSE 4.50 + 0.75 * k END,
               12, 0, 0 FROM generate_series(1, 21) AS k
        UNION ALL
        SELECT 4724, 1, 12.5, 5.25, NULL, NULL, NULL
        UNION ALL
        SELECT 4724, 2, 15, 6, 12, 0, 0
        UNION ALL
        SELECT 4724, 3, 17.5, 6.75, 12, 12, round(17.5 * 6.75 * 0.12, 2)
        UNION ALL
        SELECT 4725, k, 10 + 2.5 * k, 4.50 + 0.75 * k, 12, 0, 0 FROM generate_series(1, 3) AS k) g
 ORDER BY g.nota, g.k;

INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, codigo_material,
            codigo_almoxarifado, data_movimento, tipo_movimento, quantidade, valor_total, documento)
SELECT s.movimento, n.codigo_empresa, s.material, 1, n.data_entrada, 'E', s.quantidade,
       round(s.quantidade * s.preco, 2), NULL
  FROM self_numbered_item s JOIN mavren_mat.nota_entrada n ON n.sequencial_nota_entrada = s.nota;

INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total,
            codigo_natureza_operacao, codigo_situacao_tributaria, icms, ipi, valor_ipi, codigo_almoxarifado,
            sequencial_material)
SELECT nextval('mavren_mat.sq_item_entrada'), s.nota, s.material, m.codigo_unidade_medida, s.quantidade, s.preco,
       s.preco, round(s.quantidade * s.preco, 2), 1102, CASE WHEN s.icms IS NULL THEN '040' ELSE '000' END,
       s.icms, s.ipi, s.valor_ipi, 1, s.movimento
  FROM self_numbered_item s JOIN mavren_mat.material m ON m.codigo_material = s.material
 ORDER BY s.nota, s.k;

DROP TABLE self_numbered_item;

UPDATE mavren_mat.nota_entrada n
   SET total_produtos = t.produtos,
       valor_total = t.produtos + n.frete + n.despesas_acessorias - n.descontos + mavren_mat.f_valor_ipi(n.sequencial_nota_entrada),
       peso_liquido = t.peso,
       peso_bruto = round(t.peso * 1.05, 3)
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) produtos, sum(quantidade_und) peso
          FROM mavren_mat.item_entrada GROUP BY sequencial_nota_entrada) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada
   AND n.sequencial_nota_entrada BETWEEN 4720 AND 4729;

------------------------------------------------------------------------------------------------
-- The demo must say what its comments say
------------------------------------------------------------------------------------------------

DO $$
BEGIN
    IF EXISTS (
        SELECT 1 FROM (VALUES (4720, 3), (4721, 21), (4722, 2), (4723, 21), (4724, 3), (4725, 3)) AS e(nota, itens)
         WHERE (SELECT count(*) FROM mavren_mat.item_entrada i WHERE i.sequencial_nota_entrada = e.nota) <> e.itens) THEN
        RAISE EXCEPTION 'self-numbering demo invoices: an item count differs from its comment';
    END IF;
    IF (SELECT length(observacoes) FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4725) <> 260 THEN
        RAISE EXCEPTION 'self-numbering demo invoices: the observations of 4725 are not 260 characters long';
    END IF;
    IF (SELECT sum(valor_total) FROM mavren_mat.item_entrada i JOIN mavren_mat.material m USING (codigo_material)
         WHERE i.sequencial_nota_entrada = 4723 AND m.codigo_material <= 49) <> 0 THEN
        RAISE EXCEPTION 'self-numbering demo invoices: the first 19 items of 4723 are not worth 0';
    END IF;
END
$$;
