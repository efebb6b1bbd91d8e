/*
 * Plays voices without a device by moving each one's position, in clip frames, forward in Advance,
 * and keeps a record of each start and end. While capturing, Advance has Render mix the voices
 * into capture_, reading samples through SampleAt; otherwise it just does the arithmetic. Both
 * ways share the same position, so capture can be switched on or off in mid-play. voices_ and
 * order_ must hold the same ids, and records are reached by a running number that stays valid
 * across ClearRecords.
 */
#include "engine/Audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioStream.h"

namespace Engine {

void HeadlessAudioBackend::Start(VoiceId voice, const VoiceStart& start) {
    AudioPlayRecord record;
    record.voice = voice;
    record.clip = start.clip->name();
    record.source = start.source;
    record.group = start.group;
    record.volume = start.gain;
    record.pitch = start.pitch;
    record.loop = start.loop;
    record.oneShot = start.oneShot;
    record.startTime = start.time;
    records_.push_back(std::move(record));
    Voice& v = voices_[voice];
    v.clip = start.clip;
    v.gain = start.gain;
    v.pitch = start.pitch;
    v.loop = start.loop;
    v.paused = start.paused;
    // The number counts records ever made, not a place in records_: after 5 were cleared, the next
    // record is number 5 and sits at index 0.
    v.record = recordBase_ + records_.size() - 1;
    order_.push_back(voice);
}

void HeadlessAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        // The record is left as it was, since its volume is the gain at the start.
        it->second.gain = gain;
    }
}

void HeadlessAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.pitch = pitch;
    }
}

void HeadlessAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.loop = loop;
        // A voice can outlive its record. After ClearRecords its number lies below recordBase_,
        // and the subtraction would wrap round to a huge index.
        if (it->second.record >= recordBase_) {
            records_[it->second.record - recordBase_].loop = loop;
        }
    }
}

void HeadlessAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.paused = paused;
    }
}

void HeadlessAudioBackend::Stop(VoiceId voice, double time) {
    // A voice that ended by itself is already gone from voices_, so a late stop cannot overwrite
    // its end time or mark it as stopped.
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    if (it->second.record >= recordBase_) {
        AudioPlayRecord& record = records_[it->second.record - recordBase_];
        record.endTime = time;
        record.stopped = true;
    }
    voices_.erase(it);
    // The id has to leave both containers, because Advance looks up each entry of order_ with
    // at(), which throws for a missing voice.
    std::erase(order_, voice);
}

double HeadlessAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return 0.0;
    }
    return it->second.position / it->second.clip->frequency();
}

std::optional<float> HeadlessAudioBackend::GainOf(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return std::nullopt;
    }
    return it->second.gain;
}

// Decoded clips are indexed directly. Streamed ones are read through a window of decoded frames
// that is refilled, starting at the wanted frame, whenever that frame lies outside it.
float HeadlessAudioBackend::SampleAt(Voice& voice, std::size_t frame, int channel) {
    const AudioClip& clip = *voice.clip;
    const int channels = clip.channels();
    if (!clip.streamed()) {
        return clip
            .data()[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)];
    }
    const int at = static_cast<int>(frame);
    if (at < voice.windowStart || at >= voice.windowStart + voice.windowFrames) {
        if (!voice.stream) {
            voice.stream = std::make_shared<AudioStream>(voice.clip);
            voice.window.resize(static_cast<std::size_t>(AudioStream::kPieceFrames * channels));
        }
        // Playing forwards, the decoder already stands at the next frame and needs no seek. A step
        // back does: Render reads the frame before the window's edge again for the second channel
        // after its neighbour has moved the window on.
        if (voice.stream->position() != at) {
            voice.stream->Seek(at);
        }
        voice.windowStart = at;
        // Looping is off because Render wraps the position itself; a wrapped read would put frames
        // in the window that do not match windowStart.
        voice.windowFrames =
            voice.stream->Read(voice.window.data(), AudioStream::kPieceFrames, false);
        if (voice.windowFrames == 0) {
            return 0.0f;
        }
    }
    return voice.window[static_cast<std::size_t>((at - voice.windowStart) * channels + channel)];
}

// Adds the voice to what `out` already holds, so the buffer must start at zero. If the clip ends
// midway, the remaining frames are left untouched.
bool HeadlessAudioBackend::Render(Voice& voice, std::size_t frames, float* out) {
    const AudioClip& clip = *voice.clip;
    const auto length = static_cast<double>(clip.samples());
    const int channels = clip.channels();
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 moves 0.5 frames each time.
    const double step = voice.pitch * clip.frequency() / static_cast<double>(kMixRate);
    for (std::size_t f = 0; f < frames; ++f) {
        if (voice.position >= length) {
            if (!voice.loop || length == 0.0) {
                return false;
            }
            voice.position = std::fmod(voice.position, length);
        }
        const auto index = static_cast<std::size_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        std::size_t next = index + 1;
        if (next >= static_cast<std::size_t>(length)) {
            // A loop blends its last frame into the first so that the seam is smooth; otherwise
            // the last frame is blended with itself, which avoids reading past the end.
            next = voice.loop ? 0 : index;
        }
        for (int c = 0; c < 2; ++c) {
            // A mono clip feeds both sides from channel 0, and channels beyond the second are not
            // mixed.
            const int channel = std::min(c, channels - 1);
            const float a = SampleAt(voice, index, channel);
            const float b = SampleAt(voice, next, channel);
            // Linear interpolation: at position 10.25 the result is three quarters of frame 10 and
            // one quarter of frame 11.
            out[f * 2 + c] += (a + (b - a) * fraction) * voice.gain;
        }
        voice.position += step;
    }
    return true;
}

void HeadlessAudioBackend::Advance(double time, double elapsed, std::vector<VoiceId>& ended) {
    std::size_t frames = 0;
    float* out = nullptr;
    if (capturing_) {
        // The fraction of a frame is carried over so that the capture keeps step with time: 0.0101
        // s is 484.8 frames, of which 484 are mixed now and 0.8 is added to the next call.
        pendingFrames_ += elapsed * kMixRate;
        frames = static_cast<std::size_t>(pendingFrames_);
        pendingFrames_ -= static_cast<double>(frames);
        const std::size_t start = capture_.size();
        capture_.resize(start + frames * 2, 0.0f);
        // Taken after the resize, which may move the buffer.
        out = capture_.data() + start;
    }
    const double frameStart = time - elapsed;
    for (auto it = order_.begin(); it != order_.end();) {
        Voice& voice = voices_.at(*it);
        if (voice.paused) {
            ++it;
            continue;
        }
        const auto length = static_cast<double>(voice.clip->samples());
        const double rate = voice.clip->frequency() * static_cast<double>(voice.pitch);
        const double before = voice.position;
        bool playing = true;
        if (capturing_) {
            playing = Render(voice, frames, out);
        } else {
            voice.position += elapsed * rate;
            if (voice.position >= length) {
                if (voice.loop && length > 0.0) {
                    voice.position = std::fmod(voice.position, length);
                } else {
                    playing = false;
                }
            }
        }
        if (playing) {
            ++it;
            continue;
        }
        if (voice.record >= recordBase_) {
            // The exact moment it ran out within this step.
            records_[voice.record - recordBase_].endTime =
                frameStart + std::max(0.0, length - before) / rate;
        }
        ended.push_back(*it);
        voices_.erase(*it);
        it = order_.erase(it);
    }
}

std::vector<AudioPlayRecord> HeadlessAudioBackend::PlaysOf(std::string_view clip) const {
    std::vector<AudioPlayRecord> found;
    for (const AudioPlayRecord& record : records_) {
        if (record.clip == clip) {
            found.push_back(record);
        }
    }
    return found;
}

void HeadlessAudioBackend::ClearRecords() {
    // Moving the base on marks the records of voices still playing as gone; those voices play on,
    // and the later updates to their records are skipped.
    recordBase_ += records_.size();
    records_.clear();
}

void HeadlessAudioBackend::StartCapture() {
    capturing_ = true;
    pendingFrames_ = 0.0;
    capture_.clear();
}

void HeadlessAudioBackend::StopCapture() {
    // The samples stay in capture_ until the next StartCapture, so they can be measured
    // afterwards.
    capturing_ = false;
}

}  // namespace Engine
