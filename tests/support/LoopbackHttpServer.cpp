/*
 * Accepts loopback connections and answers HTTP requests through a replaceable handler. AcceptLoop
 * gives each connection a thread running Serve, which parses a request, logs it, calls the handler
 * and writes the response, then repeats. One mutex guards the handler, the request log, the open
 * sockets and the connection threads. Shutdown works by setting stopping_ and then shutting the
 * sockets down, which wakes threads blocked in accept or recv.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {
std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

const char* StatusText(int s) {
    switch (s) {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

bool SendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}
}  // namespace

// The first match wins. The name must be given in lower case, as Serve stores names that way.
std::string LoopbackHttpServer::Request::Header(const std::string& lowerName) const {
    for (const auto& [k, v] : headers)
        if (k == lowerName) return v;
    return "";
}

LoopbackHttpServer::Response LoopbackHttpServer::Response::Json(std::string body, int status) {
    Response r;
    r.status = status;
    r.body = std::move(body);
    return r;
}
LoopbackHttpServer::Response LoopbackHttpServer::Response::Status(int status) {
    Response r;
    r.status = status;
    r.contentType = "text/plain";
    r.body = StatusText(status);
    return r;
}
LoopbackHttpServer::Response LoopbackHttpServer::Response::Redirect(const std::string& location, int status) {
    Response r;
    r.status = status;
    r.contentType = "text/plain";
    r.headers.push_back("Location: " + location);
    return r;
}
LoopbackHttpServer::Response LoopbackHttpServer::Response::Hang() {
    Response r;
    r.hang = true;
    return r;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    ::bind(listenFd_, (sockaddr*)&addr, sizeof addr);
    ::listen(listenFd_, 64);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, (sockaddr*)&addr, &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because the loop uses the listening socket at once.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

// The order matters. The accept thread is joined first, so no connection can be added while the
// rest are shut down and joined. The listening socket is closed only after that join, so its
// number cannot be reused under accept.
LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptThread_.join();
    ::close(listenFd_);
    {
        // Released before the joins below: each Serve takes this lock on its way out and would
        // otherwise deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& t : threads_) t.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

size_t LoopbackHttpServer::RequestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

void LoopbackHttpServer::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

// Gets a free port as the constructor does, but never listens on it.
int LoopbackHttpServer::ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, (sockaddr*)&addr, sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, (sockaddr*)&addr, &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (stopping_) return;
            continue;
        }
        // Held across both additions, so a connection that ends at once cannot remove its socket
        // before it is listed.
        std::lock_guard<std::mutex> lock(mutex_);
        clients_.push_back(fd);
        threads_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    std::string buf;
    char chunk[16384];
    // Keep-alive: one request after another on the same connection, until the peer closes.
    while (!stopping_) {
        size_t headerEnd;
        // buf may already hold the next request, read along with the last one, so it is searched
        // before any recv.
        while ((headerEnd = buf.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) goto done;
            buf.append(chunk, (size_t)n);
        }
        {
            Request req;
            std::string head = buf.substr(0, headerEnd);
            size_t lineEnd = head.find("\r\n");
            std::string first = head.substr(0, lineEnd);
            // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the path is the 6
            // characters from 4: "/a?b=1".
            size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
            req.method = first.substr(0, sp1);
            req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
            // A request without header lines has no line break in head, and the loop below is
            // skipped.
            size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
            while (pos < head.size()) {
                size_t e = head.find("\r\n", pos);
                if (e == std::string::npos) e = head.size();
                std::string line = head.substr(pos, e - pos);
                size_t colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string v = line.substr(colon + 1);
                    v.erase(0, v.find_first_not_of(' '));
                    req.headers.emplace_back(Lower(line.substr(0, colon)), v);
                }
                pos = e + 2;
            }
            size_t length = 0;
            std::string cl = req.Header("content-length");
            if (!cl.empty()) length = (size_t)std::stoul(cl);
            buf.erase(0, headerEnd + 4);
            // Part of the body may have arrived with the headers; only the remainder is read.
            while (buf.size() < length) {
                ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) goto done;
                buf.append(chunk, (size_t)n);
            }
            req.body = buf.substr(0, length);
            // Bytes past the body belong to the next request and stay in buf.
            buf.erase(0, length);
            Handler handler;
            {
                // Logged before the handler runs, so a client that has its answer finds its
                // request counted. The handler is copied and called outside the lock, so it may
                // call Requests() or SetHandler() itself.
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(req);
                handler = handler_;
            }
            Response r = handler ? handler(req) : Response::Status(404);
            if (r.hang) {
                // Wakes every 50 ms to notice stopping_, and leaves early if the peer closes.
                // Anything else the peer sends is thrown away.
                while (!stopping_) {
                    pollfd p{fd, POLLIN, 0};
                    if (::poll(&p, 1, 50) > 0) {
                        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                        if (n <= 0) goto done;
                    }
                }
                goto done;
            }
            std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + StatusText(r.status) + "\r\n";
            out += "Content-Type: " + r.contentType + "\r\n";
            // A 10-byte body with announceExtra 5 announces 15, and the close after sending leaves
            // the client 5 bytes short.
            out += "Content-Length: " + std::to_string(r.body.size() + r.announceExtra) + "\r\n";
            for (const auto& h : r.headers) out += h + "\r\n";
            if (r.announceExtra) out += "Connection: close\r\n";
            out += "\r\n" + r.body;
            if (!SendAll(fd, out) || r.announceExtra) goto done;
        }
    }
done:
    ::shutdown(fd, SHUT_RDWR);
    // The socket leaves the list before it is closed, under the lock, so the destructor cannot
    // shut down a reused number.
    std::lock_guard<std::mutex> lock(mutex_);
    clients_.erase(std::remove(clients_.begin(), clients_.end(), fd), clients_.end());
    ::close(fd);
}
