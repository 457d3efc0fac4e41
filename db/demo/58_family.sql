-- Family defaults for the family completion of the supplies editor. Families 1 (packaging),
-- 6 (production inputs) and 12 (spices) have every default a new material takes over; the
-- others lack one or more of them, so that choosing one in the editor opens the family editor
-- to complete it: 2, 3, 4, 5, 7, 8, 9 have no product line and no volume species, 10 and 11
-- (services) no brand, ICMS group, line or species, 13 no brand and no species.
UPDATE mavren_mat.familia SET especie_volume = 'CAIXA' WHERE codigo_familia = 1;
UPDATE mavren_mat.familia SET especie_volume = 'SACO' WHERE codigo_familia = 6;
UPDATE mavren_mat.familia SET especie_volume = 'PACOTE' WHERE codigo_familia = 12;
UPDATE mavren_mat.familia SET imprime_inventario = 1, lote_validade_compra = 0;
UPDATE mavren_mat.familia SET lote_validade_compra = 1 WHERE codigo_familia IN (6, 12, 13);
