// The installation's settings: the environment first (set and empty reads as empty), then the
// settings file, which holds passwords: it is read only when no one but its owner may reach it,
// and the file is named when it is refused. The tests read db/settings.conf by the same rule.
#include "framework/U_Datamodule_Library.h"
#include "platform/settings/installation_settings.h"
#include "tests/support/qstring_printer.h"
#include "tests/support/test_database.h"

#include "platform/db/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using mavren::settings::checkSettingsFile;
using mavren::settings::criterionTimeoutMilliseconds;
using mavren::settings::installationSetting;
using mavren::settings::requiredSetting;
using mavren::settings::SettingsFileError;
using mavren::settings::UnsafeSettingsFile;

namespace {

// Each test gets a new temporary folder and points MAVREN_SETTINGS_FILE at a mavren.conf inside
// it, which does not exist until write is called.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("mavren.conf"));
        // The variable is set before any read, so the settings code looks at this path and not at
        // the installation's file.
        qputenv("MAVREN_SETTINGS_FILE", path.toLocal8Bit());
        // The variables these tests read are cleared before and after each test, because a set
        // variable wins over the file, and a value left by the shell or by another test would hide
        // what the file says.
        qunsetenv("MAVREN_T_LOGIN");
        qunsetenv("MAVREN_CRITERION_TIMEOUT");
        qunsetenv("MAVREN_LOCK_TIMEOUT");
    }
    void TearDown() override
    {
        qunsetenv("MAVREN_SETTINGS_FILE");
        qunsetenv("MAVREN_T_LOGIN");
        qunsetenv("MAVREN_CRITERION_TIMEOUT");
        qunsetenv("MAVREN_LOCK_TIMEOUT");
    }
    // The file is truncated, so each call replaces its whole text, and the permissions are set
    // after writing; the loops below rewrite the same path with other modes.
    void write(const QByteArray& text, QFile::Permissions permissions)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        ASSERT_TRUE(QFile::setPermissions(path, permissions));
    }

    QTemporaryDir folder;
    QString path;
};

// Mode 0600, the one mode the tests expect to be read; "chmod 600" is also the advice each refusal
// has to give.
const QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

TEST_F(SettingsFile, AFileOnlyItsOwnerMayReadIsRead)
{
    write("# comment\nMAVREN_T_LOGIN=ana\n", OwnerOnly);
    EXPECT_NO_THROW(checkSettingsFile());
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QStringLiteral("ana"));
}

TEST_F(SettingsFile, AFileOthersMayReachIsRefusedNamingIt)
{
    // Each entry adds group or other bits to 0600; a group write bit alone is refused just as a
    // read bit is.
    const QFile::Permissions open[] = {
        OwnerOnly | QFile::ReadGroup,
        OwnerOnly | QFile::ReadOther,
        OwnerOnly | QFile::WriteGroup,
        OwnerOnly | QFile::ReadGroup | QFile::ReadOther,
    };
    for (const QFile::Permissions permissions : open) {
        write("MAVREN_T_LOGIN=ana\n", permissions);
        // Both the explicit check and a plain read must refuse the file, so a caller that skips
        // checkSettingsFile still gets the refusal.
        for (const auto& read : {std::function<void()>([] { checkSettingsFile(); }), std::function<void()>([] {
                                     installationSetting(QStringLiteral("MAVREN_T_LOGIN"));
                                 })}) {
            try {
                read();
                // Reached only when the read returned; the mode is printed in hex to show which
                // entry got through.
                ADD_FAILURE() << "not refused: " << std::hex << int(permissions);
            } catch (const UnsafeSettingsFile& e) {
                const QString message = QString::fromUtf8(e.what());
                EXPECT_TRUE(message.contains(path)) << e.what();
                EXPECT_TRUE(message.contains(QStringLiteral("chmod 600"))) << e.what();
                // The message must not carry the file's text, since the file holds passwords.
                EXPECT_FALSE(message.contains(QStringLiteral("ana"))) << e.what();
            }
        }
    }
}

TEST_F(SettingsFile, NoFileIsNoSettingAndTheEnvironmentStillWins)
{
    // A missing file is not an error: the check passes, a read gives an empty string, and a value
    // set in the environment is still returned.
    EXPECT_NO_THROW(checkSettingsFile());
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QString());
    qputenv("MAVREN_T_LOGIN", "bia");
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QStringLiteral("bia"));
}

TEST_F(SettingsFile, ASetVariableWinsOverTheFileEvenWhenEmpty)
{
    write("MAVREN_T_LOGIN=ana\n", OwnerOnly);
    qputenv("MAVREN_T_LOGIN", "bia");
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QStringLiteral("bia"));
    // Set but empty still counts as set, so the empty value hides the file's "ana"; only unsetting
    // the variable lets the file answer.
    qputenv("MAVREN_T_LOGIN", "");
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QString());
    qunsetenv("MAVREN_T_LOGIN");
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QStringLiteral("ana"));
}

TEST_F(SettingsFile, LinesOfTheFile)
{
    // Covers a commented-out name, an empty value, a value split at its first '=' only ("a=b"),
    // and a repeated name where the first line wins.
    write("# a comment line\n"
          "MAVREN_T_LOGIN=ana\n"
          "#MAVREN_T_COMMENTED=hidden\n"
          "MAVREN_T_EMPTY=\n"
          "MAVREN_T_EQUALS=a=b\n"
          "MAVREN_T_LOGIN=second line\n",
          OwnerOnly);
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QStringLiteral("ana")) << "the first line wins";
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_COMMENTED")), QString());
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_EMPTY")), QString());
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_EQUALS")), QStringLiteral("a=b"));
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_MISSING")), QString());
}

TEST_F(SettingsFile, BlanksAroundTheNameAndTheValueAreDropped)
{
    // Indented comments and blank or space-only lines are skipped, not refused; spaces and tabs
    // around both the name and the value are trimmed.
    write("  # an indented comment\n"
          "\n"
          "   \n"
          "MAVREN_T_LOGIN = ana \n"
          "\tMAVREN_T_TAB\t=\tbia\t\n",
          OwnerOnly);
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN")), QStringLiteral("ana"));
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_TAB")), QStringLiteral("bia"));
}

// What is wrong with the file is said with the file's name; a line by its number alone, since
// it may hold a password.
TEST_F(SettingsFile, AFileThatCannotBeReadOrIsMalformedIsRefusedNamingItAndWhatIsWrong)
{
    const struct {
        const char* name;
        QByteArray text;
        const char* because;
    } cases[] = {
        {"no equals sign", "MAVREN_T_LOGIN=ana\nMAVREN_USER_PASSWORD segredo-sem-igual\n",
         "tem na linha 2 um texto fora da forma NOME=valor"},
        {"no name", "=segredo-sem-nome\n", "tem na linha 1 um texto fora da forma NOME=valor"},
        {"blank inside the name", "MAVREN T=segredo-no-nome\n", "tem na linha 1 um texto fora da forma NOME=valor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text, OwnerOnly);
        try {
            installationSetting(QStringLiteral("MAVREN_T_LOGIN"));
            ADD_FAILURE() << "read";
        } catch (const SettingsFileError& e) {
            const QString message = QString::fromUtf8(e.what());
            // The message must start with the fixed prefix followed by the file's path.
            EXPECT_TRUE(message.startsWith(QStringLiteral("O arquivo de configuração ") + path)) << e.what();
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.because))) << e.what();
            EXPECT_FALSE(message.contains(QStringLiteral("segredo"))) << e.what();
        }
    }
    // A folder where the file should be cannot be read, whoever runs the test.
    QFile::remove(path);
    // A folder at the path cannot be read as a file; it is left owner-only (0700), so the refusal
    // comes from its being a folder and not from its mode.
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_TRUE(QFile::setPermissions(path, OwnerOnly | QFile::ExeOwner));
    try {
        installationSetting(QStringLiteral("MAVREN_T_LOGIN"));
        ADD_FAILURE() << "read";
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O arquivo de configuração %1 não pode ser lido: é uma pasta.").arg(path));
    }
}

// The role password cannot be done without: a missing file, or one without it, is named
// before the role is asked for (the server would only say that the password is wrong).
TEST_F(SettingsFile, AMissingRolePasswordNamesTheFile)
{
    // The caller's MAVREN_USER_PASSWORD is saved and unset so that the file must supply it, and it
    // is put back at the end only if it was set before.
    const QByteArray kept = qgetenv("MAVREN_USER_PASSWORD");
    const bool wasSet = qEnvironmentVariableIsSet("MAVREN_USER_PASSWORD");
    qunsetenv("MAVREN_USER_PASSWORD");
    const auto enable = [] {
        // enableInstallationRole gets a new Database each time; the test expects it to throw
        // before asking for the role.
        mavren::db::Database database;
        mavren::settings::enableInstallationRole(database);
    };
    try {
        enable();
        ADD_FAILURE() << "no error";
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O arquivo de configuração %1 não existe, e MAVREN_USER_PASSWORD não está definido no "
                                 "ambiente.")
                      .arg(path));
    }
    // A file that exists but lacks the name gets its own message, distinct from the missing-file
    // message above.
    write("MAVREN_T_LOGIN=ana\n", OwnerOnly);
    try {
        enable();
        ADD_FAILURE() << "no error";
    } catch (const SettingsFileError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("O arquivo de configuração %1 não define MAVREN_USER_PASSWORD.").arg(path));
    }
    // requiredSetting trims the value just as installationSetting does.
    write("MAVREN_USER_PASSWORD = segredo \n", OwnerOnly);
    EXPECT_EQ(requiredSetting(QStringLiteral("MAVREN_USER_PASSWORD")), QStringLiteral("segredo"));
    if (wasSet)
        qputenv("MAVREN_USER_PASSWORD", kept);
}

TEST_F(SettingsFile, TestsReadTheDevelopmentSettingsByTheSameRule)
{
    write("MAVREN_T_LOGIN=ana\n", OwnerOnly);
    // The second argument names the file to read.
    EXPECT_EQ(installationSetting(QStringLiteral("MAVREN_T_LOGIN"), path), QStringLiteral("ana"));
    qputenv("MAVREN_T_LOGIN", "");
    // TestDatabase::setting keeps the environment-first rule, including a set but empty value;
    // MAVREN_LOGIN_USER is expected to come from db/settings.conf.
    EXPECT_EQ(mavren::test::TestDatabase::setting("MAVREN_T_LOGIN"), "");
    qputenv("MAVREN_T_LOGIN", "bia");
    EXPECT_EQ(mavren::test::TestDatabase::setting("MAVREN_T_LOGIN"), "bia");
    EXPECT_FALSE(mavren::test::TestDatabase::setting("MAVREN_LOGIN_USER").empty()) << "from db/settings.conf";
}

TEST_F(SettingsFile, TheLockTimeOutIsASettingOfTenSecondsByDefault)
{
    // The setting is in seconds and is returned in milliseconds (3 gives 3000). Zero, negative,
    // non-numeric and empty values fall back to 10 s; the empty case shows that an empty variable
    // does not fall through to the file's 3.
    EXPECT_EQ(mavren::settings::lockTimeoutMilliseconds(), 10000);
    write("MAVREN_LOCK_TIMEOUT=3\n", OwnerOnly);
    EXPECT_EQ(mavren::settings::lockTimeoutMilliseconds(), 3000);
    for (const char* invalid : {"0", "-3", "dez", ""}) {
        qputenv("MAVREN_LOCK_TIMEOUT", invalid);
        EXPECT_EQ(mavren::settings::lockTimeoutMilliseconds(), 10000) << invalid;
    }
    // The data module gives it to the library's own connections.
    qputenv("MAVREN_LOCK_TIMEOUT", "4");
    {
        // Building the data module copies the setting into Connection, which is read through the
        // class, so the value outlives the module; it is put back to 10000 for the tests that
        // follow.
        TDataModule_Library module;
        EXPECT_EQ(mavren::db::Connection::lockTimeout(), 4000);
    }
    mavren::db::Connection::setLockTimeout(10000);
}

TEST_F(SettingsFile, TheCriterionTimeOutIsASettingOfThirtySecondsByDefault)
{
    // Same rule as the lock time-out but with a 30 s default: the file's 5 gives 5000.
    EXPECT_EQ(criterionTimeoutMilliseconds(), 30000);
    write("MAVREN_CRITERION_TIMEOUT=5\n", OwnerOnly);
    EXPECT_EQ(criterionTimeoutMilliseconds(), 5000);
    for (const char* invalid : {"0", "-3", "dez", ""}) {
        qputenv("MAVREN_CRITERION_TIMEOUT", invalid);
        EXPECT_EQ(criterionTimeoutMilliseconds(), 30000) << invalid;
    }
    // The data module applies it to every read-only statement, the filter's among them.
    qputenv("MAVREN_CRITERION_TIMEOUT", "7");
    {
        // The module sets Query's read-only time-out the same way, and the test restores the 30000
        // default afterwards.
        TDataModule_Library module;
        EXPECT_EQ(mavren::db::Query::readOnlyTimeout(), 7000);
    }
    mavren::db::Query::setReadOnlyTimeout(30000);
}

} // namespace
