#pragma once
// Plays the game's short sounds by name: one audio source per configured sound, so different sounds
// overlap and a repeated one restarts. Muting works on the global listener volume.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Object.h"
#include "platform/Statics.h"
#include "presentation/GameSounds.h"

class Image;
struct Sprite;

struct AudioClip;
class AudioSource;

// The player the components below the screens play through (GameSounds, registered while it lives);
// TypeAudio and its count are GameSounds'.
class MainAudio : public Component, public GameSounds {
public:
    static const char* TypeName(TypeAudio t);

    struct InputAudio {
        TypeAudio type = TypeAudio::SoundClick;
        AudioClip* audioClip = nullptr;
        bool loop = false;
        float volume = 1;
    };

    std::vector<InputAudio> listInputAudio;  // scene
    bool isMute = false;

    static MainAudio* Main() { return main; }

    void Awake() override;
    void OnDestroy() override;
    void PlaySound(TypeAudio type) override;
    void StopySound(TypeAudio type);
    void MuteSound(bool bol);
    // The panels' sound switch: show the stored "sound" on the button and apply it to the listener;
    // Flip also stores the other value and clicks (heard only when switched on).
    static void ShowSoundSwitch(Image* icon, Sprite* on, Sprite* off);
    static void FlipSoundSwitch(Image* icon, Sprite* on, Sprite* off);
    void SetBGMusic();
    void AddComponienAudioSources();

    AudioSource* SourceOf(TypeAudio type) const;  // null when not configured
    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        MainAudio* main = nullptr;
    };
    static StaticState statics_;  // defined after the class, where its type is complete
    static inline MainAudio*& main = statics_.main;
    std::vector<AudioSource*> sound;
    std::map<TypeAudio, AudioSource*> audioDict;
    int32_t bgIndex = 0;  // not used
};
inline MainAudio::StaticState MainAudio::statics_;

