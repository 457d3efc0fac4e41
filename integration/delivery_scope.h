#pragma once

// A save that posts documents inside its database transaction (the material editor's save,
// the copy dialog's) and then fails anyway (the host's connection lost at the commit, a later
// step refused) leaves the API with a document that the ERP does not have: the API answered
// "OK" and the log, written over the client's own session, says so, but the transaction that
// held the material was rolled back. While a DeliveryScope lives, each document the API
// accepts is noted; when the save fails, undone() marks those log rows as delivered with the
// save undone (pending, so that they can be reconciled and the record's next post settles
// them) and gives the user's message in Portuguese.

#include <QString>

#include <cstdint>
#include <exception>
#include <map>
#include <vector>

namespace mavren::integration {

class DeliveryScope {
public:
    DeliveryScope();
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

    // Whether a document reached the API, and was accepted, while the scope lived.
    bool delivered() const { return !m_delivered.empty(); }

    // After the save failed with `failure` (null: it was stopped without an error of its
    // own): marks the log rows of the documents delivered in it, and returns the message for
    // the user, the notice followed by the failure in words. Empty when nothing was delivered.
    QString undone(std::exception_ptr failure);

    // The webhook client's side: exchange `exchange` wrote its log row `logId`; the API
    // accepted exchange `exchange`. Nothing happens outside a scope.
    static void written(std::uint64_t exchange, double logId);
    static void accepted(std::uint64_t exchange);

private:
    DeliveryScope* m_outer;
    std::map<std::uint64_t, double> m_logIds;
    std::vector<std::uint64_t> m_delivered;
};

} // namespace mavren::integration
