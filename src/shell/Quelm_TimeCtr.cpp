/*
 * Keeps the average game length and decides what to show when the app comes back to the
 * foreground. The two parts meet in isPaused: a return to the app sets it, and LogDurationPlay
 * then leaves the current game out of the average. Quelm_MainCanvasUI::Reset clears it and sets
 * durationPlay for the next game.
 */
#include "shell/Quelm_TimeCtr.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Time.h"
#include "presentation/MoveLerp.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_GoogleAdsManager.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"

void Quelm_TimeCtr::LogDurationPlay() {
    if (isPaused) return;
    // The number of games averaged before this one. A negative stored value becomes 0, which keeps
    // the divisor n + 1 at 1 or more.
    int n = std::max(0, Quelm_Settings::GetTimePlayForDuration());
    Quelm_Settings::SetTimePlayForDuration(Quelm_Settings::AddSaturated(n, 1));
    int d = Mathf::RoundToInt(Time::time() - durationPlay);
    // In double: n times the average overflows an int long before n does.
    float avg = (float)(((double)d + (double)n * Quelm_Settings::GetDuration_Avg()) / ((double)n + 1));
    // With n = 4, a stored average of 100 and d = 200, the result is (200 + 4 * 100) / 5 = 120. It
    // is stored in whole seconds, while the events below send minutes.
    Quelm_Settings::SetDuration_Avg(Mathf::RoundToInt(avg));
    Quelm_FBController::LogEvent("level_up_time_play", "duration", (float)d / 60.f);
    Quelm_FBController::LogEvent("level_up_time_play", "duration_avg", avg / 60.f);
}

void Quelm_TimeCtr::OnApplicationPause(bool pauseStatus) {
    using FB = Quelm_FBController;
    using S = Quelm_MainState;
    if (pauseStatus) return;
    // Set ahead of the early returns, so a game is left out of the average even when nothing is
    // shown.
    isPaused = true;
    if (Quelm_GoogleAdsManager::justOpenAds) return;  // back from an ad
    if (Quelm_Settings::GetTimePlay() < FB::levels_display_fullscreen_ads_value) return;
    if (Quelm_AdsManager::justShowInters) return;
    if (Time::unscaledTime() - timeStamp < (float)FB::time_display_fullscreen_ads_value) return;
    // Stamped before the choice below, so a return that ends up showing nothing also restarts the
    // interval.
    timeStamp = Time::unscaledTime();
    int r = Random::Range(0, (int)(FB::home_ads_ratio_value + FB::mobile_network_ads_ratio_value));
    auto* more = Quelm_SmartMoreAppHandler::instance;
    // If any of the three conditions fails, control falls through to the interstitial branch, even
    // when r favoured this one.
    if (r < FB::home_ads_ratio_value && S::state == S::State::Ingame && more->CheckToShowSmartMoreApp()) {
        more->ShowSmartMoreApp();
        S::state = S::State::MoreApp;
    } else if (FB::display_intertitial_ads_value &&
               (Quelm_AdsManager::IsInterstitialLoaded() || Quelm_AdsManager::IsVideoReady())) {
        Quelm_AdsManager::tamble_adm->ShowIntertitial("OnFocus");
    }
}

Routine Quelm_TimeCtr::MoveLight(float loadingTime) {
    float t = 0;
    // A loadingTime of zero skips the loop, so the division is never by zero. The last step can
    // pass 1: for 1 s, 0.99 plus a 0.02 s frame gives 1.01.
    while (t < loadingTime) {
        t += Time::deltaTime();
        light->Move(t / loadingTime);
        co_await NextFrame();
    }
}
