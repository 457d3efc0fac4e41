/*
 * Holds the Nadrumel firm's two full-page forms, the company-3 form and the main form. Each is a
 * function-local static built on first use, and both share one page of 160 columns and 86 lines at
 * 8 lines per inch. printCompany3Apart reads the invoice's company through companyQuerySql and
 * hands it to printByCompany. That sends company 3 to the company-3 form and any other company to
 * the routine the caller gives. printNadrumelInvoice gives the main form, and the Kelmo form gives
 * its own copy of the main form, reached through nadrumelMainForm.
 */
#include "printing/full_page/U_Impressao_Nota_Entrada_Nadrumel.h"

#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

// These tags go into the statements. The company-3 statements and the item statement of both forms
// carry one text, and the main form's master and marking statements carry the other.
const QString Company3Tag = QStringLiteral("/*PRG#7783*/");
const QString MainTag = QStringLiteral("/*PRG#7873*/");
const QString ItemTag = QStringLiteral("/*PRG#7783*/");
// Both forms accept up to 20 items.
constexpr int ItemLimit = 20;
// The company code that printByCompany matches against the invoice's company.
constexpr int Company3 = 3;

// Each form is built on its first use, once the statement builders' own constants exist.
constexpr PageGeometry NadrumelGeometry{CharacterPrinter::Pitch20, 160, 86, CharacterPrinter::EightLinesPerInch};

// ---- Company 3 --------------------------------------------------------------------------------

// The nature's code at column 1 and its name from column 6 of the same line.
constexpr auto Company3Header = invoiceHeader({at(7, 116), at(5, 116), Omitted, at(12, 6), at(12, 1), at(15, 1),
                                               at(15, 96), at(15, 136), at(17, 1), Omitted, at(17, 112), at(17, 136),
                                               at(19, 1), at(19, 63), at(19, 89), at(19, 96), Omitted});

// Line 22 also holds the amount in words, from column 58.
constexpr InstalmentSlot Company3Slots[] = {
    {22, 1, 40, 22},
    {23, 1, 40, 22},
};

// Besides the shared item columns, this form prints the fiscal classification at column 65 and the
// tax situation at column 70. Entries marked true print only when their value is greater than 0.
constexpr ItemColumn Company3Items[] = {
    {1, "CODIGO_MATERIAL"},
    {11, "DESCRICAO", First40},
    {65, "CODIGO_CLASSIFICACAO"},
    {70, "CODIGO_SITUACAO_TRIBUTARIA"},
    {77, "UNIDADE_ENTRADA"},
    {87, "QUANTIDADE_UND", Quantity, true},
    {97, "VALOR_UNITARIO", MoneyPadded, true},
    {119, "VALOR_TOTAL", MoneyPadded, true},
    {131, "ALIQUOTA_ICMS", Rate, true},
};

// Compared with the main form's box, the lines sit 9 to 10 lines lower and the columns are
// shifted.
constexpr auto Company3Totals = totalsBox({at(66, 19), at(66, 48),  at(66, 77),  at(66, 104), at(66, 133), at(68, 19),
                                           at(68, 48), at(68, 77),  at(68, 104), at(68, 133), at(71, 2),   at(71, 85),
                                           at(71, 90), at(71, 126), at(73, 2),   at(73, 90),  at(73, 105), at(73, 126),
                                           at(75, 11), at(75, 20),  at(75, 106), at(75, 133)});

// Only the first 80 characters of the words print; the item statement adds the fiscal
// classification.
const FullPageForm& company3Form()
{
    static const FullPageForm form{
        .geometry = NadrumelGeometry,
        .master = {.tag = Company3Tag},
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = ItemTag, .classificationCode = true}),
        .markingSql = markingBlockSql({.tag = Company3Tag}),
        .header = Company3Header,
        .words = {.line = 22, .column = 58, .pieces = 1},
        .instalmentSlots = Company3Slots,
        .firstItemLine = 30,
        .items = Company3Items,
        .observations = {.pieces = {.gap = 0, .column = 11, .width = 80}},
        .itemLimit = ItemLimit,
        .totals = Company3Totals,
    };
    return form;
}

// ---- Main -------------------------------------------------------------------------------------

constexpr auto MainHeader = invoiceHeader({Omitted, at(6, 113), Omitted, at(14, 12), at(14, 56), at(18, 12),
                                           at(18, 101), at(18, 140), at(20, 12), Omitted, at(20, 112), at(20, 140),
                                           at(23, 12), at(23, 65), at(23, 91), at(23, 98), Omitted});

// Columns, in order: code 12, description 22, unit 91, quantity 96, unit price 109, total 133,
// rate 147.
constexpr auto MainItems = itemLine({12, 22, 91, 96, 109, 133, 147});

constexpr auto MainTotals = totalsBox({at(57, 23),  at(57, 52),  at(57, 83),  at(57, 111), at(57, 141), at(59, 23),
                                       at(59, 52),  at(59, 83),  at(59, 111), at(59, 141), at(63, 12),  at(63, 93),
                                       at(63, 100), at(63, 126), at(65, 12),  at(65, 85),  at(65, 118), at(65, 124),
                                       at(68, 15),  at(68, 38),  at(68, 120), at(68, 141)});

const FullPageForm& mainForm()
{
    // The main form has no instalment statement, slots or amount in words. Its observations start
    // at column 22, are 133 characters wide and leave a gap of 1.
    static const FullPageForm form{
        .geometry = NadrumelGeometry,
        .master = {.tag = MainTag, .tagAfterSelect = true},
        .itemSql = itemQuerySql({.tag = ItemTag}),
        .markingSql = markingBlockSql({.tag = MainTag, .aligned = true}),
        .header = MainHeader,
        .firstItemLine = 29,
        .items = MainItems,
        .observations = {.pieces = {.gap = 1, .column = 22, .width = 133}},
        .itemLimit = ItemLimit,
        .totals = MainTotals,
    };
    return form;
}

void printMainForm(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(mainForm(), owner, printer, sequence);
}

// The company-3 form, whatever the invoice's company.
void printCompany3Form(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(company3Form(), owner, printer, sequence);
}

} // namespace

// Returns the static itself. The Kelmo form copies it, so any change to mainForm() also reaches
// the Kelmo form.
const FullPageForm& nadrumelMainForm()
{
    return mainForm();
}

void printCompany3Apart(QObject* owner, CharacterPrinter* printer, double sequence, LayoutRoutine otherwise)
{
    // The map has one entry, so company 3 is the only company taken apart. Every other code,
    // including one not found, goes to `otherwise` as printByCompany handles it.
    printByCompany(owner, printer, sequence, companyQuerySql({.tag = QString(), .aligned = true}),
                   {{Company3, printCompany3Form}}, otherwise);
}

void printNadrumelInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    // Company 3 on the company-3 form, every other company on this firm's main form.
    printCompany3Apart(owner, printer, sequence, printMainForm);
}

} // namespace mavren::printing
