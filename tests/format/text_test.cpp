#include "platform/format/text.h"

#include <gtest/gtest.h>

using namespace mavren::format;

namespace {

TEST(TrimTest, RemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(trim(QString::fromLatin1("\x01x\x1f")), "x");
    EXPECT_EQ(trim(""), "");
    EXPECT_EQ(trim(" \n "), "");
    EXPECT_EQ(trimLeft("  a  "), "a  ");
    EXPECT_EQ(trimRight("  a  "), "  a");
    // A no-break space is not a blank of the system's.
    EXPECT_EQ(trim(QString::fromUtf8("\u00a0a")), QString::fromUtf8("\u00a0a"));
}

} // namespace
