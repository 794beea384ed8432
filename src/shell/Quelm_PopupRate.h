#pragma once
// The five-star rating prompt, offered after some game overs until the player submits a rating once.
//   Five stars open the store's rating page; fewer only close the prompt. Either submission stops the
//   prompt for good ("rate_inpopup_key" = 1); closing it does not.
#include <cstdint>
#include <vector>

#include "platform/Object.h"

class Quelm_RateStar;
class Text;
struct Sprite;

class Quelm_PopupRate : public Component {
public:
    std::vector<Quelm_RateStar*> starList;  // scene: first to fifth star
    GameObject* submit = nullptr;           // scene: hidden until a star is chosen
    Text* textRate = nullptr;               // scene: hint shown until a star is chosen
    Sprite* starOn = nullptr;               // scene
    Sprite* starOff = nullptr;              // scene
    int32_t starNumber = 5;
    GameObject* popup = nullptr;            // scene: the whole pop-up
    Transform* pannel = nullptr;            // scene: the panel scaled in and out
    static constexpr const char* rate_inpopup_key = "rate_inpopup_key";

    Quelm_PopupRate() { starList.reserve(5); }
    void ShowPopup();  // in place of the game-over panel
    void Preload();    // hidden, stars cleared
    void InitPopup();
    void HidePopup();  // the game-over panel comes back 0.36 s later
    void HandleClickStar();
    void HandleSubmit();
    void HandleRate5Star();
    void HandleRate4Star();  // any number of stars below five
    void CloseBtn();
};
