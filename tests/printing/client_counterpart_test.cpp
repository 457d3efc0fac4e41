// What the Brunsel and Tavrick layouts share: the owner they need, the statements, the item
// limit, the preview at the close with the mark after it, and the engine left closed.
#include "platform/db/abort.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/oracle_sql/translator.h"
#include "platform/db/query.h"
#include "printing/client_counterpart/client_counterpart_run.h"
#include "printing/host_invoice_form.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/host_form_print_test.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

using mavren::print::CharacterPrinter;
using mavren::test::ModalHelper;
using mavren::test::PrintSession;
using namespace mavren::printing;

namespace {

struct Layout {
    const char* name;
    PrintEntryPoint entryPoint;
    double printable;  // an invoice within the layout's limit
    double oneTooMany; // an invoice of one item more than the limit
};

const Layout Brunsel{"Brunsel", ex_imprime_nota_entrada_brunsel, 4601, 4602};
const Layout Tavrick{"Tavrick", ex_imprime_nota_entrada_tavrick, 4605, 4606};

class ClientCounterpartTest : public mavren::test::HostFormPrintTest, public ::testing::WithParamInterface<Layout> {
protected:
    void print(double nota) { HostFormPrintTest::print(GetParam().entryPoint, nota); }
};

std::string layoutName(const ::testing::TestParamInfo<Layout>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ClientCounterpartTest, ::testing::Values(Brunsel, Tavrick), layoutName);

struct OwnerCase {
    const char* what;
    std::function<QObject*(TF_Nota_Entrada& form, QObject& other, QWidget& lookalike)> owner;
    QString message;
};

// A wrong or missing owner is said plainly before anything is read or opened: the engine is
// untouched and the invoice stays unmarked.
TEST_P(ClientCounterpartTest, AWrongOwnerIsAClearErrorAndNothingIsMarked)
{
    const double nota = GetParam().printable;
    PrintSession::clearMark(nota);
    const QString needed = QStringLiteral(
        "A impressão desta nota precisa da tela de notas de entrada (TF_Nota_Entrada)");
    const std::vector<OwnerCase> cases{
        {"no owner", [](TF_Nota_Entrada&, QObject&, QWidget&) -> QObject* { return nullptr; },
         needed + QStringLiteral(", que não foi informada.")},
        {"another component", [](TF_Nota_Entrada&, QObject& other, QWidget&) { return &other; },
         needed + QStringLiteral(", não de QObject.")},
        {"a widget with the form's name and a query of the same name",
         [](TF_Nota_Entrada&, QObject&, QWidget& lookalike) { return &lookalike; },
         needed + QStringLiteral(", não de QWidget.")},
        {"the form standing on no invoice", [](TF_Nota_Entrada& f, QObject&, QWidget&) { return &f; },
         QStringLiteral("A tela de notas de entrada não está posicionada em uma nota.")},
        {"the form standing on another invoice",
         [](TF_Nota_Entrada& f, QObject&, QWidget&) {
             f.openInvoice(4604);
             return &f;
         },
         QStringLiteral("A tela de notas de entrada está posicionada na nota 4604, não na nota %1.")
             .arg(QString::number(nota))},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.what);
        TF_Nota_Entrada idle;
        QObject other;
        QWidget lookalike;
        lookalike.setObjectName(QStringLiteral("F_Nota_Entrada"));
        (new mavren::db::Query(&lookalike))->setObjectName(QStringLiteral("Q_Nota_Entrada"));
        printer.setPreview(false);
        try {
            GetParam().entryPoint(c.owner(idle, other, lookalike), &printer, nota);
            ADD_FAILURE() << "no error";
        } catch (const OwnerFormError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.message);
        }
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
        EXPECT_FALSE(printer.preview()) << "the page was set up";
        EXPECT_FALSE(printed());
        EXPECT_EQ(PrintSession::usoInterno(nota), "<null>");
        EXPECT_EQ(idle.findChildren<mavren::db::Query*>().size(), 1);
    }
}

// A form whose query lacks a column the layout reads is the wrong owner too.
TEST_P(ClientCounterpartTest, AFormQueryWithoutTheClientColumnIsAClearError)
{
    const double nota = GetParam().printable;
    form.Q_Nota_Entrada->setSql(QStringLiteral(
        "SELECT sequencial_nota_entrada, sequencial_transportadora, id_propriedade_rural FROM mavren_mat.nota_entrada "
        "WHERE sequencial_nota_entrada = :SEQUENCIAL_NOTA_ENTRADA"));
    standOn(nota);
    try {
        print(nota);
        ADD_FAILURE() << "no error";
    } catch (const OwnerFormError& e) {
        EXPECT_STREQ(e.what(), "A consulta Q_Nota_Entrada da tela de notas de entrada não tem o campo codigo_cliente.");
    }
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
}

// One item over the limit: the message, the silent stop, nothing printed, no preview, nothing
// marked, and the engine closed, so that the next run opens its own report without "Erro #01".
TEST_P(ClientCounterpartTest, OneItemOverTheLimitIsRefusedAndTheEngineLeftClosed)
{
    const double nota = GetParam().oneTooMany;
    PrintSession::clearMark(nota);
    standOn(nota);
    {
        ModalHelper answers;
        mavren::test::answerItemLimit(answers);
        EXPECT_THROW(print(nota), mavren::Abort);
    }
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(nota), "<null>");

    standOn(GetParam().printable);
    print(GetParam().printable);
    EXPECT_TRUE(printed());
}

// No master row: the form names no client that exists, or the invoice has no carrier and the
// form names none either. Nothing printed or marked, the engine closed, no set-up dialog.
TEST_P(ClientCounterpartTest, NoMasterRowPrintsAndMarksNothing)
{
    printer.setTag(0);
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"unknown client",
         [this] {
             standOn(4601);
             pickOnForm("codigo_cliente", 999);
         }},
        {"invoice without client", [this] { standOn(4001); }},
        {"no carrier anywhere", [this] { standOn(4603); }},
        {"unknown carrier on the form",
         [this] {
             standOn(4603);
             pickOnForm("sequencial_transportadora", 99);
         }},
    };
    for (const auto& [what, stand] : cases) {
        SCOPED_TRACE(what);
        stand();
        const double nota = form.Q_Nota_Entrada->fieldByName(QStringLiteral("sequencial_nota_entrada")).asFloat();
        PrintSession::clearMark(nota);
        ModalHelper answers;
        print(nota);
        EXPECT_EQ(answers.answered(), 0);
        EXPECT_FALSE(printed());
        EXPECT_FALSE(CharacterPrinter::isReportOpen());
        EXPECT_EQ(PrintSession::usoInterno(nota), "<null>");
    }
    EXPECT_EQ(printer.tag(), 0);
}

// The close shows the preview, and the invoice is marked only once the user has closed it,
// whether or not it printed from there.
TEST_P(ClientCounterpartTest, ThePreviewShowsAtTheCloseAndTheMarkComesAfterIt)
{
    const double nota = GetParam().printable;
    printer.setUnattended(false);
    for (const bool printFromPreview : {true, false}) {
        SCOPED_TRACE(printFromPreview ? "printed from the preview" : "closed without printing");
        PrintSession::clearMark(nota);
        removePage();
        standOn(nota);
        std::string markWhileShown, fileWhileShown;
        {
            ModalHelper answers;
            answers.next().call([&, printFromPreview](QWidget* w) {
                EXPECT_STREQ(w->metaObject()->className(), "mavren::print::PrintPreviewWindow");
                markWhileShown = PrintSession::usoInterno(nota);
                fileWhileShown = printed() ? "written" : "none";
                if (printFromPreview)
                    w->findChild<QPushButton*>(QStringLiteral("imprimirButton"))->click();
                w->findChild<QPushButton*>(QStringLiteral("fecharButton"))->click();
            });
            print(nota);
            EXPECT_EQ(answers.answered(), 1);
        }
        EXPECT_EQ(markWhileShown, "<null>") << "marked before the preview was closed";
        EXPECT_EQ(fileWhileShown, "none");
        EXPECT_EQ(printed(), printFromPreview);
        EXPECT_EQ(PrintSession::usoInterno(nota), "I");
    }
}

// The set-up dialog of a component's first run offers the preview the layout switched on;
// cleared there, that close prints at once; Cancel prints nothing, shows no preview and the
// invoice is marked all the same. The dialog shows once per component.
TEST_P(ClientCounterpartTest, TheSetUpDialogDecidesThePreviewOfItsClose)
{
    const double nota = GetParam().printable;
    printer.setUnattended(false);

    printer.setTag(0);
    PrintSession::clearMark(nota);
    standOn(nota);
    bool offered = false;
    {
        ModalHelper answers;
        answers.next().call([&](QWidget* w) {
            EXPECT_STREQ(w->metaObject()->className(), "mavren::print::PrintSetupDialog");
            auto* preview = w->findChild<QCheckBox*>(QStringLiteral("visualizar"));
            offered = preview->isChecked();
            preview->setChecked(false);
            w->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        print(nota);
        EXPECT_EQ(answers.answered(), 1) << "a preview showed after the option was cleared";
    }
    EXPECT_TRUE(offered);
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_TRUE(printed());
    EXPECT_EQ(PrintSession::usoInterno(nota), "I");

    printer.setTag(0);
    PrintSession::clearMark(nota);
    removePage();
    standOn(nota);
    {
        ModalHelper answers;
        answers.next().call([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click(); });
        print(nota);
        EXPECT_EQ(answers.answered(), 1) << "a preview showed after Cancel";
    }
    EXPECT_EQ(printer.tag(), 1);
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(nota), "I");
}

// A database error while the report is open (the sales products are gone) reaches the caller;
// nothing is printed or marked and the engine is closed.
TEST_P(ClientCounterpartTest, ADatabaseErrorLeavesTheEngineClosedAndTheInvoiceUnmarked)
{
    const double nota = GetParam().printable;
    PrintSession::clearMark(nota);
    standOn(nota);
    PrintSession::exec("ALTER TABLE mavren_ven.produto RENAME TO produto_fora");
    bool raised = false;
    try {
        print(nota);
    } catch (const mavren::db::DatabaseError& e) {
        raised = true;
        EXPECT_NE(e.message().indexOf(QStringLiteral("produto")), -1) << e.what();
    }
    PrintSession::connection().rollback();
    PrintSession::exec("ALTER TABLE mavren_ven.produto_fora RENAME TO produto");
    EXPECT_TRUE(raised);
    EXPECT_FALSE(CharacterPrinter::isReportOpen());
    EXPECT_FALSE(printed());
    EXPECT_EQ(PrintSession::usoInterno(nota), "<null>");
}

// The invoice's own carrier prints whatever the form names; for an invoice without one, the
// carrier the form names prints.
TEST_P(ClientCounterpartTest, TheInvoicesOwnCarrierStandsBeforeTheFormsOne)
{
    standOn(4601);
    pickOnForm("sequencial_transportadora", 3);
    print(4601);
    EXPECT_TRUE(page().contains(QStringLiteral("Transportes Rodoviários Andorinha Ltda")));
    EXPECT_FALSE(page().contains(QStringLiteral("Expresso Oeste Cargas Ltda")));

    removePage();
    standOn(4603);
    pickOnForm("sequencial_transportadora", 3);
    print(4603);
    EXPECT_TRUE(page().contains(QStringLiteral("Expresso Oeste Cargas Ltda")));
    EXPECT_FALSE(page().contains(QStringLiteral("Transportes Rodoviários Andorinha Ltda")));
}

// The client is the one the form's row names, not the invoice's stored one.
TEST_P(ClientCounterpartTest, TheClientIsTheOneTheFormNames)
{
    standOn(4601);
    pickOnForm("codigo_cliente", 205);
    print(4601);
    EXPECT_TRUE(page().contains(QStringLiteral("Distribuidora de Carnes Nobres")));
    EXPECT_FALSE(page().contains(QStringLiteral("Supermercados Bom Preço Ltda")));
}

class HostInvoiceFormTest : public mavren::test::HostFormPrintTest {};

// The layouts reach the form's members by name: its query's row and the rural property it shows.
TEST_F(HostInvoiceFormTest, GivesTheRowAndTheRuralPropertyTheFormShows)
{
    standOn(4013);
    const HostInvoiceForm shown(&form, 4013);
    EXPECT_EQ(&shown.invoiceQuery(), form.Q_Nota_Entrada);
    EXPECT_EQ(shown.number(QStringLiteral("codigo_fornecedor")), 102);
    EXPECT_EQ(shown.number(QStringLiteral("sequencial_transportadora")), 2);
    EXPECT_EQ(shown.idPropriedadeRural(), 1);
    form.setIdPropriedadeRural(2);
    EXPECT_EQ(shown.idPropriedadeRural(), 2);

    standOn(4603);
    EXPECT_EQ(HostInvoiceForm(&form, 4603).number(QStringLiteral("sequencial_transportadora")), 0) << "empty gives 0";
}

// The carrier condition stays one OR in WHERE: the invoice's own carrier, or the form's one for
// an invoice without; only the nature of operation becomes an outer join.
TEST(ClientCounterpartStatements, TheCarrierConditionStaysInWhere)
{
    const auto& translation = mavren::sql::translate(clientCounterpartMasterSql().join(u'\n').toStdString());
    ASSERT_EQ(translation.statements.size(), 1u);
    const QString sql = QString::fromStdString(translation.statements.front().text).simplified();
    const qsizetype where = sql.lastIndexOf(QStringLiteral(" WHERE "));
    ASSERT_GE(where, 0) << sql.toStdString();
    const QString from = sql.mid(sql.indexOf(QStringLiteral(" FROM ")), where - sql.indexOf(QStringLiteral(" FROM ")));
    EXPECT_EQ(from.count(QStringLiteral(" JOIN ")), 1) << from.toStdString();
    EXPECT_TRUE(from.contains(QStringLiteral("LEFT JOIN MAVREN_MAT.NATUREZA_OPERACAO"), Qt::CaseInsensitive))
        << from.toStdString();
    const QString condition = sql.mid(where);
    EXPECT_TRUE(condition.contains(QStringLiteral(
        "( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR "
        "( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and (TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = $")))
        << condition.toStdString();
    EXPECT_EQ(translation.statements.front().params,
              (std::vector<std::string>{"CODIGO_CLIENTE", "sequencial_nota_entrada", "TRANSPORTADORA"}));
}

// The observations' own lines: split at CR, LF or CR LF, kept as they are when they fit.
TEST(ClientCounterpartObservations, SplitAtEachKindOfLineBreak)
{
    const std::vector<std::pair<QString, QStringList>> cases{
        {QString(), {}},
        {QStringLiteral("uma linha"), {QStringLiteral("uma linha")}},
        {QStringLiteral("a\r\nb\rc\nd"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("a\n"), {QStringLiteral("a")}}, // no line after the last break
        {QStringLiteral("a\r\n\r\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QStringLiteral("a\n\rb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}}, // LF CR: two breaks
        {QStringLiteral("\n"), {QString()}},
        {QStringLiteral("  recuada  \tfim "), {QStringLiteral("  recuada  \tfim ")}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(observationLines(text, 80), lines) << text.toStdString();
}

// A line longer than the room from the observations' column to the form's edge goes on over
// further lines, after its last blank that fits or, without one, at the width: nothing of it is
// cut off.
TEST(ClientCounterpartObservations, ALineWiderThanTheFormGoesOnOverFurtherLines)
{
    const std::vector<std::tuple<QString, int, QStringList>> cases{
        {QStringLiteral("abcdefghij"), 10, {QStringLiteral("abcdefghij")}},
        {QStringLiteral("abcdefghijk"), 10, {QStringLiteral("abcdefghij"), QStringLiteral("k")}},
        {QStringLiteral("0123456789012345678901234"),
         10,
         {QStringLiteral("0123456789"), QStringLiteral("0123456789"), QStringLiteral("01234")}},
        {QStringLiteral("um dois tres quatro"),
         10,
         {QStringLiteral("um dois"), QStringLiteral("tres"), QStringLiteral("quatro")}},
        {QStringLiteral("abcdefghij klm"),
         10,
         {QStringLiteral("abcdefghij"), QStringLiteral("klm")}}, // the blank at the width
        {QStringLiteral(" abcdefghijk"),
         10,
         {QStringLiteral(" abcdefghi"), QStringLiteral("jk")}}, // only a leading blank
        {QStringLiteral("primeira linha longa\nok"),
         10,
         {QStringLiteral("primeira"), QStringLiteral("linha"), QStringLiteral("longa"), QStringLiteral("ok")}},
    };
    for (const auto& [text, width, lines] : cases) {
        EXPECT_EQ(observationLines(text, width), lines) << text.toStdString();
        EXPECT_EQ(observationLines(text, width).join(QString()).remove(u' '), QString(text).remove(u' ').remove(u'\n'))
            << "nothing lost: " << text.toStdString();
    }
}

} // namespace
