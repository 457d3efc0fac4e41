-- The register saves no item without a default conversion unit: every demo item that has none
-- buys in its own unit of measure, factor 1, marked as the default. Loaded after every file
-- that adds items.

UPDATE mavren_mat.conversao_unidade c
   SET unidade_default = 1
  FROM mavren_mat.material m
 WHERE c.codigo_material = m.codigo_material
   AND c.unidade_medida_conversao = m.codigo_unidade_medida
   AND NOT EXISTS (SELECT 1 FROM mavren_mat.conversao_unidade d
                    WHERE d.codigo_material = m.codigo_material AND d.unidade_default = 1);

INSERT INTO mavren_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT m.codigo_material, m.codigo_unidade_medida, 1, 1
  FROM mavren_mat.material m
 WHERE m.codigo_unidade_medida IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM mavren_mat.conversao_unidade d
                    WHERE d.codigo_material = m.codigo_material AND d.unidade_default = 1);
