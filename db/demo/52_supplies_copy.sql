-- What the block and copy dialogs show in the demo: one more reason of each kind that is no
-- longer offered, and for the first sold material (family 12) equivalent units, an observation
-- and its product's rows, so that a copy of it carries every kind of row.

INSERT INTO mavren_mat.motivo_bloqueio_material (id_motivo_bloqueio_material, descricao, tipo, ativo) VALUES
    (7, 'Aguardando homologação', 'B', 1), (8, 'Reativado sem análise', 'D', 0),
    (9, 'Homologação concluída', 'D', 1);

INSERT INTO mavren_ven.cota_venda (id_cota_venda, descricao) VALUES (1, 'Cota mensal do varejo');

WITH origem AS (
    SELECT min(m.codigo_material) AS codigo FROM mavren_mat.material m WHERE m.codigo_familia = 12
)
INSERT INTO mavren_mat.unidade_equivalente (id_unidade_equivalente, codigo_material, codigo_unidade_medida,
                                            fator_conversao, metodo_conversao_unidade)
SELECT nextval('mavren_mat.sq_unidade_equivalente'), o.codigo, u.unidade, u.fator, 'M'
  FROM origem o, (VALUES ('KG', 1), ('UN', 12)) AS u (unidade, fator)
 WHERE o.codigo IS NOT NULL AND EXISTS (SELECT 1 FROM mavren_mat.unidade_medida WHERE codigo_unidade_medida = u.unidade);

INSERT INTO mavren_mat.observacao_material (id_observacao_material, codigo_material, data, usuario, observacao)
SELECT nextval('mavren_mat.sq_observacao_material'), min(m.codigo_material), timestamp '2024-02-01 09:00:00', 'ADMIN',
       'Conferir a embalagem no recebimento.'
  FROM mavren_mat.material m
 WHERE m.codigo_familia = 12
HAVING min(m.codigo_material) IS NOT NULL;

CREATE TEMPORARY TABLE demo_produto_origem AS
SELECT p.sequencial_produto
  FROM mavren_ven.produto p
 WHERE p.codigo_material = (SELECT min(m.codigo_material) FROM mavren_mat.material m WHERE m.codigo_familia = 12)
 LIMIT 1;

INSERT INTO mavren_ven.composicao (sequencial_composicao, sequencial_produto, quantidade, baixa_estoque, bonificado)
SELECT nextval('mavren_ven.sq_composicao'), o.sequencial_produto, n, 'S', 'N'
  FROM demo_produto_origem o, generate_series(1, 3) n;
INSERT INTO mavren_ven.produto_pcp (id_produto_pcp, sequencial_produto, id_idioma, descricao, descricao_ministerio)
SELECT nextval('mavren_ven.sq_produto_pcp'), o.sequencial_produto, 1, 'Descrição de produção', 'Descrição do ministério'
  FROM demo_produto_origem o;
INSERT INTO mavren_ven.tabela_nutricional (id_tabela_nutricional, sequencial_produto, descricao, quantidade,
                                           percentual_diario, codigo)
SELECT nextval('mavren_ven.sq_tabela_nutricional'), o.sequencial_produto, t.descricao, t.quantidade, t.percentual, t.codigo
  FROM demo_produto_origem o,
       (VALUES ('Valor energético', '250 kcal', '12%', 1), ('Proteínas', '18 g', '24%', 2),
               ('Gorduras totais', '19 g', '35%', 3)) AS t (descricao, quantidade, percentual, codigo);
INSERT INTO mavren_ven.composicao_certificado (id_composicao_certificado, sequencial_produto, descricao, quantidade,
                                               percentual)
SELECT nextval('mavren_ven.sq_composicao_certificado'), o.sequencial_produto, 'Carne suína', 1, 100
  FROM demo_produto_origem o;
INSERT INTO mavren_ven.cota_venda_produto (id_cota_venda_produto, sequencial_produto, id_cota_venda)
SELECT nextval('mavren_ven.sq_cota_venda_produto'), o.sequencial_produto, 1
  FROM demo_produto_origem o;

DROP TABLE demo_produto_origem;
