#pragma once
// HttpClient over libcurl's multi interface: every transfer is moved on by Poll() from the frame loop.
//   libcurl is opened at the first http or https request (CurlLibrary), so a start loads none of it.
//   Only http and https (and file when a request allows it, read by our own code: a regular file only,
//   never waiting on anything else); redirects only to http and https, at most five; TLS peers and host
//   names verified; the body capped while it arrives.
#include <map>
#include <memory>

#include "platform/Http.h"

struct CurlLibrary;

class CurlHttpClient : public HttpClient {
public:
    // failInits: a fault switch for tests, the number of first initialisations that report failure.
    // library: the libcurl to open, null for the system's (tests name a missing one); kept, not copied.
    explicit CurlHttpClient(int failInits = 0, const char* library = nullptr);
    ~CurlHttpClient() override;
    // True until an initialisation has failed: the library is opened only when first needed.
    bool Available() const override { return multi_ != nullptr || !failed_; }
    bool RetryInit() override;
    void Start(HttpRequest request, Done done) override;
    void Poll() override;
    size_t InFlight() const override { return transfers_.size(); }

    struct Transfer;

private:
    bool Init();
    void Finish(void* easy, int code);
    int failInits_ = 0;
    const char* library_;
    const CurlLibrary* curl_ = nullptr;
    bool failed_ = false;  // the last initialisation failed (Start does not try again; RetryInit does)
    bool globalInit_ = false;
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};
