#pragma once

#include "platform/print/page.h"
#include "printing/placements.h"

#include <array>
#include <cstddef>
#include <span>

// The boxes that most invoice forms print alike: the header with the counterpart, the item
// line and the totals, carrier and volumes. Each is one shape, the same fields in the same
// formats, and a form gives only where it prints them.
namespace mavren::printing {

// A place on the form; line 0: the form does not print the field.
struct Position {
    int line = 0;
    int column = 0;
};

// The field at that line and column.
constexpr Position at(int line, int column)
{
    return {line, column};
}

// A field of a shape, placed where each form says.
constexpr FieldPlacement field(const char* name, FieldFormat format = AsRead, int style = 0)
{
    return {0, 0, name, format, style};
}

// A field of a shape that the form does not print.
inline constexpr Position Omitted{};

// A table built from a shape: the fields a form prints, in the shape's order.
template <std::size_t N> struct PlacedTable {
    std::array<FieldPlacement, N> fields{};
    std::size_t size = 0;

    constexpr operator std::span<const FieldPlacement>() const { return {fields.data(), size}; } // NOLINT
};

// The texts of `shape` at `positions`, one for one, but those the form does not print,
// then `more` as they stand.
template <std::size_t N, std::size_t More = 0>
constexpr PlacedTable<N + More> placedAt(const std::array<FieldPlacement, N>& shape,
                                         const std::array<Position, N>& positions,
                                         const std::array<FieldPlacement, More>& more = {})
{
    PlacedTable<N + More> table;
    for (std::size_t i = 0; i < N; ++i) {
        const Position& p = positions[i];
        if (p.line > 0)
            table.fields[table.size++] = {p.line, p.column, shape[i].field, shape[i].format, shape[i].style};
    }
    for (const FieldPlacement& f : more)
        table.fields[table.size++] = f;
    return table;
}

// ---- Header ----------------------------------------------------------------------------------

// The header most forms print, in this order: the literal "XX"; NOTA_ENTRADA in "000000", and
// again at the foot of every page; the nature of the operation (its first 40 characters) and
// its code; the counterpart's name, document (the mask), the issue date, address, district,
// postal code, the entry date, city, phone, state and registration; the time of printing. The
// counterpart's fields keep their supplier names whoever the counterpart is.
inline constexpr std::array<FieldPlacement, 17> HeaderFields{
    {field("XX", Literal), field("NOTA_ENTRADA", InvoiceNumber), field("NOTA_ENTRADA", InvoiceNumber),
     field("DESCRICAO_NATUREZA_OPERACAO", First40), field("CODIGO_NATUREZA_OPERACAO"), field("RAZAO_SOCIAL_FORNECEDOR"),
     field("CGC_FORNECEDOR", Document), field("DATA_EMISSAO"), field("ENDERECO_FORNECEDOR"), field("BAIRRO_FORNECEDOR"),
     field("CEP_FORNECEDOR"), field("DATA_ENTRADA"), field("CIDADE_FORNECEDOR"), field("FONE_FORNECEDOR"),
     field("UF_FORNECEDOR"), field("IE_FORNECEDOR"), field("HORA_ENTRADA")}};

using HeaderPositions = std::array<Position, HeaderFields.size()>;

// The styles of the header's texts that differ from form to form.
struct HeaderStyles {
    int numberStyle = print::Expanded;
    int footNumberStyle = print::Expanded;
    int natureStyle = 0;
};

constexpr PlacedTable<HeaderFields.size()> invoiceHeader(const HeaderPositions& positions,
                                                         const HeaderStyles& styles = {})
{
    std::array<FieldPlacement, HeaderFields.size()> shape = HeaderFields;
    shape[1].style = styles.numberStyle;
    shape[2].style = styles.footNumberStyle;
    shape[3].style = styles.natureStyle;
    return placedAt(shape, positions);
}

// ---- Item line -------------------------------------------------------------------------------

// The columns of the item line most forms print: the material's code, the first 40 characters
// of its description, the unit, and the quantity, unit price, total and ICMS rate when greater
// than 0.
struct ItemLineColumns {
    int code, description, unit, quantity, unitPrice, total, rate;
};

constexpr std::array<ItemColumn, 7> itemLine(const ItemLineColumns& c)
{
    return {{{c.code, "CODIGO_MATERIAL"},
             {c.description, "DESCRICAO", First40},
             {c.unit, "UNIDADE_ENTRADA"},
             {c.quantity, "QUANTIDADE_UND", Quantity, true},
             {c.unitPrice, "VALOR_UNITARIO", MoneyPadded, true},
             {c.total, "VALOR_TOTAL", MoneyPadded, true},
             {c.rate, "ALIQUOTA_ICMS", Rate, true}}};
}

// ---- Totals, carrier and volumes -------------------------------------------------------------

// The boxes below the items, in this order: the ICMS base and value, two literal zeros and the
// goods total on one line; the freight, two zeros, the IPI and the invoice total on the next;
// the carrier's name, freight type, plate (12 characters per inch) and document; its address,
// city, state and registration; the volumes' quantity and kind and the gross and net weights.
inline constexpr std::array<FieldPlacement, 22> TotalsBoxFields{{field("BASE_CALCULO_ICMS", Money),
                                                                 field("VALOR_ICMS", Money),
                                                                 field("0,00", Literal),
                                                                 field("0,00", Literal),
                                                                 field("TOTAL_PRODUTOS", MoneyPadded),
                                                                 field("FRETE", Money),
                                                                 field("0,00", Literal),
                                                                 field("0,00", Literal),
                                                                 field("VALOR_IPI", Money),
                                                                 field("VALOR_TOTAL", MoneyPadded),
                                                                 field("RAZAO_SOCIAL_TRANSPORTADORA"),
                                                                 field("TIPO_FRETE"),
                                                                 field("PLACA_CAMINHAO", AsRead, print::Cpi12),
                                                                 field("CGC_TRANSPORTADORA", Document),
                                                                 field("ENDERECO_TRANSPORTADORA"),
                                                                 field("CIDADE_TRANSPORTADORA"),
                                                                 field("UF_TRANSPORTADORA"),
                                                                 field("IE_TRANSPORTADORA"),
                                                                 field("QUANTIDADE_VOLUMES"),
                                                                 field("ESPECIE_VOLUMES"),
                                                                 field("PESO_BRUTO", MoneyPadded),
                                                                 field("PESO_LIQUIDO", MoneyPadded)}};

using TotalsBoxPositions = std::array<Position, TotalsBoxFields.size()>;

// A form's totals, carrier and volumes at its positions, and what else it prints with them.
template <std::size_t More = 0>
constexpr PlacedTable<TotalsBoxFields.size() + More> totalsBox(const TotalsBoxPositions& positions,
                                                               const std::array<FieldPlacement, More>& more = {})
{
    return placedAt(TotalsBoxFields, positions, more);
}

} // namespace mavren::printing
