/*
 * Prints one invoice in a full-page layout whose counterpart is the client named by the host's
 * invoice form. That form is built from owner and sequence before the run starts. The master
 * statement is prepared, bound with the client and carrier taken from the form, and only then
 * opened. runLayout then places the header, the item lines, the observation lines and the foot,
 * closes once per invoice and marks the invoice after the close. The items come from a statement
 * of this file's own, ordered by material name.
 */
#include "printing/client_counterpart/client_counterpart_run.h"

#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "printing/host_invoice_form.h"
#include "printing/invoice_queries.h"
#include "printing/print_run.h"

namespace mavren::printing {

namespace {

const QString Tag = QStringLiteral("/*PRG #7653*/");

// Built again on each call, with the tag written into the text; Tag itself is used only for the
// marking statement.
QStringList itemSql()
{
    return {
        QStringLiteral("SELECT /*PRG #7653*/ I.QUANTIDADE_UND,"),
        QStringLiteral("       I.UNIDADE_ENTRADA,"),
        QStringLiteral("       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("       I.VALOR_TOTAL,"),
        QStringLiteral("       M.CODIGO_MATERIAL,"),
        QStringLiteral("       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,"),
        QStringLiteral("       C.CODIGO_NCM,"),
        QStringLiteral("       C.CODIGO_CLASSIFICACAO,"),
        QStringLiteral("       I.CODIGO_SITUACAO_TRIBUTARIA,"),
        QStringLiteral("       0 DESCONTO,"),
        QStringLiteral("       I.ICMS ALIQUOTA_ICMS"),
        QStringLiteral("  FROM MAVREN_MAT.ITEM_ENTRADA I,"),
        QStringLiteral("       MAVREN_MAT.MATERIAL M,"),
        QStringLiteral("       MAVREN_VEN.PRODUTO P, "),
        QStringLiteral("       MAVREN_FIS.CLASSIFICACAO_FISCAL C "),
        QStringLiteral(" WHERE M.CODIGO_MATERIAL             = I.CODIGO_MATERIAL"),
        QStringLiteral("   AND I.SEQUENCIAL_NOTA_ENTRADA     = :SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("   AND P.CODIGO_MATERIAL(+)          = M.CODIGO_MATERIAL"),
        QStringLiteral("   AND C.ID_CLASSIFICACAO_FISCAL(+)  = P.ID_CLASSIFICACAO_FISCAL "),
        QStringLiteral(" ORDER BY M.NOME"),
    };
}

// The items one a line, the item limit, then the observations' own lines right under them,
// uncut, refused where they would reach the totals' box.
void printItemsAndObservations(print::CharacterPrinter& rd, const ClientCounterpartLayout& layout, db::Query& master,
                               db::Query& items)
{
    // Items run one per line from firstItemLine; the count returned decides where the observations
    // start.
    const int count = printItemLines(rd, items, layout.firstItemLine, layout.items);
    checkItemLimit(count, layout.itemLimit);
    // Observations are wrapped to the columns left from observationColumn to the page's edge.
    const QStringList lines = observationLines(fieldText(master, "observacoes_corpo"),
                                               layout.geometry.columnsFrom(layout.observationColumn));
    // Items and observations together must fit between firstItemLine and lastObservationLine. For
    // the 72-line layout that is 46 - 25 + 1 = 22 lines, so 11 items leave 11 for observations.
    checkLinesFit(count + int(lines.size()), layout.lastObservationLine - layout.firstItemLine + 1);
    for (qsizetype j = 0; j < lines.size(); ++j)
        rd.print(layout.firstItemLine + count + int(j), layout.observationColumn, lines[j]);
}

} // namespace

void printClientCounterpartInvoice(QObject* owner, print::CharacterPrinter* printer, double sequence,
                                   const ClientCounterpartLayout& layout)
{
    print::CharacterPrinter& rd = printComponent(printer);
    // Built before runLayout, so a wrong owner stops the run before any statement is read.
    const HostInvoiceForm form(owner, sequence);
    runLayout(printer, sequence,
              {
                  .geometry = layout.geometry,
                  .setup = SetupDialog::FirstUseAtClose,
                  .closing = Closing::PerInvoice, // the close returns once the preview is closed
                  .marking = Marking::AfterClose,
                  .markingSql = markingBlockSql({.tag = Tag, .aligned = true}),
                  .openMaster =
                      [&] {
                          auto master = newInvoiceQuery(owner, clientCounterpartMasterSql());
                          // The client and carrier must be bound before open, since the statement
                          // reads them as parameters.
                          bindClientAndCarrier(*master, sequence, form);
                          master->open();
                          master->first();
                          return master;
                      },
                  .printInvoice =
                      [&](db::Query& master) {
                          const Row row(master);
                          placeFields(rd, row, layout.header);
                          auto items = openInvoiceQuery(owner, itemSql(), sequence);
                          printItemsAndObservations(rd, layout, master, *items);
                          placeFields(rd, row, layout.foot);
                          return PlacedInvoice{};
                      },
              });
}

QStringList clientCounterpartMasterSql()
{
    // The master statement of the layouts, built by the shared client-master builder in its
    // Counterpart variant.
    return clientMasterSql(ClientMaster::Counterpart);
}

} // namespace mavren::printing
