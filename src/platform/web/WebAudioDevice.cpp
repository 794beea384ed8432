/*
 * Forwards channel calls to the page's audio functions, handing over a clip's samples on its first
 * play and reusing the returned id afterwards.
 */
#include "platform/web/WebAudioDevice.h"

extern "C" {
void nubra_audio_init();
int nubra_audio_clip(const float* samples, int count, int rate);
void nubra_audio_play(int channel, int clip, float volume, int loop);
void nubra_audio_stop(int channel);
int nubra_audio_playing(int channel);
void nubra_audio_master(float v);
}

WebAudioDevice::WebAudioDevice() { nubra_audio_init(); }

void WebAudioDevice::Play(int channel, const AudioClip* clip, float volume, bool loop) {
    if (!clip) return;
    auto it = clips_.find(clip);
    // The address alone does not identify a clip, since a new one may reuse a freed one's, so
    // storage and length must match too. Samples changed in place at the same length keep the old
    // id.
    if (it == clips_.end() || it->second.data != clip->samples.data() || it->second.size != clip->samples.size()) {
        int id = nubra_audio_clip(clip->samples.data(), (int)clip->samples.size(), clip->sampleRate);
        it = clips_.insert_or_assign(clip, Known{id, clip->samples.data(), clip->samples.size()}).first;
    }
    nubra_audio_play(channel, it->second.id, volume, loop ? 1 : 0);
}

void WebAudioDevice::Stop(int channel) { nubra_audio_stop(channel); }
bool WebAudioDevice::IsPlaying(int channel) const { return nubra_audio_playing(channel) != 0; }
void WebAudioDevice::SetMasterVolume(float v) { nubra_audio_master(v); }
