/*
 * Answers web requests over libcurl's multi interface, handing results to callbacks through
 * MainThread::Post. Start refuses bad addresses, reads file addresses on the spot and opens the
 * library when first needed; other requests become a Transfer filed under their easy handle. Poll
 * moves the transfers on and passes ended ones to Finish, which turns curl's result code and the
 * HTTP status into one answer. Transfers own the memory curl points into while it works, so an
 * entry has to outlive its easy handle.
 */
#include "platform/sdk/CurlHttpClient.h"

#include "platform/sdk/CurlLibrary.h"

#include <cctype>

#include "platform/Application.h"
#include "platform/FileRead.h"
#include "platform/Log.h"

// What one request needs while curl works on it. curl keeps raw pointers to the POST body, the
// header list, the error buffer and this object, so it lives on the heap, where moving the owning
// pointer does not change its address.
struct CurlHttpClient::Transfer {
    const CurlLibrary* lib = nullptr;
    HttpRequest request;
    Done done;
    curl_slist* headers = nullptr;
    std::string body;
    // Set when OnBody refuses a chunk. curl reports that as a plain write error, so Finish needs
    // this flag to tell an oversized answer from another write failure.
    bool overCap = false;
    // Stays an empty string unless curl writes a message; Finish then falls back to the general
    // text for the code.
    char error[CURL_ERROR_SIZE] = {0};
    // The list is freed by the library that built it, so lib must be set before the first header
    // is appended.
    ~Transfer() {
        if (headers) lib->slist_free_all(headers);
    }
};

namespace {
std::string Lower(std::string s) {
    // The cast keeps bytes from 0x80 up non-negative; tolower is undefined for other negative
    // values than EOF.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

bool HasScheme(const std::string& url, const char* scheme) {
    std::string prefix = std::string(scheme) + "://";
    return url.size() > prefix.size() && Lower(url.substr(0, prefix.size())) == prefix;
}

// Refuses control characters and spaces: an address is one token.
bool CleanAddress(const std::string& url) {
    // Unsigned, so UTF-8 bytes count as 128 and up and pass; as negative chars they would fall
    // below 0x20. An empty address passes too and is left to the scheme check.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// Runs inside multi_perform for a chunk of the body. The sum is checked before appending, so the
// body stays within the cap and may reach it exactly: with a cap of 10 and 8 bytes held, 2 more
// are kept and 3 end the transfer.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<CurlHttpClient::Transfer*>(user);
    size_t bytes = size * n;
    if (t->body.size() + bytes > t->request.maxBodyBytes) {
        t->overCap = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, bytes);
    return bytes;
}

// Both values move into the closure, since the caller's transfer is gone by the time it runs. An
// empty done is allowed and simply drops the answer.
void PostDone(HttpClient::Done done, HttpResponse r) {
    MainThread::Post([done = std::move(done), r = std::move(r)] {
        if (done) done(r);
    });
}

HttpResponse Failure(HttpResponse::Error e, std::string reason) {
    HttpResponse r;
    r.error = e;
    r.reason = std::move(reason);
    return r;
}

// A file:// address, read by our own code rather than the transfer library's: its file handler opens
// whatever the path names and waits in open() on a FIFO, out of reach of every time bound.
HttpResponse ReadFileAddress(const HttpRequest& r) {
    using E = HttpResponse::Error;
    std::string path, why;
    // At most 200 characters of the address are quoted, which bounds the message whatever the
    // caller passed.
    if (!FileAddressPath(r.url, path)) return Failure(E::BadAddress, "malformed file address: " + r.url.substr(0, 200));
    HttpResponse out;
    switch (ReadRegularFile(path, out.body, r.maxBodyBytes, why)) {
        case FileReadResult::Ok: return out;
        case FileReadResult::TooLarge:
            return Failure(E::TooLarge, "answer larger than " + std::to_string(r.maxBodyBytes) + " bytes");
        case FileReadResult::NotRegular:
        case FileReadResult::Unreadable: break;
    }
    return Failure(E::File, "cannot read the file: " + why);
}
}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient(int failInits) { return std::make_unique<CurlHttpClient>(failInits); }

// The library is opened at the first request (or a retry), not here: a run that fetches nothing never
// loads it. The fault switch fails its first initialisation at once, as a missing library would.
CurlHttpClient::CurlHttpClient(int failInits, const char* library)
    : failInits_(failInits), library_(library ? library : CurlLibrary::kSoname) {
    // One failure is used up here, so with failInits 2 the first RetryInit fails as well and the
    // second one tries the real library.
    if (failInits_ > 0) {
        --failInits_;
        failed_ = true;
        Log::Warn("web requests: the transfer library did not initialise (fault switch)");
    }
}

// Requests still under way end without their callback. The handles leave the multi handle and are
// cleaned up before the transfers are freed, because they point into them; the multi handle goes
// next and curl's global state last.
CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, t] : transfers_) {
        curl_->multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
        curl_->easy_cleanup(static_cast<CURL*>(easy));
    }
    transfers_.clear();
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
    // Tracked apart from multi_: global_init may have succeeded where multi_init failed, and its
    // cleanup is still owed.
    if (globalInit_) curl_->global_cleanup();
}

// Keeps what earlier attempts achieved: after a failed multi_init, a retry reuses the opened
// library and does not repeat global_init. Once the multi handle exists it returns at once.
bool CurlHttpClient::Init() {
    if (multi_) return true;
    // Set first so that the early returns below leave it true; only a multi handle clears it.
    failed_ = true;  // until it succeeds
    if (failInits_ > 0) {
        --failInits_;
        Log::Warn("web requests: the transfer library did not initialise (fault switch)");
        return false;
    }
    if (!curl_) {
        std::string why;
        curl_ = CurlLibrary::Open(library_, why);
        if (!curl_) {
            Log::Warn("web requests: " + why + "; http and https requests fail until it is there");
            return false;
        }
    }
    if (!globalInit_) {
        CURLcode c = curl_->global_init(CURL_GLOBAL_DEFAULT);
        if (c != CURLE_OK) {
            Log::Warn(std::string("web requests: the transfer library did not initialise: ") + curl_->easy_strerror(c));
            return false;
        }
        globalInit_ = true;
    }
    multi_ = curl_->multi_init();
    if (!multi_) Log::Warn("web requests: the transfer library did not initialise (no multi handle)");
    failed_ = multi_ == nullptr;
    return multi_ != nullptr;
}

bool CurlHttpClient::RetryInit() { return Init(); }

void CurlHttpClient::Start(HttpRequest request, Done done) {
    using E = HttpResponse::Error;
    const std::string& url = request.url;
    bool file = HasScheme(url, "file");
    // A file address needs both its scheme and the request's permission. This check comes before
    // Init, so a refused address does not load the library.
    if (!CleanAddress(url) || !(HasScheme(url, "http") || HasScheme(url, "https") || (file && request.allowFile)))
        return PostDone(std::move(done),
                        Failure(E::BadAddress, "refused address (only http, https" +
                                                   std::string(request.allowFile ? " or file" : "") +
                                                   "): " + url.substr(0, 200)));
    // The whole read happens within this call and needs no libcurl, so it works even after a
    // failed initialisation.
    if (file) return PostDone(std::move(done), ReadFileAddress(request));
    // A past failure skips Init, so a missing library is not looked for again at each request.
    if (!multi_ && (failed_ || !Init()))
        return PostDone(std::move(done), Failure(E::Unavailable, "the transfer library is not available"));
    CURL* easy = curl_->easy_init();
    if (!easy) return PostDone(std::move(done), Failure(E::Unavailable, "no transfer handle"));
    auto t = std::make_unique<Transfer>();
    t->lib = curl_;
    t->request = std::move(request);
    t->done = std::move(done);
    // The request has been moved from, and url refers into it; from here on it is read through the
    // transfer.
    const HttpRequest& r = t->request;
    curl_->easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The L suffixes matter: easy_setopt is variadic and reads these options as long.
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
    // Bounds the transfer as a whole, connecting included.
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");  // loopback never goes through a proxy
    // Lets curl give up on an announced length over the cap; OnBody catches answers that announce
    // none.
    curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t)r.maxBodyBytes);
    curl_->easy_setopt(easy, CURLOPT_USERAGENT, "nubra");
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    if (r.method == "POST") {
        // With an explicit size, a body holding zero bytes goes out whole instead of ending at the
        // first one.
        curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, (curl_off_t)r.body.size());
        curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, t->request.body.c_str());  // lives in the transfer
    }
    // Append copies the string and returns the list's head, which has to be stored back.
    for (const auto& h : r.headers) t->headers = curl_->slist_append(t->headers, h.c_str());
    if (t->headers) curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
    if (curl_->multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        // The handle is cleaned up while the transfer it points into still exists; t is freed on
        // return.
        curl_->easy_cleanup(easy);
        return PostDone(std::move(t->done), Failure(E::Unavailable, "the transfer could not be started"));
    }
    transfers_[easy] = std::move(t);
}

void CurlHttpClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    // Does what can be done now without waiting, so a frame is not held up by a slow server.
    curl_->multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    // The message does not survive removal of its handle, so its two fields are passed on as
    // arguments.
    while (CURLMsg* m = curl_->multi_info_read(static_cast<CURLM*>(multi_), &left))
        if (m->msg == CURLMSG_DONE) Finish(m->easy_handle, (int)m->data.result);
}

void CurlHttpClient::Finish(void* handle, int codeInt) {
    using E = HttpResponse::Error;
    CURL* easy = static_cast<CURL*>(handle);
    auto it = transfers_.find(handle);
    curl_->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    if (it == transfers_.end()) {
        curl_->easy_cleanup(easy);
        return;
    }
    // Taken out of the map but kept alive here: the error buffer and body are still needed after
    // the handle is gone.
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    CURLcode code = (CURLcode)codeInt;
    HttpResponse r;
    long status = 0, redirects = 0;
    // Must come before easy_cleanup. Both values are written as long, and the status stays 0 when
    // no answer arrived.
    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_->easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    curl_->easy_cleanup(easy);
    r.status = status;
    std::string detail = t->error[0] ? t->error : curl_->easy_strerror(code);
    switch (code) {
        case CURLE_OK: break;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: r.error = E::Network; r.reason = "DNS failure: " + detail; break;
        case CURLE_OPERATION_TIMEDOUT: r.error = E::Timeout; r.reason = "timed out: " + detail; break;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH: r.error = E::Tls; r.reason = "TLS failure: " + detail; break;
        case CURLE_TOO_MANY_REDIRECTS: r.error = E::Redirect; r.reason = "too many redirects"; break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            // curl uses one code for both cases; the redirect count separates them. At 0 the
            // caller's own address was refused, at 1 or more a server pointed to it.
            r.error = redirects > 0 ? E::Redirect : E::BadAddress;
            r.reason = (redirects > 0 ? "redirect to a refused address: " : "refused address: ") + detail;
            break;
        case CURLE_URL_MALFORMAT: r.error = E::BadAddress; r.reason = "malformed address: " + detail; break;
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            r.error = t->overCap || code == CURLE_FILESIZE_EXCEEDED ? E::TooLarge : E::Network;
            r.reason = r.error == E::TooLarge ? "answer larger than " + std::to_string(t->request.maxBodyBytes) + " bytes"
                                              : "write failure: " + detail;
            break;
        case CURLE_PARTIAL_FILE: r.error = E::Truncated; r.reason = "truncated answer: " + detail; break;
        case CURLE_FILE_COULDNT_READ_FILE: r.error = E::File; r.reason = "cannot read the file: " + detail; break;
        default: r.error = E::Network; r.reason = "network failure: " + detail; break;
    }
    bool http = HasScheme(t->request.url, "http") || HasScheme(t->request.url, "https") || redirects > 0;
    // curl counts a 404 as a completed transfer, so the status is judged here: 204 passes, 404
    // becomes E::Status. An earlier error keeps its own reason.
    if (r.ok() && http && (status < 200 || status > 299)) {
        r.error = E::Status;
        r.reason = "HTTP status " + std::to_string(status);
    }
    // Only a success carries the body; a failed answer still has its status.
    if (r.ok()) r.body = std::move(t->body);
    PostDone(std::move(t->done), std::move(r));
}
