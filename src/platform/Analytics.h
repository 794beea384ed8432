#pragma once
// The analytics service: named events with typed parameters.
//   Nothing is recorded while collection is off, the player's stored switch is off or the run was
//   started without analytics; an event then goes nowhere.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

class Analytics {
public:
    // The service's own names for its predefined events and parameters.
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* EventPostScore = "post_score";
    static constexpr const char* EventLogin = "login";
    static constexpr const char* EventJoinGroup = "join_group";
    static constexpr const char* ParameterScore = "score";
    static constexpr const char* ParameterLevel = "level";
    static constexpr const char* ParameterCharacter = "character";
    static constexpr const char* ParameterGroupId = "group_id";

    virtual ~Analytics() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParam& param) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
    // The player's switch, kept in the stored preferences (on unless the player turned it off).
    virtual bool PlayerSwitch() const = 0;
    virtual void SetPlayerSwitch(bool on) = 0;
    virtual bool Recording() const = 0;  // events are kept now
    // Frame duties (through Services): uploads move on at the start, what was logged is written at the end.
    virtual void FrameBegin() {}
    virtual void FrameEnd() {}
};
