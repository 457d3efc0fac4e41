#include "printing/self_numbering.h"

#include "platform/db/database.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "printing/host_invoice_form.h"
#include "printing/print_run.h"

#include <optional>

#include <cmath>

namespace mavren::printing {

namespace {

using db::Query;

constexpr int ShownDigits = 6;

QString tagged(const QString& start, const QString& tag, const QString& rest)
{
    return tag.isEmpty() ? start + rest : start + tag + u' ' + rest;
}

// The mark and the number as committed, read under the lock.
QStringList storedMarkSql()
{
    return {
        QStringLiteral("SELECT USO_INTERNO, NOTA_ENTRADA"),
        QStringLiteral("  FROM MAVREN_MAT.NOTA_ENTRADA"),
        QStringLiteral(" WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"),
    };
}

QString digits(double number)
{
    return QString::number(static_cast<qint64>(std::llround(number)));
}

// The master row was read before the lock: a host that waited for it finds the invoice that
// the other one numbered meanwhile.
std::optional<double> numberStoredMeanwhile(double sequence)
{
    auto mark = openInvoiceQuery(nullptr, storedMarkSql(), sequence);
    if (mark->isEmpty() || mark->fieldByName(QStringLiteral("USO_INTERNO")).isNull())
        return std::nullopt;
    return mark->fieldByName(QStringLiteral("NOTA_ENTRADA")).asFloat();
}

void putIntoForm(Query& invoice, double number)
{
    if (!invoice.isEditing())
        invoice.edit();
    invoice.fieldByName(QStringLiteral("nota_entrada")).setAsFloat(number);
    invoice.post();
}

// A session that cannot roll back is lost, and its lock with it; the error that ended the
// numbering is the one to tell.
void rollBackQuietly(db::Database* database, bool always)
{
    try {
        if (database && (always || database->inTransaction()))
            database->rollback();
    } catch (...) {
    }
}

class CounterNumbering {
public:
    CounterNumbering(const HostInvoiceForm& form, Query& master, const SelfNumbering& numbering)
        : m_form(form), m_numbering(numbering),
          m_sequence(master.fieldByName(QStringLiteral("sequencial_nota_entrada")).asFloat()),
          m_company(master.fieldByName(QStringLiteral("Codigo_Empresa")).asFloat())
    {}

    double run()
    {
        const NumberingFrame frame{
            .database = m_form.invoiceQuery().database(),
            .formQuery = &m_form.invoiceQuery(),
            .draw = [this] { return nextNumber(); },
            .store = [this](double number) { writeNumber(number); },
        };
        return drawInvoiceNumber(m_sequence, frame).number;
    }

private:
    double nextNumber() const;
    void writeNumber(double number) const;

    const HostInvoiceForm& m_form;
    const SelfNumbering& m_numbering;
    double m_sequence;
    double m_company;
};

double CounterNumbering::nextNumber() const
{
    auto query = newInvoiceQuery(nullptr, nextNumberSql(m_numbering.tag));
    query->paramByName(QStringLiteral("empresa")).setAsFloat(m_company);
    query->open();
    const db::Field& next = query->fieldByName(QStringLiteral("proxima_nota"));
    // Without a counter row the statement yields null: a number 0 on a fiscal form, and a
    // counter that never moves, would follow.
    if (next.isNull())
        throw NumberingError(QStringLiteral("A empresa %1 não tem sequência de notas fiscais cadastrada "
                                            "(MAVREN_MAT.NOTA_SAIDA_SEQUENCIA): a nota não foi numerada nem impressa.")
                                 .arg(format::floatToStr(m_company)));
    return applySixZeroRule(next.asFloat());
}

void CounterNumbering::writeNumber(double number) const
{
    auto block = newInvoiceQuery(m_form.form(),
                                 numberingBlockSql(m_numbering.tag, m_numbering.ruralProperty.has_value()));
    block->paramByName(QStringLiteral("nota")).setAsFloat(number);
    block->paramByName(QStringLiteral("documento")).setAsFloat(number);
    block->paramByName(QStringLiteral("empresa")).setAsFloat(m_company);
    block->paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(m_sequence);
    if (m_numbering.ruralProperty)
        block->paramByName(QStringLiteral("id_propriedade_rural")).setAsFloat(*m_numbering.ruralProperty);
    block->exec();
}

} // namespace

NumberingError::NumberingError(const QString& message) : std::runtime_error(message.toStdString()) {}

DrawnNumber drawInvoiceNumber(double sequence, const NumberingFrame& frame)
{
    db::Database* database = frame.database;
    if (database && !database->inTransaction())
        database->startTransaction();
    DrawnNumber drawn{0, false};
    try {
        auto lock = newInvoiceQuery(nullptr, numberingLockSql());
        // The one statement that waits for its lock past the session's time-out: numbering runs
        // queue here for the counter, each holding it only until its commit.
        lock->setUnlimitedLockWait(true);
        lock->exec();
        if (!database)
            database = lock->database();
        if (const std::optional<double> stored = numberStoredMeanwhile(sequence)) {
            drawn.number = *stored;
        } else {
            drawn = {frame.draw(), true};
        }
        if (frame.formQuery)
            putIntoForm(*frame.formQuery, drawn.number);
        if (drawn.isNew)
            frame.store(drawn.number);
        if (database->inTransaction() || !frame.database)
            database->commit();
    } catch (...) {
        rollBackQuietly(database, !frame.database);
        // The whole cache goes, not only the number: the rollback also undid whatever the host
        // had written in its open transaction, and the form must show the invoice as the
        // database has it.
        if (frame.formQuery)
            frame.formQuery->cancelUpdates();
        throw;
    }
    // Written by the block just committed: the cache only forgets the change.
    if (frame.formQuery)
        frame.formQuery->commitUpdates();
    return drawn;
}

double selfNumberedInvoice(const HostInvoiceForm& form, Query& master, const SelfNumbering& numbering)
{
    if (!master.fieldByName(QStringLiteral("Uso_Interno")).isNull())
        return master.fieldByName(QStringLiteral("nota_entrada")).asFloat();
    return CounterNumbering(form, master, numbering).run();
}

double applySixZeroRule(double next)
{
    const QString text = digits(next);
    if (text.size() > ShownDigits && text.right(ShownDigits).toLongLong() == 0)
        return next + 1;
    return next;
}

QString shownInvoiceNumber(double number)
{
    const QString text = digits(number);
    return text.size() > ShownDigits ? text.right(ShownDigits) : text;
}

// The lock lasts until the numbering's transaction ends; meanwhile every other numbering,
// and every change to the counters, waits.
QStringList numberingLockSql()
{
    return {
        QStringLiteral("Begin "),
        QStringLiteral("lock table mavren_mat.nota_saida_sequencia in exclusive mode; "),
        QStringLiteral("End; "),
    };
}

QStringList nextNumberSql(const QString& tag)
{
    return {
        tagged(QStringLiteral("Select "), tag, QStringLiteral("Max(sequencia_nota) + 1 proxima_nota ")),
        QStringLiteral("  from mavren_mat.nota_saida_sequencia "),
        QStringLiteral(" where codigo_empresa = :empresa "),
    };
}

QStringList numberingBlockSql(const QString& tag, bool recordsRuralProperty)
{
    QStringList block{
        QStringLiteral(" BEGIN  "),
        tagged(QStringLiteral(" UPDATE "), tag, QStringLiteral("MAVREN_MAT.NOTA_SAIDA_SEQUENCIA ")),
        QStringLiteral("    SET SEQUENCIA_NOTA = :nota     "),
        QStringLiteral("  WHERE CODIGO_EMPRESA = :empresa; "),
        QStringLiteral(" UPDATE MAVREN_MAT.NOTA_ENTRADA "),
        QStringLiteral("    SET USO_INTERNO  = 'I',  "),
        QStringLiteral("        NOTA_ENTRADA = :nota   "),
    };
    // Bound, not spliced into the text: the form's value never becomes SQL.
    if (recordsRuralProperty)
        block << QStringLiteral("     , ID_PROPRIEDADE_RURAL = :id_propriedade_rural");
    block << QStringLiteral("  WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada; ")
          << QStringLiteral(" UPDATE MAVREN_MAT.CONTA_CORRENTE_ESTOQUE ")
          << QStringLiteral("    SET DOCUMENTO = :documento ")
          << QStringLiteral("  WHERE SEQUENCIAL_MATERIAL IN ( SELECT SEQUENCIAL_MATERIAL FROM MAVREN_MAT.ITEM_ENTRADA "
                            "WHERE SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada); ")
          << QStringLiteral(" END;          ");
    return block;
}

} // namespace mavren::printing
