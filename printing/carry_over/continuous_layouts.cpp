/*
 * Holds the tables of four continuous forms and the entry points that hand each table to
 * printContinuousForm. Each form pairs a page geometry, a header line and an item capacity with
 * compile-time tables: header, item columns, totals box and asterisk boxes. The asterisk tables
 * come from asterisks(), which turns a line, a column and a star count into a literal placement.
 * Three of the forms share one list of companies whose invoices are printed by other layouts; the
 * first form dispatches none.
 */
#include "printing/carry_over/continuous_form.h"
#include "printing/layouts.h"

#include "platform/print/character_printer.h"
#include "printing/form_boxes.h"

namespace mavren::printing {

namespace {

using print::CharacterPrinter;

// The boxes of a page that is not the last: eight asterisks unless a box is shorter.
constexpr const char* Stars = "********";
// Must equal the length of Stars, because asterisks() counts back from it to find where a shorter
// box's stars begin.
constexpr int StarsLength = 8;

// A box in a form's asterisk table; stars defaults to the full eight, and every table here uses 1,
// 2, 5 or 8.
struct StarredBox {
    int line;
    int column;
    int stars = StarsLength;
};

// Each box points into the tail of the same literal instead of holding its own text. A box with
// stars 2 starts at Stars + 6 and prints "**"; a default box starts at Stars + 0 and prints all
// eight.
template <std::size_t N> constexpr std::array<FieldPlacement, N> asterisks(const StarredBox (&boxes)[N])
{
    // The value-initialised array lets the loop fill it inside a constant expression.
    std::array<FieldPlacement, N> table{};
    for (std::size_t i = 0; i < N; ++i)
        table[i] = {boxes[i].line, boxes[i].column, Stars + (StarsLength - boxes[i].stars), Literal};
    return table;
}

// ---- Telvuna Pirsoke ---------------------------------------------------------------------------

constexpr auto TelvunaHeader = invoiceHeader(
    {at(3, 126), at(2, 147), at(83, 147), at(9, 1), at(9, 61), at(12, 1), at(12, 108), at(12, 142), at(14, 1),
     at(14, 84), at(14, 120), at(14, 142), at(16, 1), at(16, 72), at(16, 101), at(16, 107), at(16, 142)},
    {.numberStyle = print::Cpi12 | print::Bold, .footNumberStyle = print::Cpi12, .natureStyle = print::Cpi17});

constexpr auto TelvunaItems = itemLine({2, 11, 79, 86, 105, 137, 149});

// The totals box takes 22 positions: two rows of five, then three rows of four.
constexpr auto TelvunaTotals = totalsBox({at(59, 17),  at(59, 45),  at(59, 83),  at(59, 115), at(59, 145), at(61, 17),
                                          at(61, 45),  at(61, 83),  at(61, 115), at(61, 145), at(64, 3),   at(64, 101),
                                          at(64, 107), at(64, 135), at(66, 3),   at(66, 76),  at(66, 129), at(66, 135),
                                          at(68, 11),  at(68, 27),  at(68, 123), at(68, 149)});

// The asterisk boxes are listed on their own and need not pair up with the totals: this table has
// 23 boxes against the 22 totals positions above.
constexpr auto TelvunaAsterisks = asterisks({{59, 17},  {59, 50},    {59, 82},    {59, 115},    {59, 150},    {61, 17},
                                             {61, 50},  {61, 115},   {61, 150},   {64, 3},      {64, 101, 1}, {64, 107},
                                             {64, 135}, {66, 3},     {66, 76},    {66, 129, 2}, {66, 135},    {68, 5},
                                             {68, 27},  {68, 55, 5}, {68, 76, 5}, {68, 125},    {68, 150}});

// The counterpart and the total once more at the foot of the last page.
constexpr FieldPlacement TelvunaFooter[] = {
    {83, 35, "RAZAO_SOCIAL_FORNECEDOR", AsRead.after("Cliente: ").first(60)},
    {83, 100, "VALOR_TOTAL", Money.after("Valor Total: ")},
};

const ContinuousForm TelvunaForm{
    .geometry = {CharacterPrinter::Pitch20, 165, 88, CharacterPrinter::EightLinesPerInch},
    .headerLine = 23,
    .capacity = 32,
    .observationColumn = 11,
    .dispatched = {},
    .header = TelvunaHeader,
    .items = TelvunaItems,
    .totals = TelvunaTotals,
    .asterisks = TelvunaAsterisks,
    .footer = TelvunaFooter,
};

// ---- Vesparo plants ----------------------------------------------------------------------------

constexpr CompanyLayout VesparoPlants[] = {
    {4, printPlembaInvoice},
    {5, printFosselInvoice},
};

// ---- Vesparo continuous ------------------------------------------------------------------------

constexpr auto ContinuoHeader = invoiceHeader({at(3, 122), at(4, 147), at(84, 147), at(10, 2), at(10, 55), at(13, 2),
                                               at(13, 104), at(13, 150), at(15, 2), Omitted, at(15, 119), at(15, 150),
                                               at(17, 2), at(17, 64), at(17, 93), at(17, 103), at(17, 150)});

constexpr auto ContinuoItems = itemLine({2, 14, 89, 100, 120, 140, 153});

constexpr auto ContinuoTotals = totalsBox({at(57, 17),  at(57, 50),  at(57, 85),  at(57, 115), at(57, 145), at(59, 17),
                                           at(59, 50),  at(59, 85),  at(59, 115), at(59, 145), at(63, 3),   at(63, 99),
                                           at(63, 107), at(63, 133), at(65, 2),   at(65, 96),  at(65, 126), at(65, 133),
                                           at(67, 11),  at(67, 23),  at(67, 125), at(67, 149)});

constexpr auto ContinuoAsterisks = asterisks({{57, 17},  {57, 50},  {57, 85},  {57, 115}, {57, 145},    {59, 17},
                                              {59, 50},  {59, 85},  {59, 115}, {59, 145}, {63, 2},      {63, 99, 1},
                                              {63, 107}, {63, 133}, {65, 2},   {65, 96},  {65, 126, 2}, {65, 133},
                                              {67, 5},   {67, 23},  {67, 126}, {67, 151}});

const ContinuousForm ContinuoForm{
    .geometry = {CharacterPrinter::Pitch20, 160, 88, CharacterPrinter::EightLinesPerInch},
    .headerLine = 27,
    .capacity = 25,
    .observationColumn = 11,
    .dispatched = VesparoPlants,
    .header = ContinuoHeader,
    .items = ContinuoItems,
    .totals = ContinuoTotals,
    .asterisks = ContinuoAsterisks,
};

// ---- Vesparo Yendral ---------------------------------------------------------------------------

constexpr auto YendralHeader = invoiceHeader({at(3, 122), at(1, 147), at(81, 147), at(9, 2), at(9, 48), at(13, 3),
                                              at(13, 104), at(13, 150), at(16, 3), Omitted, at(16, 119), at(16, 150),
                                              at(19, 3), at(19, 66), at(19, 95), at(19, 103), at(19, 150)},
                                             {.natureStyle = print::Cpi20});

constexpr auto YendralItems = itemLine({1, 10, 75, 79, 88, 110, 132});

constexpr auto YendralTotals = totalsBox({at(53, 18), at(53, 45),  at(53, 80),  at(53, 110), at(53, 145), at(56, 19),
                                          at(56, 45), at(56, 80),  at(56, 110), at(56, 145), at(60, 3),   at(60, 92),
                                          at(60, 98), at(60, 135), at(62, 3),   at(62, 80),  at(62, 119), at(62, 133),
                                          at(65, 11), at(65, 23),  at(65, 117), at(65, 145)});

constexpr auto YendralAsterisks = asterisks({{53, 18}, {53, 45},  {53, 80},  {53, 110}, {53, 145},    {56, 19},
                                             {56, 45}, {56, 80},  {56, 110}, {56, 145}, {60, 2},      {60, 92, 1},
                                             {60, 98}, {60, 133}, {62, 3},   {62, 80},  {62, 119, 2}, {62, 133},
                                             {65, 5},  {65, 23},  {65, 117}, {65, 145}});

const ContinuousForm YendralForm{
    .geometry = {CharacterPrinter::Pitch20, 165, 88, CharacterPrinter::EightLinesPerInch},
    .headerLine = 27,
    .capacity = 24,
    .observationColumn = 10,
    .dispatched = VesparoPlants,
    .header = YendralHeader,
    .items = YendralItems,
    .totals = YendralTotals,
    .asterisks = YendralAsterisks,
};

// ---- Vesparo Ulmeth ----------------------------------------------------------------------------

constexpr auto UlmethHeader = invoiceHeader({at(2, 122), at(3, 147), at(83, 147), at(9, 3), at(9, 55), at(12, 3),
                                             at(12, 108), at(12, 150), at(14, 3), Omitted, at(14, 119), at(14, 150),
                                             at(16, 3), at(16, 64), at(16, 93), at(16, 103), at(16, 150)});

constexpr auto UlmethItems = itemLine({2, 14, 89, 61, 120, 140, 153});

// The invoice number once more under the volumes, on the last page only.
constexpr auto UlmethTotals = totalsBox({at(52, 19),  at(52, 50),  at(52, 85),  at(52, 115), at(52, 145), at(54, 19),
                                         at(54, 50),  at(54, 85),  at(54, 115), at(54, 145), at(58, 3),   at(58, 99),
                                         at(58, 107), at(58, 133), at(60, 2),   at(60, 100), at(60, 132), at(60, 138),
                                         at(62, 11),  at(62, 23),  at(62, 125), at(62, 149)},
                                        std::array{FieldPlacement{69, 108, "NOTA_ENTRADA", InvoiceNumber}});

constexpr auto UlmethAsterisks = asterisks({{52, 19},  {52, 50},  {52, 85},  {52, 115}, {52, 145},    {54, 19},
                                            {54, 50},  {54, 85},  {54, 115}, {54, 145}, {58, 2},      {58, 99, 1},
                                            {58, 107}, {58, 133}, {60, 2},   {60, 96},  {60, 126, 2}, {60, 133},
                                            {62, 5},   {62, 23},  {62, 125}, {62, 149}});

// Raw output off: the engine writes the pages to the printer port named in the component.
const ContinuousForm UlmethForm{
    .geometry = {CharacterPrinter::Pitch20, 165, 88, CharacterPrinter::EightLinesPerInch, true, false},
    .headerLine = 25,
    .capacity = 25,
    .observationColumn = 11,
    .dispatched = VesparoPlants,
    .header = UlmethHeader,
    .items = UlmethItems,
    .totals = UlmethTotals,
    .asterisks = UlmethAsterisks,
};

} // namespace

// Each entry point only selects its form's table; company dispatch, queries and page flow all live
// in printContinuousForm.
void printTelvunaPirsokeInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(TelvunaForm, owner, printer, sequence);
}

void printVesparoContinuousInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(ContinuoForm, owner, printer, sequence);
}

void printYendralInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(YendralForm, owner, printer, sequence);
}

void printUlmethInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    printContinuousForm(UlmethForm, owner, printer, sequence);
}

} // namespace mavren::printing
