-- Demo incoming invoices whose counterpart is the client that the host's invoice form names
-- (Brunsel, Tavrick), beside 4601-4607 of 40_invoices.sql, which this file needs: observation
-- line breaks of every kind, item values at the edges of their columns, and a long client.
-- The comment above each invoice says what it is for.

INSERT INTO mavren_fin.cliente (codigo_cliente, id_entidade, razao_social, nome_fantazia, endereco, numero, bairro,
                                cidade, cep, uf, inscricao_estadual, cgc, fone, fax, tipo_pessoa) VALUES
    -- A name of 78 characters and an address of 87 (street, blank, number).
    (205, NULL, 'Distribuidora de Carnes Nobres do Litoral Catarinense e do Vale do Itajaí Ltda', 'Carnes Nobres',
        'Rodovia Governador Antônio Carlos Konder Reis, Galpão 7, Condomínio Portal do Vale', '3150',
        'Distrito Industrial', 'Itajaí', '88300000', 'SC', '255123456', '44555666000177', '(47) 3348-9000', NULL, 'J');

INSERT INTO mavren_mat.nota_entrada (sequencial_nota_entrada, nota_entrada, codigo_empresa, codigo_fornecedor,
            codigo_cliente, especie, serie, origem, data_emissao, data_entrada, sequencial_categoria_entrada,
            id_propriedade_rural, sequencial_transportadora, placa_veiculo, especie_volumes, frete, descontos,
            despesas_acessorias, observacoes, uso_interno) VALUES
    -- A client's return of 3 items recorded under the sale's nature 5102 (printed with the name
    -- of 1202), and observations broken by CR LF, CR and LF, with an empty line, an indented
    -- line and a last break after which no line follows: five lines, under the items.
    (4611, 8611, 1, NULL, 201, 'NF', '1', 'D', '2026-03-18', '2026-03-19 11:30:00', 4, NULL, 1, NULL,
        'CAIXAS', 45.00, 0, 0,
        E'Primeira linha, quebrada com CR LF.\r\nSegunda linha, quebrada com CR.\rTerceira linha, quebrada com LF.\n\r\n   Quinta linha, recuada, depois de uma linha vazia.\r\n',
        NULL),
    -- Items at the edges of their columns, in the order of their materials' names: a material
    -- without a sales product (empty classification) invoiced in a unit of three characters and
    -- a rate of 17,5 (printed 18); a description longer than 28 characters and a unit value of
    -- eight characters; zero quantity, value, total and rate; a negative quantity and total; a
    -- quantity of twelve characters.
    (4612, 8612, 1, NULL, 202, 'NF', '1', 'C', '2026-03-18', '2026-03-19 11:40:00', 4, NULL, 2, NULL,
        'VOLUMES', 0, 0, 0, NULL, NULL),
    -- 20 items and two observation lines, for a client of long name and address: the Tavrick
    -- limit with the observations after the last item line; refused by Brunsel.
    (4613, 8613, 1, NULL, 205, 'NF', '1', 'C', '2026-03-18', '2026-03-19 11:50:00', 1, NULL, 3, NULL,
        'CAIXAS', 0, 0, 0, E'Carga paletizada em 20 volumes.\nEntrega agendada na doca 3.', NULL);

-- 4611: three packaging items coming back.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, detalhes,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado) VALUES
    (461101, 4611, 1, NULL, 'UN', 500, 0.36, 0.36, 180.00, 5102, '000', 12, 0, 1),
    (461102, 4611, 2, NULL, 'UN', 6, 91.50, 91.50, 549.00, 5102, '000', 12, 0, 1),
    (461103, 4611, 3, NULL, 'UN', 100, 4.25, 4.25, 425.00, 5102, '000', 12, 0, 1);

-- 4612: one item per edge.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, detalhes,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado) VALUES
    (461201, 4612, 4, NULL, 'GAL', 1234.5, 3.90, 3.90, 4814.55, 1202, '000', 17.5, 0, 1),
    (461202, 4612, 5, 'ETIQUETA TERMICA 100X150 COM RIBBON DE CERA', 'CX', 12, 1234.56, 1234.56, 14814.72, 1202,
        '000', 12, 0, 1),
    (461203, 4612, 8, NULL, 'CX', 0, 0, 0, 0, 1202, '040', 0, 0, 1),
    (461204, 4612, 11, NULL, 'UN', -2, 9.90, 9.90, -19.80, 1202, '000', 12, 0, 1),
    (461205, 4612, 12, NULL, 'PC', 1234567.5, 0.35, 0.35, 432098.63, 1202, '000', 7, 0, 1);

-- 4613: twenty goods, materials 31 to 50.
INSERT INTO mavren_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
            unidade_entrada, quantidade_und, valor_unitario_item, valor_unitario, valor_total, codigo_natureza_operacao,
            codigo_situacao_tributaria, icms, ipi, codigo_almoxarifado)
SELECT 461300 + k, 4613, 30 + k, m.codigo_unidade_medida, 10 + 2.5 * k, 4.50 + 0.75 * k, 4.50 + 0.75 * k,
       round((10 + 2.5 * k) * (4.50 + 0.75 * k), 2), 1102, '000', 12, 0, 1
  FROM generate_series(1, 20) AS k
  JOIN mavren_mat.material m ON m.codigo_material = 30 + k;

UPDATE mavren_mat.nota_entrada n
   SET total_produtos = t.produtos,
       valor_total = t.produtos + n.frete + n.despesas_acessorias - n.descontos + mavren_mat.f_valor_ipi(n.sequencial_nota_entrada),
       peso_liquido = t.peso,
       peso_bruto = round(t.peso * 1.05, 3)
  FROM (SELECT sequencial_nota_entrada, sum(valor_total) produtos, sum(quantidade_und) peso
          FROM mavren_mat.item_entrada GROUP BY sequencial_nota_entrada) t
 WHERE t.sequencial_nota_entrada = n.sequencial_nota_entrada
   AND n.sequencial_nota_entrada BETWEEN 4611 AND 4613;

-- The demo must say what its comments say.
DO $$
BEGIN
    IF EXISTS (
        SELECT 1 FROM (VALUES (4611, 3), (4612, 5), (4613, 20)) AS e(nota, itens)
         WHERE (SELECT count(*) FROM mavren_mat.item_entrada i WHERE i.sequencial_nota_entrada = e.nota) <> e.itens) THEN
        RAISE EXCEPTION 'demo invoices: an item count differs from its comment';
    END IF;
    IF (SELECT length(razao_social) FROM mavren_fin.cliente WHERE codigo_cliente = 205) <> 78
       OR (SELECT length(endereco || ' ' || numero) FROM mavren_fin.cliente WHERE codigo_cliente = 205) <> 87 THEN
        RAISE EXCEPTION 'demo invoices: the long client differs from its comment';
    END IF;
    IF EXISTS (SELECT 1 FROM mavren_ven.produto WHERE codigo_material IN (4, 8)) THEN
        RAISE EXCEPTION 'demo invoices: materials 4 and 8 must have no sales product';
    END IF;
END
$$;
