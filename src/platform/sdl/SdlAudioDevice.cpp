#include "platform/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace {
// Holds the device lock for a scope (no-op while the device is closed: nothing else touches voices).
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID d) : d_(d) {
        if (d_) SDL_LockAudioDevice(d_);
    }
    ~DeviceLock() {
        if (d_) SDL_UnlockAudioDevice(d_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID d_;
};
// libasound writes its own lines to stderr while SDL probes for a device ("ALSA lib confmisc.c: cannot
// find card '0'" and seven more on a machine without sound). Its error handler is set in the copy SDL
// will load, found at run time so that the game does not link the library itself.
extern "C" void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = SDL_LoadObject("libasound.so.2");
    if (!lib) return;  // kept loaded: SDL opens the same copy
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = (int (*)(Handler))SDL_LoadFunction(lib, "snd_lib_error_set_handler");
    if (set) set(&QuietAlsa);
}
}  // namespace

// What a player reads when the game is silent for want of a device; SDL's reason is a diagnostic line.
const char* const SdlAudioDevice::kNoDeviceLine = "no sound: no audio output was found; the game plays silently";

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first: it ends the callbacks, which use this object's voices, before the
    // members and the audio subsystem go.
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    if (device_) return true;
    if (!subsystem_) {
        SilenceAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Info(std::string("audio: ") + SDL_GetError());
            Log::Warn(kNoDeviceLine);
            failed_ = true;
            return false;
        }
        subsystem_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: a tap is heard at once
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to what the device takes, and the mixer works in one fixed format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        Log::Info(std::string("audio: cannot open the device: ") + SDL_GetError());
        Log::Warn(kNoDeviceLine);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        failed_ = true;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::shared_ptr<const std::vector<float>> SdlAudioDevice::Samples(const AudioClip* clip) {
    auto it = converted_.find(clip);
    // A hit needs the same sample address and count as well as the same clip pointer; otherwise
    // the clip is converted again and its entry replaced.
    if (it != converted_.end() && it->second.source == clip->samples.data() && it->second.count == clip->samples.size())
        return it->second.pcm;
    const auto& in = clip->samples;
    int rate = clip->sampleRate > 0 ? clip->sampleRate : kRate;
    auto pcm = std::make_shared<std::vector<float>>();
    if (rate == kRate) {
        *pcm = in;
    } else if (!in.empty()) {  // linear resampling; clips are short synthesised sounds
        // A clip of 1000 samples at 22050 Hz becomes 2000 frames. Frame 3 lies at position 1.5,
        // halfway between samples 1 and 2.
        size_t frames = (size_t)((double)in.size() * kRate / rate);
        pcm->resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            double p = (double)i * rate / kRate;
            size_t a = std::min((size_t)p, in.size() - 1);
            // Past the last sample there is no neighbour, so the last one is repeated: frame 1999
            // of that example, at 999.5, uses sample 999 twice.
            size_t b = std::min(a + 1, in.size() - 1);
            double f = p - (double)a;
            (*pcm)[i] = (float)(in[a] * (1 - f) + in[b] * f);
        }
    }
    Converted& c = converted_[clip];
    c.pcm = pcm;
    c.source = clip->samples.data();
    c.count = clip->samples.size();
    return pcm;
}

void SdlAudioDevice::Play(int channel, const AudioClip* clip, float volume, bool loop) {
    if (!clip || channel < 0) return;
    if (!device_ && (failed_ || !Open())) {
        Audio::recorder().Play(channel, clip, volume, loop);
        return;
    }
    // Converted before the lock is taken, so resampling does not hold up the audio thread.
    auto pcm = Samples(clip);
    DeviceLock lock(device_);
    // Grows in blocks of 16: channel 20 gives 32 voices. Resizing may move the voices, so it needs
    // the lock against a running Mix.
    if ((size_t)channel >= voices_.size()) voices_.resize((size_t)(channel / 16 + 1) * 16);
    Voice& v = voices_[(size_t)channel];
    v.pcm = std::move(pcm);
    v.pos = 0;
    v.volume = std::clamp(volume, 0.f, 1.f);
    v.loop = loop;
    // An empty clip must not start: when looping, Mix would wrap to position 0 and read a sample
    // that is not there.
    v.playing = !v.pcm->empty();
}

void SdlAudioDevice::Stop(int channel) {
    if (!device_) {
        if (failed_) Audio::recorder().Stop(channel);
        return;
    }
    DeviceLock lock(device_);
    if (channel >= 0 && (size_t)channel < voices_.size()) voices_[(size_t)channel].playing = false;
}

bool SdlAudioDevice::IsPlaying(int channel) const {
    if (!device_) return failed_ && Audio::recorder().IsPlaying(channel);
    DeviceLock lock(device_);
    return channel >= 0 && (size_t)channel < voices_.size() && voices_[(size_t)channel].playing;
}

void SdlAudioDevice::SetMasterVolume(float v) {
    DeviceLock lock(device_);
    // Stored even while the device is closed, so a volume set before the first sound applies once
    // it opens.
    master_ = std::clamp(v, 0.f, 1.f);
    if (failed_) Audio::recorder().SetMasterVolume(v);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int len) {
    // SDL gives the length in bytes, and a stereo float frame takes 8, so 4096 bytes are 512
    // frames.
    static_cast<SdlAudioDevice*>(self)->Mix(reinterpret_cast<float*>(stream), len / (int)(2 * sizeof(float)));
}

// Runs on SDL's audio thread with the device lock held.
void SdlAudioDevice::Mix(float* out, int frames) {
    // SDL does not clear the buffer, and voices are added to it, so it has to start as silence.
    std::memset(out, 0, (size_t)frames * 2 * sizeof(float));
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const std::vector<float>& pcm = *v.pcm;
        const float gain = v.volume * master_;
        for (int i = 0; i < frames; ++i) {
            // Tested before each read, so a loop wraps in mid-buffer without a gap. A 1000-sample
            // clip without loop fills 512 frames, then 488, and stops there.
            if (v.pos >= pcm.size()) {
                if (!v.loop) {
                    v.playing = false;
                    break;
                }
                v.pos = 0;
            }
            float s = pcm[v.pos++] * gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
    }
    // Voices add up beyond full scale: two at 0.8 make 1.6, which is cut to 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}
