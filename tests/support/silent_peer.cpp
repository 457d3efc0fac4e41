/*
 * Opens a loopback listener on a kernel-chosen port and never accepts, so the kernel completes
 * handshakes while nothing is read or written. Any failed setup step throws std::runtime_error,
 * and close() may be called again because it marks the socket -1.
 */
#include "tests/support/silent_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace mavren::test {

SilentPeer::SilentPeer()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(m_socket, 16) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("silent peer: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
}

SilentPeer::~SilentPeer()
{
    close();
}

void SilentPeer::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

} // namespace mavren::test
