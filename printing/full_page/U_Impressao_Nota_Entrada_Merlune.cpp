#include "printing/full_page/U_Impressao_Nota_Entrada_Merlune.h"

#include "platform/db/query.h"
#include "platform/format/text.h"
#include "platform/print/character_printer.h"
#include "printing/full_page/form_fields.h"
#include "printing/invoice_queries.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"

namespace mavren::printing {

namespace {

using enum FieldFormat;
using print::CharacterPrinter;

const QString NoTag;
constexpr int ItemLimit = 13;
constexpr int FirstItemLine = 28;
constexpr int InstalmentLine = 24;
constexpr int InstalmentColumn = 9;
constexpr int ObservationLine = 41;
constexpr int ObservationColumn = 7;
constexpr int ObservationWidth = 80;

// The raw output switch stays as the host set it.
constexpr PageGeometry MerluneGeometry{CharacterPrinter::Pitch20, 170, 72, CharacterPrinter::SixLinesPerInch,
                                       false};

constexpr FieldPlacement Header[] = {
    {7, 150, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12},
    {14, 8, "DESCRICAO_NATUREZA_OPERACAO", First40},
    {14, 52, "CODIGO_NATUREZA_OPERACAO"},
    {17, 9, "RAZAO_SOCIAL_FORNECEDOR"},
    {17, 115, "CGC_FORNECEDOR", Document},
    {17, 150, "DATA_EMISSAO"},
    {19, 9, "ENDERECO_FORNECEDOR"},
    {19, 128, "CEP_FORNECEDOR"},
    {19, 150, "DATA_ENTRADA"},
    {21, 9, "CIDADE_FORNECEDOR"},
    {21, 70, "FONE_FORNECEDOR"},
    {21, 98, "UF_FORNECEDOR"},
    {21, 120, "IE_FORNECEDOR"},
};

// Every value prints, zero included.
constexpr ItemColumn Items[] = {
    {6, "CODIGO_MATERIAL"},
    {18, "DESCRICAO", First40},
    {91, "CODIGO_SITUACAO_TRIBUTARIA"},
    {99, "UNIDADE_ENTRADA"},
    {110, "QUANTIDADE_UND", Quantity},
    {122, "VALOR_UNITARIO", MoneyPadded},
    {148, "VALOR_TOTAL", MoneyPadded},
    {159, "ALIQUOTA_ICMS", RateHundredths},
};

constexpr FieldPlacement Totals[] = {
    {45, 26, "BASE_CALCULO_ICMS", Money},
    {45, 60, "VALOR_ICMS", Money},
    {45, 90, "0,00", Literal},
    {45, 120, "0,00", Literal},
    {45, 148, "TOTAL_PRODUTOS", MoneyPadded},
    {47, 26, "FRETE", Money},
    {47, 60, "0,00", Literal},
    {47, 90, "0,00", Literal},
    {47, 120, "VALOR_IPI", Money},
    {47, 148, "VALOR_TOTAL", MoneyPadded},
    {50, 9, "RAZAO_SOCIAL_TRANSPORTADORA"},
    {50, 92, "TIPO_FRETE"},
    {50, 103, "PLACA_CAMINHAO", AsRead, print::Cpi12},
    {50, 138, "CGC_TRANSPORTADORA", Document},
    {52, 9, "ENDERECO_TRANSPORTADORA"},
    {52, 79, "CIDADE_TRANSPORTADORA"},
    {52, 122, "UF_TRANSPORTADORA"},
    {52, 138, "IE_TRANSPORTADORA"},
    {54, 20, "QUANTIDADE_VOLUMES"},
    {54, 34, "ESPECIE_VOLUMES"},
    {54, 130, "PESO_BRUTO", MoneyPadded},
    {54, 152, "PESO_LIQUIDO", MoneyPadded},
    {68, 107, "NOTA_ENTRADA", InvoiceNumber, print::Cpi12},
};

// The company's sales parameters, bound to the master row's company.
std::unique_ptr<db::Query> openParameters(QObject* owner, db::Query& nota)
{
    auto query = std::make_unique<db::Query>(owner);
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSql({QStringLiteral("SELECT * FROM MAVREN_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(fieldNumber(nota, "CODIGO_EMPRESA"));
    query->open();
    return query;
}

// The form carries the mark "XX" for the companies whose IMPRIME_TIPO_NOTA is 2 or 3.
bool printsTypeMark(db::Query& parametros)
{
    if (parametros.isEmpty())
        return false;
    const db::Field& tipo = parametros.fieldByName(QStringLiteral("IMPRIME_TIPO_NOTA"));
    return !tipo.isNull() && (tipo.asFloat() == 2 || tipo.asFloat() == 3);
}

// Every instalment as number, due date and value, one after another on one line.
QString instalmentText(db::Query& parcelas)
{
    const QString separator = QStringLiteral(" - ");
    QString text;
    for (parcelas.first(); !parcelas.eof(); parcelas.next())
        text += fieldText(parcelas, "NUMERO_TITULO") + separator + fieldText(parcelas, "DATA_VENCIMENTO")
                + separator + formatted(parcelas, "VALOR", Money);
    return text;
}

// The observations as stored, line breaks included, in three pieces at fixed lines; the third
// trimmed.
void printObservations(CharacterPrinter& rd, const QString& observacoes)
{
    const QStringList pieces = cutIntoPieces(observacoes, ObservationWidth, 3);
    rd.print(ObservationLine, ObservationColumn, pieces[0]);
    rd.print(ObservationLine + 1, ObservationColumn, pieces[1]);
    rd.print(ObservationLine + 2, ObservationColumn, format::trim(pieces[2]));
}

} // namespace

void imprime_nota_entrada_merlune(QObject* owner, CharacterPrinter* printer, double sequencial)
{
    CharacterPrinter& rd = printComponent(printer);
    runPrint(rd, [&] {
        auto nota = openInvoiceQuery(owner, masterQuerySql({.tag = NoTag}), sequencial);
        auto parcelas = openInvoiceQuery(owner, instalmentQuerySql(), sequencial);
        auto parametros = openParameters(owner, *nota);

        setPageGeometry(rd, MerluneGeometry);
        openReport(rd, SetupDialog::AfterOpenAndFirstUseAtClose);

        for (nota->first(); !nota->eof();) {
            if (printsTypeMark(*parametros))
                rd.print(8, 119, QStringLiteral("XX"));
            placeFields(rd, *nota, Header);
            rd.print(InstalmentLine, InstalmentColumn, instalmentText(*parcelas));

            auto itens = openInvoiceQuery(owner, itemQuerySql({.tag = NoTag, .plainUnitPrice = true}), sequencial);
            checkItemLimit(printItemLines(rd, *itens, FirstItemLine, Items), ItemLimit);
            printObservations(rd, fieldText(*nota, "OBSERVACOES"));
            placeFields(rd, *nota, Totals);

            nota->next();
            closeReport(rd, SetupDialog::AfterOpenAndFirstUseAtClose);
            markPrinted(markingBlockSql({.tag = NoTag, .aligned = true}), sequencial);
        }
    });
}

} // namespace mavren::printing
