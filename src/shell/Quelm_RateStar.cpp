/*
 * Hands this star's number to the shared prompt, then has it redraw the row.
 */
#include "shell/Quelm_RateStar.h"

#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PopupRate.h"

void Quelm_RateStar::HandleClickStar() {
    Quelm_PopupRate* popup = Quelm_MainCanvasUI::Main()->popupRate;
    popup->starNumber = starNumber;
    popup->HandleClickStar();
}
