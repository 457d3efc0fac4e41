/*
 * Shared set-up for the supplies tests: lookup registers seeded once per process, a per-test reset
 * of materials and configuration, and helpers that show the list, read codes from its grid and
 * write into its current row. SetUpTestSuite seeds the registers through createRegisters. SetUp
 * then clears the materials, restores a default Config, selects company 1 on the host's connection
 * and commits, so each test starts from the same rows. Tests insert their materials before
 * showList, so the list's first read already sees them. TearDown deletes the list before rolling
 * back the host's transaction.
 */
#include "tests/supplies/supplies_fixture.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_grid.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace mavren::test::supplies {

using bases::Observer;

QString loginUser()
{
    // The setting is upper-cased before use, so the grupo_usuario rows below carry the login in
    // upper case.
    return QString::fromStdString(TestDatabase::setting("MAVREN_LOGIN_USER")).toUpper();
}

void createRegisters(Observer& observer)
{
    // The static flag makes the seeding run once per process, however many suites call it. Only
    // the first two INSERTs say ON CONFLICT DO NOTHING, so the other inserts depend on this guard
    // and not on conflict handling.
    static bool created = false; // every suite of the program calls it
    if (created)
        return;
    created = true;
    observer.exec("INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Empresa de Teste') "
                  "ON CONFLICT DO NOTHING");
    observer.exec("INSERT INTO mavren.programa (codigo_programa, nome) VALUES (1731, 'Cadastro de Suprimentos') "
                  "ON CONFLICT DO NOTHING");
    observer.exec("INSERT INTO mavren_mat.unidade_medida VALUES ('UN', 'Unidade'), ('KG', 'Quilograma'), "
                  "('SV', 'Serviço')");
    observer.exec("INSERT INTO mavren_mat.identificacao VALUES (1, 'Consumo')");
    observer.exec("INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES "
                  "(1, 'Central', 1), (2, 'Manutenção', 1)");
    observer.exec("INSERT INTO mavren_fis.tipo_item_efd VALUES (1, '00', 'Mercadoria para Revenda'), "
                  "(8, '07', 'Material de Uso e Consumo'), (10, '09', 'Serviços')");
    observer.exec("INSERT INTO mavren_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, "
                  "codigo_ncm, descricao) VALUES (1, 4819, '48191000', 'Caixas de papel')");
    observer.exec("INSERT INTO mavren_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (1, 'Ativo', 1), "
                  "(2, 'Inativo', 0)");
    observer.exec("INSERT INTO mavren_mat.tipo_devolucao VALUES (1, 1, 1, 'Devolução ao fornecedor')");
    observer.exec("INSERT INTO mavren_ven.grupo_icms VALUES (1, 10, 'Transferência tributada')");
    observer.exec("INSERT INTO mavren_mat.familia (codigo_familia, nome) VALUES (1, 'FAMÍLIA DE TESTE'), "
                  "(2, 'FAMÍLIA ALHEIA')");
    observer.exec("INSERT INTO mavren_mat.grupo VALUES (1, 1, 'GRUPO ATIVO', 1), (1, 2, 'GRUPO INATIVO', 0), "
                  "(2, 1, 'GRUPO ALHEIO', 1)");
    // The login user maintains family 1, groups 1 and 2. Family 2 belongs to another user only, so
    // materials inserted with familia 2 are ones the listed user does not maintain.
    observer.exec("INSERT INTO mavren_mat.grupo_usuario (usuario, codigo_familia, codigo_grupo, manutencao) "
                  "VALUES (:1, 1, 1, 1), (:1, 1, 2, 1), ('OUTRO_USUARIO', 2, 1, 1)",
                  {loginUser()});
    // The table is emptied and left with the single row 1. setConfig's UPDATE has no WHERE, so it
    // sets exactly that row.
    observer.exec("DELETE FROM mavren.config_mavren");
    observer.exec("INSERT INTO mavren.config_mavren (id_config_mavren) VALUES (1)");
}

void setConfig(Observer& observer, const Config& c)
{
    // Writes every switch of Config in one statement. SetUp calls this with a default Config
    // before each test, so a test that changes one switch starts from the defaults.
    observer.exec(
        "UPDATE mavren.config_mavren SET ativa_cad_produto_suprimento = :1, faixa_numerica_ativar = :2, "
        "faixa_numerica_suprimento_ini = :3, faixa_numerica_suprimento_fim = :4, "
        "faixa_numerica_servico_ini = :5, faixa_numerica_servico_fim = :6, obrigatorio_ncm = :7",
        {c.ativa, c.faixaAtivar, c.suprimentoIni, c.suprimentoFim, c.servicoIni, c.servicoFim, c.obrigatorioNcm});
}

void deleteMaterials(Observer& observer)
{
    // Stock rows and block history carry a material code, so they are cleared before the materials
    // themselves.
    observer.exec("DELETE FROM mavren_mat.estoque");
    observer.exec("DELETE FROM mavren_ven.produto");
    observer.exec("DELETE FROM mavren_mat.historico_bloqueio_material");
    observer.exec("DELETE FROM mavren_mat.material");
}

void insertMaterials(Observer& observer, int first, int count, const QString& tipo, const QString& prefix, int familia)
{
    // generate_series makes one row per code, from first to first + count - 1. Each row is named
    // prefix followed by its code and is created one day after the previous code. The numbers are
    // bound as doubles and turned back with to_number. For example, first 950 and count 150 give
    // codes 950 to 1099, and the last code is created 149 days after the first.
    observer.exec(
        "INSERT INTO mavren_mat.material (codigo_material, tipo_material, nome, codigo_familia, codigo_grupo, "
        "codigo_identificacao, codigo_unidade_medida, codigo_almoxarifado, id_tipo_item_efd, id_classificacao_fiscal, "
        "peso_liquido, peso_bruto, habilita_faturamento, papel_imune, data_criacao, usuario_criacao) "
        "SELECT n, :1, :2 || n, to_number(:3), 1, 1, 'UN', 1, 1, 1, 1, 1.1, 0, 0, "
        "       timestamp '2024-03-01 10:00:00' + (n - to_number(:4)) * interval '1 day', 'ADMIN' "
        "  FROM generate_series(to_number(:4), to_number(:4) + to_number(:5) - 1) AS n",
        {tipo, prefix, double(familia), double(first), double(count)});
    // Each code in the range gets one stock row in warehouse 1 with unit UN. ON CONFLICT DO
    // NOTHING leaves a stock row that is already present as it is.
    observer.exec("INSERT INTO mavren_mat.estoque (codigo_material, codigo_almoxarifado, codigo_unidade_medida) "
                  "SELECT codigo_material, 1, 'UN' FROM mavren_mat.material "
                  " WHERE codigo_material BETWEEN :1 AND :2 ON CONFLICT DO NOTHING",
                  {double(first), double(first + count - 1)});
}

void SuppliesTest::SetUpTestSuite()
{
    // A local Observer is enough here; SetUp uses the fixture's own observer for each test.
    Observer observer;
    createRegisters(observer);
}

void SuppliesTest::SetUp()
{
    WidgetTest::SetUp();
    deleteMaterials(observer);
    setConfig(observer, Config{});
    // Company 1 is selected on the host's connection and committed, so the setting is in place
    // before a test opens the list.
    run(host.db(), "SELECT mavren.pkg_mavren__set_empresa(1) FROM DUAL");
    host.db().commit();
    // Exceptions raised while handling events are collected in errors instead of propagating, and
    // the tests end by expecting the list to be empty.
    app.setExceptionHandler([this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
}

void SuppliesTest::TearDown()
{
    // list.data() is null when no list was shown, and deleting null does nothing. The list goes
    // before the rollback.
    delete list.data();
    if (host.db().connection())
        host.db().rollback();
    WidgetTest::TearDown();
}

TF_Suprimentos* SuppliesTest::showList()
{
    // A fresh list on each call, handed to app through adopt. The fixed size sets how many rows
    // the grid shows, and the paging tests' view checks depend on it.
    list = app.adopt(new TF_Suprimentos);
    list->resize(1000, 560);
    EXPECT_TRUE(showActive(list));
    return list;
}

QStringList SuppliesTest::listedCodes()
{
    QStringList codes;
    const QAbstractItemModel* model = list->grdMaterial->model();
    // The code column is looked up by field name rather than a fixed index. Rows are read in the
    // model's order, so a sort or a filter done by the grid shows up in the result.
    const int column = list->grdMaterial->columnOf(QStringLiteral("CODIGO_MATERIAL"));
    for (int r = 0; r < model->rowCount(); ++r)
        codes << model->index(r, column).data().toString();
    return codes;
}

QStringList SuppliesTest::sortedCodes()
{
    QStringList codes = listedCodes();
    // Sorts in numeric order: 950 comes before 1000 as a number, whereas as text "1000" would come
    // first.
    std::sort(codes.begin(), codes.end(),
              [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
    return codes;
}

void SuppliesTest::typeInto(QLineEdit* edit, const QString& text)
{
    // Focus comes first, then select all, so the keystrokes replace whatever the edit holds
    // instead of adding to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QVariantMap newMaterialFields()
{
    // Fields a new material needs, with family 1 and group 1, which the login user maintains.
    return {{"NOME", "MATERIAL NOVO"},  {"CODIGO_FAMILIA", 1}, {"CODIGO_GRUPO", 1}, {"CODIGO_UNIDADE_MEDIDA", "UN"},
            {"CODIGO_ALMOXARIFADO", 1}, {"PESO_LIQUIDO", 1},   {"PESO_BRUTO", 1.1}, {"CODIGO_TIPO_EFD", "07"},
            {"ID_TIPO_ITEM_EFD", 8}};
}

void SuppliesTest::setFields(const QVariantMap& values)
{
    // Writes straight into Q_Material's fields, bypassing the editor's controls. A null QVariant
    // is passed on as it is.
    for (auto it = values.begin(); it != values.end(); ++it)
        list->Q_Material->fieldByName(it.key()).setValue(it.value());
}

} // namespace mavren::test::supplies
