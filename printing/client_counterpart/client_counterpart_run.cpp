#include "printing/client_counterpart/client_counterpart_run.h"

#include "platform/db/query.h"
#include "platform/format/number_format.h"
#include "platform/print/character_printer.h"
#include "printing/fixed_width_text.h"
#include "printing/host_invoice_form.h"
#include "printing/invoice_queries.h"
#include "printing/print_formats.h"
#include "printing/print_run.h"

#include <stdexcept>

namespace mavren::printing {

namespace {

using db::Query;
using format::formatFloat;
using print::CharacterPrinter;

const QString Tag = QStringLiteral("/*PRG #7653*/");
const QString ItemQuantityFormat = QStringLiteral("#,##0.00");
const QString ItemRateFormat = QStringLiteral("#0");

QString text(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asString();
}

double number(Query& q, const char* field)
{
    return q.fieldByName(QLatin1String(field)).asFloat();
}

QString rendered(Query& nota, const FieldPosition& f)
{
    switch (f.format) {
    case FieldFormat::AsRead:
        return text(nota, f.field);
    case FieldFormat::FixedText:
        return QString::fromUtf8(f.field);
    case FieldFormat::InvoiceNumber:
        return formatFloat(InvoiceNumberFormat, number(nota, f.field));
    case FieldFormat::Document:
        return documentMask(text(nota, f.field));
    case FieldFormat::Money:
        return formatFloat(MoneyFormat, number(nota, f.field));
    case FieldFormat::PaddedMoney:
        return PadLeft(formatFloat(MoneyFormat, number(nota, f.field)), 10);
    }
    throw std::logic_error("unknown field format");
}

// A text of style 0 is printed plainly, in the report's own pitch.
void place(CharacterPrinter& rd, int line, int column, const QString& value, int style)
{
    if (style)
        rd.print(line, column, value, style);
    else
        rd.print(line, column, value);
}

void printFields(CharacterPrinter& rd, Query& nota, const QList<FieldPosition>& fields)
{
    for (const FieldPosition& f : fields) {
        const QString value = rendered(nota, f);
        place(rd, f.line, f.column, f.firstCharacters > 0 ? value.left(f.firstCharacters) : value, f.style);
    }
}

// One line per item from the layout's first item line; returns how many were printed.
int printItems(CharacterPrinter& rd, Query& itens, const ClientCounterpartLayout& layout)
{
    const ItemColumns& c = layout.items;
    int line = layout.firstItemLine;
    int count = 0;
    for (itens.first(); !itens.eof(); itens.next()) {
        place(rd, line, c.code, AlinhaDireita(text(itens, "CODIGO_MATERIAL"), 5), c.style);
        place(rd, line, c.description, text(itens, "DESCRICAO").left(28), c.style);
        place(rd, line, c.classification, text(itens, "CODIGO_CLASSIFICACAO").left(4), c.style);
        place(rd, line, c.taxSituation, text(itens, "CODIGO_SITUACAO_TRIBUTARIA"), c.style);
        place(rd, line, c.unit, text(itens, "UNIDADE_ENTRADA"), c.style);
        if (const double quantidade = number(itens, "QUANTIDADE_UND"); quantidade > 0)
            place(rd, line, c.quantity, AlinhaDireita(formatFloat(ItemQuantityFormat, quantidade), 10), c.style);
        if (const double unitario = number(itens, "VALOR_UNITARIO"); unitario > 0)
            place(rd, line, c.unitValue, AlinhaDireita(formatFloat(MoneyFormat, unitario), 7), c.style);
        if (const double total = number(itens, "VALOR_TOTAL"); total > 0)
            place(rd, line, c.total, AlinhaDireita(formatFloat(MoneyFormat, total), 10), c.style);
        if (const double aliquota = number(itens, "ALIQUOTA_ICMS"); aliquota > 0)
            place(rd, line, c.rate, formatFloat(ItemRateFormat, aliquota), c.style);
        ++line;
        ++count;
    }
    return count;
}

// The observations' own lines, right under the items, uncut.
void printObservations(CharacterPrinter& rd, const QString& observacoes, int firstLine, int column)
{
    const QStringList lines = observationLines(observacoes);
    for (qsizetype j = 0; j < lines.size(); ++j)
        rd.print(firstLine + int(j), column, lines[j]);
}

std::unique_ptr<Query> openMaster(QObject* owner, double sequencial, const HostInvoiceForm& form)
{
    auto nota = newInvoiceQuery(owner, clientCounterpartMasterSql());
    nota->paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(sequencial);
    nota->paramByName(QStringLiteral("CODIGO_CLIENTE")).setAsFloat(form.number(QStringLiteral("codigo_cliente")));
    nota->paramByName(QStringLiteral("TRANSPORTADORA"))
        .setAsFloat(form.number(QStringLiteral("sequencial_transportadora")));
    nota->open();
    nota->first();
    return nota;
}

void setUpPage(CharacterPrinter& rd, const ClientCounterpartLayout& layout)
{
    rd.setLinesPerPage(layout.linesPerPage);
    rd.setColumns(layout.columns);
    rd.setLineSpacing(layout.lineSpacing);
    rd.setPitch(layout.pitch);
    rd.setRawOutput(true);
    rd.setPreview(true);
}

} // namespace

void printClientCounterpartInvoice(QObject* owner, CharacterPrinter* printer, double sequencial,
                                   const ClientCounterpartLayout& layout)
{
    CharacterPrinter& rd = printComponent(printer);
    const HostInvoiceForm form(owner, sequencial);
    runPrint(rd, [&] {
        auto nota = openMaster(owner, sequencial, form);
        setUpPage(rd, layout);
        openReport(rd, SetupDialog::FirstUseAtClose);

        while (!nota->eof()) {
            printFields(rd, *nota, layout.header);
            auto itens = openInvoiceQuery(owner, clientCounterpartItemSql(), sequencial);
            const int count = printItems(rd, *itens, layout);
            checkItemLimit(count, layout.itemLimit);
            printObservations(rd, text(*nota, "observacoes_corpo"), layout.firstItemLine + count,
                              layout.observationColumn);
            printFields(rd, *nota, layout.foot);

            nota->next();
            closeReport(rd, SetupDialog::FirstUseAtClose); // returns once the preview is closed
            markPrinted(markingBlockSql({.tag = Tag, .aligned = true}), sequencial);
        }
    });
}

QStringList observationLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QStringList clientCounterpartMasterSql()
{
    return {
        QStringLiteral("SELECT /*PRG #7653*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"),
        QStringLiteral("       NOTA_ENTRADA.NOTA_ENTRADA,"),
        QStringLiteral("       NOTA_ENTRADA.CODIGO_FORNECEDOR,"),
        QStringLiteral("       NOTA_ENTRADA.CODIGO_EMPRESA,"),
        QStringLiteral("       NOTA_ENTRADA.ESPECIE,"),
        QStringLiteral("       NOTA_ENTRADA.SERIE,"),
        QStringLiteral("       NOTA_ENTRADA.DATA_ENTRADA,"),
        QStringLiteral("       NOTA_ENTRADA.DATA_EMISSAO,"),
        QStringLiteral("       NOTA_ENTRADA.TOTAL_PRODUTOS,"),
        QStringLiteral("       NOTA_ENTRADA.VALOR_TOTAL,"),
        QStringLiteral("       NOTA_ENTRADA.OBSERVACOES observacoes_corpo,"),
        QStringLiteral("       NOTA_ENTRADA.DESCONTOS DESCONTO,"),
        QStringLiteral("       NOTA_ENTRADA.FRETE,"),
        QStringLiteral("       NOTA_ENTRADA.DESPESAS_ACESSORIAS,"),
        QStringLiteral("       NOTA_ENTRADA.USO_INTERNO,"),
        QStringLiteral("       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) RAZAO_SOCIAL_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.UF UF_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,"),
        QStringLiteral("       TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA, "),
        QStringLiteral("       (select sum(quantidade_und) from mavren_mat.item_entrada where sequencial_nota_entrada = nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,"),
        QStringLiteral("       NOTA_ENTRADA.ESPECIE_VOLUMES,"),
        QStringLiteral("       NOTA_ENTRADA.SITUACAO,"),
        QStringLiteral("       '2' TIPO_FRETE,"),
        QStringLiteral("       NOTA_ENTRADA.SEQUENCIAL_LANCAMENTO,"),
        QStringLiteral("       NOTA_ENTRADA.PESO_BRUTO,"),
        QStringLiteral("       NOTA_ENTRADA.PESO_LIQUIDO,"),
        QStringLiteral("       CLIENTE.CODIGO_CLIENTE,"),
        QStringLiteral("       CLIENTE.RAZAO_SOCIAL  RAZAO_SOCIAL_CLIENTE,"),
        QStringLiteral("       CLIENTE.NOME_FANTAZIA,"),
        QStringLiteral("       CLIENTE.ENDERECO ||' '|| CLIENTE.NUMERO ENDERECO_CLIENTE, "),
        QStringLiteral("       CLIENTE.BAIRRO BAIRRO_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.INSCRICAO_ESTADUAL) IE_CLIENTE, "),
        QStringLiteral("       CLIENTE.CIDADE CIDADE_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.CEP) CEP_CLIENTE, "),
        QStringLiteral("       DECODE(CLIENTE.UF,'EX','',CLIENTE.UF) UF_CLIENTE, "),
        QStringLiteral("       CLIENTE.CGC    CGC_CLIENTE,"),
        QStringLiteral("       CLIENTE.FONE FONE_CLIENTE,"),
        QStringLiteral("       CLIENTE.FAX FAX_CLIENTE,"),
        QStringLiteral("       CLIENTE.TIPO_PESSOA,"),
        QStringLiteral("       NOTA_ENTRADA.OBSERVACOES OBSERVACAO_NOTA,"),
        QStringLiteral("       MAVREN_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,"),
        QStringLiteral("       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,"),
        QStringLiteral("       MAVREN_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS,"),
        QStringLiteral("       MAVREN_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,"),
        QStringLiteral("       MAVREN_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,"),
        QStringLiteral("       MAVREN_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI"),
        QStringLiteral("  FROM MAVREN_MAT.NOTA_ENTRADA,"),
        QStringLiteral("       MAVREN_FIN.CLIENTE,"),
        QStringLiteral("       MAVREN_MAT.NATUREZA_OPERACAO,"),
        QStringLiteral("       MAVREN_VEN.TRANSPORTADORA"),
        QStringLiteral(" WHERE CLIENTE.CODIGO_CLIENTE =  :CODIGO_CLIENTE"),
        QStringLiteral("   AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = MAVREN_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)"),
        QStringLiteral("   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada "),
        QStringLiteral("   AND ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR "),
        QStringLiteral("         ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and (TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = :TRANSPORTADORA) ) "),
        QStringLiteral("       ) "),
    };
}

QStringList clientCounterpartItemSql()
{
    return {
        QStringLiteral("SELECT /*PRG #7653*/ I.QUANTIDADE_UND,"),
        QStringLiteral("       I.UNIDADE_ENTRADA,"),
        QStringLiteral("       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,"),
        QStringLiteral("       I.VALOR_TOTAL,"),
        QStringLiteral("       M.CODIGO_MATERIAL,"),
        QStringLiteral("       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,"),
        QStringLiteral("       C.CODIGO_NCM,"),
        QStringLiteral("       C.CODIGO_CLASSIFICACAO,"),
        QStringLiteral("       I.CODIGO_SITUACAO_TRIBUTARIA,"),
        QStringLiteral("       0 DESCONTO,"),
        QStringLiteral("       I.ICMS ALIQUOTA_ICMS"),
        QStringLiteral("  FROM MAVREN_MAT.ITEM_ENTRADA I,"),
        QStringLiteral("       MAVREN_MAT.MATERIAL M,"),
        QStringLiteral("       MAVREN_VEN.PRODUTO P, "),
        QStringLiteral("       MAVREN_FIS.CLASSIFICACAO_FISCAL C "),
        QStringLiteral(" WHERE M.CODIGO_MATERIAL             = I.CODIGO_MATERIAL"),
        QStringLiteral("   AND I.SEQUENCIAL_NOTA_ENTRADA     = :SEQUENCIAL_NOTA_ENTRADA"),
        QStringLiteral("   AND P.CODIGO_MATERIAL(+)          = M.CODIGO_MATERIAL"),
        QStringLiteral("   AND C.ID_CLASSIFICACAO_FISCAL(+)  = P.ID_CLASSIFICACAO_FISCAL "),
        QStringLiteral(" ORDER BY M.NOME"),
    };
}

} // namespace mavren::printing
