/*
 * Tests TExtenso, which spells amounts as Portuguese currency words (reais and centavos), through
 * the constructor with text(), setValue with upperText(), and the static inWords. A table-driven
 * test checks each amount's exact spelling, including rounding to centavos and negative values.
 * The other tests check that uppercasing keeps accents and that amounts out of range or NaN throw
 * std::out_of_range.
 */
#include "platform/words/extenso.h"

#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using mavren::TExtenso;

namespace {

// Pairs an amount with its expected spelling, compared as a std::string after toStdString.
struct AmountCase {
    double value;
    const char* words;
};

TEST(TExtenso, AmountsInCurrencyWords)
{
    const std::vector<AmountCase> cases{
        {0, "zero reais"},
        {1, "um real"},
        {1.01, "um real e um centavo"},
        {0.01, "um centavo"},
        {0.5, "cinquenta centavos"},
        {2, "dois reais"},
        {15.1, "quinze reais e dez centavos"},
        {21, "vinte e um reais"},
        {100, "cem reais"},
        {101, "cento e um reais"},
        {110.99, "cento e dez reais e noventa e nove centavos"},
        {999, "novecentos e noventa e nove reais"},
        {1000, "mil reais"},
        {1001, "mil e um reais"},
        {1100, "mil e cem reais"},
        {1234.5, "mil, duzentos e trinta e quatro reais e cinquenta centavos"},
        {2000, "dois mil reais"},
        {100000, "cem mil reais"},
        {1000000, "um milhão de reais"},
        {1000000.5, "um milhão de reais e cinquenta centavos"},
        {1000001, "um milhão e um reais"},
        {2500000, "dois milhões e quinhentos mil reais"},
        {2500001, "dois milhões, quinhentos mil e um reais"},
        {3000000000.0, "três bilhões de reais"},
        {123456789.12,
         "cento e vinte e três milhões, quatrocentos e cinquenta e seis mil, setecentos e oitenta "
         "e nove reais e doze centavos"},
        {1.006, "um real e um centavo"}, // rounded to whole centavos
        {-3, "menos três reais"},
    };
    // Each failure message carries its value, since every row shares one EXPECT_EQ.
    for (const AmountCase& c : cases)
        EXPECT_EQ(TExtenso(c.value).text().toStdString(), c.words) << "value " << c.value;
}

TEST(TExtenso, UpperTextKeepsTheAccentsForTheFormsToStrip)
{
    TExtenso words;
    words.setValue(3000000);
    // Ê and Õ must survive uppercasing rather than being stripped.
    EXPECT_EQ(words.upperText(), QStringLiteral("TRÊS MILHÕES DE REAIS"));
    EXPECT_EQ(TExtenso::inWords(1000000), QStringLiteral("um milhão de reais"));
}

TEST(TExtenso, RefusesAmountsItCannotSpell)
{
    // 1e13 lies just above 9999999999999.99, which is accepted below, so these bound the spellable
    // range from above.
    EXPECT_THROW(TExtenso::inWords(1e13), std::out_of_range);
    EXPECT_THROW(TExtenso::inWords(std::nan("")), std::out_of_range);
    EXPECT_NO_THROW(TExtenso::inWords(9999999999999.99));
}

} // namespace
