-- The demo item of the material editor: 1000, "CAIXA DE PAPELÃO ONDULADO 10X15CM", with a row
-- on every tab: conversions, an equivalent unit, suppliers, two storage rows with stock
-- movements in both warehouses, observations, block history and change history.

\getenv mavren_login MAVREN_LOGIN_USER
\if :{?mavren_login}
\else
  \set mavren_login mavren_app
\endif

UPDATE mavren_mat.material
   SET observacao = 'Caixa parda, onda B, para embalagem secundária de cortes resfriados.' || chr(10)
                    || 'Empilhamento máximo: 8 caixas.'
 WHERE codigo_material = 1000;

-- Loading the demo changed materials: that is no user's change.
TRUNCATE mavren.parametro_log;

INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
VALUES (1000, 'UN', 1, 1),
       (1000, 'CX', 50, 0),
       (1000, 'FD', 500, 0);

INSERT INTO mavren_mat.unidade_equivalente (id_unidade_equivalente, codigo_material, codigo_unidade_medida,
                                            fator_conversao, metodo_conversao_unidade)
VALUES (nextval('mavren_mat.sq_unidade_equivalente'), 1000, 'KG', 2.5, 'E'),
       (nextval('mavren_mat.sq_unidade_equivalente'), 1000, 'CX', 50, 'A');

INSERT INTO mavren_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor, codigo_material,
                                            descricao, codigo_unidade_medida, codigo_material_fornecedor, categoria,
                                            subcategoria, grupo, subgrupo)
VALUES (nextval('mavren_mat.sq_material_fornecedor'), 101, 1000, 'CX PAPELAO ONDULADO 10X15 PARDA', 'UN', 'EP-1015',
        'EMBALAGENS', 'PAPELÃO', 'CAIXAS', 'PEQUENAS'),
       (nextval('mavren_mat.sq_material_fornecedor'), 101, 1000, 'CX PAPELAO 10X15 FARDO 500', 'FD', 'EP-1015-F',
        'EMBALAGENS', 'PAPELÃO', 'CAIXAS', 'FARDOS'),
       (nextval('mavren_mat.sq_material_fornecedor'), 103, 1000, 'CAIXA ONDULADA 10 X 15', 'UN', '1000',
        NULL, NULL, NULL, NULL);

-- Its default row lies in "Embalagens" (3); it is also kept at the central warehouse (1).
INSERT INTO mavren_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida, codigo_identificacao, xyz,
                                estoque_minimo, estoque_maximo, id_endereco_almoxarifado, ativo)
VALUES (1000, 1, 'UN', 2, 'X', 200, 2000, 2, 1)
ON CONFLICT (codigo_material, codigo_almoxarifado) DO NOTHING;

INSERT INTO mavren_mat.conta_corrente_estoque (sequencial_material, codigo_empresa, codigo_material,
                                               codigo_almoxarifado, data_movimento, tipo_movimento, quantidade,
                                               valor_total, documento)
VALUES (nextval('mavren_mat.sq_conta_corrente_estoque'), 1, 1000, 3, current_date - 60 + time '09:00', 'E', 1000, 850.00, 7301),
       (nextval('mavren_mat.sq_conta_corrente_estoque'), 1, 1000, 3, current_date - 41 + time '14:20', 'S', 350, NULL, NULL),
       (nextval('mavren_mat.sq_conta_corrente_estoque'), 1, 1000, 1, current_date - 20 + time '10:05', 'E', 500, 475.00, 7388),
       (nextval('mavren_mat.sq_conta_corrente_estoque'), 1, 1000, 3, current_date - 6 + time '16:40', 'S', 120, NULL, NULL);

INSERT INTO mavren_mat.observacao_material (id_observacao_material, codigo_material, data, usuario, observacao)
VALUES (nextval('mavren_mat.sq_observacao_material'), 1000, current_date - 45 + time '08:30', 'ADMIN',
        'Comprar somente com laudo de gramatura do fornecedor.'),
       (nextval('mavren_mat.sq_observacao_material'), 1000, current_date - 3 + time '11:10', upper(:'mavren_login'),
        'Fornecedor 103 aceita pedido mínimo de 1 fardo.');

INSERT INTO mavren_mat.historico_bloqueio_material
       (id_historico_bloqueio_material, codigo_material, data, motivo, tipo, usuario, id_motivo_bloqueio_material)
SELECT nextval('mavren_mat.sq_historico_bloqueio_material'), 1000, current_date - d + time '10:00', r.descricao,
       r.tipo, 'ADMIN', r.id_motivo_bloqueio_material
  FROM (VALUES (90, 1), (75, 5)) AS b(d, motivo)
  JOIN mavren_mat.motivo_bloqueio_material r ON r.id_motivo_bloqueio_material = b.motivo;

-- Changes the server logged over the last weeks.
INSERT INTO mavren.parametro_log (nome_tabela, chave_tabela, nome_campo, valor_anterior, valor_atual, data_alteracao,
                                  usuario)
VALUES ('MAVREN_MAT.MATERIAL', '1000', 'NOME', 'CAIXA PAPELAO 10X15', 'CAIXA DE PAPELÃO ONDULADO 10X15CM',
        current_date - 25 + time '09:12', 'ADMIN'),
       ('MAVREN_MAT.MATERIAL', '1000', 'LEAD_TIME', '7', '10', current_date - 12 + time '15:47', upper(:'mavren_login')),
       ('MAVREN_MAT.MATERIAL', '1000', 'CUSTO_MERCADO', '0.8', '0.85', current_date - 12 + time '15:47',
        upper(:'mavren_login')),
       ('MAVREN_MAT.MATERIAL', '1000', 'DATA_ALTERACAO', NULL, NULL, current_date - 12 + time '15:47',
        upper(:'mavren_login')),
       ('MAVREN_MAT.MATERIAL', '1000', 'XYZ', 'Y', 'X', current_date - 70 + time '10:00', 'ADMIN');
