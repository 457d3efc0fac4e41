#include "printing/full_page/osquine_cp_layout.h"

#include "framework/U_Global_Routines.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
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

QString text(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

double number(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asFloat();
}

QString money(Query& q, const char* field)
{
    return formatFloat(MoneyFormat, number(q, field));
}

bool isPrinted(Query& q)
{
    return text(q, "USO_INTERNO") == QLatin1String("I");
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
        return m_number = number(m_nota, "NOTA_ENTRADA");

    auto lock = newRunQuery(nullptr, numberingLockSql());
    lock->exec();
    m_locked = lock->database();

    // Another host may have numbered this very invoice while this one waited for the lock.
    auto mark = openInvoiceQuery(nullptr, markSql(), m_sequencial);
    if (!mark->isEmpty() && isPrinted(*mark)) {
        m_number = number(*mark, "NOTA_ENTRADA");
        m_locked->commit();
        m_locked = nullptr;
        return m_number;
    }

    const double empresa = number(m_nota, "CODIGO_EMPRESA");
    auto numbering = newRunQuery(m_owner, numberingSql());
    numbering->paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    numbering->open();
    if (numbering->isEmpty()) {
        numbering = newRunQuery(m_owner, numberingWithoutParametersSql());
        numbering->paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
        numbering->open();
    }
    m_number = number(*numbering, "nota_entrada");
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
    auto query = newRunQuery(nullptr, takeBackSql());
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

void printHeader(CharacterPrinter& rd, Query& nota, double invoiceNumber)
{
    const QString shown = formatFloat(InvoiceNumberFormat, invoiceNumber);
    rd.print(4, 124, QStringLiteral("XX"));
    rd.print(4, 144, shown, print::Cpi12);
    rd.print(9, 2, text(nota, "DESCRICAO_NATUREZA_OPERACAO").left(40));
    rd.print(9, 49, text(nota, "CODIGO_NATUREZA_OPERACAO"));
    rd.print(12, 2, text(nota, "RAZAO_SOCIAL_FORNECEDOR"));
    rd.print(12, 104, documentMask(text(nota, "CGC_FORNECEDOR")));
    rd.print(12, 148, text(nota, "DATA_EMISSAO"));
    rd.print(14, 4, text(nota, "ENDERECO_FORNECEDOR"));
    rd.print(14, 124, text(nota, "CEP_FORNECEDOR"));
    rd.print(14, 148, text(nota, "DATA_ENTRADA"));
    rd.print(16, 4, text(nota, "CIDADE_FORNECEDOR"));
    rd.print(16, 66, text(nota, "FONE_FORNECEDOR"));
    rd.print(16, 95, text(nota, "UF_FORNECEDOR"));
    rd.print(16, 106, text(nota, "IE_FORNECEDOR"));
    rd.print(62, 144, shown, print::Cpi12);
}

// One line per item from line 19; returns how many were placed.
int printItems(CharacterPrinter& rd, Query& itens)
{
    int line = FirstItemLine;
    int count = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        rd.print(line, 2, text(itens, "CODIGO_MATERIAL"));
        rd.print(line, 12, text(itens, "DESCRICAO").left(40));
        rd.print(line, 81, text(itens, "UNIDADE_ENTRADA"));
        if (number(itens, "QUANTIDADE_UND") > 0)
            rd.print(line, 87, formatFloat(QuantityFormat, number(itens, "QUANTIDADE_UND")));
        if (number(itens, "VALOR_UNITARIO") > 0)
            rd.print(line, 100, PadLeft(money(itens, "VALOR_UNITARIO"), 10));
        if (number(itens, "VALOR_TOTAL") > 0)
            rd.print(line, 120, PadLeft(money(itens, "VALOR_TOTAL"), 10));
        if (number(itens, "ALIQUOTA_ICMS") > 0)
            rd.print(line, 136, formatFloat(RateFormat, number(itens, "ALIQUOTA_ICMS")));
        ++line;
        ++count;
    }
    return count;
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
    rd.print(39, 12, money(nota, "BASE_CALCULO_ICMS"));
    rd.print(39, 44, money(nota, "VALOR_ICMS"));
    rd.print(39, 80, QStringLiteral("0,00"));
    rd.print(39, 110, QStringLiteral("0,00"));
    rd.print(39, 138, PadLeft(money(nota, "TOTAL_PRODUTOS"), 10));
    rd.print(41, 12, money(nota, "FRETE"));
    rd.print(41, 44, QStringLiteral("0,00"));
    rd.print(41, 80, QStringLiteral("0,00"));
    rd.print(41, 110, money(nota, "VALOR_IPI"));
    rd.print(41, 138, PadLeft(money(nota, "VALOR_TOTAL"), 10));
    rd.print(44, 2, StripAccents(text(nota, "RAZAO_SOCIAL_TRANSPORTADORA")));
    rd.print(44, 99, text(nota, "TIPO_FRETE"));
    rd.print(44, 102, text(nota, "PLACA_CAMINHAO"), print::Cpi12);
    rd.print(44, 128, documentMask(text(nota, "CGC_TRANSPORTADORA")));
    rd.print(46, 2, text(nota, "ENDERECO_TRANSPORTADORA"));
    rd.print(46, 82, text(nota, "CIDADE_TRANSPORTADORA"));
    rd.print(46, 120, text(nota, "UF_TRANSPORTADORA"));
    rd.print(46, 128, text(nota, "IE_TRANSPORTADORA"));
    rd.print(48, 12, text(nota, "QUANTIDADE_VOLUMES"));
    rd.print(48, 20, text(nota, "ESPECIE_VOLUMES"));
    rd.print(48, 116, PadLeft(money(nota, "PESO_BRUTO"), 10));
    rd.print(48, 142, PadLeft(money(nota, "PESO_LIQUIDO"), 10));
}

void setPageGeometry(CharacterPrinter& rd)
{
    rd.setPitch(CharacterPrinter::Pitch20);
    rd.setColumns(160);
    rd.setLinesPerPage(66);
    rd.setLineSpacing(CharacterPrinter::SixLinesPerInch);
    rd.setRawOutput(false);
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
        setPageGeometry(rd);
        openReport(rd, SetupDialog::FirstUseAtClose);

        for (nota->first(); !nota->eof();) {
            auto itens = openInvoiceQuery(owner, itemQuerySql({.tag = Tag}), sequencial);
            checkItemLimit(printItems(rd, *itens), ItemLimit);
            printObservations(rd, text(*nota, "OBSERVACOES"));
            printTotalsAndCarrier(rd, *nota);

            InvoiceNumbering numbering(owner, *nota, sequencial);
            printHeader(rd, *nota, numbering.draw());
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
