-- Export layouts of the sales module; only the switch is read here.
CREATE TABLE mavren_ven.layout_exp (
    id_layout_exp numeric(10) PRIMARY KEY,
    descricao varchar(100) NOT NULL,
    ativo numeric(1) DEFAULT 0 CHECK (ativo IN (0, 1))
);
