/*
 * Checks the printing module's text helpers for trimming blanks, repeating a character, padding,
 * and replacing accented characters, using table-driven GoogleTest cases. The trimming cases show
 * that only the ordinary space counts as a blank. The padding cases show that PadLeft trims the
 * text before appending it, AlinhaDireita keeps the text as given, and neither one cuts text
 * longer than the width. The accent cases require equal lengths, and a final sweep counts how many
 * characters change.
 */
#include "printing/fixed_width_text.h"

#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mavren::printing;

namespace {

// Pairs an input with its expected StripAccents output.
struct TextCase {
    QString in;
    QString out;
};

TEST(FixedWidthText, TrimsOnlyBlanks)
{
    EXPECT_EQ(TrimLeftBlanks(QStringLiteral("   x")), QStringLiteral("x"));
    // A string made only of blanks trims down to an empty string.
    EXPECT_EQ(TrimLeftBlanks(QStringLiteral("    ")), QString());
    EXPECT_EQ(TrimLeftBlanks(QStringLiteral(" a b ")), QStringLiteral("a b "));
    EXPECT_EQ(TrimRightBlanks(QStringLiteral(" a b  ")), QStringLiteral(" a b"));
    EXPECT_EQ(TrimRightBlanks(QStringLiteral("   ")), QString());
    EXPECT_EQ(AllTrim(QStringLiteral("  ab  ")), QStringLiteral("ab"));
    EXPECT_EQ(AllTrim(QString()), QString());
    // Tabs and other white space are not blanks here.
    EXPECT_EQ(AllTrim(QStringLiteral("\t a \n")), QStringLiteral("\t a \n"));
    // The no-break space U+00A0 survives; only plain spaces at either end are removed.
    EXPECT_EQ(AllTrim(QStringLiteral(" \u00A0x ")), QStringLiteral("\u00A0x"));
}

TEST(FixedWidthText, RepeatCharGivesCountCopies)
{
    EXPECT_EQ(RepeatChar(u'*', 0), QString());
    // A negative count gives an empty string, just as zero does.
    EXPECT_EQ(RepeatChar(u'*', -3), QString());
    EXPECT_EQ(RepeatChar(u'*', 4), QStringLiteral("****"));
    EXPECT_EQ(RepeatChar(u'ç', 2), QStringLiteral("çç"));
}

TEST(FixedWidthText, PadLeftRightAlignsWithoutCutting)
{
    // Each tuple holds the text, the width and the expected result; "12,50" has 5 characters, so
    // width 10 adds 5 leading blanks, while " 5 " at width 5 adds 5 - 3 = 2.
    const std::vector<std::tuple<QString, int, QString>> cases{
        {QStringLiteral("12,50"), 10, QStringLiteral("     12,50")},
        {QStringLiteral("1.234,50"), 10, QStringLiteral("  1.234,50")},
        {QStringLiteral("1234567890"), 10, QStringLiteral("1234567890")},
        {QStringLiteral("123.456.789,12"), 10, QStringLiteral("123.456.789,12")},
        {QString(), 3, QStringLiteral("   ")},
        {QStringLiteral("x"), 0, QStringLiteral("x")},
        // The blank count follows the text as passed; the text itself is appended trimmed.
        {QStringLiteral(" 5 "), 5, QStringLiteral("  5")},
    };
    // The streamed text and width identify which case failed.
    for (const auto& [text, width, expected] : cases)
        EXPECT_EQ(PadLeft(text, width), expected) << text.toStdString() << " to " << width;
}

TEST(FixedWidthText, AlinhaDireitaRightAlignsWithoutTrimming)
{
    // For example, "123" at width 5 gets 2 blanks, while a width below the text's length,
    // including -1, leaves the text unchanged.
    const std::vector<std::tuple<QString, int, QString>> cases{
        {QStringLiteral("123"), 5, QStringLiteral("  123")},
        {QStringLiteral("1.234,56"), 7, QStringLiteral("1.234,56")}, // longer: unchanged, not cut
        {QStringLiteral("12,50"), 10, QStringLiteral("     12,50")},
        // Unlike PadLeft, blanks of the text are kept and count for its length.
        {QStringLiteral(" 5 "), 5, QStringLiteral("   5 ")},
        {QStringLiteral("ab"), 2, QStringLiteral("ab")},
        {QString(), 2, QStringLiteral("  ")},
        {QStringLiteral("x"), -1, QStringLiteral("x")},
    };
    for (const auto& [text, width, expected] : cases)
        EXPECT_EQ(AlinhaDireita(text, width), expected) << text.toStdString() << " to " << width;
}

TEST(FixedWidthText, StripAccentsReplacesListedCharactersOneForOne)
{
    const std::vector<TextCase> cases{
        {QStringLiteral("Ação"), QStringLiteral("Acao")},
        {QStringLiteral("ÇÃO"), QStringLiteral("CAO")},
        {QStringLiteral("diz \"sim\""), QStringLiteral("diz  sim ")},
        {QStringLiteral("d'água"), QStringLiteral("d agua")},
        {QStringLiteral("pingüim"), QStringLiteral("pingüim")},
        {QStringLiteral("ÜüðÐ×"), QStringLiteral("ÜüðD×")},
        {QStringLiteral("ŒœŠšŽžŸƒ"), QStringLiteral("RSSšZzYf")},
        {QStringLiteral("nº 5, 1ª, 10°, m² m³, µ"), QStringLiteral("no 5, 1a, 10o, m2 m3, u")},
        {QStringLiteral("§¢¥¦¡¿ßÞþ÷"), QStringLiteral("ocyaI b   ")},
        {QStringLiteral("“x”†‡"), QStringLiteral("“x   ")},
        {QStringLiteral("ÀÁÂÃÄÅÆ àáâãäåæ ÈÉÊË èéêë ÌÍÎÏ ìíîï ÒÓÔÕÖØ òóôõöø ÙÚÛ ùúû Ñ ñ Ý ý ÿ"),
         QStringLiteral("AAAAAAA aaaaaaa EEEE eeee IIII iiii OOOOOO oooooo UUU uuu N n Y y y")},
        {QString(), QString()},
    };
    for (const TextCase& c : cases) {
        const QString out = StripAccents(c.in);
        EXPECT_EQ(out, c.out) << c.in.toStdString();
        // Equal lengths make every replacement one character for one, so a dropped or doubled
        // character fails here even if the expected string matches it.
        EXPECT_EQ(out.size(), c.in.size());
    }
}

TEST(FixedWidthText, StripAccentsTableHasItsNinetyThreeCharacters)
{
    int replaced = 0;
    // Each UTF-16 code unit from 1 up to 0x20FF is tried as a one-character string; 0 is skipped.
    for (char16_t u = 1; u < 0x2100; ++u) {
        // A character counts as replaced only when its output differs from the input.
        if (StripAccents(QString(QChar(u))) != QString(QChar(u)))
            ++replaced;
    }
    // An exact total means that adding or removing any replacement below 0x2100 breaks this test.
    EXPECT_EQ(replaced, 93);
}

} // namespace
