/*
 * Checks two parts of the language dispatcher. The first is the static parse that turns a
 * parameter text into a language number. The second is the object whose active number picks a name
 * from its fixed list of three and signals each real change.
 */
#include "platform/ui/language_dispatcher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using mavren::ui::LanguageDispatcher;

TEST(LanguageDispatcherTest, ParameterValueGivesTheLanguageNumber)
{
    const struct {
        const char* value;
        int language;
    } cases[] = {
        {"1", 1},   {"2", 2},  {"3", 3},   // Portuguese, Spanish, English
        {"x", 1},   {"", 1},   {"2x", 1},  // not a number: Portuguese
        {"2.0", 1}, {"2 ", 1},             // not a whole number as written
        {" 3", 3},  {"+2", 2},             // leading blanks and a sign are part of a number
        {"7", 7},   {"0", 0},  {"-1", -1}, // outside 1 to 3: passed on unchanged
    };
    // Each case goes through languageFromParameter, and the streamed value names the failing input
    // in the report.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageDispatcher::languageFromParameter(QString::fromUtf8(c.value)), c.language)
            << "value \"" << c.value << "\"";
    // A null QString, not only an empty one, must also fall back to 1.
    EXPECT_EQ(LanguageDispatcher::languageFromParameter(QString()), 1) << "missing";
}

TEST(LanguageDispatcherTest, ActiveLanguageNamesAndNumbersOutsideTheRange)
{
    LanguageDispatcher dispatcher;
    EXPECT_EQ(dispatcher.objectName(), QStringLiteral("siLangDispatcher_Main"));
    EXPECT_EQ(dispatcher.languages(),
              (QStringList{QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}));
    EXPECT_EQ(dispatcher.activeLanguage(), 1);
    EXPECT_EQ(dispatcher.activeLanguageName(), QStringLiteral("Portuguese"));

    QSignalSpy changed(&dispatcher, &LanguageDispatcher::activeLanguageChanged);
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(dispatcher.activeLanguageName(), QStringLiteral("English"));
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(dispatcher.activeLanguageName(), QStringLiteral("Spanish"));
    // 9 lies past the three names, so the number is kept while the name comes back empty.
    dispatcher.setActiveLanguage(9);
    EXPECT_EQ(dispatcher.activeLanguage(), 9);
    EXPECT_EQ(dispatcher.activeLanguageName(), QString());
    dispatcher.setActiveLanguage(9);
    // The three signals came from 3, 2 and the first 9; the repeated 9 adds none.
    ASSERT_EQ(changed.count(), 3) << "setting the same number again changes nothing";
    EXPECT_EQ(changed.at(2).at(0).toInt(), 9);
}
