/*
 * Gtest removes its own flags first; the program's database is named from argv[0] and dropped
 * after all tests.
 */
#include "tests/support/test_database.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    mavren::test::TestDatabase::initialize(argv[0]);
    const int rc = RUN_ALL_TESTS();
    mavren::test::TestDatabase::finish();
    return rc;
}
