/*
 * Reads, flips and applies the player's stored preferences and keeps the panel's rows in step with
 * them. Awake applies the stored display settings; Toggle writes one value, applies it where it
 * takes effect and ends in Refresh, which reads the values back through IsOn, so a row shows what
 * is stored. NextTheme follows the same path for the colour theme. Show and Hide share isFading,
 * which the callback of either fade clears.
 */
#include "shell/Quelm_SettingsScript.h"

#include "core/Quelm_MainObjControl.h"
#include "platform/Log.h"
#include "presentation/ColourTheme.h"
#include "platform/UI.h"
#include "presentation/Quelm_ColorControl.h"
#include "presentation/Quelm_FaderHandler.h"
#include "presentation/SwitchLook.h"
#include "services/Quelm_FBController.h"
#include "services/Tamble_Notifications.h"
#include "shell/MainAudio.h"
#include "shell/Quelm_HomeController.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "state/Quelm_Settings.h"

using Setting = Quelm_SettingsScript::Setting;

void Quelm_SettingsScript::Awake() { ApplyStored(); }

void Quelm_SettingsScript::ApplyStored() {
    if (applyBlockMarks) applyBlockMarks(Quelm_Settings::GetBlockPatterns());
    UI::SetTextScale(Quelm_Settings::GetLargerText() ? kLargerTextScale : 1.f);
    // Zero or more in runTheme overrides the stored theme without being written to the settings;
    // -1 means no override.
    ColourTheme::Use(runTheme >= 0 ? runTheme : StoredTheme());
}

int Quelm_SettingsScript::StoredTheme() {
    const std::string name = Quelm_Settings::GetColourTheme();
    // No name stored means no choice made yet, which gives the first theme without a warning.
    if (name.empty()) return 0;
    const int i = ColourTheme::Find(name);
    if (i < 0) {
        // Left stored as it is: nothing is lost, and the next choice replaces it.
        Log::Warn("stored colour theme \"" + name.substr(0, 40) + "\" is not one of the game's; using " + ColourTheme::Get(0).name);
        return 0;
    }
    return i;
}

void Quelm_SettingsScript::NextTheme() {
    const int n = ColourTheme::Count();
    // Guards the remainder below against division by zero.
    if (n <= 0) return;
    // Wraps at the end of the list: with three themes, index 2 is followed by (2 + 1) % 3 = 0.
    const int next = (ColourTheme::Current() + 1) % n;
    // The override must end here, or the next ApplyStored would put this run's theme back over the
    // player's choice.
    runTheme = -1;
    ColourTheme::Use(next);
    // Stored by name rather than index, so reordering the themes does not change the player's
    // choice.
    Quelm_Settings::SetColourTheme(ColourTheme::Get(next).name);
    Refresh();
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
}

bool Quelm_SettingsScript::IsOn(Setting setting) {
    switch (setting) {
        // Sound is stored as a number, and only exactly 1 counts as on.
        case Setting::Sound: return Quelm_Settings::GetSound() == 1;
        case Setting::BlockPatterns: return Quelm_Settings::GetBlockPatterns();
        case Setting::ReducedMotion: return Quelm_Settings::GetReducedMotion();
        case Setting::LargerText: return Quelm_Settings::GetLargerText();
        case Setting::Analytics: return Quelm_FBController::AnalyticsOn();
        case Setting::Reminders: return Tamble_Notifications::RemindersOn();
    }
    // Reached only by a value outside the enum; leaving out a default lets a compiler warn when a
    // new setting has no case.
    return false;
}

bool Quelm_SettingsScript::IsShown() const { return group && group->gameObject->activeSelf(); }

void Quelm_SettingsScript::Show() {
    if (isFading || IsShown()) return;
    isFading = true;
    Refresh();
    Quelm_MainCanvasUI::Main()->faderScript->FadeInPanelFix(group, [this] { OffFading(); });
}

void Quelm_SettingsScript::Hide() {
    if (isFading || !IsShown()) return;
    isFading = true;
    Quelm_MainCanvasUI::Main()->faderScript->FadeOutPanelFix(group, [this] { OffFading(); });
    // The panels below show the sound and analytics switches too.
    auto* ui = Quelm_MainCanvasUI::Main();
    // Refreshed as the fade begins, so these switches are already right when the panel below comes
    // into view.
    if (ui->homeController) ui->homeController->CheckSound();
    if (ui->pauseScript) {
        ui->pauseScript->CheckSound();
        ui->pauseScript->CheckAnalytics();
        ui->pauseScript->CheckReminders();
        ui->pauseScript->CheckReminders();
    }
}

void Quelm_SettingsScript::Toggle(Setting setting) {
    const bool on = !IsOn(setting);
    switch (setting) {
        case Setting::Sound:
            Quelm_Settings::SetSound(on ? 1 : 0);
            // MuteSound takes the opposite flag. It runs before the click at the end, so that
            // click already falls under the new setting.
            MainAudio::Main()->MuteSound(!on);
            break;
        case Setting::BlockPatterns: {
            Quelm_Settings::SetBlockPatterns(on);
            if (applyBlockMarks) applyBlockMarks(on);
            // The greyed copies of the game-over board follow the marks.
            Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
            // Has to follow the repaint above, since the grey copies are to show the new marks. It
            // is skipped when there is no board registry or colour control.
            if (reg && reg->colorControl) reg->colorControl->RefreshGreyLevels();
            break;
        }
        case Setting::ReducedMotion: Quelm_Settings::SetReducedMotion(on); break;
        case Setting::LargerText:
            Quelm_Settings::SetLargerText(on);
            UI::SetTextScale(on ? kLargerTextScale : 1.f);
            break;
        case Setting::Analytics: Quelm_FBController::SetAnalyticsOn(on); break;
        case Setting::Reminders: Tamble_Notifications::SetRemindersOn(on); break;
    }
    Refresh();
    MainAudio::Main()->PlaySound(MainAudio::TypeAudio::SoundClick);
}

void Quelm_SettingsScript::Refresh() {
    for (auto& [setting, look] : rows)
        if (look) look->Set(IsOn(setting));
    if (themeValue) themeValue->text = ColourTheme::CurrentTheme().label;
}
