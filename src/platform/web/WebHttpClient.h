#pragma once
// HttpClient over the browser's fetch: every transfer is looked at by Poll() from the frame loop, and a
// finished one's completion is posted to the main-thread queue as natively. Only http and https; the
// browser follows redirects and checks certificates; the body is capped while it arrives; a page served
// over https cannot reach http addresses (the browser blocks them as mixed content, reported as Network).
#include <map>

#include "platform/Http.h"

class WebHttpClient : public HttpClient {
public:
    explicit WebHttpClient(int failInits = 0);
    bool Available() const override { return available_; }
    bool RetryInit() override;
    void Start(HttpRequest request, Done done) override;
    void Poll() override;
    size_t InFlight() const override { return transfers_.size(); }

private:
    bool Init();
    int failInits_ = 0;
    bool available_ = false;
    int nextId_ = 1;
    std::map<int, Done> transfers_;
};
