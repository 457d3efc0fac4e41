// The data module's own connection: the after-connect statements run when Database1 logs on
// from its parameters.
#include "framework/U_Datamodule_Library.h"
#include "framework/U_Global_Routines.h"
#include "tests/support/test_database.h"

#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using mavren::test::TestDatabase;

namespace {

// Opens the data module's own Database1 from its parameters instead of adopting a prepared
// session, so the after-connect statements are what is under test.
class DataModuleConnection : public ::testing::Test {
protected:
    // Builds the parameter list from the test login's connection text. The company entry is added
    // only when withCompany is true, so the second test can check the fallback for a missing
    // entry. The parameters must be set before open, which runs the after-connect steps.
    void connect(const QString& company, bool withCompany = true)
    {
        QStringList params{QStringLiteral("SERVER NAME=") + QString::fromStdString(TestDatabase::loginConninfo())};
        if (withCompany)
            params.append(QStringLiteral("DEFAULT COMPANY=") + company);
        module.Database1->setParams(params);
        module.Database1->open();
    }

    TDataModule_Library module;
};

TEST_F(DataModuleConnection, EnablesTheRoleAndSetsNlsAndTheCompany)
{
    connect(QStringLiteral("2"));
    // isAdopted being false shows the connection was opened from the parameters and not taken over
    // from another session.
    EXPECT_FALSE(module.Database1->isAdopted());
    EXPECT_EQ(GetEmpresaAtual(), QVariant(2));
    mavren::db::Query nls;
    nls.setDatabaseName(QStringLiteral("Data_Base"));
    nls.setSql(QStringLiteral("select current_setting('mavren.nls_date_format') F from dual"));
    nls.open();
    EXPECT_EQ(nls.fieldByName(QStringLiteral("F")).asString(), QStringLiteral("DD/MM/YYYY"));
}

// A company text that is no number, and a missing company entry, both end with company 1 in the
// session.
TEST_F(DataModuleConnection, CompanyIsOneWhenMissingOrNotANumber)
{
    connect(QStringLiteral("x"));
    EXPECT_EQ(GetEmpresaAtual(), QVariant(1));
    module.Database1->close();
    connect(QString(), false);
    EXPECT_EQ(GetEmpresaAtual(), QVariant(1));
}

TEST_F(DataModuleConnection, WrongRolePasswordPassesToTheOpenerAndLeavesTheConnectionOpen)
{
    // With a wrong role password, open throws the server's DatabaseError instead of hiding it. The
    // logon itself has already succeeded, so the connection stays open afterwards.
    qputenv("MAVREN_USER_PASSWORD", "senha-errada");
    EXPECT_THROW(connect(QStringLiteral("1")), mavren::db::DatabaseError);
    qunsetenv("MAVREN_USER_PASSWORD");
    EXPECT_TRUE(module.Database1->isOpen());
}

} // namespace
