#pragma once

#include <QString>

#include <string>

// Invoices made for a test from a demo invoice: its header, its own items and observations, so
// that a test reaches the data's limits without changing the demo data.
namespace mavren::test {

struct BuiltInvoice {
    int sequence;  // SEQUENCIAL_NOTA_ENTRADA of the new invoice (a free one)
    int model;     // the demo invoice whose header it copies, unnumbered and unmarked
    int items = 0; // item k (from 1) totals k,00 and is of material `material`
    int material = 31;
    QString observations = {};
};

// SQL that adds the invoice: its products and invoice totals are the sum of its items'.
std::string insertInvoiceSql(const BuiltInvoice& invoice);
// SQL that removes it again, with its items.
std::string deleteInvoiceSql(int sequence);

// The sum of the item totals 1 + 2 + ... + items.
double itemTotalsSum(int items);

} // namespace mavren::test
