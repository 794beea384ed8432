/*
 * Keeps one shared set of platform services in static owners and passes the frame's start and end
 * on to those that are present. Each call checks for null, so a partial set works. Scene::Step
 * brackets its work with BeginFrame and EndFrame, and Scene::NextWake asks Busy whether frames
 * must keep coming.
 */
#include "platform/Services.h"

#include "platform/Analytics.h"
#include "platform/Http.h"
#include "platform/ImageDownload.h"
#include "platform/Notifications.h"
#include "platform/RemoteConfig.h"
#include "platform/Social.h"

std::unique_ptr<HttpClient> Services::s_http;
std::unique_ptr<RemoteConfig> Services::s_remote;
std::unique_ptr<Analytics> Services::s_analytics;
std::unique_ptr<Social> Services::s_social;
std::unique_ptr<Notifications> Services::s_notifications;

void Services::Install(std::unique_ptr<HttpClient> http, std::unique_ptr<RemoteConfig> remote,
                       std::unique_ptr<Analytics> analytics, std::unique_ptr<Social> social) {
    // This drops the notifications too, so InstallNotifications has to be called after Install.
    Uninstall();
    s_http = std::move(http);
    s_remote = std::move(remote);
    s_analytics = std::move(analytics);
    s_social = std::move(social);
}

void Services::InstallNotifications(std::unique_ptr<Notifications> notifications) {
    s_notifications = std::move(notifications);
}

void Services::Uninstall() {
    // Ends the analytics frame once more, for events logged since the last EndFrame.
    if (s_analytics) s_analytics->FrameEnd();
    s_notifications.reset();  // writes what is left and finishes its hand-over
    // The services hold the web client: they go first.
    s_social.reset();
    s_analytics.reset();
    s_remote.reset();
    s_http.reset();
}

void Services::BeginFrame() {
    if (s_http) s_http->Poll();
    if (s_analytics) s_analytics->FrameBegin();
    if (s_notifications) s_notifications->FrameBegin();
}

void Services::EndFrame() {
    if (s_analytics) s_analytics->FrameEnd();
    if (s_notifications) s_notifications->FrameEnd();
}

bool Services::Busy() {
    return (s_http && s_http->InFlight() > 0) || (s_notifications && s_notifications->Busy()) ||
           ImageDownload::Decoding() > 0;
}
