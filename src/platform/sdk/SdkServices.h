#pragma once
// Installs our implementations of the platform services (web client, remote configuration, analytics,
// social SDK) into Services.
#include <string>

struct SdkConfig {
    std::string dataDir;            // analytics files; "" keeps none
    std::string remoteConfigUrl;    // "" : no remote configuration
    std::string analyticsEndpoint;  // "" : local file only
    std::string socialAppId;
    bool noAnalytics = false;       // --no-analytics
    int failHttpInits = 0;          // fault switch: the web client's first initialisations fail
    long fetchTimeoutMs = 0;        // whole-fetch bound of remote configuration; 0 = the shipped 15 s
    // Reminders also go to the desktop's user timers when it has them (in the browser: the page's own
    // timers and notifications). Only for the player's own game:
    // a run on another data folder (tests, auto-play) must leave nothing on the desktop.
    bool desktopReminders = false;
};

// The configuration from the settings, with the remote-configuration address taken from override, else
// the NUBRA_REMOTE_CONFIG environment variable, else the settings.
SdkConfig SdkConfigFromSettings(const std::string& dataDir, const std::string& remoteConfigOverride);

void InstallSdkServices(const SdkConfig& config);
