/*
 * Describes three full-page invoice forms as data and hands them to the shared printFullPageForm.
 * Each form is a function-local static FullPageForm combining page geometry, statements built with
 * a comment tag, and placement tables for the header, instalment slots, items, observations and
 * totals. printVesparoInvoice passes printByCompany a table pairing 4 with printPlembaInvoice and
 * 5 with printFosselInvoice, plus a lambda that prints vesparoForm. The two other public functions
 * print their forms directly.
 */
#include "printing/layouts.h"

#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"
#include "printing/full_page/full_page_form.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

// Shared by all three forms as their itemLimit.
constexpr int ItemLimit = 20;

// The master statement of the three forms: the invoice's client and the time of printing.
MasterQueryForm master(const QString& tag)
{
    // Only these three fields are set; every other MasterQueryForm field keeps its default.
    return {.tag = tag, .entryTime = true, .clientCounterpart = true};
}

// Carried by every statement of vesparoForm and plembaForm; fosselForm uses FosselTag throughout
// instead.
const QString Tag = QStringLiteral("/*PRG#7783*/");
const QString FosselTag = QStringLiteral("/*PRG#7921*/");

// Each form is built on its first use, once the statement builders' own constants exist.

// ---- Vesparo ----------------------------------------------------------------------------------

constexpr auto VesparoHeader = invoiceHeader({at(6, 116), at(4, 117), Omitted, at(12, 1), at(12, 51), at(16, 1),
                                              at(16, 96), at(16, 140), at(19, 1), Omitted, at(19, 112), at(19, 140),
                                              at(21, 1), at(21, 61), at(21, 89), at(21, 96), at(21, 140)});

constexpr InstalmentSlot VesparoSlots[] = {
    {27, 101, 123, 145},
    {28, 101, 123, 145},
    {29, 101, 123, 145},
};

// Seven item columns, all in ascending order.
constexpr auto VesparoItems = itemLine({1, 11, 84, 97, 113, 135, 149});

// 22 positions, as in the other two totals boxes; this form adds no extra FieldPlacement for
// NOTA_ENTRADA.
constexpr auto VesparoTotals = totalsBox({at(56, 19),  at(56, 50),  at(56, 85),  at(56, 115), at(56, 145), at(59, 19),
                                          at(59, 50),  at(59, 85),  at(59, 115), at(59, 145), at(63, 2),   at(63, 95),
                                          at(63, 100), at(63, 126), at(65, 2),   at(65, 90),  at(65, 120), at(65, 126),
                                          at(68, 11),  at(68, 20),  at(68, 120), at(68, 146)});

const FullPageForm& vesparoForm()
{
    // The only form with a words entry; it has no reprint line and no lastItemAreaLine.
    static const FullPageForm form{
        .geometry = {CharacterPrinter::Pitch20, 160, 86, CharacterPrinter::EightLinesPerInch},
        .master = master(Tag),
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = Tag}),
        .markingSql = markingBlockSql({.tag = Tag}),
        .header = VesparoHeader,
        .words = {.line = 27, .column = 14, .pieces = 3, .slotsFollow = true},
        .instalmentSlots = VesparoSlots,
        .firstItemLine = 33,
        .items = VesparoItems,
        .observations = {.pieces = {.gap = 1, .column = 11, .width = 80}},
        .itemLimit = ItemLimit,
        .totals = VesparoTotals,
    };
    return form;
}

// ---- Plemba -----------------------------------------------------------------------------------

constexpr auto PlembaHeader = invoiceHeader({at(3, 100), at(3, 120), Omitted, at(8, 5), at(8, 48), at(11, 5),
                                             at(11, 92), at(11, 123), at(13, 5), Omitted, at(13, 104), at(13, 123),
                                             at(15, 5), at(15, 61), at(15, 83), at(15, 92), at(15, 123)});

// Left and right slots of lines 17 and 18, then the right slot of line 19; Fossel has the
// first four.
constexpr InstalmentSlot PlantSlots[] = {
    {17, 12, 38, 57}, {17, 79, 104, 123}, {18, 12, 38, 57}, {18, 79, 104, 123}, {19, 79, 104, 123},
};

constexpr auto PlembaItems = itemLine({9, 16, 82, 91, 104, 122, 134});

constexpr auto PlembaTotals = totalsBox(
    {at(43, 21),  at(43, 46),  at(43, 75), at(43, 101), at(43, 126), at(45, 21),  at(45, 46), at(45, 75),
     at(45, 101), at(45, 126), at(48, 5),  at(48, 89),  at(48, 92),  at(48, 120), at(50, 5),  at(50, 74),
     at(50, 102), at(50, 120), at(52, 11), at(52, 32),  at(52, 100), at(52, 120)},
    std::array{FieldPlacement{66, 118, "NOTA_ENTRADA", InvoiceNumber, print::Expanded}});

// Five columns from the item record, printed on reprintLine 72; only this form has them.
constexpr ItemColumn PlembaReprint[] = {
    {9, "CODIGO_MATERIAL"},
    {17, "DESCRICAO", First40},
    {101, "QUANTIDADE_UND", Quantity, true},
    {108, "VALOR_UNITARIO", MoneyPadded, true},
    {122, "VALOR_TOTAL", MoneyPadded, true},
};

// Shared by plembaForm and fosselForm.
constexpr PageGeometry PlantGeometry{CharacterPrinter::Pitch20, 150, 96, CharacterPrinter::EightLinesPerInch};
constexpr ObservationPieces PlantObservations{.gap = 1, .column = 16, .width = 122};

const FullPageForm& plembaForm()
{
    static const FullPageForm form{
        .geometry = PlantGeometry,
        .master = master(Tag),
        .instalmentSql = instalmentQuerySql(),
        .itemSql = itemQuerySql({.tag = Tag}),
        .markingSql = markingBlockSql({.tag = Tag}),
        .header = PlembaHeader,
        .instalmentSlots = PlantSlots,
        .firstItemLine = 22,
        .items = PlembaItems,
        .observations = {.pieces = PlantObservations},
        .itemLimit = ItemLimit,
        .totals = PlembaTotals,
        .reprintLine = 72,
        .reprint = PlembaReprint,
    };
    return form;
}

// ---- Fossel -----------------------------------------------------------------------------------

constexpr auto FosselHeader = invoiceHeader({at(2, 85), at(2, 120), Omitted, at(7, 5), at(7, 47), at(10, 5), at(11, 88),
                                             at(11, 123), at(12, 5), at(13, 81), at(13, 104), at(13, 123), at(14, 5),
                                             at(15, 61), at(15, 81), at(15, 92), at(15, 123)});

// The third column (87) sits right of the fourth (72), unlike the ascending order in the other two
// item lines.
constexpr auto FosselItems = itemLine({6, 16, 87, 72, 100, 118, 133});

constexpr auto FosselTotals = totalsBox(
    {at(39, 21),  at(39, 46),  at(39, 75), at(39, 101), at(39, 126), at(41, 21),  at(41, 46), at(41, 75),
     at(41, 101), at(41, 126), at(44, 5),  at(45, 89),  at(45, 92),  at(45, 118), at(46, 5),  at(47, 74),
     at(47, 102), at(47, 120), at(48, 11), at(48, 32),  at(49, 100), at(49, 120)},
    std::array{FieldPlacement{64, 118, "NOTA_ENTRADA", InvoiceNumber, print::Expanded}});

// Every statement carries the plant's own tag, the instalment statement's included. The form
// does not turn pages and its totals start on line 39, while the item limit would let twenty
// lines from line 21 reach line 40: an invoice whose items and observations pass line 38 is
// refused.
const FullPageForm& fosselForm()
{
    static const FullPageForm form{
        .geometry = PlantGeometry,
        .master = master(FosselTag),
        .instalmentSql = instalmentQuerySql(FosselTag),
        .itemSql = itemQuerySql({.tag = FosselTag}),
        .markingSql = markingBlockSql({.tag = FosselTag}),
        .header = FosselHeader,
        .instalmentSlots = std::span(PlantSlots).first(4),
        .firstItemLine = 21,
        .items = FosselItems,
        .observations = {.pieces = PlantObservations},
        .itemLimit = ItemLimit,
        .lastItemAreaLine = 38,
        .totals = FosselTotals,
    };
    return form;
}

} // namespace

// Prints plembaForm directly, without a company lookup.
void printPlembaInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(plembaForm(), owner, printer, sequence);
}

// Prints fosselForm directly, without a company lookup.
void printFosselInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printFullPageForm(fosselForm(), owner, printer, sequence);
}

// The lambda takes the same three arguments as the paired functions and prints vesparoForm.
void printVesparoInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printByCompany(owner, printer, sequence, companyQuerySql(), {{4, printPlembaInvoice}, {5, printFosselInvoice}},
                   [](QObject* o, CharacterPrinter* p, double s) { printFullPageForm(vesparoForm(), o, p, s); });
}

} // namespace mavren::printing
