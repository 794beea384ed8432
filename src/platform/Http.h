#pragma once
// Bounded web requests for the platform services (remote configuration, analytics upload, downloads).
//   A request runs without blocking: Poll() moves every transfer on and is called once per frame from the
//   frame loop; a finished transfer's completion is posted to the main-thread queue, so it runs in phase 3
//   of a frame like every other outside completion. No thread is started for it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;
    std::string body;                  // POST only
    std::vector<std::string> headers;  // "Name: value"
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBodyBytes = 1 << 20;  // a longer answer fails as TooLarge
    bool allowFile = false;         // file:// accepted (a regular file on disk); never as a redirect target
};

// "scheme://host[:port]" of an http or https address, lower-cased; empty for anything else.
inline std::string UrlOrigin(const std::string& url) {
    std::string lower;
    for (char c : url) lower += (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    size_t start = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (start == 0) return "";
    size_t end = lower.find_first_of("/?#", start);
    if (end == std::string::npos) end = lower.size();
    if (end == start || lower.find('@', start) < end) return "";
    return lower.substr(0, end);
}

struct HttpResponse {
    enum class Error {
        None,
        BadAddress,   // not http, https (or file when allowed), or malformed
        Unavailable,  // the transfer library could not start
        Network,      // no route, refused, DNS failure, reset
        Timeout,
        Tls,          // certificate or handshake
        Redirect,     // too many or to a refused scheme
        TooLarge,
        Truncated,    // fewer bytes than announced
        Status,       // an answer outside 200-299 (status holds it)
        File,         // file:// could not be read
    };
    Error error = Error::None;
    long status = 0;     // HTTP status; 0 for file://
    std::string body;
    std::string reason;  // one line naming the failure ("" when ok)
    bool ok() const { return error == Error::None; }
};

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;
    // False once the transfer library failed to initialise (a client may open it only at its first request).
    virtual bool Available() const = 0;
    virtual bool RetryInit() = 0;        // one more attempt to initialise; returns Available()
    // Starts a transfer; done runs on the main thread once it has finished (also when it failed at once).
    virtual void Start(HttpRequest request, Done done) = 0;
    virtual void Poll() = 0;                // moves transfers on; never waits
    virtual size_t InFlight() const = 0;    // transfers started and not finished
};

// The native client (libcurl's multi interface) or the browser's, whichever this build has.
// failInits: a fault switch for tests, the number of first initialisations that report failure.
std::unique_ptr<HttpClient> MakeHttpClient(int failInits = 0);
