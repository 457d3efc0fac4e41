/*
 * Tests the helpers that format values for the printed forms against fixed expected strings. These
 * cover the document mask, number patterns with comma decimals and dot grouping, cutting text into
 * a set number of fixed-width pieces, and the amount written in words. The table-driven tests
 * stream each failing input, and the EXPECT-based loops keep checking the remaining cases after a
 * mismatch.
 */
#include "platform/format/number_format.h"
#include "printing/fixed_width_text.h"
#include "printing/print_formats.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mavren::printing;

namespace {

struct TextCase {
    QString in;
    QString out;
};

TEST(PrintFormats, DocumentMaskTakesFixedPositions)
{
    // Digits fill fixed slots of the mask: with 12 digits nothing follows the hyphen, and an empty
    // input keeps only the punctuation "..-".
    const std::vector<TextCase> cases{
        {QStringLiteral("12345678000195"), QStringLiteral("12.345.678/0001-95")}, // CNPJ, 14 digits
        {QStringLiteral("12345678909"), QStringLiteral("123.456.789-09")},        // CPF, 11 digits
        {QStringLiteral("123456789012"), QStringLiteral("12.345.678/9012-")},     // 12: nothing after the hyphen
        {QStringLiteral("1234567890123"), QStringLiteral("12.345.678/9012-3")},   // 13
        {QStringLiteral("1234567890"), QStringLiteral("123.456.789-0")},          // short CPF
        {QString(), QStringLiteral("..-")},                                       // no document
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(documentMask(c.in), c.out) << c.in.toStdString();
}

struct FormatCase {
    const char* pattern;
    double value;
    QString out;
};

TEST(PrintFormats, NumberFormatsOfTheForms)
{
    // QuantityPattern pads the integer part to three digits and shows decimals only as needed, so
    // 5 gives "005" and 0.25 gives "000,25". RatePattern keeps one decimal, so 7.25 gives "7,3".
    const std::vector<FormatCase> cases{
        {QuantityPattern, 5, QStringLiteral("005")},
        {QuantityPattern, 0.25, QStringLiteral("000,25")},
        {QuantityPattern, 12.5, QStringLiteral("012,5")},
        {QuantityPattern, 4850.5, QStringLiteral("4850,5")},
        {MoneyPattern, 1234.5, QStringLiteral("1.234,50")},
        {MoneyPattern, 0, QStringLiteral("0,00")},
        {MoneyPattern, 1234567.891, QStringLiteral("1.234.567,89")},
        {InvoiceNumberPattern, 1234, QStringLiteral("001234")},
        {RatePattern, 12, QStringLiteral("12,0")},
        {RatePattern, 7.25, QStringLiteral("7,3")},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formattedNumber(c.pattern, c.value), c.out) << c.pattern << " " << c.value;
    // Amounts are right-aligned in their field: eight characters in ten get two blanks.
    EXPECT_EQ(PadLeft(formattedNumber(MoneyPattern, 1234.5), 10), QStringLiteral("  1.234,50"));
}

TEST(PrintFormats, CutIntoPiecesAtFixedPositions)
{
    const QString text(170, u'x');
    // 170 characters cut in pieces of 80, at most 3, give 80, 80 and the remaining 10 (170 - 160).
    const QStringList pieces = cutIntoPieces(text, 80, 3);
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].size(), 80);
    EXPECT_EQ(pieces[1].size(), 80);
    EXPECT_EQ(pieces[2].size(), 10);
    // Past the third piece the text is not printed.
    EXPECT_EQ(cutIntoPieces(QString(250, u'y'), 80, 3).join(QString()).size(), 240);
    // A short text still yields exactly three pieces, and the pieces it cannot fill are empty.
    EXPECT_EQ(cutIntoPieces(QStringLiteral("curto"), 80, 3),
              (QStringList{QStringLiteral("curto"), QString(), QString()}));
}

struct WordsCase {
    double value;
    QString words;
};

// The amount in words as the forms print it: capitals, no accents, pieces of 80.
TEST(PrintFormats, AmountInWordsInCapitalsWithoutAccents)
{
    // The last case runs past 80 characters, so the pieces[1] check verifies that the second piece
    // continues at character 80.
    const std::vector<WordsCase> cases{
        {0, QStringLiteral("ZERO REAIS")},
        {1, QStringLiteral("UM REAL")},
        {1.01, QStringLiteral("UM REAL E UM CENTAVO")},
        {100, QStringLiteral("CEM REAIS")},
        {1000000, QStringLiteral("UM MILHAO DE REAIS")},
        {123456789.12,
         QStringLiteral("CENTO E VINTE E TRES MILHOES, QUATROCENTOS E CINQUENTA E SEIS MIL, SETECENTOS E OITENTA E "
                        "NOVE REAIS E DOZE CENTAVOS")},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.value);
        const QStringList pieces = amountInWords(c.value, 3);
        // ASSERT ends the whole test at the first case with a wrong piece count, because the
        // checks below index into the list.
        ASSERT_EQ(pieces.size(), 3);
        EXPECT_EQ(pieces.join(QString()), c.words);
        EXPECT_EQ(pieces[0], c.words.left(80));
        EXPECT_EQ(pieces[1], c.words.mid(80, 80));
    }
}

} // namespace
