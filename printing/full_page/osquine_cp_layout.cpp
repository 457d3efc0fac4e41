#include "printing/full_page/osquine_cp_layout.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/full_page/form_fields.h"
#include "printing/invoice_queries.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"

namespace mavren::printing {

namespace {

using db::Query;
using format::formatFloat;
using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG #7591*/");
constexpr int FirstItemLine = 19;
constexpr int ItemLimit = 13;
constexpr int ObservationWidth = 80;

// One plus the company's highest 'NF' number outside returns; with the sales parameter
// controla_numeracao_nota at 1, within the species and series of its sales parameters.
QStringList numberingSql()
{
    return {
        QStringLiteral(" SELECT %1 DECODE(p.controla_numeracao_nota, 1, b_nota_entrada, a_nota_entrada ) nota_entrada, ").arg(Tag),
        QStringLiteral("DECODE(p.controla_numeracao_nota, 1, b_data_emissao, a_data_emissao) ultima_data_faturamento "),
        QStringLiteral("FROM ( SELECT (nvl(MAX(b.nota_entrada),0) + 1 ) b_nota_entrada, "),
        QStringLiteral("(nvl(MAX(a.nota_entrada),0) + 1 ) a_nota_entrada, "),
        QStringLiteral("(NVL(MAX(b.data_emissao),TRUNC(SYSDATE))) b_data_emissao, "),
        QStringLiteral("(NVL(MAX(a.data_emissao),TRUNC(SYSDATE))) a_data_emissao "),
        QStringLiteral("FROM ( "),
        QStringLiteral("SELECT MAX(ns.nota_entrada) nota_entrada, "),
        QStringLiteral("MAX(data_emissao) data_emissao "),
        QStringLiteral("FROM mavren_mat.nota_entrada ns "),
        QStringLiteral("WHERE ns.codigo_empresa = :empresa "),
        QStringLiteral("AND ns.especie        = 'NF' "),
        QStringLiteral("AND ns.origem         <> 'D' "),
        QStringLiteral(") a, "),
        QStringLiteral("( "),
        QStringLiteral("SELECT MAX(nota_entrada) nota_entrada, "),
        QStringLiteral("MAX(data_emissao) data_emissao "),
        QStringLiteral("FROM mavren_mat.nota_entrada ns1, "),
        QStringLiteral("mavren_ven.parametros r "),
        QStringLiteral("WHERE r.codigo_empresa   = ns1.codigo_empresa "),
        QStringLiteral("AND ns1.codigo_empresa = :empresa "),
        QStringLiteral("AND ns1.especie        = r.especie "),
        QStringLiteral("AND ns1.serie          = r.serie "),
        QStringLiteral("AND ns1.origem         <> 'D' "),
        QStringLiteral(") b "),
        QStringLiteral("), "),
        QStringLiteral("mavren_ven.parametros p "),
        QStringLiteral("WHERE p.codigo_empresa = :empresa "),
    };
}

// A company without sales parameters has no numbering of its own series: its invoices
// follow its 'NF' numbers, as when the parameter is not 1.
QStringList numberingWithoutParametersSql()
{
    return {
        QStringLiteral(" SELECT %1 (nvl(MAX(ns.nota_entrada),0) + 1 ) nota_entrada ").arg(Tag),
        QStringLiteral("FROM mavren_mat.nota_entrada ns "),
        QStringLiteral("WHERE ns.codigo_empresa = :empresa "),
        QStringLiteral("AND ns.especie        = 'NF' "),
        QStringLiteral("AND ns.origem         <> 'D' "),
    };
}

// The lock every layout that draws an invoice number takes; it lasts until the session's
// transaction ends.
QStringList numberingLockSql()
{
    return {QStringLiteral("LOCK TABLE MAVREN_MAT.NOTA_SAIDA_SEQUENCIA IN EXCLUSIVE MODE")};
}

QStringList markSql()
{
    return {
        QStringLiteral("SELECT %1 USO_INTERNO, NOTA_ENTRADA").arg(Tag),
        QStringLiteral("FROM MAVREN_MAT.NOTA_ENTRADA"),
        QStringLiteral("WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"),
    };
}

// Puts back the mark and the number an invoice had before a print whose output failed.
QStringList takeBackSql()
{
    return {
        QStringLiteral("BEGIN"),
        QStringLiteral(" UPDATE %1 MAVREN_MAT.NOTA_ENTRADA ").arg(Tag),
        QStringLiteral("    SET USO_INTERNO = NULL, NOTA_ENTRADA = :NOTA_ENTRADA "),
        QStringLiteral("  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; "),
        QStringLiteral(" COMMIT; "),
        QStringLiteral("END; "),
    };
}

bool isPrinted(Query& q)
{
    return fieldText(q, "USO_INTERNO") == QLatin1String("I");
}

// Leading and trailing blanks and control characters.
QString trimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] <= u' ')
        ++first;
    while (last > first && text[last - 1] <= u' ')
        --last;
    return text.mid(first, last - first);
}

// The invoice number of a run. A first print draws the next number under the numbering lock
// and keeps the lock until the number is stored with the mark (committed), so that two first
// prints at the same time never read the same highest number.
class InvoiceNumbering {
public:
    InvoiceNumbering(QObject* owner, Query& nota, double sequencial)
        : m_owner(owner), m_nota(nota), m_sequencial(sequencial),
          m_previous(nota.fieldByName(QStringLiteral("NOTA_ENTRADA")).value())
    {
    }
    ~InvoiceNumbering() { releaseLock(); }

    // The number to print: the stored one of an invoice printed before, otherwise a new one.
    double draw();
    bool isNew() const { return m_isNew; }
    // Stores the new number with the mark and commits, which ends the lock.
    void storeWithMark();
    // The mark and the number go back to what they were (the pages never left the engine).
    void takeBack();

private:
    void releaseLock();

    QObject* m_owner;
    Query& m_nota;
    double m_sequencial;
    QVariant m_previous;
    double m_number = 0;
    bool m_isNew = false;
    db::Database* m_locked = nullptr;
};

double InvoiceNumbering::draw()
{
    if (isPrinted(m_nota))
        return m_number = fieldNumber(m_nota, "NOTA_ENTRADA");

    auto lock = newInvoiceQuery(nullptr, numberingLockSql());
    lock->exec();
    m_locked = lock->database();

    // Another host may have numbered this very invoice while this one waited for the lock.
    auto mark = openInvoiceQuery(nullptr, markSql(), m_sequencial);
    if (!mark->isEmpty() && isPrinted(*mark)) {
        m_number = fieldNumber(*mark, "NOTA_ENTRADA");
        m_locked->commit();
        m_locked = nullptr;
        return m_number;
    }

    const double empresa = fieldNumber(m_nota, "CODIGO_EMPRESA");
    auto numbering = newInvoiceQuery(m_owner, numberingSql());
    numbering->paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    numbering->open();
    if (numbering->isEmpty()) {
        numbering = newInvoiceQuery(m_owner, numberingWithoutParametersSql());
        numbering->paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
        numbering->open();
    }
    m_number = fieldNumber(*numbering, "nota_entrada");
    m_isNew = true;
    return m_number;
}

void InvoiceNumbering::storeWithMark()
{
    markPrinted(markingBlockSql({.tag = Tag, .aligned = true, .setsNumber = true}), m_sequencial, m_number);
    m_locked = nullptr;
}

void InvoiceNumbering::takeBack()
{
    auto query = newInvoiceQuery(nullptr, takeBackSql());
    query->paramByName(QStringLiteral("NOTA_ENTRADA")).setValue(m_previous);
    query->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(m_sequencial);
    query->exec();
}

// A run that fails while it holds the lock gives it back at once: nothing of the number was
// stored, and every other numbering waits for it.
void InvoiceNumbering::releaseLock()
{
    db::Database* database = m_locked;
    m_locked = nullptr;
    if (!database)
        return;
    try {
        database->rollback();
    } catch (...) {
        // A session that cannot roll back is lost, and the server ended its lock with it; the
        // error that ended the run is the one to tell.
    }
}

constexpr PageGeometry OsquineGeometry{CharacterPrinter::Pitch20, 160, 66, CharacterPrinter::SixLinesPerInch,
                                       false};

constexpr FieldPlacement Header[] = {
    {4, 124, "XX", FieldFormat::Literal},
    {9, 2, "DESCRICAO_NATUREZA_OPERACAO", FieldFormat::First40},
    {9, 49, "CODIGO_NATUREZA_OPERACAO"},
    {12, 2, "RAZAO_SOCIAL_FORNECEDOR"},
    {12, 104, "CGC_FORNECEDOR", FieldFormat::Document},
    {12, 148, "DATA_EMISSAO"},
    {14, 4, "ENDERECO_FORNECEDOR"},
    {14, 124, "CEP_FORNECEDOR"},
    {14, 148, "DATA_ENTRADA"},
    {16, 4, "CIDADE_FORNECEDOR"},
    {16, 66, "FONE_FORNECEDOR"},
    {16, 95, "UF_FORNECEDOR"},
    {16, 106, "IE_FORNECEDOR"},
};

constexpr ItemColumn Items[] = {
    {2, "CODIGO_MATERIAL"},
    {12, "DESCRICAO", FieldFormat::First40},
    {81, "UNIDADE_ENTRADA"},
    {87, "QUANTIDADE_UND", FieldFormat::Quantity, true},
    {100, "VALOR_UNITARIO", FieldFormat::MoneyPadded, true},
    {120, "VALOR_TOTAL", FieldFormat::MoneyPadded, true},
    {136, "ALIQUOTA_ICMS", FieldFormat::Rate, true},
};

// The box at line 39, column 138 shows the goods total; the carrier's name (line 44, column
// 2) is printed without accents, apart.
constexpr FieldPlacement Totals[] = {
    {39, 12, "BASE_CALCULO_ICMS", FieldFormat::Money},
    {39, 44, "VALOR_ICMS", FieldFormat::Money},
    {39, 80, "0,00", FieldFormat::Literal},
    {39, 110, "0,00", FieldFormat::Literal},
    {39, 138, "TOTAL_PRODUTOS", FieldFormat::MoneyPadded},
    {41, 12, "FRETE", FieldFormat::Money},
    {41, 44, "0,00", FieldFormat::Literal},
    {41, 80, "0,00", FieldFormat::Literal},
    {41, 110, "VALOR_IPI", FieldFormat::Money},
    {41, 138, "VALOR_TOTAL", FieldFormat::MoneyPadded},
    {44, 99, "TIPO_FRETE"},
    {44, 102, "PLACA_CAMINHAO", FieldFormat::AsRead, print::Cpi12},
    {44, 128, "CGC_TRANSPORTADORA", FieldFormat::Document},
    {46, 2, "ENDERECO_TRANSPORTADORA"},
    {46, 82, "CIDADE_TRANSPORTADORA"},
    {46, 120, "UF_TRANSPORTADORA"},
    {46, 128, "IE_TRANSPORTADORA"},
    {48, 12, "QUANTIDADE_VOLUMES"},
    {48, 20, "ESPECIE_VOLUMES"},
    {48, 116, "PESO_BRUTO", FieldFormat::MoneyPadded},
    {48, 142, "PESO_LIQUIDO", FieldFormat::MoneyPadded},
};

// At the top and at the foot of the page.
void printInvoiceNumber(CharacterPrinter& rd, double invoiceNumber)
{
    const QString shown = formatFloat(InvoiceNumberFormat, invoiceNumber);
    rd.print(4, 144, shown, print::Cpi12);
    rd.print(62, 144, shown, print::Cpi12);
}

// Three pieces of 80 characters on lines 33 to 35, the third trimmed; the rest is not printed.
void printObservations(CharacterPrinter& rd, const QString& observacoes)
{
    const QStringList pieces = cutIntoPieces(TextoEmLinha(observacoes), ObservationWidth, 3);
    rd.print(33, 7, pieces.value(0));
    rd.print(34, 7, pieces.value(1));
    rd.print(35, 7, trimmed(pieces.value(2)));
}

void printTotalsAndCarrier(CharacterPrinter& rd, Query& nota)
{
    placeFields(rd, nota, Totals);
    rd.print(44, 2, StripAccents(fieldText(nota, "RAZAO_SOCIAL_TRANSPORTADORA")));
}

} // namespace

// The number is drawn only once the items passed the limit, so that a refused invoice never
// takes the lock; the lock then covers only the placing of the number, and ends with the
// commit of the number and the mark, before the set-up dialog and the output. An output that
// fails after it takes both back.
void ImprimeNotaEntradaOsquineCP(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    CharacterPrinter& rd = printComponent(printer);
    runPrint(rd, [&] {
        auto nota = openInvoiceQuery(owner, masterQuerySql({.tag = Tag, .tagAfterSelect = true}), sequencial);
        setPageGeometry(rd, OsquineGeometry);
        rd.setRawOutput(false);
        openReport(rd, SetupDialog::FirstUseAtClose);

        for (nota->first(); !nota->eof();) {
            auto itens = openInvoiceQuery(owner, itemQuerySql({.tag = Tag}), sequencial);
            checkItemLimit(printItemLines(rd, *itens, FirstItemLine, Items), ItemLimit);
            printObservations(rd, fieldText(*nota, "OBSERVACOES"));
            printTotalsAndCarrier(rd, *nota);
            placeFields(rd, *nota, Header);

            InvoiceNumbering numbering(owner, *nota, sequencial);
            printInvoiceNumber(rd, numbering.draw());
            if (numbering.isNew())
                numbering.storeWithMark();

            nota->next();
            if (numbering.isNew()) {
                closeReportAfterMark(rd, SetupDialog::FirstUseAtClose, [&] { numbering.takeBack(); });
            } else {
                closeReport(rd, SetupDialog::FirstUseAtClose);
                markPrinted(markingBlockSql({.tag = Tag, .aligned = true}), sequencial);
            }
        }
    });
}

} // namespace mavren::printing
