#include "printing/print_run.h"

#include "platform/db/abort.h"
#include "platform/db/query.h"
#include "platform/print/character_printer.h"
#include "platform/ui/message_box.h"
#include "printing/invoice_queries.h"

#include <stdexcept>

namespace mavren::printing {

namespace {

const QString DatabaseName = QStringLiteral("Data_Base");
const QString SequenceParam = QStringLiteral("SEQUENCIAL_NOTA_ENTRADA");

std::unique_ptr<db::Query> newQuery(QObject* owner, const QStringList& sql)
{
    auto query = std::make_unique<db::Query>(owner);
    query->setDatabaseName(DatabaseName);
    query->setSql(sql);
    return query;
}

} // namespace

print::CharacterPrinter& printComponent(print::CharacterPrinter* printer)
{
    if (!printer)
        throw std::invalid_argument("Componente de impressão não informado.");
    return *printer;
}

void runPrint(print::CharacterPrinter& printer, const std::function<void()>& steps)
{
    try {
        steps();
    } catch (...) {
        // What was placed before the stop is never output: a half-printed fiscal form is
        // worse than none.
        printer.discard();
        throw;
    }
    printer.discard();
}

std::unique_ptr<db::Query> openInvoiceQuery(QObject* owner, const QStringList& sql, double sequence)
{
    auto query = newQuery(owner, sql);
    query->paramByName(SequenceParam).setAsFloat(sequence);
    query->open();
    return query;
}

int invoiceCompany(QObject* owner, double sequence)
{
    auto query = newQuery(owner, companyQuerySql());
    query->paramByName(QStringLiteral("nota_entrada")).setAsFloat(sequence);
    query->open();
    return query->isEmpty() ? 0 : query->fieldByName(QStringLiteral("codigo_empresa")).asInteger();
}

void checkItemLimit(int countedLines, int limit)
{
    if (countedLines <= limit)
        return;
    ui::messageBox(ui::MessageKind::Information, QString(),
                   QStringLiteral("A nota possui mais itens que o permitido!"));
    throw Abort();
}

void closeReport(print::CharacterPrinter& printer, SetupDialog when)
{
    printer.newPage();
    if (when == SetupDialog::EveryRun || (when == SetupDialog::FirstUse && printer.tag() == 0)) {
        printer.setup();
        printer.setTag(1);
    }
    printer.close();
}

void markPrinted(const QStringList& block, double sequence)
{
    auto query = newQuery(nullptr, block);
    query->paramByName(SequenceParam).setAsFloat(sequence);
    query->exec();
}

} // namespace mavren::printing
