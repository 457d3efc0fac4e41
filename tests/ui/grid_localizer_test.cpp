/*
 * Tests GridLocalizer, which loads a translation file of [language] sections holding key=value
 * lines. While active, text(key, builtin) answers from the chosen section and otherwise returns
 * the builtin text. The fixture writes each file under GridLocalizer::fileName() in a fresh
 * temporary folder, truncating it so that a later write in the same test replaces the earlier
 * content.
 */
#include "platform/ui/grid_localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mavren::ui::GridLocalizer;

namespace {

class GridLocalizerTest : public ::testing::Test {
protected:
    // Returns the path to pass to loadTranslationFile; a failed open is reported, but the test
    // goes on.
    QString write(const QByteArray& content)
    {
        const QString path = dir.filePath(GridLocalizer::fileName());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    QTemporaryDir dir;
    GridLocalizer localizer;
};

} // namespace

TEST_F(GridLocalizerTest, NoFileLeavesTheBuiltInTexts)
{
    // A missing file is not an error: loading returns false and the localizer stays inactive.
    EXPECT_FALSE(localizer.loadTranslationFile(dir.filePath(GridLocalizer::fileName())));
    EXPECT_FALSE(localizer.isActive());
    EXPECT_EQ(localizer.text("GridNoDataInfoText", "<No data to display>"), QStringLiteral("<No data to display>"));
}

TEST_F(GridLocalizerTest, FileBesideTheExecutable)
{
    EXPECT_EQ(GridLocalizer::defaultPath(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("traducaodevexpress.ini")));
}

// With sections Zulu, Português and English, loading selects index 1, so the second section in
// file order wins rather than the second in alphabetical order.
TEST_F(GridLocalizerTest, SecondLanguageOfTheFileIsActivatedInFileOrder)
{
    // Sections out of alphabetical order: the file's order counts.
    const QString path = write("[Zulu]\nGridNoDataInfoText=zulu\n"
                               "[Português]\nGridNoDataInfoText=<Nenhum dado para exibir>\n"
                               "GridGroupByBoxCaption=\"Arraste um cabeçalho aqui, para agrupar\"\n"
                               "GridFilterText=Filtro, personalizado\n"
                               "[English]\nGridNoDataInfoText=<No data>\n");
    QSignalSpy changed(&localizer, &GridLocalizer::changed);
    ASSERT_TRUE(localizer.loadTranslationFile(path));
    EXPECT_EQ(localizer.languages(),
              (QStringList{QStringLiteral("Zulu"), QStringLiteral("Português"), QStringLiteral("English")}));
    EXPECT_EQ(localizer.languageIndex(), 1);
    EXPECT_TRUE(localizer.isActive());
    EXPECT_GE(changed.count(), 1);
    // Surrounding double quotes are stripped from a value, a comma inside an unquoted value is
    // kept whole, and keys absent from the section fall back to the builtin text.
    EXPECT_EQ(localizer.text("GridNoDataInfoText", "builtin"), QStringLiteral("<Nenhum dado para exibir>"));
    EXPECT_EQ(localizer.text("GridGroupByBoxCaption", "builtin"),
              QStringLiteral("Arraste um cabeçalho aqui, para agrupar"));
    EXPECT_EQ(localizer.text("GridFilterText", "builtin"), QStringLiteral("Filtro, personalizado"));
    EXPECT_EQ(localizer.text("NotInTheFile", "builtin"), QStringLiteral("builtin"));

    // Index 7 is beyond the three languages, so it is clamped to 2, which is English.
    localizer.setLanguageIndex(7); // limited to the last language
    EXPECT_EQ(localizer.languageIndex(), 2);
    EXPECT_EQ(localizer.text("GridNoDataInfoText", "builtin"), QStringLiteral("<No data>"));
    localizer.setActive(false);
    EXPECT_EQ(localizer.text("GridNoDataInfoText", "builtin"), QStringLiteral("builtin"));
}

TEST_F(GridLocalizerTest, SingleLanguageIsActivated)
{
    ASSERT_TRUE(localizer.loadTranslationFile(write("[Português]\nGridNoDataInfoText=vazio\n")));
    EXPECT_EQ(localizer.languageIndex(), 0);
    EXPECT_TRUE(localizer.isActive());
    EXPECT_EQ(localizer.text("GridNoDataInfoText", "builtin"), QStringLiteral("vazio"));
}

TEST_F(GridLocalizerTest, MalformedFileRaisesAndLeavesTheLocalizerInactive)
{
    // A good load first makes the localizer active, so each case below shows that a failed load
    // deactivates it.
    ASSERT_TRUE(localizer.loadTranslationFile(write("[Português]\nA=1\n")));
    ASSERT_TRUE(localizer.isActive());
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"unclosed section", "[Português\nGridNoDataInfoText=vazio\n"},
        {"no language section", "GridNoDataInfoText=vazio\n"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each malformed content throws FileError, after which key A, loaded earlier, returns its
        // builtin text again.
        EXPECT_THROW(localizer.loadTranslationFile(write(c.content)), GridLocalizer::FileError);
        EXPECT_FALSE(localizer.isActive());
        EXPECT_EQ(localizer.text("A", "builtin"), QStringLiteral("builtin"));
    }
}

TEST_F(GridLocalizerTest, UnreadableFileRaises)
{
    const QString path = dir.filePath(GridLocalizer::fileName());
    // A folder at the file's path exists but cannot be read as a file, so loading throws FileError
    // instead of returning false as it does for a missing file.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder by that name exists but cannot be read as a file
    EXPECT_THROW(localizer.loadTranslationFile(path), GridLocalizer::FileError);
    EXPECT_FALSE(localizer.isActive());
}
