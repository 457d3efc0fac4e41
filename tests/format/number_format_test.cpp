// Number texts of the system: FormatFloat patterns as the forms and layouts use them, and
// FloatToStr/StrToFloat with the decimal comma.
#include "platform/format/conversion_error.h"
#include "platform/format/number_format.h"

#include <gtest/gtest.h>

using namespace mavren::format;

namespace {

// One row of the parameterised table: a FormatFloat pattern, the value it formats and the exact
// text expected, with a comma as the decimal mark and dots between groups of thousands.
struct FormatCase {
    const char* pattern;
    double value;
    const char* expected;
};

// gtest calls PrintTo to name a failing parameter, so the report shows the quoted pattern and the
// value instead of the raw bytes of the struct. The expected text is left out because EXPECT_EQ
// already prints it.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << '"' << c.pattern << "\" " << c.value;
}

class FormatFloatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFloatTest, GivesTheSystemsText)
{
    const FormatCase& c = GetParam();
    // Both sides are compared as std::string, so a mismatch prints the two texts readably.
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value).toStdString(), c.expected);
}

// Traced cases: 999.995 with two decimals rounds up to 1000 and so gains a group, giving
// "1.000,00". "######" gives an empty text for 0 because none of its digits is forced. "###%" for
// 0 keeps only the literal percent sign. The three-section pattern uses its second section for
// negatives, which brings its own brackets and no minus, and its third section for an exact zero.
// -0.004 rounds to zero and shows no sign.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatFloatTest,
    ::testing::Values(
        // money, weights, instalments
        FormatCase{"###,###,##0.00", 1234.5, "1.234,50"}, FormatCase{"###,###,##0.00", 0, "0,00"},
        FormatCase{"###,###,##0.00", 0.5, "0,50"}, FormatCase{"###,###,##0.00", 1234567.891, "1.234.567,89"},
        FormatCase{"###,###,##0.00", -1234.5, "-1.234,50"}, FormatCase{"###,###,##0.00", 999.995, "1.000,00"},
        FormatCase{"##,###,##0.00", 12345678.9, "12.345.678,90"},
        FormatCase{"##,###,##0.00", 123456789.5, "123.456.789,50"},
        // rounding at .005 is half away from zero, on the decimal value
        FormatCase{"0.00", 1.005, "1,01"}, FormatCase{"0.00", 2.675, "2,68"}, FormatCase{"0.00", 0.125, "0,13"},
        FormatCase{"0.00", 1.004999, "1,00"}, FormatCase{"0.00", -1.005, "-1,01"}, FormatCase{"0.00", -0.005, "-0,01"},
        FormatCase{"0.00", -0.004, "0,00"},
        // quantities
        FormatCase{"00#.###", 5, "005"}, FormatCase{"00#.###", 0.25, "000,25"},
        FormatCase{"00#.###", 12.3456, "012,346"}, FormatCase{"00#.###", 1234, "1234"},
        FormatCase{"00#.###", -5, "-005"}, FormatCase{"##0.000#", 0, "0,000"}, FormatCase{"##0.000#", 2.5, "2,500"},
        FormatCase{"##0.000#", 1.23456, "1,2346"}, FormatCase{"#,##0.000", 1234.5, "1.234,500"},
        // editor display formats
        FormatCase{",0.00", 1234.5, "1.234,50"}, FormatCase{",0.00", 0.5, "0,50"},
        FormatCase{",0.00000", 12.3, "12,30000"}, FormatCase{"#0.000", 1.5, "1,500"}, FormatCase{"#0.000", 0, "0,000"},
        FormatCase{"##0.00 %", 12.5, "12,50 %"}, FormatCase{"##0.00 %", 0, "0,00 %"},
        FormatCase{"##,##0.0000", 1234.56789, "1.234,5679"},
        // rates, numbers, codes
        FormatCase{"#0.0", 17.25, "17,3"}, FormatCase{"#0.0", 0.04, "0,0"}, FormatCase{"000000", 1234, "001234"},
        FormatCase{"000000", 1234567, "1234567"}, FormatCase{"######", 1731, "1731"}, FormatCase{"######", 0, ""},
        FormatCase{"0%", 12, "12%"}, FormatCase{"###%", 0, "%"},
        // sections and literals
        FormatCase{"0.00;(0.00);zero", -1.5, "(1,50)"}, FormatCase{"0.00;(0.00);zero", 0, "zero"},
        FormatCase{"0.00;(0.00);zero", 2, "2,00"}, FormatCase{"\"R$ \"#,##0.00", 1500, "R$ 1.500,00"},
        FormatCase{"", 1.5, "1,5"}, FormatCase{"0.00", 1e20, "100000000000000000000,00"},
        // values whose shortest text has more than 15 digits: 0,30000000000000004 and
        // 1234,5678901234567 are rounded to 15 digits first
        FormatCase{"0.000000000000000", 0.1 + 0.2, "0,300000000000000"}, FormatCase{"0.00", 0.1 + 0.2, "0,30"},
        FormatCase{"#,##0.000000000000", 1234.5678901234567, "1.234,567890123460"},
        FormatCase{"0.0000", 0.30000000000000004 * 3, "0,9000"}, FormatCase{"0", 5e-324, "0"}));

// A value and the shortest text floatToStr must give for it.
struct FloatToStrCase {
    double value;
    const char* expected;
};

class FloatToStrTest : public ::testing::TestWithParam<FloatToStrCase> {};

TEST_P(FloatToStrTest, GivesTheShortestText)
{
    EXPECT_EQ(floatToStr(GetParam().value).toStdString(), GetParam().expected);
}

// Traced cases: 1.0/3 stops at 15 significant digits. 123456789012345 has 15 digits and stays
// plain, while 1e15 would need 16 digits and switches to the E form. 1.5e-7 also takes the E form,
// but 0.00001 does not.
INSTANTIATE_TEST_SUITE_P(Values, FloatToStrTest,
                         ::testing::Values(FloatToStrCase{1234.5, "1234,5"}, FloatToStrCase{0, "0"},
                                           FloatToStrCase{-0.5, "-0,5"}, FloatToStrCase{0.1 + 0.2, "0,3"},
                                           FloatToStrCase{100, "100"}, FloatToStrCase{1.0 / 3, "0,333333333333333"},
                                           FloatToStrCase{123456789012345, "123456789012345"},
                                           FloatToStrCase{1e15, "1E15"}, FloatToStrCase{1e20, "1E20"},
                                           FloatToStrCase{0.00001, "0,00001"}, FloatToStrCase{1.5e-7, "1,5E-7"},
                                           FloatToStrCase{1731, "1731"},
                                           FloatToStrCase{1234.5678901234567, "1234,56789012346"},
                                           // a subnormal value has fewer digits of its own than 15
                                           FloatToStrCase{5e-324, "4,94065645841247E-324"},
                                           FloatToStrCase{-8.0930907204420165e-310, "-8,09309072044202E-310"}));

TEST(StrToFloatTest, ReadsTheDecimalComma)
{
    EXPECT_EQ(strToFloat("1234,5"), 1234.5);
    EXPECT_EQ(strToFloat(" -0,25 "), -0.25);
    EXPECT_EQ(strToFloat("12"), 12);
    EXPECT_EQ(strToFloat("+3"), 3);
    EXPECT_EQ(strToFloat("1E3"), 1000);
    EXPECT_EQ(strToFloat(",5"), 0.5);
    EXPECT_EQ(strToFloat(floatToStr(0.1 + 0.2)), 0.3);
}

TEST(StrToFloatTest, RefusesOtherTexts)
{
    // Every text must fail in both ways: strToFloat throws ConversionError and tryStrToFloat
    // returns an empty optional. "1.5" is refused because the dot is not a decimal mark here, and
    // "1.234,5" because grouping dots are not read.
    for (const char* text : {"", " ", "abc", "1.5", "1,2,3", "1.234,5", "1e", "12a", "-"}) {
        EXPECT_THROW(strToFloat(text), ConversionError) << text;
        EXPECT_FALSE(tryStrToFloat(text).has_value()) << text;
    }
    EXPECT_EQ(strToFloatDef("x", -1), -1);
    // This block checks only the message text. The loop above already asserts that the throw
    // happens.
    try {
        strToFloat("abc");
    } catch (const ConversionError& e) {
        // The message quotes the refused text inside a fixed Portuguese sentence.
        EXPECT_STREQ(e.what(), "'abc' não é um valor de ponto flutuante válido");
    }
}

} // namespace
