/*
 * Fills the figure texts from the stored statistics and fades the panel in or out, with isFading
 * blocking both calls until the fader's callback clears it.
 */
#include "shell/StatsPanel.h"

#include "platform/UI.h"
#include "presentation/Quelm_FaderHandler.h"
#include "shell/PlayStats.h"
#include "shell/Quelm_MainCanvasUI.h"

bool StatsPanel::IsShown() const { return group && group->gameObject->activeSelf(); }

void StatsPanel::Refresh() {
    const auto rows = PlayStats::Rows(PlayStats::Read());
    // Stops at the shorter list, and an unassigned text is skipped without shifting the rows after
    // it.
    for (size_t i = 0; i < values.size() && i < rows.size(); ++i)
        if (values[i]) values[i]->text = rows[i].second;
}

void StatsPanel::Show() {
    if (isFading || IsShown()) return;
    isFading = true;
    Refresh();
    Quelm_MainCanvasUI::Main()->faderScript->FadeInPanelFix(group, [this] { isFading = false; });
}

void StatsPanel::Hide() {
    if (isFading || !IsShown()) return;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeOutPanelFix(group, [this] { isFading = false; });
}
