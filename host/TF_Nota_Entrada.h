#pragma once

#include <QWidget>

namespace mavren::db {
class Query;
class UpdateSql;
} // namespace mavren::db

// The host's incoming-invoice form, as far as the print layouts use it: the host passes it as
// the owner component of a print entry point, standing on the invoice to print. The layouts
// that take the counterpart from the host, or number the invoice, read and write its invoice
// query and run their transaction on that query's database.
class TF_Nota_Entrada : public QWidget {
    Q_OBJECT
    // Read by the layouts by name: they know the form only through its meta-object.
    Q_PROPERTY(double IdPropriedadeRural READ IdPropriedadeRural WRITE setIdPropriedadeRural)
public:
    explicit TF_Nota_Entrada(QWidget* parent = nullptr);
    ~TF_Nota_Entrada() override;

    // The form's invoice query: the invoice row, database "Data_Base", cached updates on;
    // posted changes wait in its cache until the host applies or the layouts commit them.
    mavren::db::Query* const Q_Nota_Entrada;
    mavren::db::UpdateSql* const Upd_Nota_Entrada;

    // Stands the form on the invoice: opens Q_Nota_Entrada on its row and takes the invoice's
    // rural property (0 when it has none). False when there is no such invoice.
    bool openInvoice(double sequencialNotaEntrada);

    // The rural property the form shows for the invoice.
    double IdPropriedadeRural() const { return m_idPropriedadeRural; }
    void setIdPropriedadeRural(double id) { m_idPropriedadeRural = id; }

private:
    double m_idPropriedadeRural = 0;
};
