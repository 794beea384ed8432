#pragma once
// The settings panel: the player's switches in one list (sound, block patterns, reduced motion, larger
// text, analytics, reminders), opened from the home and pause panels and drawn over them. Each row is one button
// and shows its state by the knob's side and an ON/OFF word as well as by colour.
//   The component sits on an object that stays active; the panel is its child. At creation it applies
//   the stored display switches, before the colour set prepares its grey levels.
//   Show and Hide are refused while the panel's own fade runs (isFading); the state of the game is left
//   as it was (Home or Pause), so the panel below takes over again when this one closes.
#include <utility>
#include <vector>

#include "platform/Object.h"
#include "platform/Statics.h"

class CanvasGroup;
class SwitchLook;
class Text;

class Quelm_SettingsScript : public Component {
public:
    enum class Setting { Sound, BlockPatterns, ReducedMotion, LargerText, Analytics, Reminders };

    CanvasGroup* group = nullptr;                          // scene: the panel's group
    std::vector<std::pair<Setting, SwitchLook*>> rows;     // scene
    Text* themeValue = nullptr;                            // scene: the colour theme row's value

    static constexpr float kLargerTextScale = 1.25f;

    void Awake() override;

    void Show();
    void Hide();
    bool IsShown() const;
    void Toggle(Setting setting);  // flips the stored switch, applies it and plays the click
    void Refresh();                // every row shows its stored state
    void OffFading() { isFading = false; }

    void NextTheme();  // the colour theme row: the next theme of the list, stored and shown at once

    static bool IsOn(Setting setting);
    // Applies the stored block patterns, text size and colour theme (or this run's theme) to the art and
    // the renderer.
    static void ApplyStored();
    // Repaints the blocks with or without their marks: the block art is the scenes', so the scene
    // builders set this (always to the same function) before anything applies the settings.
    static inline void (*applyBlockMarks)(bool on) = nullptr;
    // The colour theme of this run (--theme), in place of the stored one until the player picks another.
    static inline int runTheme = -1;
    static void ResetStatics() { runTheme = -1; }
    NUBRA_STATIC_RESET(ResetStatics)
    static int StoredTheme();  // the stored name's index; 0 for none, and for a name no theme has (one line)

private:
    bool isFading = false;
};
