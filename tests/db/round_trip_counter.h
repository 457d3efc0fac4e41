#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace mavren::db::test {

// A relay on 127.0.0.1 between one client and the test cluster that counts the server's
// ReadyForQuery messages: one for every round trip the client waited for (a simple query, or
// a pipeline up to its sync). It is counted before it is passed on, so the count is final
// when the client's call returns.
class RoundTripCounter {
public:
    RoundTripCounter();
    ~RoundTripCounter();
    RoundTripCounter(const RoundTripCounter&) = delete;
    RoundTripCounter& operator=(const RoundTripCounter&) = delete;

    // libpq connection string of `database` through the relay (as the superuser, plain TCP).
    std::string conninfo(const std::string& database) const;
    int roundTrips() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace mavren::db::test
