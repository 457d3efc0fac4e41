// The installation's settings: the environment first, an empty variable counting as not set,
// then the settings file; the tests read db/settings.conf by the same rule.
#include "platform/settings/installation_settings.h"
#include "tests/support/test_database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using mavren::settings::installationSetting;

namespace {

class InstallationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("mavren.conf"));
        std::ofstream out(file.toStdString());
        out << "# a comment line\n"
               "MAVREN_TEST_SETTING=from the file\n"
               "#MAVREN_TEST_COMMENTED=hidden\n"
               "MAVREN_TEST_EMPTY=\n"
               "MAVREN_TEST_EQUALS=a=b\n"
               "MAVREN_TEST_SETTING=second line\n";
    }
    void TearDown() override { ::unsetenv("MAVREN_TEST_SETTING"); }

    QTemporaryDir dir;
    QString file;
};

TEST_F(InstallationSettingsTest, FileValueWhenTheVariableIsNotSet)
{
    ::unsetenv("MAVREN_TEST_SETTING");
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_SETTING"), file), QStringLiteral("from the file"));
}

TEST_F(InstallationSettingsTest, VariableWinsOverTheFile)
{
    ::setenv("MAVREN_TEST_SETTING", "from the environment", 1);
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_SETTING"), file), QStringLiteral("from the environment"));
}

TEST_F(InstallationSettingsTest, EmptyVariableCountsAsNotSet)
{
    ::setenv("MAVREN_TEST_SETTING", "", 1);
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_SETTING"), file), QStringLiteral("from the file"));
}

TEST_F(InstallationSettingsTest, LinesOfTheFile)
{
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_COMMENTED"), file), QString());
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_EMPTY"), file), QString());
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_EQUALS"), file), QStringLiteral("a=b"));
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_MISSING"), file), QString());
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_TEST_SETTING"), dir.filePath(QStringLiteral("none.conf"))),
              QString());
}

TEST_F(InstallationSettingsTest, TestsReadTheDevelopmentSettingsByTheSameRule)
{
    const QString settings = QStringLiteral(MAVREN_SOURCE_DIR "/db/settings.conf");
    const char* previous = std::getenv("MAVREN_LOGIN_USER");
    const std::string saved = previous ? previous : "";
    ::setenv("MAVREN_LOGIN_USER", "", 1);
    EXPECT_EQ(mavren::test::TestDatabase::setting("MAVREN_LOGIN_USER"),
              installationSetting(QStringLiteral("MAVREN_LOGIN_USER"), settings).toStdString());
    EXPECT_FALSE(mavren::test::TestDatabase::setting("MAVREN_LOGIN_USER").empty());
    if (previous)
        ::setenv("MAVREN_LOGIN_USER", saved.c_str(), 1);
    else
        ::unsetenv("MAVREN_LOGIN_USER");
}

} // namespace
