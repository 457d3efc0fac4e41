#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

namespace mavren::db {
class Query;
}

namespace mavren::printing {

// The owner a layout needs is not the host's incoming-invoice form standing on the invoice to
// print: the run stops before it reads, opens or marks anything.
class OwnerFormError : public std::runtime_error {
public:
    explicit OwnerFormError(const QString& message);
};

// The host's incoming-invoice form `TF_Nota_Entrada`, as the layouts that take the client and
// carrier from it (and those that number the invoice) see the owner component: its invoice
// query `Q_Nota_Entrada`, standing on the invoice being printed. The form is the host's class;
// the library knows it by its class name and the name of its query, as the host's forms
// expose their components, so that it needs none of the host's own code.
class HostInvoiceForm {
public:
    // OwnerFormError when there is no owner, the owner is not a TF_Nota_Entrada, its query is
    // missing or stands on no row, or the row is another invoice than `sequence`.
    HostInvoiceForm(QObject* owner, double sequence);

    // The form itself: the owner of the run's queries.
    QObject* form() const { return m_form; }
    db::Query& invoiceQuery() const { return *m_query; }
    // A field of the invoice row as a float; 0 when it is empty.
    double number(const QString& field) const;
    // The rural property the form shows for the invoice (its IdPropriedadeRural).
    double idPropriedadeRural() const;

private:
    QObject* m_form;
    db::Query* m_query;
};

// Binds a client master statement's sequencial_nota_entrada to the invoice, and its
// CODIGO_CLIENTE and TRANSPORTADORA to the form's codigo_cliente and sequencial_transportadora.
void bindClientAndCarrier(db::Query& master, double sequence, const HostInvoiceForm& form);

} // namespace mavren::printing
