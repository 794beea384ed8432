#pragma once
// Our remote-configuration service: one document fetched over the web client from one address.
//   Fetched values wait until Activate; a failed fetch changes nothing but the last status and reason.
#include <map>
#include <memory>

#include "platform/Http.h"
#include "platform/RemoteConfig.h"

class RemoteConfigService : public RemoteConfig {
public:
    // http: the web client (not owned, outlives the service); address: "" means none is configured.
    RemoteConfigService(HttpClient* http, std::string address);
    DependencyStatus CheckDependencies() override;
    void FixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const Defaults& defaults) override;
    void FetchAsync(int64_t cacheExpirySeconds, std::function<void(const FetchTask&)> done) override;
    LastFetchStatus lastFetchStatus() const override { return status_; }
    std::string lastFailureReason() const override { return reason_; }
    bool Activate() override;
    bool GetBool(const std::string& key) const override;
    int64_t GetLong(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    ValueSource GetSource(const std::string& key) const override;
    std::vector<std::string> Keys() const override;

    const std::string& address() const { return address_; }
    // The bounds of one fetch (the defaults are the shipped ones; tests shorten the timeouts).
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBodyBytes = 1 << 20;

private:
    void Completed(const HttpResponse& r);
    const std::string* Text(const std::string& key) const;
    HttpClient* http_;
    std::string address_;
    Defaults defaults_;
    std::map<std::string, size_t> defaultIndex_;
    std::map<std::string, std::string> fetched_, active_;
    bool fetchedNew_ = false;
    LastFetchStatus status_ = LastFetchStatus::Success;
    std::string reason_;
    int inFlight_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions of a destroyed service do nothing
};
