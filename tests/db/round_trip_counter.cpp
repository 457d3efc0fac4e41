/*
 * Relays one loopback client to the test cluster and counts the server's ReadyForQuery messages on
 * the way. The constructor binds a listening socket on a kernel-chosen port, then starts a thread
 * running Private::run. That thread accepts a single client, connects to the cluster, and copies
 * bytes both ways until either side closes or `stop` is set. Bytes from the server pass through
 * MessageCounter, which follows message framing across reads and adds each 'Z' to the atomic that
 * roundTrips() reads. Every poll waits at most 50 ms, so the destructor's `stop` is seen soon
 * after it is set.
 */
#include "tests/db/round_trip_counter.h"

#include "tests/support/test_database.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <thread>

namespace mavren::db::test {

namespace {

// The address is zeroed, so port 0 lets the kernel pick a free port, and getsockname writes the
// chosen one back into `port`. The backlog is 1 because the relay serves one client.
int listenLocal(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 1) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("relay: cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    return fd;
}

int connectLocal(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("relay: cannot reach the cluster on 127.0.0.1");
    return fd;
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL turns a closed peer into an
// error return rather than SIGPIPE. A zero or negative return gives false.
bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Walks the server's messages (a type byte and a length that counts itself) across reads.
class MessageCounter {
public:
    // Returns how many messages of type 'Z' ended their header in this chunk. A header split
    // across chunks carries over in m_header and m_have. For example, 'Z' 00 00 00 05 'I' gives
    // length 5, so the one status byte after the header is skipped.
    int feed(const unsigned char* data, size_t size)
    {
        int ready = 0;
        for (size_t i = 0; i < size;) {
            if (m_skip > 0) {
                const size_t n = std::min(m_skip, size - i);
                m_skip -= n;
                i += n;
                continue;
            }
            m_header[m_have++] = data[i++];
            if (m_have < 5)
                continue;
            const uint32_t length = uint32_t(m_header[1]) << 24 | uint32_t(m_header[2]) << 16
                | uint32_t(m_header[3]) << 8 | uint32_t(m_header[4]);
            if (m_header[0] == 'Z')
                ++ready;
            // The length counts its own 4 bytes, so the body is length - 4. A value below 4 skips
            // nothing instead of wrapping around.
            m_skip = length >= 4 ? length - 4 : 0;
            m_have = 0;
        }
        return ready;
    }

private:
    // Holds the type byte and the four big-endian length bytes of the message being read. m_have
    // counts how many are filled, and m_skip counts the body bytes still to pass over.
    unsigned char m_header[5] = {};
    size_t m_have = 0;
    size_t m_skip = 0;
};

} // namespace

struct RoundTripCounter::Private {
    int listener = -1;
    int port = 0;
    std::atomic<int> roundTrips{0};
    std::atomic<bool> stop{false};
    std::thread relay;

    void run()
    {
        // Polls with a timeout, so a destructor that runs before any client connects still ends
        // the thread.
        pollfd waiting{listener, POLLIN, 0};
        while (!stop && ::poll(&waiting, 1, 50) == 0) {
        }
        if (stop)
            return;
        const int client = ::accept(listener, nullptr, nullptr);
        // The cluster is reached only once a client has arrived, at the port the test database
        // reports.
        const int server = connectLocal(std::stoi(mavren::test::TestDatabase::serverPort()));
        MessageCounter counter;
        char buffer[65536];
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        while (!stop) {
            if (::poll(ends, 2, 50) < 0)
                break;
            bool open = true;
            for (int i = 0; i < 2 && open; ++i) {
                // POLLHUP and POLLERR are included so that recv returns 0 or -1 and the relay
                // ends, instead of polling a dead socket forever.
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    open = false;
                    break;
                }
                // Counting happens before forwarding, so roundTrips() already includes a message
                // by the time the client can read it.
                if (ends[i].fd == server)
                    roundTrips += counter.feed(reinterpret_cast<const unsigned char*>(buffer), size_t(n));
                open = sendAll(ends[1 - i].fd, buffer, size_t(n));
            }
            if (!open)
                break;
        }
        ::close(client);
        ::close(server);
    }
};

RoundTripCounter::RoundTripCounter() : d(std::make_unique<Private>())
{
    // Binding happens before the thread starts, so conninfo() gives a valid port as soon as
    // construction returns.
    d->listener = listenLocal(d->port);
    d->relay = std::thread([this] { d->run(); });
}

RoundTripCounter::~RoundTripCounter()
{
    // The thread notices `stop` within one 50 ms poll. join must come before closing the listener,
    // which the thread may still be polling.
    d->stop = true;
    d->relay.join();
    ::close(d->listener);
}

std::string RoundTripCounter::conninfo(const std::string& database) const
{
    return "host=127.0.0.1 port=" + std::to_string(d->port) + " dbname=" + database
        + " user=postgres sslmode=disable gssencmode=disable";
}

int RoundTripCounter::roundTrips() const
{
    return d->roundTrips;
}

} // namespace mavren::db::test
