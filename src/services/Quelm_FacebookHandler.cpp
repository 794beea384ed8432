/*
 * Both ways in, an SDK already running and one that Awake has to start, end in the same
 * ActivateApp call.
 */
#include "services/Quelm_FacebookHandler.h"

#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Social.h"

void Quelm_FacebookHandler::Awake() {
    Social* social = Services::social();
    if (!social) {
        Log::Warn("Failed to Initialize the social SDK");
        return;
    }
    // Init is skipped when the SDK is already up, so InitCallback never runs on this path.
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    social->Init([this] { InitCallback(); }, [this](bool shown) { OnHideUnity(shown); });
}

void Quelm_FacebookHandler::InitCallback() {
    Social* social = Services::social();
    if (social && social->IsInitialized()) social->ActivateApp();
    else Log::Warn("Failed to Initialize the social SDK");
}
