#pragma once
// The platform services the game reaches, installed by the host (main.cpp, tests) before a scene is
// built. A service that is not installed is missing: the game treats it as unavailable.
//   Frame duties: BeginFrame (phase 3, before the main-thread queue is drained) moves web transfers on
//   and lets analytics upload; EndFrame (after the draw list) writes what was logged during the frame.
#include <memory>

class HttpClient;
class RemoteConfig;
class Analytics;
class Social;
class Notifications;

class Services {
public:
    // Each valid until the Install (InstallNotifications) that replaces it or Uninstall; null when none.
    static HttpClient* http() { return s_http.get(); }
    static RemoteConfig* remoteConfig() { return s_remote.get(); }
    static Analytics* analytics() { return s_analytics.get(); }
    static Social* social() { return s_social.get(); }
    static Notifications* notifications() { return s_notifications.get(); }

    // Takes ownership; any of them may be null. Replaces what was installed.
    static void Install(std::unique_ptr<HttpClient> http, std::unique_ptr<RemoteConfig> remote,
                        std::unique_ptr<Analytics> analytics, std::unique_ptr<Social> social);
    // Local notifications, installed beside the others (null: none).
    static void InstallNotifications(std::unique_ptr<Notifications> notifications);
    static void Uninstall();  // flushes and drops every service (end of run, between tests)

    static void BeginFrame();
    static void EndFrame();
    // Work that needs frames to go on (a transfer in flight, a picture being decoded, reminders being
    // handed over); a host that sleeps between frames wakes at least every few milliseconds while this
    // holds.
    static bool Busy();

private:
    static std::unique_ptr<HttpClient> s_http;
    static std::unique_ptr<RemoteConfig> s_remote;
    static std::unique_ptr<Analytics> s_analytics;
    static std::unique_ptr<Social> s_social;
    static std::unique_ptr<Notifications> s_notifications;
};
