/*
 * Shows the star prompt in place of the game-over panel, repaints the stars after a choice and
 * routes the submission by starNumber. ShowPopup does not clear an earlier choice; that is done by
 * Preload, which the main canvas calls at start-up and at every new game. Submitting and closing
 * both end in HidePopup.
 */
#include "shell/Quelm_PopupRate.h"

#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_RateStar.h"
#include "state/Quelm_MainState.h"

void Quelm_PopupRate::ShowPopup() {
    Quelm_MainCanvasUI::Main()->lostScript->SetActive(false);
    popup->SetActive(true);
    // Starts from nothing, grows past full size to 1.1 in 0.3 s, then settles at 1 in 0.05 s.
    pannel->localScale = {0, 0, 0};
    Transform* p = pannel;
    Tween::ScaleTo(p, {1.1f, 1.1f, 1.1f}, 0.3f).OnComplete([p] { Tween::ScaleTo(p, {1, 1, 1}, 0.05f); });
    Quelm_FBController::LogEvent("popup_rate");
}

void Quelm_PopupRate::Preload() {
    popup->SetActive(false);
    InitPopup();
}

void Quelm_PopupRate::InitPopup() {
    textRate->gameObject->SetActive(true);
    submit->SetActive(false);
    // Zero scale lets the button grow from nothing at the first star click.
    submit->transform.localScale = {0, 0, 0};
    for (auto* s : starList) s->starImg->sprite = starOff;
}

void Quelm_PopupRate::HandleClickStar() {
    // starNumber must be set before this runs. With 3 chosen, stars 1 to 3 are lit and 4 and 5 are
    // off.
    for (auto* s : starList) s->starImg->sprite = s->starNumber <= starNumber ? starOn : starOff;
    textRate->gameObject->SetActive(false);
    submit->SetActive(true);
    Transform* t = &submit->transform;
    Tween::ScaleTo(t, {1.1f, 1.1f, 1.1f}, 0.2f).OnComplete([t] { Tween::ScaleTo(t, {1, 1, 1}, 0.05f); });
}

void Quelm_PopupRate::HandleSubmit() {
    if (starNumber == 5) HandleRate5Star();
    else HandleRate4Star();
}

void Quelm_PopupRate::HandleRate5Star() {
    Prefs::SetInt(rate_inpopup_key, 1);
    Quelm_AdsManager::Rate();
    // The prompt stays up for 0.3 s after the rating call before it starts to close.
    Tween::DelayedCall(0.3f, [this] { HidePopup(); });
    Quelm_FBController::LogEvent("user_rate_5star");
}

void Quelm_PopupRate::HandleRate4Star() {
    Prefs::SetInt(rate_inpopup_key, 1);
    HidePopup();
    Quelm_FBController::LogEvent("user_rate_4star");
}

void Quelm_PopupRate::CloseBtn() {
    HidePopup();
    Quelm_FBController::LogEvent("popup_rate_close");
}

void Quelm_PopupRate::HidePopup() {
    Transform* p = pannel;
    Tween::ScaleTo(p, {1.1f, 1.1f, 1.1f}, 0.05f).OnComplete([p] { Tween::ScaleTo(p, {0, 0, 0}, 0.3f); });
    GameObject* root = popup;
    // Slightly longer than the two scale steps together (0.05 + 0.3 = 0.35 s), so the object is
    // not switched off in the middle of the shrink.
    Tween::DelayedCall(0.36f, [root] {
        root->SetActive(false);
        // Only back to the game-over panel the prompt stood in for: a try-again (the back key) in the
        // meantime has started a new game, which the panel must not cover.
        if (Quelm_MainState::state == Quelm_MainState::State::GameOver) Quelm_MainCanvasUI::Main()->lostScript->SetActive(true);
    });
}
