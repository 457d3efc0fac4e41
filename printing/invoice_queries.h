#pragma once

#include <QString>
#include <QStringList>

// The statements of the incoming-invoice print run in their common forms and the variants the
// layouts write. Every layout runs them on "Data_Base" with SEQUENCIAL_NOTA_ENTRADA bound to the
// invoice's sequence number (the company statement binds nota_entrada); a layout passes its own
// program tag comment ("/*PRG#7783*/"), or an empty one for none.
namespace mavren::printing {

inline const QString DefaultProgramTag = QStringLiteral("/*PRG#7783*/");

struct MasterQueryForm {
    QString tag = DefaultProgramTag;
    // The tag inline after SELECT ("SELECT /*PRG #8153*/ NOTA_ENTRADA...") instead of on a line
    // of its own before it.
    bool tagAfterSelect = false;
    // "TO_CHAR(SYSDATE,'HH24:MI:SS') HORA_ENTRADA" after DATA_ENTRADA.
    bool entryTime = false;
    // The invoice's client (MAVREN_FIN.CLIENTE CL) in place of its supplier; the result
    // columns keep their names.
    bool clientCounterpart = false;
    // The continuous forms' text: one line, "SELECT <tag> " first, the select items separated
    // by a comma and eight blanks, two blanks before "FROM " and "WHERE ".
    bool oneLine = false;
};

struct ItemQueryForm {
    QString tag = DefaultProgramTag; // after SELECT
    // "I.VALOR_UNITARIO," in place of "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,".
    bool plainUnitPrice = false;
    // "C.CODIGO_CLASSIFICACAO," after "I.CODIGO_SITUACAO_TRIBUTARIA,".
    bool classificationCode = false;
    // QTD_ITENS, the invoice's number of item rows on every row ("COUNT(1) OVER() QTD_ITENS"
    // after the rate), for the layouts that must know which item is the last.
    bool itemCount = false;
};

struct MarkingBlockForm {
    QString tag = DefaultProgramTag;
    // The six lines indented as the continuous, client-counterpart and numbering layouts write
    // them (" UPDATE <tag> MAVREN_MAT.NOTA_ENTRADA ", "    SET USO_INTERNO = 'I' ", ...).
    bool aligned = false;
    // The update also stores the printed invoice number, bound as NOTA_ENTRADA.
    bool setsNumber = false;
};

struct CompanyQueryForm {
    QString tag; // after SELECT; none in the common form
    // " SELECT codigo_empresa", "   FROM ...", "  WHERE ...", as the Nadrumel, Kelmo and
    // continuous layouts write it.
    bool aligned = false;
};

// One row of invoice, counterpart, company, category, carrier and tax values; none when the
// invoice is missing or lacks its company, category or counterpart.
QStringList masterQuerySql(const MasterQueryForm& form = {});
// The invoice's payable titles of species "TIT", in the order the server returns them; a tag
// goes after SELECT.
QStringList instalmentQuerySql(const QString& tag = QString());
// The invoice's items with their material, ordered by the material's name.
QStringList itemQuerySql(const ItemQueryForm& form = {});
// Marks the invoice printed (USO_INTERNO 'I') and commits the session.
QStringList markingBlockSql(const MarkingBlockForm& form = {});
// The invoice's company, for the layouts that hand some companies to another layout.
QStringList companyQuerySql(const CompanyQueryForm& form = {});

} // namespace mavren::printing

namespace mavren::printing {

// The master statements of the layouts that take the client by the code the host's invoice
// form gives (the client-counterpart and self-numbering layouts): one statement, whose few
// lines differ by layout.
enum class ClientMaster {
    Counterpart,  // Brunsel and Tavrick ("/*PRG #7653*/")
    Sapdorin,     // no tag, the carrier's registration as INSCRICAO_ESTADUAL_TRANSP
    Holdrave,     // "/*PRG# 1688*/", aligned conditions, the invoice's carrier outer-joined
    HoldraveNovo, // Holdrave with a blank after the client address's second ||
};

// `propertyFound` (the Holdrave layouts): the rural property's address, registration and
// document bound as parameters in place of the client's.
QStringList clientMasterSql(ClientMaster form, bool propertyFound = false);

// The item statements of the self-numbering layouts: the tag after SELECT (none when empty);
// `ipi` adds the item's IPI rate and value; `rateLineBlank` ends the rate line with a blank.
QStringList selfNumberedItemSql(const QString& tag, bool ipi, bool rateLineBlank);

} // namespace mavren::printing
