#pragma once
// Sound through Web Audio: one buffer per clip (made on first play), a gain per play into a master gain.
// Browsers start audio only after a touch, click or key; until then plays are silent but still count as
// playing for their length, so the game sees the same channels as with sound.
#include <unordered_map>

#include "platform/Audio.h"

class WebAudioDevice : public AudioDevice {
public:
    WebAudioDevice();
    void Play(int channel, const AudioClip* clip, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetMasterVolume(float v) override;

private:
    struct Known {
        int id;
        const float* data;  // sample storage the copy came from (guards against reused addresses)
        size_t size;
    };
    std::unordered_map<const AudioClip*, Known> clips_;
};
