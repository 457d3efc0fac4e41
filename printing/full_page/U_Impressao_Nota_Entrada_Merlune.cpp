/*
 * Prints the Merlune full-page form through printFullPageForm, from one form description built on
 * first use. Two hooks are added to the shared flow. printTypeMark runs before the header and
 * reads the company's sales parameters to decide on the "XX" mark. printInstalments joins every
 * instalment into one text at a fixed line. The header leaves out the foot number, the district
 * and the time, and the totals box adds the invoice number at the foot of the page.
 */
#include "printing/full_page/U_Impressao_Nota_Entrada_Merlune.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

const QString NoTag;
// The line and column where the joined instalment text starts.
constexpr int InstalmentLine = 24;
constexpr int InstalmentColumn = 9;

// The raw output switch stays as the host set it.
constexpr PageGeometry MerluneGeometry{CharacterPrinter::Pitch20, 170, 72, CharacterPrinter::SixLinesPerInch, false};

constexpr auto Header = invoiceHeader({Omitted, at(7, 150), Omitted, at(14, 8), at(14, 52), at(17, 9), at(17, 115),
                                       at(17, 150), at(19, 9), Omitted, at(19, 128), at(19, 150), at(21, 9), at(21, 70),
                                       at(21, 98), at(21, 120), Omitted},
                                      {.numberStyle = print::Cpi12});

// Every value prints, zero included.
constexpr ItemColumn Items[] = {
    {6, "CODIGO_MATERIAL"},
    {18, "DESCRICAO", First40},
    {91, "CODIGO_SITUACAO_TRIBUTARIA"},
    {99, "UNIDADE_ENTRADA"},
    {110, "QUANTIDADE_UND", Quantity},
    {122, "VALOR_UNITARIO", MoneyPadded},
    {148, "VALOR_TOTAL", MoneyPadded},
    {159, "ALIQUOTA_ICMS", RateHundredths},
};

constexpr auto Totals = totalsBox({at(45, 26),  at(45, 60),  at(45, 90),  at(45, 120), at(45, 148), at(47, 26),
                                   at(47, 60),  at(47, 90),  at(47, 120), at(47, 148), at(50, 9),   at(50, 92),
                                   at(50, 103), at(50, 138), at(52, 9),   at(52, 79),  at(52, 122), at(52, 138),
                                   at(54, 20),  at(54, 34),  at(54, 130), at(54, 152)},
                                  std::array{FieldPlacement{68, 107, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12}});

// The form carries the mark "XX" for the companies whose sales parameter IMPRIME_TIPO_NOTA is
// 2 or 3.
void printTypeMark(CharacterPrinter& rd, db::Query& master, QObject* owner)
{
    // The parameters are opened anew for each print, keyed by the CODIGO_EMPRESA read from the
    // master row.
    auto parameters = newInvoiceQuery(
        owner, {QStringLiteral("SELECT * FROM MAVREN_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    parameters->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(fieldNumber(master, "CODIGO_EMPRESA"));
    parameters->open();
    // A company with no parameters row gets no mark.
    if (parameters->isEmpty())
        return;
    const db::Field& type = parameters->fieldByName(QStringLiteral("IMPRIME_TIPO_NOTA"));
    // A null parameter counts as no mark. Any value other than 2 or 3, such as 1, prints nothing.
    if (!type.isNull() && (type.asFloat() == 2 || type.asFloat() == 3))
        rd.print(8, 119, QStringLiteral("XX"));
}

// Every instalment as number, due date and value, one after another on one line.
void printInstalments(CharacterPrinter& rd, db::Query& instalments)
{
    const QString separator = QStringLiteral(" - ");
    QString text;
    // The loop starts at first(), so it does not depend on where the cursor was left. With no
    // instalments nothing is added, and an empty text is printed at the instalment position.
    for (instalments.first(); !instalments.eof(); instalments.next()) {
        const Row row(instalments);
        // Within an instalment, " - " separates its number, due date and value formatted as Money.
        text += row.text("NUMERO_TITULO") + separator + row.text("DATA_VENCIMENTO") + separator
            + formatted(row, "VALOR", Money);
    }
    rd.print(InstalmentLine, InstalmentColumn, text);
}

const FullPageForm& merluneForm()
{
    static const FullPageForm form{
        .geometry = MerluneGeometry,
        .setup = SetupDialog::AfterOpenAndFirstUseAtClose,
        .master = {.tag = NoTag},
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = NoTag, .plainUnitPrice = true}),
        .markingSql = markingBlockSql({.tag = NoTag, .aligned = true}),
        .header = Header,
        .instalments = printInstalments,
        .firstItemLine = 28,
        .items = Items,
        .observations = {.pieces = {.gap = 0, .column = 7, .width = 80}, .line = 41, .asStored = true},
        .itemLimit = 13,
        .totals = Totals,
        .beforeHeader = printTypeMark,
    };
    return form;
}

} // namespace

void printMerluneInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    // The Merlune form has no company split, so every company prints on this one form.
    printFullPageForm(merluneForm(), owner, printer, sequence);
}

} // namespace mavren::printing
