-- The material columns that the product document of the integration API reads.
--
-- The material register is shared with the invoices and the supplies register: the table is
-- created only when missing and each column added only when missing, so that whichever file
-- creates it first, every side finds its columns.
CREATE TABLE IF NOT EXISTS mavren_mat.material (
    codigo_material numeric(10) PRIMARY KEY
);
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS nome varchar(100);
-- 'M' material, 'P' product (goods), 'S' service.
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS tipo_material varchar(1);
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(3);
-- The storeroom (as in the stock ledger), the product family and its group.
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS codigo_almoxarifado numeric(6);
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS codigo_familia numeric(10);
ALTER TABLE mavren_mat.material ADD COLUMN IF NOT EXISTS codigo_grupo numeric(10);
