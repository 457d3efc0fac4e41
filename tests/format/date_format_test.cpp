// Date texts of the system: "dd/mm/yyyy", the time only when there is one.
#include "platform/format/conversion_error.h"
#include "platform/format/date_format.h"

#include <gtest/gtest.h>

using namespace mavren::format;

namespace {

// Afternoon's hour of 14 exercises the 12-hour patterns and a nonzero time. Midnight's zero time
// is left out by the formats that show a time only when there is one.
const QDateTime Afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));
const QDateTime Midnight(QDate(2024, 3, 5), QTime(0, 0));

// The pattern is read as UTF-8, and results are compared as std::string, so accented month and
// weekday names must match byte for byte.
struct DateCase {
    const char* pattern;
    const char* expected;
};

class FormatDateTimeTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatDateTimeTest, GivesTheSystemsText)
{
    EXPECT_EQ(formatDateTime(QString::fromUtf8(GetParam().pattern), Afternoon).toStdString(), GetParam().expected);
}

// Letter case does not matter in dd/mm/yyyy. "mm" right after "hh" means minutes, while "nn"
// always means minutes. Single- or double-quoted text is copied as is. "am/pm", "a/p" and "AMPM"
// switch to the 12-hour clock, so 14 becomes 02 pm, and "c" gives the date and the time.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDateTimeTest,
    ::testing::Values(DateCase{"dd/mm/yyyy", "05/03/2024"}, DateCase{"DD/MM/YYYY", "05/03/2024"},
                      DateCase{"d/m/yy", "5/3/24"}, DateCase{"hh:nn:ss", "14:07:09"},
                      DateCase{"dd/mm/yyyy hh:mm", "05/03/2024 14:07"}, DateCase{"yyyymmdd", "20240305"},
                      DateCase{"dddd, d 'de' mmmm", "terça-feira, 5 de março"}, DateCase{"ddd mmm", "ter mar"},
                      DateCase{"hh:nn am/pm", "02:07 pm"}, DateCase{"h:nn a/p", "2:07 p"},
                      DateCase{"hh:nn AMPM", "02:07 PM"}, DateCase{"'h' h:m", "h 14:7"}, DateCase{"t", "14:07"},
                      DateCase{"tt", "14:07:09"}, DateCase{"ddddd", "05/03/2024"},
                      DateCase{"dddddd", "5 de março de 2024"}, DateCase{"yyyy zzz", "2024 000"},
                      DateCase{"c", "05/03/2024 14:07:09"}, DateCase{"\"Data: \"dd/mm/yyyy", "Data: 05/03/2024"}));

// Both dateTimeToStr and the "c" pattern drop a midnight time. An invalid QDateTime gives empty
// text.
TEST(DateTimeToStrTest, ShowsTheTimeOnlyWhenThereIsOne)
{
    EXPECT_EQ(dateTimeToStr(Midnight), "05/03/2024");
    EXPECT_EQ(dateTimeToStr(Afternoon), "05/03/2024 14:07:09");
    EXPECT_EQ(dateTimeToStr(QDateTime()), "");
    EXPECT_EQ(dateToStr(QDate(1999, 12, 31)), "31/12/1999");
    EXPECT_EQ(timeToStr(QTime(8, 0, 5)), "08:00:05");
    EXPECT_EQ(formatDateTime("c", Midnight), "05/03/2024");
}

// Surrounding spaces and one-digit days and months are accepted, and the two-digit year 24 reads
// as 2024. Every text in the loop throws ConversionError: an impossible day, the ISO form, a
// missing year, empty text, hour 25 and letters.
TEST(StrToDateTest, ReadsTheSystemsDates)
{
    EXPECT_EQ(strToDate("05/03/2024"), QDate(2024, 3, 5));
    EXPECT_EQ(strToDate(" 5/3/2024 "), QDate(2024, 3, 5));
    EXPECT_EQ(strToDate("5/3/24"), QDate(2024, 3, 5));
    EXPECT_EQ(strToDateTime("05/03/2024 14:07"), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(strToDateTime("05/03/2024 14:07:09"), Afternoon);
    for (const char* text : {"31/02/2024", "2024-03-05", "05/03", "", "05/03/2024 25:00", "ab/cd/efgh"})
        EXPECT_THROW(strToDateTime(text), ConversionError) << text;
}

// 30/12/1899 counts as day 0, so 1/1/1900 is 2, and the time is the fraction of a day. Noon adds
// 0.5, and 0.125 × 24 gives 3 hours. floatToDateTime brings Afternoon back to the second.
TEST(DateTimeToFloatTest, CountsDaysFromTheSystemsEpoch)
{
    EXPECT_EQ(dateTimeToFloat(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0);
    EXPECT_EQ(dateTimeToFloat(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), 2);
    EXPECT_DOUBLE_EQ(dateTimeToFloat(QDateTime(QDate(2024, 3, 5), QTime(12, 0))), 45356.5);
    EXPECT_EQ(floatToDateTime(0.125), QDateTime(QDate(1899, 12, 30), QTime(3, 0)));
    EXPECT_EQ(floatToDateTime(dateTimeToFloat(Afternoon)), Afternoon);
}

} // namespace
