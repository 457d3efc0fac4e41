#pragma once

namespace mavren::test {

// A TCP port on 127.0.0.1 that accepts connections (the kernel completes them) and never says
// a word: a client waits there until its own time-out. Closing it resets the connections.
class SilentPeer {
public:
    SilentPeer();
    ~SilentPeer();
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    int port() const { return m_port; }
    void close();

private:
    int m_socket = -1;
    int m_port = 0;
};

} // namespace mavren::test
