#pragma once

#include <httplib.h>

#include <chrono>

namespace pagora::store {

// One accepted connection as the HTTP layer reads and writes it, with a deadline for reading:
// each request, headers and body, must arrive within the time given when it begins. Without it
// a client sending a header line every few seconds (each read within the per-read timeout) held
// a worker for as long as it liked, and a handful of such clients held them all.
class DeadlineSocketStream : public httplib::Stream
{
public:
    using Clock = std::chrono::steady_clock;

    DeadlineSocketStream(socket_t sock, std::chrono::milliseconds readTimeout, std::chrono::milliseconds writeTimeout);

    // Starts the clock of the next request's reading.
    void beginRequest(std::chrono::milliseconds allowed);
    // Reading the request ran out of time or stalled (its answer, a 400, is the last on the
    // connection: what follows on it is the rest of a broken request).
    bool readFailed() const { return m_readFailed; }
    // Waits up to `idle` for the first byte of a next request (true: one is there).
    bool waitForRequest(std::chrono::milliseconds idle) const;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_sock; }

private:
    bool poll(short events, std::chrono::milliseconds wait) const;

    socket_t m_sock;
    std::chrono::milliseconds m_readTimeout;
    std::chrono::milliseconds m_writeTimeout;
    Clock::time_point m_deadline = Clock::time_point::max();
    mutable bool m_readFailed = false;
    // Reads come a byte at a time for header lines: served from one receive of up to 4 KiB.
    char m_buffer[4096];
    size_t m_begin = 0;
    size_t m_end = 0;
};

} // namespace pagora::store
