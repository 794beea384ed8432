#pragma once
// Our social SDK: its start and each app-activation report are analytics lines, nothing more.
//   The start needs the app id of the settings; without one it fails (logged) and reports nothing.
#include <memory>
#include <string>

#include "platform/Social.h"

class Analytics;

class SocialService : public Social {
public:
    SocialService(Analytics* analytics, std::string appId);  // analytics: not owned, may be null
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInit, std::function<void(bool shown)> onVisibility) override;
    void ActivateApp() override;

private:
    Analytics* analytics_;
    std::string appId_;
    bool initialized_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
