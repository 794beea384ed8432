#pragma once
// Plays clips through SDL's own audio device with a small mixer: one voice per AudioSource channel,
// grown as ids appear, summed in the device callback. Clips are resampled once to the device rate
// (mono float) and kept. The device opens at the first sound, so a start shows its first frame without
// waiting for the sound server; if it cannot open, sounds are handed to the recording device instead.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Starts SDL audio and the device now; false (and one log line) when there is no usable device.
    // Play calls it when nothing was opened yet.
    bool Open();
    static const char* const kNoDeviceLine;
    bool isOpen() const { return device_ != 0; }

    void Play(int channel, const AudioClip* clip, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetMasterVolume(float v) override;

    static constexpr int kRate = 44100;

private:
    struct Converted {
        std::shared_ptr<const std::vector<float>> pcm;  // mono at kRate; shared with voices still playing it
        const float* source = nullptr;                  // guards against a new clip at a reused address
        size_t count = 0;
    };
    struct Voice {
        std::shared_ptr<const std::vector<float>> pcm;
        size_t pos = 0;
        float volume = 1;
        bool loop = false;
        bool playing = false;
    };
    std::shared_ptr<const std::vector<float>> Samples(const AudioClip* clip);
    static void Callback(void* self, uint8_t* stream, int len);
    void Mix(float* out, int frames);

    uint32_t device_ = 0;
    bool subsystem_ = false;
    bool failed_ = false;  // opening was tried and failed: do not try on every sound
    float master_ = 1;
    std::vector<Voice> voices_;  // guarded by the device lock while the device is open
    std::unordered_map<const AudioClip*, Converted> converted_;
};
