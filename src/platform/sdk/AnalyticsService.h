#pragma once
// Our analytics service.
//   Local file   one JSON line per event appended to analytics.jsonl in the data directory, written at
//                the end of a frame that logged something; at 4 MiB the file becomes analytics.1.jsonl
//                (replacing the older one) and a new one starts.
//   Line         {"seq":N,"time":"…Z","install_id":"…","name":"…","params":{"p":{"int":1}}}; seq counts
//                up across files and runs; the install id is random, made on the first recorded event.
//   Upload       with an endpoint: batches POSTed as {"client_id","events":[{"name","params",
//                "timestamp_micros"}]}, each event's params carrying "event_seq"; a batch counts as sent
//                only once the server answered 2xx, and the last sent seq is kept in analytics-state.json,
//                so a killed run resends only what was not yet accepted. Failures back off (doubling).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/Analytics.h"

class HttpClient;

class AnalyticsService : public Analytics {
public:
    struct Options {
        std::string dir;              // data directory; "" keeps nothing
        std::string endpoint;         // "" uploads nothing
        bool runDisabled = false;     // this run records nothing (--no-analytics)
        size_t rotateBytes = 4u << 20;
        size_t batchEvents = 25;
        double backoffFirstSeconds = 2, backoffMaxSeconds = 300;
        double (*clock)() = nullptr;  // seconds for the back-off; null = the steady clock
    };
    static constexpr const char* SWITCH_KEY = "analytics_on";  // stored preference, 1 = on (default)

    AnalyticsService(HttpClient* http, Options options);
    ~AnalyticsService() override;

    void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const AnalyticsParam& param) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
    bool PlayerSwitch() const override { return switch_; }
    void SetPlayerSwitch(bool on) override;
    bool Recording() const override { return collection_ && switch_ && !opt_.runDisabled && !opt_.dir.empty(); }
    void FrameBegin() override;
    void FrameEnd() override;

    const std::string& installId() const { return installId_; }
    size_t Unsent() const { return queue_.size(); }  // recorded and not yet accepted by the endpoint
    bool Uploading() const { return uploading_; }
    std::string FilePath() const;
    std::string OlderFilePath() const;

private:
    struct Queued {
        int64_t seq;
        std::string event;  // the upload form of the event
    };
    void Append(const std::string& name, const AnalyticsParam* params, size_t count);
    bool EnsureReady();
    void Rotate();
    void LoadUnsent();
    bool SaveState();
    void StartUpload();
    void Uploaded(size_t count, int64_t lastSeq, bool ok, bool refused, const std::string& reason);
    double Now() const;

    HttpClient* http_;
    Options opt_;
    bool collection_ = true, switch_ = true;
    bool ready_ = false, broken_ = false;
    int fd_ = -1;
    size_t fileBytes_ = 0;
    std::string installId_;
    int64_t nextSeq_ = 1, sentSeq_ = 0;
    std::string pending_;                 // lines of this frame
    std::deque<Queued> pendingUpload_;    // events of this frame, queued once written
    std::deque<Queued> queue_;            // written and not yet accepted
    bool uploading_ = false;
    int failures_ = 0;
    double nextAttempt_ = 0;
    int64_t cachedSecond_ = -1;
    char cachedTime_[24] = {0};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
