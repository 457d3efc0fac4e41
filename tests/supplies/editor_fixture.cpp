/*
 * Seeds, once per program, the registers that the editor tests' code fields point at, and gives
 * each EditorTest the two global search dialogs, a way to type into a data field and leave it, and
 * checks on the list's current material row. SetUpTestSuite runs the base suite's setup before
 * seeding. SetUp creates each search dialog only while its global pointer is null and passes it to
 * app.adopt. The typing helpers move the focus in and out around the keystrokes so that the
 * field's exit runs. value and expectValues read the list's Q_Material, the dataset the editor's
 * fields write to.
 */
#include "tests/supplies/editor_fixture.h"

#include "framework/C_PesquisaGlobal.h"
#include "framework/C_PesquisaGlobal2.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace mavren::test::supplies {

void createEditorRegisters(bases::Observer& observer)
{
    static bool created = false; // every suite of the program calls it
    // A second call would fail, because the CREATE TABLE at the end has no IF NOT EXISTS.
    if (created)
        return;
    // This is set before the statements run, so a statement that throws is not tried again by a
    // later suite.
    created = true;
    observer.exec("INSERT INTO mavren_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Filial') "
                  "ON CONFLICT DO NOTHING");
    observer.exec("INSERT INTO mavren.usuario_empresa (usuario, codigo_empresa) VALUES (:1, 1) ON CONFLICT DO NOTHING",
                  {loginUser()});
    // Storeroom 3 belongs to company 2, and the login is linked only to company 1.
    observer.exec("INSERT INTO mavren_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa) VALUES "
                  "(3, 'Filial Sul', 2)");
    observer.exec("INSERT INTO mavren_mat.endereco_almoxarifado VALUES (1, 1, 'RUA A', 1), (2, 1, 'DOCA', 0), "
                  "(3, 1, 'MEZANINO', NULL), (4, 2, 'ARMÁRIO', 1)");
    observer.exec("INSERT INTO mavren_mat.unidade_medida VALUES ('CX', 'Caixa')");
    observer.exec("INSERT INTO mavren_mat.identificacao VALUES (2, 'Embalagem')");
    observer.exec("INSERT INTO mavren_mat.marca VALUES (1, 'GENÉRICA'), (2, 'BROLVAN')");
    observer.exec("INSERT INTO mavren_mat.tipo_devolucao VALUES (2, 1, 2, 'Devolução ao estoque'), "
                  "(3, 2, 1, 'Retorno da filial'), (4, 2, 3, 'Só da filial')");
    observer.exec("INSERT INTO mavren_fis.classificacao_fiscal (id_classificacao_fiscal, codigo_classificacao, "
                  "codigo_ncm, descricao) VALUES (2, 3402, '34022000', 'Preparações para limpeza')");
    observer.exec("INSERT INTO mavren_ven.grupo_icms VALUES (2, 20, 'Transferência isenta')");
    observer.exec("INSERT INTO mavren_fis.genero_item VALUES (1, '48', 'Papel e cartão'), (2, '84', 'Máquinas')");
    observer.exec("INSERT INTO mavren_fis.classificacao_item_nfe VALUES (1, '101', 'Mercadoria nacional'), "
                  "(2, '102', 'Mercadoria importada')");
    observer.exec("INSERT INTO mavren_ven.linha (sequencial_linha, codigo_linha, descricao) VALUES "
                  "(1, '01', 'Embalagens'), (2, '02', 'Insumos')");
    observer.exec("INSERT INTO mavren_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc) VALUES "
                  "(1, 'FORNECEDORA ALFA LTDA', 'ALFA', '11111111000111'), "
                  "(2, 'BETA INSUMOS S.A.', 'BETA', '22222222000122') ON CONFLICT DO NOTHING");
    // Family 4's storeroom 0, identification 0, Null XYZ and Null EFD type are the missing
    // defaults that a new item must not take over; family 3 sets every one of them.
    observer.exec("INSERT INTO mavren_mat.familia (codigo_familia, nome, codigo_unidade_medida, codigo_almoxarifado, "
                  "classificacao_xyz, codigo_identificacao, codigo_marca, id_tipo_item_efd, aplicacao_direta, "
                  "forma_compra, lead_time) VALUES "
                  "(3, 'FAMÍLIA COMPLETA', 'KG', 2, 'Y', 2, 2, 8, 1, 'DI', 12), "
                  "(4, 'FAMÍLIA SEM EFD', 'KG', 0, NULL, 0, 2, NULL, 0, 'AM', 3)");
    // Families 1 to 3 have every default the family editor requires; family 4 lacks some.
    observer.exec(
        "UPDATE mavren_mat.familia SET codigo_identificacao = 1, codigo_marca = 1, codigo_unidade_medida = 'UN', "
        "codigo_almoxarifado = 1, id_tipo_item_efd = 1 WHERE codigo_familia IN (1, 2)");
    // Family 4 is left out here, so it also lacks a line, an ICMS group and a volume kind.
    observer.exec(
        "UPDATE mavren_mat.familia SET sequencial_linha = 1, sequencial_grupo_icms = 1, especie_volume = 'CAIXA' "
        "WHERE codigo_familia IN (1, 2, 3)");
    // The table is left empty, so ProductLookupsTest's product query over it starts with no row
    // and in Browse.
    observer.exec("CREATE TABLE mavren_ven.t_produto_lookup (codigo_linha varchar(10), descricao_linha varchar(60), "
                  "sequencial_linha numeric(10), codigo_grupo_icms numeric(6), descricao_grupo_icms varchar(60), "
                  "sequencial_grupo_icms numeric(10))");
}

void EditorTest::SetUpTestSuite()
{
    // The base suite's setup runs first, so its rows are in place before the updates below refer
    // to families 1 and 2.
    SuppliesTest::SetUpTestSuite();
    bases::Observer observer;
    createEditorRegisters(observer);
}

void EditorTest::SetUp()
{
    SuppliesTest::SetUp();
    // The globals may still hold a dialog from an earlier test; a new one is made only while a
    // pointer is null.
    if (!F_PesquisaGlobal)
        F_PesquisaGlobal = app.adopt(new TF_PesquisaGlobal(&app));
    if (!F_PesquisaGlobal2)
        F_PesquisaGlobal2 = app.adopt(new TF_PesquisaGlobal2(&app));
}

void EditorTest::clickListButton(const char* name)
{
    auto* button = list->findChild<QAbstractButton*>(QString::fromLatin1(name));
    // On failure, ASSERT_NE returns from this void function, so a missing button is reported by
    // name and never clicked.
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

void EditorTest::typeAndLeave(mavren::ui::DataEdit* edit, const QString& text, QWidget* next)
{
    edit->setFocus(Qt::OtherFocusReason);
    // This lets the focus change take effect before the text is selected and typed over.
    QApplication::processEvents();
    edit->selectAll();
    // keyClicks with an empty text types nothing, so Backspace deletes the selected text instead
    // and the field is left empty.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
    // Moving the focus away is what runs the field's exit; processEvents lets the exit finish
    // before the caller checks the fields.
    next->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

void EditorTest::typeAndLeave(mavren::ui::DataEdit* edit, const QString& text)
{
    typeAndLeave(edit, text, editor()->DBEditDesc);
}

QString EditorTest::value(const QString& field)
{
    return list->Q_Material->fieldByName(field).asString();
}

void EditorTest::expectValues(const Values& expected, const char* label, const char* when)
{
    // These are EXPECTs, not ASSERTs, so every mismatching field is reported, each tagged with
    // label, when and the field name.
    for (const auto& [field, text] : expected)
        EXPECT_EQ(value(field).toStdString(), text.toStdString())
            << label << " " << when << ": " << field.toStdString();
}

void pointAt(QWidget* searchDialog, const QString& code, const QString& column)
{
    // Walks the rows from the first and stops on the first whose column text equals code, leaving
    // that row current; with no match the query ends past its last row. The values are compared as
    // texts, so "02" does not match "2".
    mavren::db::Query* rows = static_cast<SearchDialog*>(searchDialog)->Query;
    for (rows->first(); !rows->eof(); rows->next())
        if (rows->fieldByName(column).asString() == code)
            return;
}

} // namespace mavren::test::supplies
