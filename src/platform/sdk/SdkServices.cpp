/*
 * Builds the service objects from one configuration and hands them to Services. The web client
 * comes first because remote configuration and analytics hold plain pointers to it, as the social
 * service does to analytics; reminders are installed last, with a hand-over where one is
 * available.
 */
#include "platform/sdk/SdkServices.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Http.h"
#include "platform/ImageDownload.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/sdk/AnalyticsService.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebReminders.h"
#else
#include "platform/sdk/DesktopReminders.h"
#endif
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/SocialService.h"

// The switches, such as noAnalytics and desktopReminders, keep their defaults here; a caller sets
// them before installing.
SdkConfig SdkConfigFromSettings(const std::string& dataDir, const std::string& remoteConfigOverride) {
    SdkConfig c;
    c.dataDir = dataDir;
    const char* env = std::getenv("NUBRA_REMOTE_CONFIG");
    // A variable that is set but empty counts as unset and leaves the choice to the settings.
    c.remoteConfigUrl = !remoteConfigOverride.empty() ? remoteConfigOverride
                        : (env && *env)               ? std::string(env)
                                                      : Settings::Get("remote_config_url");
    c.analyticsEndpoint = Settings::Get("analytics_endpoint");
    c.socialAppId = Settings::Get("social_app_id");
    return c;
}

void InstallSdkServices(const SdkConfig& config) {
    std::unique_ptr<HttpClient> http = MakeHttpClient(config.failHttpInits);
    auto remote = std::make_unique<RemoteConfigService>(http.get(), config.remoteConfigUrl);
    if (config.fetchTimeoutMs > 0) {
        remote->totalTimeoutMs = config.fetchTimeoutMs;
        // Connecting may not outlast the whole fetch: a bound of 3000 lowers both timeouts to
        // 3000, while 20000 leaves connecting at 5000.
        remote->connectTimeoutMs = std::min(remote->connectTimeoutMs, config.fetchTimeoutMs);
    }
    AnalyticsService::Options ao;
    ao.dir = config.dataDir;
    ao.endpoint = config.analyticsEndpoint;
    ao.runDisabled = config.noAnalytics;
    auto analytics = std::make_unique<AnalyticsService>(http.get(), ao);
    auto social = std::make_unique<SocialService>(analytics.get(), config.socialAppId);
    // Moving the owners does not move the objects, so the pointers taken with get() above stay
    // valid for as long as Services keeps them.
    Services::Install(std::move(http), std::move(remote), std::move(analytics), std::move(social));
    std::unique_ptr<ReminderHandOver> handOver;
#ifdef __EMSCRIPTEN__  // a page has no system scheduler: its own timers show what it can
    if (config.desktopReminders && !config.dataDir.empty()) handOver = std::make_unique<WebReminders>();
#else
    // If Find comes back empty, handOver stays null and the schedule lives in its file alone.
    if (config.desktopReminders && !config.dataDir.empty())
        if (auto tools = DesktopReminders::Find([](const char* k) { return std::getenv(k); }))
            handOver = std::make_unique<DesktopReminders>(*tools, std::make_unique<ProcessRunner>());
#endif
    // The constructor reads the schedule file at once, so reminders of earlier runs are listed
    // from here on.
    Services::InstallNotifications(std::make_unique<NotificationService>(config.dataDir, std::move(handOver)));
    // What a run killed mid-write left in the picture cache goes at start (a run without a data folder
    // of its own, such as --print-config, leaves the folder alone).
    if (!config.dataDir.empty()) ImageDownload::TidyCache();
}
