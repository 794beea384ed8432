#pragma once
// The game's short sounds by name, for the components below the screens: they ask for a sound here and
// whatever the screens registered plays it (MainAudio, from its Awake to its OnDestroy). With nothing
// registered a sound is silent, so a component works without the audio object (a gallery, a test).
#include <cstdint>

#include "platform/Statics.h"

class GameSounds {
public:
    enum class TypeAudio : int32_t {
        SoundBG = 0, SoundScore, SoundClick, SoundLose, SoundStop, SoundCollect, SoundPutFall, SoundBoom,
        SoundBop, SoundPopup, SoundFinishVideo, SellectPattem, StartGame, SoundGood
    };
    static constexpr int TypeAudioCount = 14;

    virtual void PlaySound(TypeAudio type) = 0;

    // Plays through the registered player, if any.
    static void Play(TypeAudio type) {
        if (statics_.player) statics_.player->PlaySound(type);
    }
    static bool HasPlayer() { return statics_.player != nullptr; }
    static void Register(GameSounds* player) { statics_.player = player; }
    // Only the registered player takes itself out: a second audio object's end leaves the first in place.
    static void Unregister(GameSounds* player) {
        if (statics_.player == player) statics_.player = nullptr;
    }

    static void ResetStatics() { statics_ = {}; }
    NUBRA_STATIC_RESET(ResetStatics)

protected:
    ~GameSounds() = default;

private:
    // The statics' one home, with their process-start values; ResetStatics puts them all back.
    struct StaticState {
        GameSounds* player = nullptr;
    };
    static StaticState statics_;  // defined after the class, where its type is complete
};
inline GameSounds::StaticState GameSounds::statics_;
