#include "printing/layouts.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/host_invoice_form.h"
#include "printing/invoice_queries.h"
#include "printing/page_flow.h"
#include "printing/placements.h"
#include "printing/print_run.h"
#include "printing/self_numbering.h"

#include <memory>

namespace mavren::printing {

namespace {

using db::Query;
using print::CharacterPrinter;

// 12 characters per inch, 6 lines per inch, 66 lines of 166 columns, raw output on.
constexpr PageGeometry SapdorinGeometry{CharacterPrinter::Pitch12, 166, 66, CharacterPrinter::SixLinesPerInch};

// Pages of 14 item lines from line 22, a later page opening with the total carried in on line
// 23 (13 items below it). The observations' own lines, whole, from line 28 or, below more
// items, right after them, down to line 41 above the totals; what does not fit there goes on
// to the next page.
constexpr PageFlowRules Flow{
    .firstLine = 21,
    .lineAfterBreak = 22,
    .capacity = 14,
    .carryOut = {28, "A TRANSPORTAR....    ", CarriedTotalPattern},
    .carryIn = {1, "DE TRANSPORTE .....  ", MoneyPattern},
    .carriesZero = false,
    .observationColumn = 20,
    .firstObservationLine = 28,
    .lastObservationLine = 41,
    .lastItemGoesWithObservations = false,
};

constexpr FieldPlacement Header[] = {
    {2, 75, "XX", Literal},
    {7, 1, "DESCRICAO_NATUREZA_OPERACAO", AsRead.first(25)},
    {7, 33, "CODIGO_NATUREZA_OPERACAO"},
    {10, 2, "RAZAO_SOCIAL_CLIENTE"},
    {10, 63, "CGC_CLIENTE"},
    {10, 86, "DATA_EMISSAO"},
    {12, 2, "ENDERECO_CLIENTE"},
    {12, 48, "BAIRRO_CLIENTE"},
    {12, 73, "CEP_CLIENTE"},
    {12, 86, "DATA_ENTRADA", AsRead.first(10)},
    {14, 2, "CIDADE_CLIENTE"},
    {14, 45, "FONE_CLIENTE"},
    {14, 59, "UF_CLIENTE"},
    {14, 63, "INSCRICAO_ESTADUAL_CLIENTE"},
};

constexpr FieldPlacement Totals[] = {
    {42, 8, "BASE_ICMS", Money.padLeft(12)},
    {42, 24, "IMPOSTO_ICMS", Money.padLeft(11)},
    {42, 50, "0,00", Literal},
    {42, 70, "0,00", Literal},
    {42, 80, "TOTAL_PRODUTOS", Money.padLeft(16)},
    {44, 8, "FRETE", Money.padLeft(12)},
    {44, 24, "0,00", Literal},
    {44, 50, "0,00", Literal},
    {44, 70, "0,00", Literal},
    {44, 80, "VALOR_TOTAL", Money.padLeft(16)},
    {47, 4, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {47, 58, "TIPO_FRETE"},
    {47, 75, "CGC_TRANSPORTADORA"},
    {49, 4, "ENDERECO_TRANSPORTADORA"},
    {49, 48, "CIDADE_TRANSPORTADORA"},
    {49, 71, "UF_TRANSPORTADORA"},
    {49, 75, "INSCRICAO_ESTADUAL_TRANSP"},
    {51, 10, "QUANTIDADE_VOLUMES"},
    {51, 20, "ESPECIE_VOLUMES"},
    {51, 72, "Peso_Bruto", number(WeightPattern).padLeft(11)},
    {51, 85, "Peso_Liquido", number(WeightPattern).padLeft(11)},
};

// In the boxes of the totals, the carrier and the volumes of every page but the last.
constexpr FieldPlacement AsteriskFiller[] = {
    {42, 8, "******", Literal},
    {42, 24, "******", Literal},
    {42, 50, "******", Literal},
    {42, 70, "******", Literal},
    {42, 82, "******", Literal},
    {44, 8, "******", Literal},
    {44, 24, "******", Literal},
    {44, 50, "******", Literal},
    {44, 70, "******", Literal},
    {44, 82, "******", Literal},
    {47, 4, "****************", Literal},
    {47, 58, "***", Literal},
    {47, 60, "********", Literal},
    {47, 75, "***", Literal},
    {49, 4, "****************", Literal},
    {49, 48, "****************", Literal},
    {49, 71, "***", Literal},
    {49, 75, "*********", Literal},
    {51, 10, "***", Literal},
    {51, 20, "*****", Literal},
    {51, 72, "*******", Literal},
    {51, 85, "*******", Literal},
};

constexpr ItemColumn Item[] = {
    {1, "CODIGO_MATERIAL", AsRead.padLeft(5)},
    {7, "NOME", AsRead.first(35)},
    {48, "CODIGO_SITUACAO_TRIBUTARIA"},
    {52, "UNIDADE_ENTRADA"},
    {55, "QUANTIDADE_UND", Quantity.padLeft(6)},
    {65, "VALOR_UNITARIO", number(UnitValuePattern).padLeft(10)},
    {79, "VALOR_TOTAL", number(ItemTotalPattern).padLeft(11)},
    {91, "ALIQUOTA_ICMS", number(PercentPattern, ShortNullPercentPattern).padLeft(6)},
};

std::unique_ptr<Query> openMaster(QObject* owner, double sequence, const HostInvoiceForm& form)
{
    auto master = newInvoiceQuery(owner, clientMasterSql(ClientMaster::Sapdorin));
    bindClientAndCarrier(*master, sequence, form);
    master->open();
    master->first();
    return master;
}

std::unique_ptr<Query> openItems(QObject* owner, Query& master)
{
    auto items = newInvoiceQuery(owner, selfNumberedItemSql(QString(), false, true));
    items->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setAsFloat(fieldNumber(master, "sequencial_nota_entrada"));
    items->paramByName(QStringLiteral("UF")).setAsString(fieldText(master, "uf_cliente"));
    items->open();
    return items;
}

// Numbered, marked and committed before the items are read and any line is placed (the plan
// always fits: what a page cannot hold goes on to the next); the form carries the number
// pre-printed, so it is stored and not printed.
PlacedInvoice printInvoice(CharacterPrinter& rd, QObject* owner, const HostInvoiceForm& form, Query& master)
{
    const double number = selfNumberedInvoice(form, master, SelfNumbering{});
    auto items = openItems(owner, master);
    const QStringList observations = observationLines(fieldText(master, "observacoes_corpo"),
                                                      SapdorinGeometry.columnsFrom(Flow.observationColumn));
    const PagePlan plan = planPages(Flow, itemTotals(*items), observations);

    const Row row(master);
    const Row item(*items);
    placeFields(rd, row, Header);
    placePages(rd, Flow, plan, *items, observations,
               {
                   .header = [&](int) { placeFields(rd, row, Header); },
                   .pageClosed = [&] { placeFields(rd, row, AsteriskFiller); },
                   .item = [&](int line) { printItemLine(rd, item, line, Item); },
               });
    placeFields(rd, row, Totals);
    return {.marking = Marking::Numbered, .number = number, .previousNumber = {}};
}

} // namespace

void printSapdorinInvoice(QObject* owner, CharacterPrinter* printer, double sequence)
{
    CharacterPrinter& rd = printComponent(printer);
    const HostInvoiceForm form(owner, sequence);
    runLayout(printer, sequence,
              {
                  .geometry = SapdorinGeometry,
                  .setup = SetupDialog::AfterOpen,
                  .closing = Closing::AfterInvoices,
                  .marking = Marking::Numbered,
                  .markingSql = {},
                  .openMaster = [&] { return openMaster(owner, sequence, form); },
                  .printInvoice = [&](Query& master) { return printInvoice(rd, owner, form, master); },
              });
}

} // namespace mavren::printing
