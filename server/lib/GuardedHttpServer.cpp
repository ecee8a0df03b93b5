#include "lib/GuardedHttpServer.h"

#include "lib/DeadlineSocketStream.h"

#include <sys/socket.h>
#include <unistd.h>

namespace pagora::store {

GuardedHttpServer::GuardedHttpServer()
{
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock)
{
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    DeadlineSocketStream stream(sock, milliseconds(seconds(read_timeout_sec_)) + milliseconds(read_timeout_usec_ / 1000),
                                milliseconds(seconds(write_timeout_sec_)) + milliseconds(write_timeout_usec_ / 1000));
    bool ok = false;
    // The library's own keep-alive loop, with the reading deadline started for every request.
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        // Idle between requests: looked at in short steps, so that stopping the server does not
        // wait for every idle connection's full keep-alive time.
        const auto idleUntil = DeadlineSocketStream::Clock::now() + seconds(keep_alive_timeout_sec_);
        bool arrived = false;
        while (!(arrived = stream.waitForRequest(milliseconds(100)))) {
            if (svr_sock_ == INVALID_SOCKET || DeadlineSocketStream::Clock::now() >= idleUntil)
                break;
        }
        if (!arrived)
            break;
        stream.beginRequest(m_requestDeadline);
        bool closed = false;
        ok = process_request(stream, left == 1, closed, nullptr);
        if (!ok || closed || stream.readFailed())
            break;
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

} // namespace pagora::store
