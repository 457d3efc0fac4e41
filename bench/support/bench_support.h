#pragma once

// What the benchmarks share: how they reach the private cluster, how they sum up times, and
// where the server's side of a comparison runs.

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// While it lives, the server backends of a comparison run on one processor and this program on
// another. Left to the scheduler, each side's backend lands where it happens to: one that shares
// its core with something else, or sits on a slower one, tilts a ratio by several per cent for
// the whole run, and two runs of the same build then disagree. The sides take turns, so on one
// processor they never wait for each other. Where the backends may not be moved (they belong to
// the server's user, and this program is neither root nor that user) the run goes on unpinned,
// and says so.
class PinnedBackends {
public:
    explicit PinnedBackends(const std::vector<int>& backendPids)
    {
        if (sched_getaffinity(0, sizeof m_own, &m_own) != 0) {
            notPinned(std::strerror(errno));
            return;
        }
        if (CPU_COUNT(&m_own) < 2) {
            notPinned("fewer than two processors");
            return;
        }
        int last = -1, beforeLast = -1;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &m_own)) {
                beforeLast = last;
                last = cpu;
            }
        }
        cpu_set_t server, client;
        CPU_ZERO(&server);
        CPU_SET(beforeLast, &server);
        CPU_ZERO(&client);
        CPU_SET(last, &client);
        for (int pid : backendPids) {
            if (sched_setaffinity(pid, sizeof server, &server) != 0) {
                notPinned(std::strerror(errno));
                return;
            }
        }
        m_pinned = sched_setaffinity(0, sizeof client, &client) == 0;
    }
    ~PinnedBackends()
    {
        if (m_pinned)
            sched_setaffinity(0, sizeof m_own, &m_own);
    }
    PinnedBackends(const PinnedBackends&) = delete;
    PinnedBackends& operator=(const PinnedBackends&) = delete;

private:
    // Said once: a benchmark builds its sides anew for every round of iterations.
    static void notPinned(const char* why)
    {
        static bool said = false;
        if (!said)
            std::fprintf(stderr, "bench: backends not pinned: %s\n", why);
        said = true;
    }

    cpu_set_t m_own{};
    bool m_pinned = false;
};

} // namespace mavren::bench
