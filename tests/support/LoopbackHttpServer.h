#pragma once
// A small HTTP/1.1 server on 127.0.0.1 at an ephemeral port, for tests of our web client and the
// services built on it. One thread accepts, one thread serves each connection; every request is kept.
//   LoopbackHttpServer server([](const auto& req) { return LoopbackHttpServer::Response::Json("{}"); });
//   std::string url = server.Url("/config.json");
// The handler runs on a server thread: share state with it through atomics or the server's own lock
// (Requests() copies under it). A response can misbehave on purpose: never answer, cut the body short.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Request {
        std::string method, path;  // path includes the query
        std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
        std::string body;
        std::string Header(const std::string& lowerName) const;
    };
    struct Response {
        int status = 200;
        std::string contentType = "application/json";
        std::string body;
        std::vector<std::string> headers;  // extra "Name: value" lines (Location for a redirect)
        bool hang = false;                 // read the request, then never answer (until the server stops)
        size_t announceExtra = 0;          // Content-Length this much larger than the body, then close
        static Response Json(std::string body, int status = 200);
        static Response Status(int status);
        static Response Redirect(const std::string& location, int status = 302);
        static Response Hang();
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();  // stops: closes every connection, joins every thread
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path = "/") const;  // http://127.0.0.1:PORT + path
    std::vector<Request> Requests() const;
    size_t RequestCount() const;
    void SetHandler(Handler handler);  // the next request on uses it

    // A port on 127.0.0.1 that nothing listens on (bound, then closed): connections are refused.
    static int ClosedPort();

private:
    void AcceptLoop();
    void Serve(int fd);
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    Handler handler_;
    std::vector<Request> requests_;
    std::vector<int> clients_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};
