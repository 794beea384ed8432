/*
 * Keeps one output channel per sound source and sends each play, stop or query to the current
 * device. Without a device set by a backend, a built-in recorder answers, logging plays and
 * working out from the real-time clock whether a channel still sounds.
 */
#include "platform/Audio.h"

#include "platform/Time.h"

void RecordingAudioDevice::Play(int channel, const AudioClip* clip, float volume, bool loop) {
    double now = Time::realtimeSinceStartup();
    if (plays.size() >= kKeptPlays) plays.pop_front();
    plays.push_back({channel, clip ? clip->name : std::string(), volume * master, now});
    // Without this, IsPlaying would find the channel's older entry first and answer for the
    // previous clip.
    Stop(channel);
    endsAt_.push_back({channel, loop ? 1e300 : now + (clip ? clip->length() : 0.0)});
}
void RecordingAudioDevice::Stop(int channel) {
    std::erase_if(endsAt_, [&](auto& e) { return e.first == channel; });
}
bool RecordingAudioDevice::IsPlaying(int channel) const {
    double now = Time::realtimeSinceStartup();
    for (auto& e : endsAt_)
        if (e.first == channel) return now < e.second;
    return false;
}

RecordingAudioDevice& Audio::recorder() {
    static RecordingAudioDevice r;
    return r;
}
void Audio::ResetStatics() { recorder().plays.clear(); }
AudioDevice* Audio::device() { return s_device ? s_device : &recorder(); }

void AudioListener::SetVolume(float v) {
    s_volume = v;
    Audio::device()->SetMasterVolume(v);
}

void AudioSource::Awake() { channel_ = s_nextChannel++; }
void AudioSource::Play() {
    if (!clip) return;
    // A source played before Awake still gets its own channel here.
    if (channel_ < 0) channel_ = s_nextChannel++;
    // A muted source plays at volume 0, so isPlaying keeps answering as usual.
    Audio::device()->Play(channel_, clip, mute ? 0.f : volume, loop);
}
void AudioSource::Stop() {
    if (channel_ >= 0) Audio::device()->Stop(channel_);
}
bool AudioSource::isPlaying() const { return channel_ >= 0 && Audio::device()->IsPlaying(channel_); }
