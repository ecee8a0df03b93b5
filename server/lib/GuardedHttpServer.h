#pragma once

#include <httplib.h>

#include <chrono>

namespace pagora::store {

// The HTTP server of pagora-store, guarded against clients that take their time: a request must
// arrive whole (headers and body) within `requestDeadline` of its first byte, and a pool of
// workers larger than the library's default keeps answering others while some are held.
class GuardedHttpServer : public httplib::Server
{
public:
    static constexpr size_t kWorkers = 64;

    GuardedHttpServer();

    void setRequestDeadline(std::chrono::milliseconds deadline) { m_requestDeadline = deadline; }

private:
    bool process_and_close_socket(socket_t sock) override;

    std::chrono::milliseconds m_requestDeadline{10000};
};

} // namespace pagora::store
