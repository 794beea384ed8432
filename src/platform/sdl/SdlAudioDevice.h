#pragma once
// Plays clips through SDL2_mixer: one mixer channel per AudioSource channel, grown as ids appear.
// Clips are converted once (mono float -> stereo 16-bit at the device rate) and kept.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Starts SDL audio and the mixer; false (and one log line) when there is no usable device.
    bool Open();
    bool isOpen() const { return open_; }

    void Play(int channel, const AudioClip* clip, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetMasterVolume(float v) override;

    static constexpr int kRate = 44100;

private:
    struct Converted {
        Mix_Chunk* chunk = nullptr;
        std::vector<int16_t> pcm;     // owned here: the chunk points into it
        const float* source = nullptr;  // guards against a new clip at a reused address
        size_t count = 0;
    };
    Mix_Chunk* ChunkFor(const AudioClip* clip);
    void EnsureChannel(int channel);

    bool open_ = false;
    bool subsystem_ = false;
    int channels_ = 0;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};
