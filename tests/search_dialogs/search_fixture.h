#pragma once

// A "Data_Base" on the test program's own database with a small table whose names hold the
// characters a search must take literally.
#include "tests/support/db_session.h"
#include "tests/support/ui/modal_helper.h"
#include "tests/support/ui/user_input.h"

#include "platform/db/query.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVariant>

#include <memory>

namespace mavren::test {

class SearchDatabaseTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        session = DbSession::dataBase();
        session->run("DROP TABLE IF EXISTS srch_item");
        session->run("CREATE TABLE srch_item (codigo numeric PRIMARY KEY, nome varchar(40), ativo numeric(1))");
        session->run("INSERT INTO srch_item VALUES (1, 'PARAFUSO', 1), (2, 'PORCA', 1), (3, 'D''ÁVILA', 0), "
                     "(4, '50% OFF', 1), (5, '500 OFF', 1), (6, 'A_B', 1), (7, 'AXB', 0), (8, 'C:\\TEMP', 1), "
                     "(9, NULL, 1)");
        session->commit();
    }

    void TearDown() override
    {
        session.reset();
        WidgetTest::TearDown();
    }

    std::unique_ptr<DbSession> session;
};

} // namespace mavren::test
