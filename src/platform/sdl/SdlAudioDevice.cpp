#include "platform/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"

namespace {
int ToMixVolume(float v) { return (int)std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME); }
}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    for (auto& [clip, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk);  // QuickLoad chunks do not own pcm; the vector does
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn(std::string("audio: no audio device (") + SDL_GetError() + "); sounds are only recorded");
        return false;
    }
    subsystem_ = true;
    // No changes allowed: SDL converts to the device, and our chunks can be made in one fixed format.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warn(std::string("audio: cannot open the mixer (") + Mix_GetError() + "); sounds are only recorded");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(16);
    return true;
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip* clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end() && it->second.source == clip->samples.data() && it->second.count == clip->samples.size())
        return it->second.chunk;
    if (it != chunks_.end()) {
        if (it->second.chunk) Mix_FreeChunk(it->second.chunk);
        chunks_.erase(it);
    }
    Converted c;
    c.source = clip->samples.data();
    c.count = clip->samples.size();
    const auto& in = clip->samples;
    int rate = clip->sampleRate > 0 ? clip->sampleRate : kRate;
    size_t frames = rate == kRate ? in.size() : (size_t)((double)in.size() * kRate / rate);
    c.pcm.resize(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        float v;
        if (rate == kRate) {
            v = in[i];
        } else {  // linear resampling; clips are short synthesised sounds
            double pos = (double)i * rate / kRate;
            size_t a = (size_t)pos;
            size_t b = std::min(a + 1, in.size() - 1);
            double f = pos - (double)a;
            v = (float)(in[a] * (1 - f) + in[b] * f);
        }
        auto s = (int16_t)std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
        c.pcm[2 * i] = s;
        c.pcm[2 * i + 1] = s;
    }
    if (!c.pcm.empty())
        c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), (Uint32)(c.pcm.size() * sizeof(int16_t)));
    Mix_Chunk* chunk = c.chunk;
    chunks_.emplace(clip, std::move(c));  // moving the vector keeps its buffer, so the chunk stays valid
    return chunk;
}

void SdlAudioDevice::EnsureChannel(int channel) {
    if (channel < channels_) return;
    channels_ = Mix_AllocateChannels((channel / 16 + 1) * 16);
}

void SdlAudioDevice::Play(int channel, const AudioClip* clip, float volume, bool loop) {
    if (!open_ || !clip || channel < 0) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    EnsureChannel(channel);
    if (channel >= channels_) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
        Log::Warn(std::string("audio: cannot play ") + clip->name + ": " + Mix_GetError());
}

void SdlAudioDevice::Stop(int channel) {
    if (open_ && channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(int channel) const {
    return open_ && channel >= 0 && channel < channels_ && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SetMasterVolume(float v) {
    if (open_) Mix_MasterVolume(ToMixVolume(v));
}
