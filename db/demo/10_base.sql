-- Demo installation: one company with its logo, the system configuration, the supplies
-- programs and the rights of the demo login.

\getenv mavren_login MAVREN_LOGIN_USER
\if :{?mavren_login}
\else
  \set mavren_login mavren_app
\endif

INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social, logotipo) VALUES
(1, 'Mavren Demonstração Ltda',
 decode('iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAJElEQVR42mOQt5oMRx+2CMARLnGGQaiBGEXI4oNRw2g8DAoNANcuUBDVV0KdAAAAAElFTkSuQmCC', 'base64')),
(2, 'Mavren Filial Sul Ltda', NULL);

INSERT INTO mavren.config_mavren
       (ativa_cad_produto_suprimento, faixa_numerica_ativar,
        faixa_numerica_suprimento_ini, faixa_numerica_suprimento_fim,
        faixa_numerica_servico_ini, faixa_numerica_servico_fim, obrigatorio_ncm)
VALUES (1, 0, 1, 899999, 900000, 999999, 'O');

INSERT INTO mavren.programa (codigo_programa, nome) VALUES
(1731, 'Cadastro de Suprimentos'),
(1733, 'Suprimentos - Detalhe do Material'),
(7783, 'Impressão de Nota Fiscal de Entrada');

-- The demo login works with both companies; it may not delete in the supplies register.
INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa) VALUES
(:'mavren_login', 1),
(:'mavren_login', 2);

INSERT INTO mavren.restricao_programa (usuario, codigo_programa, no_insert, no_update, no_delete) VALUES
(:'mavren_login', 1731, 0, 0, 1);

INSERT INTO mavren_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES
(1, 'Exportação de produtos', 0);

-- The webhook API, not configured (no address) until an installation sets its own.
INSERT INTO mavren_mat.integracao_api (id_integracao_api, nome, url, usuario, senha) VALUES
(1, 'ZelmarWebhooks', NULL, NULL, NULL);
INSERT INTO mavren_mat.integracao_recurso
       (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure, resolve_automatico)
VALUES (1, 1, 'Produtos', 'webhooks/produtos', 1),
       (2, 1, 'Familia', 'webhooks/familias', 1);
