/*
 * Shows a level entry as locked or open and plays its press pulse. Each state method switches the
 * lock and open objects as a pair. A star has two switches, its own object and its lit part, so it
 * can be hidden, dark or lit.
 */
#include "presentation/ItemUnit.h"

#include <string>

#include "platform/Time.h"
#include "platform/UI.h"
#include "presentation/OnClickCanvasButton.h"
#include "presentation/GameSounds.h"
#include "presentation/PlayerChoices.h"

void StarLevelControl::SetActive(bool isActive) {
    if (starObj) starObj->SetActive(isActive);
    if (isActive && !gameObject->activeSelf()) gameObject->SetActive(true);
}

void ItemUnit::OnEnable() {
    running = false;
    // A pulse cut off by deactivation would otherwise leave the entry enlarged.
    transform()->localScale = {1, 1, 1};
}

void ItemUnit::SetLock() {
    if (lockObj) lockObj->SetActive(true);
    if (openObj) openObj->SetActive(false);
    for (StarLevelControl* s : {star1, star2, star3})
        if (s) s->SetActiveObj(false);
}

void ItemUnit::SetOpen(int maxLv) {
    if (lockObj) lockObj->SetActive(false);
    if (openObj) openObj->SetActive(true);
    if (numberText) numberText->text = std::to_string(index);
    if (index == maxLv) {
        for (StarLevelControl* s : {star1, star2, star3})
            if (s) s->SetActiveObj(false);
        return;
    }
    const int s = PlayerChoices::Current().Star(index);  // stores 1 for a level without a count
    if (star1) star1->SetActive(true);
    if (star2) star2->SetActive(s != 1);
    if (star3) star3->SetActive(s != 1 && s != 2);
}

void ItemUnit::SetOpenWithStars(int lit) {
    if (lockObj) lockObj->SetActive(false);
    if (openObj) openObj->SetActive(true);
    if (numberText) numberText->text = std::to_string(index);
    StarLevelControl* stars[3] = {star1, star2, star3};
    for (int k = 0; k < 3; ++k)
        if (stars[k]) {
            // Turning a star off does not show its hidden object, so that is shown first: with lit
            // 2, the third star appears dark.
            stars[k]->SetActiveObj(true);
            stars[k]->SetActive(k < lit);
        }
}

Routine ItemUnit::ButtonClick() {
    running = true;
    co_await GrowAndShrink(transform(), scaleZoom, timeZoomOut, timeZoomIn, [] {
        GameSounds::Play(GameSounds::TypeAudio::SoundClick);
    });
    // With the pulse's 0.1 and 0.2 s, a waiting caller resumes after about 0.6 s.
    co_await WaitSeconds(0.3f);
    running = false;
}
