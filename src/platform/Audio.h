#pragma once
// Audio: clips of mono float samples, one source per sound that restarts when played again, and the
// global listener volume. The backend's AudioDevice plays them.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Statics.h"

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float length() const { return sampleRate ? (float)samples.size() / sampleRate : 0.f; }
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(int channel, const AudioClip* clip, float volume, bool loop) = 0;  // restarts channel
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual void SetMasterVolume(float v) = 0;
};

// Records plays; what headless runs and tests use. Only the last kKeptPlays are kept, so a long run
// without a sound device does not grow.
class RecordingAudioDevice : public AudioDevice {
public:
    static constexpr size_t kKeptPlays = 256;
    struct Play_ { int channel; std::string clip; float volume; double at; };
    std::deque<Play_> plays;  // oldest first
    float master = 1;
    void Play(int channel, const AudioClip* clip, float volume, bool loop) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    void SetMasterVolume(float v) override { master = v; }

private:
    std::vector<std::pair<int, double>> endsAt_;
};

class Audio {
public:
    static AudioDevice* device();  // never null: a recording device until a backend sets one
    static void SetDevice(AudioDevice* d) { s_device = d; }
    static RecordingAudioDevice& recorder();
    static void ResetStatics();  // the record of plays emptied
    NUBRA_STATIC_RESET(ResetStatics)

private:
    static inline AudioDevice* s_device = nullptr;
};

class AudioListener {
public:
    static float volume() { return s_volume; }
    static void SetVolume(float v);
    static void ResetStatics() { SetVolume(1); }
    NUBRA_STATIC_RESET(ResetStatics)

private:
    static inline float s_volume = 1;
};

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    void Awake() override;
    void Play();  // restarts from the beginning if already playing
    void Stop();
    bool isPlaying() const;
    int channel() const { return channel_; }

private:
    int channel_ = -1;
    static inline int s_nextChannel = 0;
};
