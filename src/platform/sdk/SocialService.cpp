/*
 * Posts its start to the main thread and turns the start and later activations into analytics
 * events. The two share initialized_: until a posted start has run with a non-empty app id,
 * ActivateApp logs a warning and reports nothing.
 */
#include "platform/sdk/SocialService.h"

#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Log.h"

SocialService::SocialService(Analytics* analytics, std::string appId)
    : analytics_(analytics), appId_(std::move(appId)) {}

void SocialService::Init(std::function<void()> onInit, std::function<void(bool)>) {
    std::weak_ptr<int> alive = alive_;
    // Like every outside start, it finishes on a later frame.
    MainThread::Post([this, alive, onInit = std::move(onInit)] {
        // The service may be destroyed while the post waits; alive then expires, and no member may
        // be touched.
        if (alive.expired()) return;
        if (!initialized_) {
            if (appId_.empty()) {
                Log::Warn("social SDK: no social_app_id in the settings; not started");
            } else {
                initialized_ = true;
                if (analytics_) analytics_->LogEvent("social_sdk_start", AnalyticsParam{"app_id", appId_});
            }
        }
        // Runs after a failed start too, so it signals completion, not success; IsInitialized
        // tells which.
        if (onInit) onInit();
    });
}

void SocialService::ActivateApp() {
    if (!initialized_) {
        Log::Warn("social SDK: app activation before the start; nothing reported");
        return;
    }
    if (analytics_) analytics_->LogEvent("social_activate_app", AnalyticsParam{"app_id", appId_});
}
