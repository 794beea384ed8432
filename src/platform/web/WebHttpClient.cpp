/*
 * Runs HTTP transfers through the page's functions, keeping each callback in a map under its
 * transfer's id. Start checks the request, then either posts a failure or hands it to the page. A
 * started transfer completes only through Poll, which asks after the open ones, collects those
 * that ended and posts their responses. Refusals and results take the same way back, through
 * MainThread::Post.
 */
#include "platform/web/WebHttpClient.h"

#include <cctype>
#include <string>

#include "platform/Application.h"

extern "C" {
int nubra_http_available();
void nubra_http_start(int id, const char* method, const char* url, const char* body, int bodyLen,
                      const char* headers, int timeoutMs, int maxBytes);
// -1 while running; else the body's length, with status and error code (HttpResponse::Error) in out.
int nubra_http_state(int id, int* out);
// Copies the finished body and its failure reason into buffers of the sizes nubra_http_state gave, and
// forgets the transfer.
void nubra_http_take(int id, char* body, char* reason, int reasonMax);
}

namespace {
bool HasScheme(const std::string& url, const char* scheme) {
    std::string prefix = std::string(scheme) + "://";
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower((unsigned char)url[i]) != prefix[i]) return false;
    return true;
}

// Refuses control characters and spaces: an address is one token.
bool CleanAddress(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void PostDone(HttpClient::Done done, HttpResponse r) {
    MainThread::Post([done = std::move(done), r = std::move(r)] {
        if (done) done(r);
    });
}
}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient(int failInits) { return std::make_unique<WebHttpClient>(failInits); }

WebHttpClient::WebHttpClient(int failInits) : failInits_(failInits) { Init(); }

bool WebHttpClient::Init() {
    if (available_) return true;
    // Forced failures are used up first: with 2, the constructor and the first RetryInit fail, and
    // the second RetryInit asks the page.
    if (failInits_ > 0) {
        --failInits_;
        return false;
    }
    available_ = nubra_http_available() != 0;  // node runs without fetch
    return available_;
}

bool WebHttpClient::RetryInit() { return Init(); }

void WebHttpClient::Start(HttpRequest request, Done done) {
    HttpResponse fail;
    if (!available_) {
        fail.error = HttpResponse::Error::Unavailable;
        fail.reason = "no web client in this browser";
    } else if (!CleanAddress(request.url) || !(HasScheme(request.url, "http") || HasScheme(request.url, "https"))) {
        fail.error = HttpResponse::Error::BadAddress;
        fail.reason = "not an http or https address";
    } else if (request.method != "GET" && request.method != "POST") {
        fail.error = HttpResponse::Error::BadAddress;
        fail.reason = "method " + request.method + " is not used";
    }
    if (!fail.ok()) {
        PostDone(std::move(done), std::move(fail));
        return;
    }
    std::string headers;
    for (const std::string& h : request.headers) {
        // A line break separates headers in the joined string, so one inside a header would split
        // it in two. Such a header is dropped and the request still goes out.
        if (h.find('\n') != std::string::npos || h.find('\r') != std::string::npos) continue;
        headers += h;
        headers += '\n';
    }
    int id = nextId_++;
    transfers_[id] = std::move(done);
    nubra_http_start(id, request.method.c_str(), request.url.c_str(), request.body.data(), (int)request.body.size(),
                     headers.c_str(), (int)request.totalTimeoutMs, (int)request.maxBodyBytes);
}

void WebHttpClient::Poll() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        int out[3] = {0, 0, 0};
        int len = nubra_http_state(it->first, out);
        // Zero is a finished transfer with an empty body; only a negative length means still
        // running.
        if (len < 0) {
            ++it;
            continue;
        }
        HttpResponse r;
        r.status = out[0];
        r.error = (HttpResponse::Error)out[1];
        r.body.resize((size_t)len);
        std::string reason((size_t)out[2], '\0');
        // Both buffers need their full size before this call, which can be made just once per
        // transfer because the page then forgets it.
        nubra_http_take(it->first, r.body.data(), reason.data(), (int)reason.size());
        r.reason = reason;
        // A failed transfer delivers its status and reason but no partial body.
        if (!r.ok()) r.body.clear();
        PostDone(std::move(it->second), std::move(r));
        it = transfers_.erase(it);
    }
}
