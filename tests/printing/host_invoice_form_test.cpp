#include "platform/db/database.h"
#include "platform/db/query.h"
#include "host/TF_Nota_Entrada.h"
#include "tests/support/qstring_printer.h"
#include "tests/printing/print_session.h"

#include <gtest/gtest.h>

using mavren::test::PrintSession;

namespace {

class HostInvoiceFormTest : public mavren::test::PrintTest {};

// The form stands on an invoice: its query holds the row and the rural property is the row's.
TEST_F(HostInvoiceFormTest, StandsOnTheInvoiceWithItsRuralProperty)
{
    TF_Nota_Entrada form;
    ASSERT_EQ(form.findChild<mavren::db::Query*>(QStringLiteral("Q_Nota_Entrada")), form.Q_Nota_Entrada);
    EXPECT_TRUE(form.Q_Nota_Entrada->cachedUpdates());

    ASSERT_TRUE(form.openInvoice(4013));
    EXPECT_EQ(form.Q_Nota_Entrada->fieldByName(QStringLiteral("codigo_fornecedor")).asFloat(), 102);
    EXPECT_EQ(form.IdPropriedadeRural(), 1);

    ASSERT_TRUE(form.openInvoice(4001));
    EXPECT_EQ(form.IdPropriedadeRural(), 0);
    EXPECT_FALSE(form.openInvoice(999999));
}

// A number posted into the form waits in its cache: committing the cache clears it without
// writing, cancelling puts the row back; applying writes it through Upd_Nota_Entrada.
TEST_F(HostInvoiceFormTest, PostedChangesWaitInTheCache)
{
    TF_Nota_Entrada form;
    ASSERT_TRUE(form.openInvoice(4010));
    mavren::db::Query& q = *form.Q_Nota_Entrada;

    q.edit();
    q.fieldByName(QStringLiteral("nota_entrada")).setAsFloat(777777);
    q.post();
    EXPECT_TRUE(q.updatesPending());
    q.cancelUpdates();
    EXPECT_EQ(q.fieldByName(QStringLiteral("nota_entrada")).asFloat(), 1210);

    q.edit();
    q.fieldByName(QStringLiteral("nota_entrada")).setAsFloat(777777);
    q.post();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(q.fieldByName(QStringLiteral("nota_entrada")).asFloat(), 777777);
    EXPECT_EQ(
        PrintSession::scalar("SELECT nota_entrada FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4010"),
        "1210");

    mavren::db::Database* database = q.database();
    ASSERT_NE(database, nullptr);
    EXPECT_FALSE(database->inTransaction());
    database->startTransaction();
    q.edit();
    q.fieldByName(QStringLiteral("nota_entrada")).setAsFloat(1211);
    q.post();
    q.applyUpdates();
    database->commit();
    q.commitUpdates();
    EXPECT_EQ(
        PrintSession::scalar("SELECT nota_entrada FROM mavren_mat.nota_entrada WHERE sequencial_nota_entrada = 4010"),
        "1211");
    PrintSession::exec("UPDATE mavren_mat.nota_entrada SET nota_entrada = 1210 WHERE sequencial_nota_entrada = 4010");
}

} // namespace
