/*
 * Checks that the owner given to a layout is the host's incoming-invoice form standing on the
 * invoice to print, and reads fields of that row for the layouts. The HostInvoiceForm constructor
 * runs checkedForm and then checkedQuery, so any mismatch throws OwnerFormError before a layout
 * reads, opens or marks anything. After that, number and bindClientAndCarrier read the query's
 * current row.
 */
#include "printing/host_invoice_form.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"

#include <QVariant>

namespace mavren::printing {

namespace {

const char* const FormClass = "TF_Nota_Entrada";
const QString QueryName = QStringLiteral("Q_Nota_Entrada");

QString formNeeded()
{
    return QStringLiteral("A impressão desta nota precisa da tela de notas de entrada (TF_Nota_Entrada)");
}

// A null owner and an owner of another class get different messages. inherits also accepts
// subclasses of TF_Nota_Entrada.
QObject* checkedForm(QObject* owner)
{
    if (!owner)
        throw OwnerFormError(formNeeded() + QStringLiteral(", que não foi informada."));
    if (!owner->inherits(FormClass))
        throw OwnerFormError(
            formNeeded() + QStringLiteral(", não de %1.").arg(QString::fromLatin1(owner->metaObject()->className())));
    return owner;
}

// Only direct children named Q_Nota_Entrada are searched. The invoice check is skipped when the
// row has no SEQUENCIAL_NOTA_ENTRADA field, and it compares the floats exactly.
db::Query* checkedQuery(QObject* form, double sequence)
{
    auto* query = form->findChild<db::Query*>(QueryName, Qt::FindDirectChildrenOnly);
    if (!query)
        throw OwnerFormError(QStringLiteral("A tela de notas de entrada não tem a consulta Q_Nota_Entrada."));
    if (!query->isActive() || query->isEmpty())
        throw OwnerFormError(QStringLiteral("A tela de notas de entrada não está posicionada em uma nota."));
    // The client and carrier of another invoice would print on this one's form.
    if (db::Field* shown = query->findField(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
        shown && shown->asFloat() != sequence)
        throw OwnerFormError(QStringLiteral("A tela de notas de entrada está posicionada na nota %1, não na nota %2.")
                                 .arg(format::floatToStr(shown->asFloat()), format::floatToStr(sequence)));
    return query;
}

} // namespace

OwnerFormError::OwnerFormError(const QString& message) : std::runtime_error(message.toStdString()) {}

// m_form is declared before m_query, so it is initialised first and checkedQuery always receives a
// form that has already been checked.
HostInvoiceForm::HostInvoiceForm(QObject* owner, double sequence)
    : m_form(checkedForm(owner)), m_query(checkedQuery(m_form, sequence))
{}

// A missing field throws instead of reading as 0.
double HostInvoiceForm::number(const QString& field) const
{
    db::Field* value = m_query->findField(field);
    if (!value)
        throw OwnerFormError(
            QStringLiteral("A consulta Q_Nota_Entrada da tela de notas de entrada não tem o campo %1.").arg(field));
    return value->asFloat();
}

// The two form fields are read through number, so the call throws OwnerFormError if the invoice
// query lacks either of them.
void bindClientAndCarrier(db::Query& master, double sequence, const HostInvoiceForm& form)
{
    master.paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(sequence);
    master.paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(form.number(QStringLiteral("codigo_cliente")));
    master.paramByName(QStringLiteral("TRANSPORTADORA"))
        .setAsFloat(form.number(QStringLiteral("sequencial_transportadora")));
}

// A form without that property gives an invalid QVariant, which reads as 0.
double HostInvoiceForm::idPropriedadeRural() const
{
    return m_form->property("IdPropriedadeRural").toDouble();
}

} // namespace mavren::printing
