/*
 * Reads and writes one socket with poll() before each receive or send, so that no wait is
 * unbounded. beginRequest() sets a deadline that caps the waits for reading; writes have only
 * their own timeout. Received bytes go into a small buffer, and read() serves from it until it is
 * empty before touching the socket again.
 */
#include "lib/DeadlineSocketStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pagora::store {

namespace {

// For a family other than IPv4 and IPv6 the address becomes empty and the port keeps its value.
void addressOf(const sockaddr_storage &address, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto *v4 = reinterpret_cast<const sockaddr_in *>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

} // namespace

DeadlineSocketStream::DeadlineSocketStream(socket_t sock, std::chrono::milliseconds readTimeout,
                                           std::chrono::milliseconds writeTimeout)
    : m_sock(sock), m_readTimeout(readTimeout), m_writeTimeout(writeTimeout)
{
}

// Also clears the failure mark, which otherwise stays set once a wait for reading has failed.
void DeadlineSocketStream::beginRequest(std::chrono::milliseconds allowed)
{
    m_deadline = Clock::now() + allowed;
    m_readFailed = false;
}

bool DeadlineSocketStream::poll(short events, std::chrono::milliseconds wait) const
{
    pollfd fd{m_sock, events, 0};
    for (;;) {
        // A negative timeout would make poll() wait forever, so it is raised to 0.
        const int n = ::poll(&fd, 1, int(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
        if (n < 0 && errno == EINTR)
            continue;
        // A hang-up or socket error counts as ready: the following recv or send then reports it.
        return n > 0 && (fd.revents & (events | POLLHUP | POLLERR)) != 0;
    }
}

// Bytes left in the buffer may already be the next request, while the socket itself shows nothing.
// Running out of idle time here does not mark a read failure.
bool DeadlineSocketStream::waitForRequest(std::chrono::milliseconds idle) const
{
    return m_begin < m_end || poll(POLLIN, idle);
}

bool DeadlineSocketStream::is_readable() const
{
    if (m_begin < m_end)
        return true;
    const Clock::duration left = m_deadline - Clock::now();
    // The shorter limit wins: with 300 ms to the deadline and a read timeout of 5000 ms, the wait
    // is 300 ms. Rounding up keeps a last fraction of a millisecond from becoming a wait of 0.
    const bool readable = left > Clock::duration::zero()
                          && poll(POLLIN, std::min(std::chrono::ceil<std::chrono::milliseconds>(left), m_readTimeout));
    m_readFailed = m_readFailed || !readable;
    return readable;
}

bool DeadlineSocketStream::is_writable() const
{
    return poll(POLLOUT, m_writeTimeout);
}

ssize_t DeadlineSocketStream::read(char *ptr, size_t size)
{
    if (m_begin == m_end) {
        if (!is_readable())
            return -1;
        ssize_t n;
        do {
            n = ::recv(m_sock, m_buffer, sizeof m_buffer, 0);
        } while (n < 0 && errno == EINTR);
        // 0 means the peer closed its side, a negative value an error; the buffer stays empty in
        // both cases.
        if (n <= 0)
            return n;
        m_begin = 0;
        m_end = size_t(n);
    }
    // May return less than asked for, even if more is waiting in the socket.
    const size_t n = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer + m_begin, n);
    m_begin += n;
    return ssize_t(n);
}

ssize_t DeadlineSocketStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t n;
    do {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the process. The count returned can be smaller than size.
        n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
}

void DeadlineSocketStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(m_sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, ip, port);
}

void DeadlineSocketStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(m_sock, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        addressOf(address, ip, port);
}

} // namespace pagora::store
