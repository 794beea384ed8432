#pragma once
// HttpClient over libcurl's multi interface: every transfer is moved on by Poll() from the frame loop.
//   Only http and https (and file when a request allows it, read by our own code: a regular file only,
//   never waiting on anything else); redirects only to http and https, at most five; TLS peers and host
//   names verified; the body capped while it arrives.
#include <map>
#include <memory>

#include "platform/Http.h"

class CurlHttpClient : public HttpClient {
public:
    // failInits: a fault switch for tests, the number of first initialisations that report failure.
    explicit CurlHttpClient(int failInits = 0);
    ~CurlHttpClient() override;
    bool Available() const override { return multi_ != nullptr; }
    bool RetryInit() override;
    void Start(HttpRequest request, Done done) override;
    void Poll() override;
    size_t InFlight() const override { return transfers_.size(); }

    struct Transfer;

private:
    bool Init();
    void Finish(void* easy, int code);
    int failInits_ = 0;
    bool globalInit_ = false;
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};
