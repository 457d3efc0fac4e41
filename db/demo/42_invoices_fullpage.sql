-- More demo invoices for the full-page forms (Vesparo and its plants, Nadrumel and Kelmo,
-- Merlune), loaded after 40_invoices.sql: the cases its invoices leave open. Each invoice takes
-- its items from an invoice of that file (named in its comment) and, unless its comment says
-- otherwise, that invoice's totals and weights.

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, frete, descontos,
            despesas_acessorias, observacoes, uso_interno) VALUES
-- Supplier counterpart (Merlune's mark "XX" by the company's IMPRIME_TIPO_NOTA) ------------------
    -- Company 2 (IMPRIME_TIPO_NOTA 1): no mark; the items of 4001, one instalment.
    (4017, 1217, 2, 101, NULL, 'NF', '1', 'C', '2026-01-20', '2026-01-21 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 3 (IMPRIME_TIPO_NOTA 3): the mark; the items of 4001, two instalments, observations
    -- keyed on three lines (a line break closes the first 80 and the next 80 characters, the third
    -- line starts with blanks).
    (4018, 1218, 3, 103, NULL, 'NF', '1', 'C', '2026-01-20', '2026-01-21 08:10:00', 1, NULL, 3, 'QWE7R88',
        'CAIXAS', 0, 0, 0,
        rpad('Carga recebida na portaria às 07h40, lacre 778812 conferido e intacto.', 79) || E'\n'
        || rpad('Diferença de 12 kg entre a nota e a balança, registrada no boletim 318.', 79) || E'\n'
        || '   Liberada pelo controle de qualidade.', NULL),
    -- Company 4 (IMPRIME_TIPO_NOTA empty): no mark; the items of 4001, no instalment.
    (4019, 1219, 4, 104, NULL, 'NF', '1', 'C', '2026-01-20', '2026-01-21 08:20:00', 1, NULL, NULL, NULL,
        'VOLUMES', 0, 0, 0, NULL, NULL),
    -- Company 7 (no sales parameters): no mark; the items of 4001.
    (4020, 1220, 7, 101, NULL, 'NF', '1', 'C', '2026-01-20', '2026-01-21 08:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
-- Client counterpart (Vesparo, Plemba, Fossel) --------------------------------------------------
    -- Company 5 (Fossel): the 18 items of 4104 and 150 characters (two pieces of 122): 20 lines
    -- within the item limit, but 21 from line 21 with the empty line, past line 38 into the
    -- totals: refused by the Fossel form; 5 instalments.
    (4106, 3306, 5, 101, 201, 'NF', '1', 'C', '2026-02-05', '2026-02-06 11:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0,
        left('Mercadoria conferida no recebimento pelo almoxarifado central. Pedido de compra 4512 entregue '
             || 'em duas viagens, conforme canhoto assinado pelo motorista. Pagamento em carteira.', 150), NULL),
    -- Company 5 (Fossel): the first 15 items of 4104, totalled on their own, and the 150
    -- characters of 4106: 15 item lines, the empty one and two pieces fill lines 21 to 38, the
    -- last above the totals; prints; 5 instalments, of which Fossel prints 4.
    (4110, 3310, 5, 101, 201, 'NF', '1', 'C', '2026-02-05', '2026-02-06 11:40:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0,
        left('Mercadoria conferida no recebimento pelo almoxarifado central. Pedido de compra 4512 entregue '
             || 'em duas viagens, conforme canhoto assinado pelo motorista. Pagamento em carteira.', 150), NULL),
    -- Company 1: the 2 items of 4006, a total whose words take one piece; 3 instalments; no carrier.
    (4107, 3307, 1, 101, 202, 'NF', '1', 'C', '2026-02-05', '2026-02-06 11:10:00', 1, NULL, NULL, NULL,
        'VOLUMES', 0, 0, 0, NULL, NULL),
    -- Company 1: the 3 items of 4001 with a total of 3.873.777.777.777,73 (not a real amount: the
    -- only way to fill the form's three lines of words), whose words take three pieces and carry
    -- accents (TRÊS, TRILHÕES); 3 instalments.
    (4108, 3308, 1, 101, 201, 'NF', '1', 'C', '2026-02-05', '2026-02-06 11:20:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
    -- Company 1: the 21 items of 4103, no observations: refused by the Vesparo form.
    (4109, 3309, 1, 101, 201, 'NF', '1', 'C', '2026-02-05', '2026-02-06 11:30:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL),
-- Nadrumel and Kelmo ----------------------------------------------------------------------------
    -- Company 3: the 18 items of 4104 and 100 characters (two pieces of 80): 20 lines, prints.
    (4408, 6408, 3, 101, NULL, 'NF', '1', 'C', '2026-03-04', '2026-03-05 08:00:00', 1, NULL, 1, NULL,
        'CAIXAS', 0, 0, 0,
        left('Mercadoria conferida no recebimento pelo almoxarifado central. Pedido de compra 4512 entregue '
             || 'em duas viagens.', 100), NULL),
    -- Company 3: the 2 items of 4006 with a total of 3.873.456,78, whose words run past 80
    -- characters and carry accents; 2 instalments.
    (4409, 6409, 3, 101, NULL, 'NF', '1', 'C', '2026-03-04', '2026-03-05 08:10:00', 1, NULL, 2, NULL,
        'CAIXAS', 0, 0, 0, NULL, NULL);

------------------------------------------------------------------------------------------------
-- Items, totals and weights taken from the invoices named above
------------------------------------------------------------------------------------------------

BEGIN;
-- `itens`: how many of the origin's items, from its first (all when null).
CREATE TEMPORARY TABLE origem_itens (nota numeric PRIMARY KEY, origem numeric NOT NULL, itens integer) ON COMMIT DROP;
INSERT INTO origem_itens (nota, origem) VALUES
    (4017, 4001), (4018, 4001), (4019, 4001), (4020, 4001),
    (4106, 4104), (4107, 4006), (4108, 4001), (4109, 4103),
    (4408, 4104), (4409, 4006);
INSERT INTO origem_itens VALUES (4110, 4104, 15);

INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, detalhes,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, reducao_base_icms, ipi, valor_ipi, codigo_almoxarifado)
SELECT nextval('mavren_mat.sq_item_entrada'), o.nota, i.codigo_material, i.detalhes, i.unidade_entrada,
       i.quantidade_und, i.valor_unitario_item, i.valor_unitario, i.valor_total, i.codigo_natureza_operacao,
       i.codigo_situacao_tributaria, i.icms, i.reducao_base_icms, i.ipi, i.valor_ipi, i.codigo_almoxarifado
  FROM origem_itens o
  JOIN mavren_mat.item_entrada i ON i.sequencial_nota_entrada = o.origem
 WHERE o.itens IS NULL
    OR (SELECT count(*) FROM mavren_mat.item_entrada e
         WHERE e.sequencial_nota_entrada = o.origem AND e.sequencial_item_entrada <= i.sequencial_item_entrada) <= o.itens
 ORDER BY o.nota, i.sequencial_item_entrada;

UPDATE mavren_mat.nota_entrada n
   SET total_produtos = s.total_produtos, valor_total = s.valor_total,
       peso_bruto = s.peso_bruto, peso_liquido = s.peso_liquido, frete = s.frete
  FROM origem_itens o
  JOIN mavren_mat.nota_entrada s ON s.sequencial_nota_entrada = o.origem
 WHERE n.sequencial_nota_entrada = o.nota AND o.itens IS NULL;
-- Part of an origin's items: the totals and weights of those items, as the demo's own invoices
-- have them.
UPDATE mavren_mat.nota_entrada n
   SET total_produtos = t.produtos,
       valor_total = t.produtos + n.frete + n.despesas_acessorias - n.descontos + mavren_mat.f_valor_ipi(n.sequencial_nota_entrada),
       peso_liquido = t.peso,
       peso_bruto = round(t.peso * 1.05, 3)
  FROM origem_itens o,
       LATERAL (SELECT sum(valor_total) produtos, sum(quantidade_und) peso
                  FROM mavren_mat.item_entrada WHERE sequencial_nota_entrada = o.nota) t
 WHERE n.sequencial_nota_entrada = o.nota AND o.itens IS NOT NULL;
COMMIT;

UPDATE mavren_mat.nota_entrada SET valor_total = 3873777777777.73 WHERE sequencial_nota_entrada = 4108;
UPDATE mavren_mat.nota_entrada SET valor_total = 3873456.78 WHERE sequencial_nota_entrada = 4409;

------------------------------------------------------------------------------------------------
-- Instalments: k of count splitting the total (the last takes the rounding), due every 30 days
------------------------------------------------------------------------------------------------

INSERT INTO mavren_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, sequencial_especie_titulo,
            codigo_empresa, codigo_fornecedor, numero_titulo, data_vencimento, valor)
SELECT nextval('mavren_fin.sq_titulo_pagar'), n.sequencial_nota_entrada, 1, n.codigo_empresa, n.codigo_fornecedor,
       lpad(n.sequencial_nota_entrada::text, 6, '0') || '/' || k, n.data_emissao + make_interval(days => 30 * k),
       CASE WHEN k < p.parcelas THEN trunc(n.valor_total / p.parcelas, 2)
            ELSE n.valor_total - trunc(n.valor_total / p.parcelas, 2) * (p.parcelas - 1) END
  FROM (VALUES (4017, 1), (4018, 2), (4106, 5), (4107, 3), (4108, 3), (4109, 2), (4110, 5), (4408, 1), (4409, 2))
       AS p(nota, parcelas)
  JOIN mavren_mat.nota_entrada n ON n.sequencial_nota_entrada = p.nota
 CROSS JOIN LATERAL generate_series(1, p.parcelas) AS k
 ORDER BY n.sequencial_nota_entrada, k;

------------------------------------------------------------------------------------------------
-- The demo must say what its comments say
------------------------------------------------------------------------------------------------

DO $$
BEGIN
    IF EXISTS (
        SELECT 1 FROM (VALUES (4017, 3), (4106, 18), (4107, 2), (4108, 3), (4109, 21), (4110, 15), (4408, 18), (4409, 2))
                      AS e(nota, itens)
         WHERE (SELECT count(*) FROM mavren_mat.item_entrada i WHERE i.sequencial_nota_entrada = e.nota) <> e.itens) THEN
        RAISE EXCEPTION 'full-page demo invoices: an item count differs from its comment';
    END IF;
    IF (SELECT length(observacoes) FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4106) <> 150
       OR (SELECT length(observacoes) FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4110) <> 150
       OR (SELECT length(observacoes) FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4408) <> 100 THEN
        RAISE EXCEPTION 'full-page demo invoices: an observation length differs from its comment';
    END IF;
END
$$;
