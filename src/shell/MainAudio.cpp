/*
 * Builds one audio source per configured sound at wake-up, then plays or stops sounds by looking
 * their type up in a map. Awake must run first, since the map is empty until then. The sound
 * switch works apart from the sources: it reads the stored setting, draws the button and sets the
 * listener's volume.
 */
#include "shell/MainAudio.h"

#include "platform/Assert.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "presentation/SwitchLook.h"
#include "state/Quelm_Settings.h"

const char* MainAudio::TypeName(TypeAudio t) {
    static const char* const names[TypeAudioCount] = {
        "SoundBG", "SoundScore", "SoundClick", "SoundLose", "SoundStop", "SoundCollect", "SoundPutFall",
        "SoundBoom", "SoundBop", "SoundPopup", "SoundFinishVideo", "SellectPattem", "StartGame", "SoundGood"};
    // A value outside the enum gives an empty text instead of a read past the table.
    int i = (int)t;
    return (i >= 0 && i < TypeAudioCount) ? names[i] : "";
}

// The sources are built before the player is published, so whoever reaches it through Main or
// GameSounds finds a filled map.
void MainAudio::Awake() {
    AddComponienAudioSources();
    main = this;
    GameSounds::Register(this);
}

void MainAudio::OnDestroy() {
    // A newer player may have taken over in its own Awake; its pointer must survive the old one's
    // end.
    if (main == this) main = nullptr;
    GameSounds::Unregister(this);
}

void MainAudio::AddComponienAudioSources() {
    sound.assign(listInputAudio.size(), nullptr);
    for (size_t i = 0; i < listInputAudio.size(); ++i) {
        const InputAudio& in = listInputAudio[i];
        AudioSource* src = gameObject->AddComponent<AudioSource>();
        src->clip = in.audioClip;
        src->volume = in.volume;
        src->loop = in.loop;
        sound[i] = src;
        // emplace keeps the first source of a type, so a second entry could not be reached by its
        // type.
        bool added = audioDict.emplace(in.type, src).second;
        NUBRA_ASSERT(added && "a sound is configured twice");
        (void)added;
    }
}

AudioSource* MainAudio::SourceOf(TypeAudio type) const {
    auto it = audioDict.find(type);
    return it == audioDict.end() ? nullptr : it->second;
}

void MainAudio::PlaySound(TypeAudio type) {
    if (isMute) return;
    AudioSource* src = SourceOf(type);
    NUBRA_ASSERT(src && "a sound that is played must be configured");
    if (src) src->Play();
}

void MainAudio::StopySound(TypeAudio type) {
    if (AudioSource* src = SourceOf(type)) src->Stop();
}

void MainAudio::MuteSound(bool bol) { AudioListener::SetVolume(bol ? 0.f : 1.f); }

void MainAudio::ShowSoundSwitch(Image* icon, Sprite* on, Sprite* off) {
    bool isOn = Quelm_Settings::GetSound() == 1;
    icon->sprite = isOn ? on : off;
    if (auto* look = icon->gameObject->GetComponentInParent<SwitchLook>()) look->Set(isOn);
    Main()->MuteSound(!isOn);
}

void MainAudio::FlipSoundSwitch(Image* icon, Sprite* on, Sprite* off) {
    // Any stored value other than 1 counts as off and flips to 1.
    Quelm_Settings::SetSound(Quelm_Settings::GetSound() == 1 ? 0 : 1);
    ShowSoundSwitch(icon, on, off);
    Main()->PlaySound(TypeAudio::SoundClick);
}

void MainAudio::SetBGMusic() {
    if (AudioSource* src = SourceOf(TypeAudio::SoundBG)) {
        // The music loops whatever its configured loop flag says.
        src->loop = true;
        src->Play();
    }
}
