-- Database error texts and the user texts that mavren.pkg_erro__mensagem_erro gives for them.
-- padrao is a case-insensitive regular expression searched anywhere in the error text;
-- mensagem may name its groups as %1, %2, ... The first matching row, by ordem, wins.
-- The server's messages come in English or, with lc_messages Portuguese, in Portuguese.
CREATE TABLE mavren.mensagem_erro_banco (
    ordem numeric(5) PRIMARY KEY,
    padrao varchar(400) NOT NULL,
    mensagem varchar(400) NOT NULL
);
REVOKE INSERT, UPDATE, DELETE ON mavren.mensagem_erro_banco FROM mavren_user;

INSERT INTO mavren.mensagem_erro_banco (ordem, padrao, mensagem) VALUES
(10, 'duplicate key value violates unique constraint "([^"]+)"',
     'Registro já cadastrado: já existe um registro com estes dados (restrição %1).'),
(11, 'duplicar valor da chave viola a restrição de unicidade "([^"]+)"',
     'Registro já cadastrado: já existe um registro com estes dados (restrição %1).'),
(12, 'ORA-00001: unique constraint \(([^)]+)\) violated',
     'Registro já cadastrado: já existe um registro com estes dados (restrição %1).'),
(20, 'insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"',
     'O valor informado não existe no cadastro relacionado (restrição %2).'),
(21, 'inserção ou atualização em tabela "([^"]+)" viola restrição de chave estrangeira "([^"]+)"',
     'O valor informado não existe no cadastro relacionado (restrição %2).'),
(22, 'ORA-02291: integrity constraint \(([^)]+)\) violated - parent key not found',
     'O valor informado não existe no cadastro relacionado (restrição %1).'),
(30, 'update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"',
     'O registro não pode ser excluído ou alterado: há registros que dependem dele em %3.'),
(31, 'atualização ou exclusão em tabela "([^"]+)" viola restrição de chave estrangeira "([^"]+)" em "([^"]+)"',
     'O registro não pode ser excluído ou alterado: há registros que dependem dele em %3.'),
(32, 'ORA-02292: integrity constraint \(([^)]+)\) violated - child record found',
     'O registro não pode ser excluído ou alterado: há registros que dependem dele (restrição %1).'),
(40, 'null value in column "([^"]+)" of relation "([^"]+)" violates not-null constraint',
     'O campo %1 é de preenchimento obrigatório.'),
(41, 'valor nulo na coluna "([^"]+)" da relação "([^"]+)" viola a restrição de não-nulo',
     'O campo %1 é de preenchimento obrigatório.'),
(42, 'ORA-01400: cannot insert NULL into \(([^)]+)\)',
     'O campo %1 é de preenchimento obrigatório.'),
(50, 'value too long for type character varying\((\d+)\)',
     'O texto informado é maior que o tamanho máximo do campo (%1 caracteres).'),
(51, 'valor é muito longo para tipo character varying\((\d+)\)',
     'O texto informado é maior que o tamanho máximo do campo (%1 caracteres).'),
(52, 'ORA-12899: value too large for column ([^ ]+)',
     'O texto informado é maior que o tamanho máximo do campo %1.'),
(60, 'numeric field overflow|estouro de campo numérico',
     'O número informado é maior que o permitido para o campo.'),
(70, 'new row for relation "([^"]+)" violates check constraint "([^"]+)"',
     'O valor informado não é permitido (restrição %2).'),
(71, 'nova linha da relação "([^"]+)" viola restrição de verificação "([^"]+)"',
     'O valor informado não é permitido (restrição %2).'),
(80, 'could not obtain lock on row|could not obtain lock on relation|canceling statement due to lock timeout|não pôde obter bloqueio|cancelando comando .*bloqueio|ORA-00054|ORA-30006',
     'O registro está em uso por outro usuário. Tente novamente em instantes.'),
(90, 'deadlock detected|impasse detectado|ORA-00060',
     'Conflito com outro usuário ao gravar (deadlock). Repita a operação.'),
(100, 'permission denied for [a-z ]+ ([^ ]+)',
     'Usuário sem permissão de acesso a %1.'),
(101, 'permissão negada para [a-zçã ]+ ([^ ]+)',
     'Usuário sem permissão de acesso a %1.');
