#pragma once
// The remote-configuration service: defaults set by the game, one JSON document fetched from an address,
// fetched values made current by Activate, values read as bool, 64-bit integer or text.
//   A key's value: the activated fetched text when there is one, else the default set for it, else the
//   empty text. Reading rules for text (the same for fetched texts and defaults) are in RemoteConfigValue.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class RemoteConfig {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdateRequired,
        UnavailableUpdating,
        UnavailableOther,
    };
    enum class LastFetchStatus { Success, Failure, Pending };
    enum class ValueSource { Static, Default, Remote };  // nothing set, a default, an activated fetched value
    using DefaultValue = std::variant<bool, int32_t, std::string>;
    using Defaults = std::vector<std::pair<std::string, DefaultValue>>;  // in the order they were made
    struct FetchTask {
        bool IsCompleted = true;
        bool IsFaulted = false;
        bool IsCanceled = false;
    };

    virtual ~RemoteConfig() = default;
    virtual DependencyStatus CheckDependencies() = 0;
    // One attempt to fix what CheckDependencies found; done (on the main thread) gets the status after it.
    virtual void FixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const Defaults& defaults) = 0;  // replaces every default; a repeated key: last wins
    // Always asks the source (cacheExpirySeconds 0 means no cached answer); done runs on the main thread.
    virtual void FetchAsync(int64_t cacheExpirySeconds, std::function<void(const FetchTask&)> done) = 0;
    virtual LastFetchStatus lastFetchStatus() const = 0;
    virtual std::string lastFailureReason() const = 0;  // "" unless the last fetch failed
    virtual bool Activate() = 0;                        // false when nothing new was fetched
    virtual bool GetBool(const std::string& key) const = 0;
    virtual int64_t GetLong(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual ValueSource GetSource(const std::string& key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;  // defaults in order, then keys only fetched
};

// How a value's text reads. Written down once, shared by every implementation.
namespace RemoteConfigValue {
// True: "1", "true", "t", "yes", "y", "on" in any letter case; every other text is false.
bool ReadBool(const std::string& text);
// A decimal integer (spaces around allowed, optional sign) within 64 bits; a decimal fraction or exponent
// form is cut toward zero; anything else, or a number beyond 64 bits, reads as 0.
int64_t ReadLong(const std::string& text);
// A default as text: "true"/"false", decimal, or the text itself.
std::string Text(const RemoteConfig::DefaultValue& v);
}  // namespace RemoteConfigValue
