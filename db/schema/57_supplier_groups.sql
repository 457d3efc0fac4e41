-- The suppliers of each family and group: a new material of the group is linked to every one
-- of them on its first save (the material editor's commit hook).
CREATE TABLE IF NOT EXISTS mavren_mat.grupo_fornecedor (
    codigo_familia    numeric(10) NOT NULL,
    codigo_grupo      numeric(10) NOT NULL,
    codigo_fornecedor numeric(10) NOT NULL REFERENCES mavren_mat.fornecedor,
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_fornecedor),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES mavren_mat.grupo
);
