#pragma once
// The statistics panel: the player's record (PlayStats) as label and figure rows, opened from the home,
// pause and game-over screens and drawn over them. Like the settings panel it leaves the state of the
// game as it was, so the screen below takes over again when it closes.
#include <vector>

#include "platform/Object.h"

class CanvasGroup;
class Text;

class StatsPanel : public Component {
public:
    CanvasGroup* group = nullptr;  // scene: the panel's group
    std::vector<Text*> values;     // scene: one per PlayStats row, in its order

    void Show();  // refused while the panel's own fade runs
    void Hide();
    bool IsShown() const;
    void Refresh();  // every figure as stored now

private:
    bool isFading = false;
};
