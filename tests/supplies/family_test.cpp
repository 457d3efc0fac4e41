// The family completion of the supplies editor: TF_Familia opens a family that lacks one of its
// eight required defaults in the family editor's completion mode, and the family editor's save
// refuses the first empty default; its lookups, and the searches its F3 opens.
#include "tests/supplies/supplies_fixture.h"

#include "framework/C_PesquisaGlobal.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/data/data_edit.h"
#include "supplies/U_Familia.h"
#include "supplies/U_Familia_Detalhe.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mavren::test;
using namespace mavren::test::supplies;

namespace {

// Casts the widget a modal step receives to the family editor. Any other widget yields null, so
// every step calls it only after `.is<TF_Familia_Detalhe>()` has matched that widget.
TF_Familia_Detalhe* editorOf(QWidget* w)
{
    return qobject_cast<TF_Familia_Detalhe*>(w);
}

// Family 30 has every default; 31..38 lack the default of the save order's position 1..8 and
// every one after it.
const char* const Defaults[] = {
    "codigo_identificacao = 1", "codigo_marca = 1",     "codigo_unidade_medida = 'UN'", "codigo_almoxarifado = 1",
    "id_tipo_item_efd = 8",     "sequencial_linha = 1", "sequencial_grupo_icms = 1",    "especie_volume = 'CAIXA'",
};

// Fixture that adds the brand, lines and ICMS group that the families' defaults and searches point
// at. Before every test it also rebuilds families 30..38.
class FamilyTest : public SuppliesTest {
protected:
    static void SetUpTestSuite()
    {
        // Runs once for the whole suite. `ON CONFLICT DO NOTHING` lets these rows already exist
        // without the insert failing.
        SuppliesTest::SetUpTestSuite();
        bases::Observer observer;
        // Brand 1 is the one the default "codigo_marca = 1" names.
        observer.exec("INSERT INTO mavren_mat.marca VALUES (1, 'Genérica') ON CONFLICT DO NOTHING");
        observer.exec("INSERT INTO mavren_ven.linha VALUES (1, '01', 'Embalagens'), (2, '02', 'Insumos') "
                      "ON CONFLICT DO NOTHING");
        // Sequential 2 with code 20: the F3 test picks code 20 in the search and expects
        // sequential 2 written to the family.
        observer.exec(
            "INSERT INTO mavren_ven.grupo_icms VALUES (2, 20, 'Transferência isenta') ON CONFLICT DO NOTHING");
    }

    void SetUp() override
    {
        SuppliesTest::SetUp();
        // Deleting from 30 upwards also removes the family 39 that some tests add. Each test
        // therefore starts with exactly families 30..38.
        observer.exec("DELETE FROM mavren_mat.familia WHERE codigo_familia >= 30");
        // `missing` 0 builds family 30 with all eight defaults. `missing` n keeps only
        // `Defaults[0..n-2]`. For example, n = 3 sets identification and brand, so family 33 lacks
        // the unit, which is position 3, and everything after it.
        for (int missing = 0; missing <= 8; ++missing) {
            QStringList sets{QStringLiteral("nome = 'FAMÍLIA %1'").arg(30 + missing)};
            for (int i = 0; i < 8; ++i)
                if (missing == 0 || i < missing - 1)
                    sets << QString::fromLatin1(Defaults[i]);
            // Insert the key with a placeholder name first. The UPDATE always carries at least the
            // real name, so its SET list is never empty, even for family 31, which has no
            // defaults.
            observer.exec(QStringLiteral("INSERT INTO mavren_mat.familia (codigo_familia, nome) VALUES (%1, 'X')")
                              .arg(30 + missing));
            observer.exec(QStringLiteral("UPDATE mavren_mat.familia SET %1 WHERE codigo_familia = %2")
                              .arg(sets.join(QStringLiteral(", ")))
                              .arg(30 + missing));
        }
        // Created once and kept for later tests. The search tests read its `Query` and click its
        // `B_OK` directly.
        if (!F_PesquisaGlobal)
            F_PesquisaGlobal = app.adopt(new TF_PesquisaGlobal(&app));
    }

    // Family 39: every default but the species (the Part's "without Espécie Volume" case).
    void createFamilyWithoutSpecies()
    {
        // Family 39 is added on top of 30..38, so a test that uses it ends with ten families.
        observer.exec("INSERT INTO mavren_mat.familia (codigo_familia, nome) VALUES (39, 'SEM ESPÉCIE')");
        QStringList sets;
        // Takes defaults 0..6, which leaves `especie_volume`, the eighth and last in save order,
        // empty.
        for (int i = 0; i < 7; ++i)
            sets << QString::fromLatin1(Defaults[i]);
        observer.exec(
            QStringLiteral("UPDATE mavren_mat.familia SET %1 WHERE codigo_familia = 39").arg(sets.join(u',')));
    }

    // Returns the first row of the selected columns as text. When no family has that code,
    // `value(0)` on the empty list gives an empty string.
    QString family(int code, const char* columns)
    {
        const QStringList r = observer.rows(
            QStringLiteral("SELECT %1 FROM mavren_mat.familia WHERE codigo_familia = %2")
                .arg(QLatin1String(columns))
                .arg(code));
        return r.value(0);
    }
};

TEST_F(FamilyTest, CompleteOrMissingFamilyOpensNothing)
{
    // Code 30 has every default and 999 names no family. In both cases no modal may open and the
    // detail editor stays hidden.
    for (double code : {30.0, 999.0}) {
        ModalHelper modals;
        TF_Familia familia;
        familia.ValidarAbrirModoEdicao(code);
        EXPECT_EQ(modals.answered(), 0) << code;
        EXPECT_FALSE(familia.F_Familia_Detalhe->isVisible());
    }
}

TEST_F(FamilyTest, MissingSpeciesOpensTheCompletionModeAndItsSaveWritesTheFamily)
{
    // Family 39 lacks only the species, so a single typed value completes it.
    createFamilyWithoutSpecies();
    ModalHelper modals;
    modals.next()
        .is<TF_Familia_Detalhe>()
        .check([](QWidget* w) {
            // Collects every mismatch into one string; an empty result means the check passed.
            TF_Familia_Detalhe* e = editorOf(w);
            QStringList wrong;
            if (e->windowTitle() != QStringLiteral("Detalhes Família"))
                wrong << "title";
            // The completion mode must open on the initial-information page with the general tab
            // hidden.
            if (e->PageControl1->currentWidget() != e->tabInformacoesIniciais)
                wrong << "active page";
            if (e->PageControl1->isTabVisible(e->PageControl1->indexOf(e->tabGeral)))
                wrong << "Geral shown";
            if (!e->DBEdit12->isReadOnly() || !e->DBEdit2->isReadOnly())
                wrong << "code or name editable";
            if (e->B_Novo->isVisible() || e->B_Novo->isEnabled() || e->Novo1->isEnabled())
                wrong << "Novo offered";
            // Either name is accepted: the fixture's naming pattern for 39 or the name the insert
            // gave it.
            if (e->DBEdit2->text() != QStringLiteral("FAMÍLIA 39")
                && e->DBEdit2->text() != QStringLiteral("SEM ESPÉCIE"))
                wrong << "name " + e->DBEdit2->text();
            return wrong.join(u',');
        })
        .call([](QWidget* w) {
            TF_Familia_Detalhe* e = editorOf(w);
            // Ins would save and start a new family: in this mode it does nothing.
            QTest::keyClick(e->edtEspecieVolume, Qt::Key_Insert);
            // The focus is set again after the Insert key so the typed text lands in the species
            // edit.
            e->edtEspecieVolume->setFocus();
            QTest::keyClicks(e->edtEspecieVolume, QStringLiteral("FARDO"));
            e->B_Grava->click();
        });
    TF_Familia familia;
    familia.ValidarAbrirModoEdicao(39);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(family(39, "nome, especie_volume, sequencial_linha, id_tipo_item_efd"), "SEM ESPÉCIE:FARDO:1:8");
    // Families 30..39 make ten rows. An eleventh would mean Insert, or the save, had started a new
    // family.
    EXPECT_EQ(observer.rows("SELECT count(*) FROM mavren_mat.familia WHERE codigo_familia >= 30").value(0), "10");
}

// The first empty default in the save's order is the one reported, its field focused, nothing
// written. Family 30 + n lacks default n and all after it.
TEST_F(FamilyTest, SaveReportsTheFirstEmptyDefaultInOrder)
{
    // Each case pairs a family with the message and the object name of the field that must hold
    // the focus after the refusal.
    const struct {
        int family;
        const char* message;
        const char* field;
    } cases[] = {
        {31, "Atenção! É Obrigatório informar a Identificação. Por favor verifique!", "DBEdit4"},
        {32, "Atenção! É Obrigatório informar a Marca. Por favor verifique!", "DBEdit1"},
        {33, "Atenção! É Obrigatório informar a Unidade Medida. Por favor verifique!", "DBEdit6"},
        {34, "Atenção! É Obrigatório informar o Almoxarifado. Por favor verifique!", "DBEdit5"},
        {35, "Atenção! É Obrigatório informar o Tipo EFD. Por favor verifique!", "edtTipoEFD"},
        {36, "Atenção! É Obrigatório informar a Linha Por favor verifique!", "edtLinha"},
        {37, "Atenção! É Obrigatório informar o Grupo ICMS. Por favor verifique!", "edtGrupoICMS"},
        {38, "Atenção! É Obrigatório informar a Espécie Volume. Por favor verifique!", "edtEspecieVolume"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // The whole row is captured as text before the save so the row can be compared after it.
        const QString before = family(c.family, "*");
        QString focused;
        ModalHelper modals;
        // The first appearance of the editor tries to save. The queued message box answers the
        // refusal, and the editor's second appearance (`again()`) records the focus and leaves.
        modals.next().is<TF_Familia_Detalhe>().call([](QWidget* w) { editorOf(w)->B_Grava->click(); });
        modals.messageBox(QString::fromUtf8(c.message));
        modals.next().is<TF_Familia_Detalhe>().again().call([&](QWidget* w) {
            // An empty name is recorded when nothing has focus, so the comparison below fails
            // instead of crashing.
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            editorOf(w)->B_Sair->click();
        });
        TF_Familia familia;
        familia.ValidarAbrirModoEdicao(c.family);
        EXPECT_TRUE(modals.allDone());
        EXPECT_EQ(focused, QLatin1String(c.field));
        // The row is unchanged because the refused save wrote nothing.
        EXPECT_EQ(family(c.family, "*"), before);
    }
}

// A line code that names no line is refused as an empty line, never written as line 0.
TEST_F(FamilyTest, UnknownLineCodeIsRefusedLikeAnEmptyLine)
{
    // Starts from family 39, whose line default is 1, so the test can only pass if typing 99
    // replaced it and was then refused.
    createFamilyWithoutSpecies();
    ModalHelper modals;
    modals.next().is<TF_Familia_Detalhe>().call([](QWidget* w) {
        TF_Familia_Detalhe* e = editorOf(w);
        typeInto(e->edtLinha, QStringLiteral("99"));
        typeInto(e->edtEspecieVolume, QStringLiteral("CAIXA")); // leaving the line runs its exit
        e->B_Grava->click();
    });
    // The refusal reuses the empty-line message, which has no full stop before "Por favor".
    modals.messageBox(QStringLiteral("Atenção! É Obrigatório informar a Linha Por favor verifique!"));
    modals.next()
        .is<TF_Familia_Detalhe>()
        .again()
        .check([](QWidget* w) {
            return w->focusWidget() == editorOf(w)->edtLinha ? QString() : QStringLiteral("line not focused");
        })
        .call([](QWidget* w) {
            TF_Familia_Detalhe* e = editorOf(w);
            // Back from the message box: the editor is the active window again.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            // Line code '02' is sequential 2, which the final row expects along with the new
            // species.
            typeInto(e->edtLinha, QStringLiteral("02"));
            typeInto(e->edtEspecieVolume, QStringLiteral("SACO"));
            e->B_Grava->click();
        });
    TF_Familia familia;
    familia.ValidarAbrirModoEdicao(39);
    EXPECT_TRUE(modals.allDone());
    // Only the line and species are checked; the expected "2:SACO" shows the second attempt's
    // values were written.
    EXPECT_EQ(family(39, "sequencial_linha, especie_volume"), "2:SACO");
}

// F3 in "Grupo ICMS" opens the ICMS group search and "Espécie Volume" a search of the species
// in use: neither opens the line search.
TEST_F(FamilyTest, F3InIcmsGroupAndSpeciesOpensTheirOwnSearches)
{
    createFamilyWithoutSpecies();
    // The SQL text of each search is kept so it can be inspected after the editor has closed.
    QString icmsSql, speciesSql;
    ModalHelper modals;
    modals.next().is<TF_Familia_Detalhe>().call([](QWidget* w) {
        TF_Familia_Detalhe* e = editorOf(w);
        e->edtGrupoICMS->setFocus();
        QTest::keyClick(e->edtGrupoICMS, Qt::Key_F3);
    });
    modals.next().is<TF_PesquisaGlobal>().call([&](QWidget*) {
        // Read while the search is open, before B_OK closes it.
        icmsSql = F_PesquisaGlobal->Query->sqlText();
        // The second group (code 20) is the first in description order? "Transferência isenta".
        F_PesquisaGlobal->Query->locate(QStringLiteral("Código"), 20.0);
        F_PesquisaGlobal->B_OK->click();
    });
    modals.next().is<TF_Familia_Detalhe>().again().call([](QWidget* w) {
        // The editor reappears after the ICMS search; now F3 is pressed in the species edit.
        TF_Familia_Detalhe* e = editorOf(w);
        e->edtEspecieVolume->setFocus();
        QTest::keyClick(e->edtEspecieVolume, Qt::Key_F3);
    });
    modals.next().is<TF_PesquisaGlobal>().call([&](QWidget*) {
        speciesSql = F_PesquisaGlobal->Query->sqlText();
        // "CAIXA" is family 30's species, so the search of species in use lists it.
        F_PesquisaGlobal->Query->locate(QStringLiteral("Espécie Volume"), QStringLiteral("CAIXA"));
        F_PesquisaGlobal->B_OK->click();
    });
    modals.next()
        .is<TF_Familia_Detalhe>()
        .again()
        .check([](QWidget* w) {
            TF_Familia_Detalhe* e = editorOf(w);
            // Reads the family dataset behind the editor, which holds the picked values before the
            // save.
            mavren::db::Query& f = *e->list()->Q_Familia;
            QStringList wrong;
            // Picking code 20 must fill the code, the sequential 2 and the description together.
            if (f.fieldByName("CODIGO_GRUPO_ICMS").asString() != u"20"
                || f.fieldByName("SEQUENCIAL_GRUPO_ICMS").asString() != u"2"
                || f.fieldByName("DESCRICAO_GRUPO_ICMS").asString() != QStringLiteral("Transferência isenta"))
                wrong << "ICMS group " + f.fieldByName("CODIGO_GRUPO_ICMS").asString();
            if (f.fieldByName("ESPECIE_VOLUME").asString() != u"CAIXA")
                wrong << "species " + f.fieldByName("ESPECIE_VOLUME").asString();
            // Line sequential 1 shows code '01'; a changed value would mean one of the F3 searches
            // had touched the line.
            if (f.fieldByName("CODIGO_LINHA").asString() != u"01")
                wrong << "line changed";
            return wrong.join(u',');
        })
        .call([](QWidget* w) { editorOf(w)->B_Grava->click(); });
    TF_Familia familia;
    familia.ValidarAbrirModoEdicao(39);
    EXPECT_TRUE(modals.allDone());
    EXPECT_TRUE(icmsSql.contains(QStringLiteral("FROM MAVREN_VEN.GRUPO_ICMS G"))) << icmsSql.toStdString();
    // The species search must not be the line search, so its SQL must not mention a line, in any
    // case.
    EXPECT_FALSE(speciesSql.contains(QStringLiteral("Linha"), Qt::CaseInsensitive)) << speciesSql.toStdString();
    EXPECT_TRUE(speciesSql.contains(QStringLiteral("ESPECIE_VOLUME"))) << speciesSql.toStdString();
    // ICMS group sequential 2 and species CAIXA reached the database through the final save.
    EXPECT_EQ(family(39, "sequencial_grupo_icms, especie_volume"), "2:CAIXA");
}

// Codes that do not exist, on leaving their fields.
TEST_F(FamilyTest, UnknownCodesAreRefusedOnLeavingTheirFields)
{
    // Each case gives the edit's object name, an unknown code, the refusal message and the dataset
    // field that the refusal must empty.
    const struct {
        const char* field;
        const char* code;
        const char* message;
        const char* cleared; // the field the refusal empties
    } cases[] = {
        {"DBEdit5", "77", "Almoxarifado não cadastrado ou inativo no Sistema!", "CODIGO_ALMOXARIFADO"},
        {"edtTipoEFD", "77", "Tipo EFD não localizado!", "ID_TIPO_ITEM_EFD"},
        {"edtGrupoICMS", "77", "Grupo ICMS não localizado!", "SEQUENCIAL_GRUPO_ICMS"},
    };
    createFamilyWithoutSpecies();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Starts as "?" so that the expectation below fails if the step reading the field never
        // runs.
        QString cleared = QStringLiteral("?");
        ModalHelper modals;
        modals.next().is<TF_Familia_Detalhe>().call([&](QWidget* w) {
            QWidget* edit = w->findChild<QWidget*>(QLatin1String(c.field));
            typeInto(static_cast<QLineEdit*>(edit), QLatin1String(c.code));
            // Tab leaves the edit, which runs its exit check and raises the message.
            QTest::keyClick(edit, Qt::Key_Tab);
        });
        modals.messageBox(QString::fromUtf8(c.message));
        modals.next().is<TF_Familia_Detalhe>().again().call([&](QWidget* w) {
            cleared = editorOf(w)->list()->Q_Familia->fieldByName(QLatin1String(c.cleared)).asString();
            editorOf(w)->B_Sair->click();
        });
        // Leaving with an emptied field counts as a change. Answering "Não" discards it.
        modals.messageBox(QStringLiteral("Dados alterados. Deseja gravar o registro?"), QStringLiteral("Não"));
        TF_Familia familia;
        familia.ValidarAbrirModoEdicao(39);
        EXPECT_TRUE(modals.allDone());
        EXPECT_EQ(cleared, QString());
    }
    // After all three refusals the stored defaults are still storeroom 1, EFD type 8 and ICMS
    // sequential 1, because every change was discarded.
    EXPECT_EQ(family(39, "codigo_almoxarifado, id_tipo_item_efd, sequencial_grupo_icms"), "1:8:1");
}

} // namespace
