#pragma once

// What the benchmarks share: how they reach the private cluster and how they sum up times.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace mavren::bench {

// MAVREN_BENCH_CONNINFO when set; otherwise the cluster of `eval "$(scripts/db env)"`
// (MAVREN_PGHOST, MAVREN_PGPORT, MAVREN_PGDATABASE, default database mavren) as postgres.
// The same cluster, database `database`, as postgres (MAVREN_BENCH_CONNINFO is not used).
inline std::string conninfo(const std::string& database)
{
    std::string info;
    if (const char* host = std::getenv("MAVREN_PGHOST"))
        info += std::string("host=") + host + " ";
    if (const char* port = std::getenv("MAVREN_PGPORT"))
        info += std::string("port=") + port + " ";
    return info + "dbname=" + database + " user=postgres";
}

inline std::string conninfo()
{
    if (const char* c = std::getenv("MAVREN_BENCH_CONNINFO"))
        return c;
    const char* db = std::getenv("MAVREN_PGDATABASE");
    return conninfo(db ? db : "mavren");
}

// The upper median (0 for no values): on a shared machine a stray slow run must not decide a
// ratio.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace mavren::bench
