/*
 * Works out both addresses afresh on each call and keeps no copy, so a setting that changes later
 * is picked up by the next caller.
 */
#include "shell/Addresses.h"

#include "platform/GameFiles.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"

std::string Addresses::PrivacyPolicy() {
    const std::string& configured = Quelm_FBController::url_privacy_policy_value;
    if (!configured.empty()) return configured;
    return GameFiles::Url("privacy.html");
}

std::string Addresses::Rating() {
    if (Quelm_AdsManager::storeDetailsUrl.empty()) return "";
    return Quelm_AdsManager::GetRateLink();
}
