/*
 * Fetches a configuration document through the HTTP client and answers typed lookups from it,
 * backed by defaults the caller sets. A finished fetch puts its values in fetched_, where the
 * getters do not see them until Activate copies them to active_. A getter looks in active_, then
 * in the defaults, and ends with false, 0 or an empty string. Remote values stay text and are read
 * as the wanted type on each call. Late callbacks hold a weak pointer to alive_ and do nothing
 * once the service is gone.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/sdk/RemoteConfigDocument.h"

// ---- Reading rules
namespace RemoteConfigValue {
namespace {
std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace((unsigned char)s[a])) ++a;
    while (b > a && std::isspace((unsigned char)s[b - 1])) --b;
    return s.substr(a, b - a);
}
}  // namespace

// Case and outer spaces do not matter, so " Yes " is true; whatever is not in the list, such as
// "2" or an empty text, is false.
bool ReadBool(const std::string& text) {
    std::string t = Trim(text);
    for (char& c : t) c = (char)std::tolower((unsigned char)c);
    return t == "1" || t == "true" || t == "t" || t == "yes" || t == "y" || t == "on";
}

// Whole numbers go through strtoll to keep all 64 bits, other forms through a double: "-2.9" gives
// -2 and "1e3" gives 1000. Unreadable text such as "12abc" gives 0, which a caller cannot tell
// from a real 0.
int64_t ReadLong(const std::string& text) {
    std::string t = Trim(text);
    if (t.empty()) return 0;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = i < t.size();
    for (size_t k = i; k < t.size(); ++k) digits = digits && std::isdigit((unsigned char)t[k]);
    if (digits) {
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // spoil a good number.
        errno = 0;
        long long v = std::strtoll(t.c_str(), nullptr, 10);
        return errno == ERANGE ? 0 : (int64_t)v;
    }
    // A decimal with a fraction or exponent: cut toward zero when it fits.
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(t.c_str(), &end);
    bool plain = end == t.c_str() + t.size();
    // strtod also accepts forms such as "0x10", "inf" and "nan"; the character check turns them
    // away.
    for (char c : t) plain = plain && (std::isdigit((unsigned char)c) || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+');
    // The upper bound is 2^63, one past the largest int64_t, so it is excluded, while -2^63 fits.
    // Casting a double outside this range is undefined.
    if (!plain || errno == ERANGE || !std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        return 0;
    return (int64_t)d;
}

// std::get throws when the variant holds another type, so a type added to DefaultValue needs its
// own line here.
std::string Text(const RemoteConfig::DefaultValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    return std::get<std::string>(v);
}
}  // namespace RemoteConfigValue

// ---- The service
namespace {
// A reason from outside input, made one printable line.
std::string OneLine(std::string s) {
    if (s.size() > 300) s = s.substr(0, 300) + "...";
    for (char& c : s)
        if ((unsigned char)c < 0x20 || c == 0x7f) c = ' ';
    return s;
}
}  // namespace

RemoteConfigService::RemoteConfigService(HttpClient* http, std::string address)
    : http_(http), address_(std::move(address)) {}

RemoteConfig::DependencyStatus RemoteConfigService::CheckDependencies() {
    if (!http_) return DependencyStatus::UnavailableMissing;
    return http_->Available() ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
}

// The status is taken right after the retry and carried by value, so done gets the state of that
// moment even if it changes before the posted call runs.
void RemoteConfigService::FixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (http_ && !http_->Available()) http_->RetryInit();
    DependencyStatus s = CheckDependencies();
    std::weak_ptr<int> alive = alive_;
    MainThread::Post([done = std::move(done), s, alive] {
        if (done && !alive.expired()) done(s);
    });
}

// Replaces the earlier defaults entirely. defaultIndex_ holds each key's position in defaults_, so
// the two must change together. A repeated key keeps its first place and takes its last value:
// a=1, b=2, a=3 leaves a=3, b=2.
void RemoteConfigService::SetDefaults(const Defaults& defaults) {
    defaults_.clear();
    defaultIndex_.clear();
    for (const auto& kv : defaults) {
        auto it = defaultIndex_.find(kv.first);
        if (it != defaultIndex_.end()) {
            defaults_[it->second].second = kv.second;
        } else {
            defaultIndex_[kv.first] = defaults_.size();
            defaults_.push_back(kv);
        }
    }
}

void RemoteConfigService::FetchAsync(int64_t, std::function<void(const FetchTask&)> done) {
    // Every fetch asks the source: there is no cache to expire.
    std::weak_ptr<int> alive = alive_;
    // The alive check must come before any member is touched. done runs after Completed, so it can
    // read the new status or call Activate; the FetchTask it gets is the same for success and
    // failure.
    auto finish = [this, alive, done](const HttpResponse& r) {
        if (alive.expired()) return;
        --inFlight_;
        Completed(r);
        if (done) done(FetchTask{});
    };
    ++inFlight_;
    status_ = LastFetchStatus::Pending;
    // A failure found here is shaped as a response and sent through finish, so the in-flight
    // count, the status and done are handled as for a real fetch.
    if (address_.empty()) {
        HttpResponse r;
        r.error = HttpResponse::Error::BadAddress;
        r.reason = "no remote-configuration address is configured";
        MainThread::Post([finish, r] { finish(r); });
        return;
    }
    HttpRequest q;
    q.url = address_;
    q.allowFile = true;
    q.connectTimeoutMs = connectTimeoutMs;
    q.totalTimeoutMs = totalTimeoutMs;
    q.maxBodyBytes = maxBodyBytes;
    q.headers = {"Accept: application/json"};
    if (!http_) {
        HttpResponse r;
        r.error = HttpResponse::Error::Unavailable;
        r.reason = "no web client";
        MainThread::Post([finish, r] { finish(r); });
        return;
    }
    http_->Start(std::move(q), finish);
}

// A failure changes only the status and the reason: values from an earlier fetch stay in fetched_
// and can still be activated.
void RemoteConfigService::Completed(const HttpResponse& r) {
    std::string reason;
    std::map<std::string, std::string> values;
    if (!r.ok()) reason = r.reason;
    else if (!RemoteConfigDocument::Parse(r.body, values, reason)) reason = "the document was refused: " + reason;
    if (!reason.empty()) {
        status_ = LastFetchStatus::Failure;
        reason_ = OneLine(reason);
        // A game shipped without an address is not a fault worth a warning on every start.
        if (address_.empty()) Log::Info("remote config: fetch failed: " + reason_);
        else Log::Warn("remote config: fetch failed: " + reason_);
        return;
    }
    // The new set replaces the old one without merging, so a key dropped from the document also
    // loses its remote value at the next Activate.
    fetched_ = std::move(values);
    fetchedNew_ = true;
    status_ = LastFetchStatus::Success;
    reason_.clear();
    Log::Info("remote config: fetched " + std::to_string(fetched_.size()) + " values");
}

// Returns true once for each batch of new values; a second call without a successful fetch between
// gives false and leaves active_ alone.
bool RemoteConfigService::Activate() {
    if (!fetchedNew_) return false;
    active_ = fetched_;
    fetchedNew_ = false;
    return true;
}

// The pointer leads into active_ and may dangle after the next Activate, so callers use it at
// once.
const std::string* RemoteConfigService::Text(const std::string& key) const {
    auto a = active_.find(key);
    if (a != active_.end()) return &a->second;
    return nullptr;
}

// A remote value wins even when it cannot be read: "maybe" gives false although the default may be
// true.
bool RemoteConfigService::GetBool(const std::string& key) const {
    if (const std::string* t = Text(key)) return RemoteConfigValue::ReadBool(*t);
    auto d = defaultIndex_.find(key);
    if (d == defaultIndex_.end()) return false;
    const DefaultValue& v = defaults_[d->second].second;
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return RemoteConfigValue::ReadBool(RemoteConfigValue::Text(v));
}

int64_t RemoteConfigService::GetLong(const std::string& key) const {
    if (const std::string* t = Text(key)) return RemoteConfigValue::ReadLong(*t);
    auto d = defaultIndex_.find(key);
    if (d == defaultIndex_.end()) return 0;
    const DefaultValue& v = defaults_[d->second].second;
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    // A text default follows the same rules as a remote value, so "42" gives 42, while a bool
    // default becomes "true" or "false" and gives 0.
    return RemoteConfigValue::ReadLong(RemoteConfigValue::Text(v));
}

std::string RemoteConfigService::GetString(const std::string& key) const {
    if (const std::string* t = Text(key)) return *t;
    auto d = defaultIndex_.find(key);
    if (d == defaultIndex_.end()) return "";
    return RemoteConfigValue::Text(defaults_[d->second].second);
}

// Tells where the getters would look, not whether the text suits the type asked for.
RemoteConfig::ValueSource RemoteConfigService::GetSource(const std::string& key) const {
    if (Text(key)) return ValueSource::Remote;
    return defaultIndex_.count(key) ? ValueSource::Default : ValueSource::Static;
}

// Defaults come first, in the order they were set, then the active keys that have no default, so
// no key appears twice. Values fetched but not activated are not listed.
std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    for (const auto& kv : defaults_) keys.push_back(kv.first);
    for (const auto& kv : active_)
        if (!defaultIndex_.count(kv.first)) keys.push_back(kv.first);
    return keys;
}
