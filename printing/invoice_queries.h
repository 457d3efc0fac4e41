#pragma once

#include <QString>
#include <QStringList>

// The statements of the incoming-invoice print run in their common forms. Every layout runs
// them on "Data_Base" with SEQUENCIAL_NOTA_ENTRADA bound to the invoice's sequence number
// (the company statement binds nota_entrada); a layout passes its own program tag comment.
namespace mavren::printing {

struct MasterQueryForm {
    QString tag = QStringLiteral("/*PRG#7783*/");
    // "TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA" after DATA_ENTRADA.
    bool entryTime = false;
    // The invoice's client (MAVREN_FIN.CLIENTE CL) in place of its supplier; the result
    // columns keep their names.
    bool clientCounterpart = false;
};

// One row of invoice, counterpart, company, category, carrier and tax values; none when the
// invoice is missing or lacks its company, category or counterpart.
QStringList masterQuerySql(const MasterQueryForm& form = {});
// The invoice's payable titles of species "TIT", in the order the server returns them.
QStringList instalmentQuerySql();
// The invoice's items with their material, ordered by the material's name.
QStringList itemQuerySql(const QString& tag = QStringLiteral("/*PRG#7783*/"));
// Marks the invoice printed (USO_INTERNO 'I') and commits the session.
QStringList markingBlockSql(const QString& tag = QStringLiteral("/*PRG#7783*/"));
// The invoice's company, for the layouts that hand some companies to another layout.
QStringList companyQuerySql();

} // namespace mavren::printing
