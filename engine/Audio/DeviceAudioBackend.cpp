/*
 * Voices live in voices_, and channelOwner_ maps each mixer channel back to the voice on it. Start
 * sends a decoded clip through PlayFrom, which plays a resampled copy from SoundFor, and a
 * streamed clip through PlayStream, whose StreamEffect fills the channel on the audio thread. The
 * setters change the voice and its channel together. Positions of decoded clips are reckoned from
 * the clock, those of streams from the decoder. Advance must run regularly: it notices finished
 * channels, restarts loops whose tail has run out and reports the voices that ended.
 */
#include "engine/Audio/DeviceAudioBackend.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioStream.h"
#include "engine/Core/Log.h"

namespace Engine {

// The chunk points into `bytes` and does not copy them, so `bytes` must not be resized once
// `whole` is made. The destructor body runs before the members go, which frees the chunk while its
// samples still exist.
struct DeviceAudioBackend::Sound {
    std::vector<Uint8> bytes;  // the whole clip in the device format
    Mix_Chunk* whole = nullptr;
    double seconds = 0.0;  // length at this pitch
    ~Sound() {
        if (whole) {
            Mix_FreeChunk(whole);
        }
    }
};

// Written by the audio thread's effect while the channel plays; the main thread changes it only
// with the device locked.
struct DeviceAudioBackend::Stream {
    std::unique_ptr<AudioStream> reader;
    SDL_AudioStream* resampler = nullptr;  // clip rate x pitch, float -> the device format
    std::vector<float> piece;
    std::atomic<bool> loop{false};
    // Two flags are needed because the resampler still holds sound after the last read: `drained`
    // stops the decoding, and `ended` follows once that remainder is out. Advance polls `ended`
    // from the main thread, hence the atomics.
    std::atomic<bool> drained{false};  // the clip's end is in the resampler
    std::atomic<bool> ended{false};    // and has been played
    ~Stream() {
        if (resampler) {
            SDL_FreeAudioStream(resampler);
        }
    }
};

namespace {

// Maps gain to the mixer's 0 to 128 steps: 0.5 gives 64, and 1.5 would give 192 but is held at
// 128, so gains above 1 sound no louder than 1.
int Volume(float gain) {
    return std::clamp(static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Pitch steps of 1/100 share one resampled copy.
int PitchKey(float pitch) {
    return static_cast<int>(std::lround(pitch * 100.0f));
}

}  // namespace

DeviceAudioBackend::DeviceAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("no audio: ") + SDL_GetError());
    }
    // A throwing constructor never runs the destructor, so the audio subsystem opened above has to
    // be closed by hand here. The error text is copied first, before SDL is called again.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
        const std::string error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open the audio device: " + error);
    }
    Uint16 format = 0;
    // The device may have opened with other settings than those asked for, so the conversions
    // below use what is read back here. For 16-bit stereo, bytesPerFrame_ is 16 / 8 * 2 = 4.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    format_ = format;
    bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels_;
    Mix_AllocateChannels(kChannels);
    // Owner 0 means the channel belongs to no voice; AudioSystem numbers its voices from 1.
    channelOwner_.assign(kChannels, 0);
    silenceBytes_.assign(static_cast<std::size_t>(bytesPerFrame_ * 1024),
                         SDL_AUDIO_ISSIGNED(format) ? 0 : 0x80);
    // The chunk refers to silenceBytes_ without copying, so that vector must keep its size and
    // storage until the chunk is freed.
    silence_ = Mix_QuickLoad_RAW(silenceBytes_.data(), static_cast<Uint32>(silenceBytes_.size()));
    Log::Info("Audio: device open at {} Hz, {} channels", frequency_, channels_);
}

DeviceAudioBackend::~DeviceAudioBackend() {
    // Order matters: halting first takes the audio thread off the chunks and streams, then the
    // voices release them, and the mixer closes after the last chunk is freed.
    Mix_HaltChannel(-1);
    voices_.clear();
    sounds_.clear();
    if (silence_) {
        Mix_FreeChunk(silence_);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double DeviceAudioBackend::Clock() const {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// Returns the shared copy of a clip at one pitch step, making it when no voice holds it any more.
// sounds_ keeps weak pointers, so a copy lives as long as some voice uses it; expired entries are
// swept out whenever a new copy is made.
std::shared_ptr<DeviceAudioBackend::Sound> DeviceAudioBackend::SoundFor(
    const std::shared_ptr<const AudioClip>& clip, float pitch) {
    const auto key = std::make_pair(clip->id(), PitchKey(pitch));
    if (auto it = sounds_.find(key); it != sounds_.end()) {
        if (auto sound = it->second.lock()) {
            return sound;
        }
    }
    std::erase_if(sounds_, [](const auto& entry) { return entry.second.expired(); });
    // Playing the clip's samples as if recorded at rate x pitch shifts both speed and pitch.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->frequency() * pitch)));
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->channels()), sourceRate, format_,
                           static_cast<Uint8>(channels_), frequency_);
    if (!stream) {
        throw std::runtime_error(std::string("cannot convert a clip: ") + SDL_GetError());
    }
    SDL_AudioStreamPut(stream, clip->data().data(),
                       static_cast<int>(clip->data().size() * sizeof(float)));
    // Without the flush the resampler would keep back the last samples while waiting for more
    // input, and the size asked for next would be too small.
    SDL_AudioStreamFlush(stream);
    auto sound = std::make_shared<Sound>();
    sound->bytes.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
    const int got =
        SDL_AudioStreamGet(stream, sound->bytes.data(), static_cast<int>(sound->bytes.size()));
    SDL_FreeAudioStream(stream);
    // Get returns a negative number on failure, taken here as no bytes. Dividing and multiplying
    // by the frame size cuts off a partial frame.
    sound->bytes.resize(static_cast<std::size_t>(std::max(0, got)) / bytesPerFrame_ *
                        bytesPerFrame_);
    sound->seconds = static_cast<double>(sound->bytes.size()) / bytesPerFrame_ / frequency_;
    sound->whole = Mix_QuickLoad_RAW(sound->bytes.data(), static_cast<Uint32>(sound->bytes.size()));
    sounds_[key] = sound;
    return sound;
}

// Runs on the audio thread, with the device lock held by the mixer, to fill one buffer. It hands
// out resampled bytes first and decodes another piece when none are left. A read of 0 frames
// flushes the resampler and goes round again, so the flushed remainder is played before `ended` is
// set.
void DeviceAudioBackend::StreamEffect(int, void* bytes, int length, void* data) {
    auto& stream = *static_cast<Stream*>(data);
    auto* out = static_cast<Uint8*>(bytes);
    int filled = 0;
    while (filled < length && !stream.ended) {
        if (SDL_AudioStreamAvailable(stream.resampler) > 0) {
            const int got = SDL_AudioStreamGet(stream.resampler, out + filled, length - filled);
            // Leaving the loop here prevents it from spinning forever on a resampler that reports
            // bytes but delivers none.
            if (got <= 0) {
                break;
            }
            filled += got;
            continue;
        }
        if (stream.drained) {
            stream.ended = true;
            break;
        }
        const int channels = stream.reader->clip().channels();
        const int frames =
            stream.reader->Read(stream.piece.data(), AudioStream::kPieceFrames, stream.loop.load());
        if (frames == 0) {
            SDL_AudioStreamFlush(stream.resampler);
            stream.drained = true;
            continue;
        }
        SDL_AudioStreamPut(stream.resampler, stream.piece.data(),
                           frames * channels * static_cast<int>(sizeof(float)));
    }
    if (filled < length) {
        // The silent chunk's own bytes stand for silence in the device format.
        std::memset(out + filled, 0, static_cast<std::size_t>(length - filled));
    }
}

// Puts a streamed clip on a channel by looping the silent chunk without end and registering
// StreamEffect on it. Such a channel never finishes by itself, so the end of the clip is known
// from Stream::ended alone. On failure it returns false and the voice keeps channel -1.
bool DeviceAudioBackend::PlayStream(VoiceId id, Voice& voice) {
    auto stream = std::make_shared<Stream>();
    try {
        stream->reader = std::make_unique<AudioStream>(voice.clip);
    } catch (const AudioClipError& e) {
        Log::Error("Audio: {}", e.what());
        return false;
    }
    const AudioClip& clip = *voice.clip;
    stream->piece.resize(static_cast<std::size_t>(AudioStream::kPieceFrames * clip.channels()));
    stream->loop = voice.loop;
    const int rate = std::max(1, static_cast<int>(std::lround(clip.frequency() * voice.pitch)));
    stream->resampler = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), rate,
                                           format_, static_cast<Uint8>(channels_), frequency_);
    if (!stream->resampler || !silence_) {
        return false;
    }
    const int channel = Mix_PlayChannel(-1, silence_, -1);
    if (channel < 0) {
        return false;
    }
    // The mixer may hand out a channel whose last voice has finished but has not yet been through
    // Advance. That voice is cut loose with -1, so that it cannot halt or adjust the newcomer's
    // channel later.
    if (VoiceId previous = channelOwner_[static_cast<std::size_t>(channel)]; previous != 0) {
        if (auto it = voices_.find(previous); it != voices_.end()) {
            it->second.channel = -1;
        }
    }
    SDL_LockAudio();
    // The effect holds a bare pointer. The voice takes over ownership below, and the channel must
    // be halted, which removes the effect, before the voice lets go of the stream.
    Mix_RegisterEffect(channel, StreamEffect, nullptr, stream.get());
    SDL_UnlockAudio();
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    voice.stream = std::move(stream);
    voice.channel = channel;
    voice.position = 0.0;
    voice.since = Clock();
    Mix_Volume(channel, Volume(voice.gain));
    if (voice.paused) {
        Mix_Pause(channel);
    }
    return true;
}

// Gives clip seconds, not device seconds, so time on the device is multiplied by the pitch. A
// decoded voice at 2 s that has played 1.5 s more at pitch 2 is at 5 s; looping over a 4 s clip,
// that becomes 1 s.
double DeviceAudioBackend::PositionOf(const Voice& voice) const {
    if (voice.stream) {
        // What was decoded less what waits in the resampler, at the pitch it plays at.
        SDL_LockAudio();
        const double decoded = voice.stream->reader->position();
        const double waiting = SDL_AudioStreamAvailable(voice.stream->resampler);
        SDL_UnlockAudio();
        const double rate = voice.clip->frequency();
        // If 2 s have been decoded and 0.5 s of output waits at pitch 2, the waiting part covers 1
        // clip second and the position is 1 s.
        const double seconds = decoded / rate - waiting / bytesPerFrame_ / frequency_ *
                                                    static_cast<double>(voice.pitch);
        const double length = voice.clip->length();
        // After a loop the decoder can be back near the start while the end of the clip still
        // waits, which makes the difference negative: 0.1 s decoded less 0.3 s waiting in a 10 s
        // clip means 9.8 s.
        return std::clamp(seconds < 0.0 && voice.loop ? seconds + length : seconds, 0.0, length);
    }
    double position = voice.position;
    if (!voice.paused && voice.channel >= 0) {
        position += (Clock() - voice.since) * voice.pitch;
    }
    const double length = voice.clip->length();
    if (voice.loop && length > 0.0) {
        position = std::fmod(position, length);
    }
    return std::min(position, length);
}

// Does nothing to a voice without a channel. For a stream this must come before its Stream is
// destroyed, because the audio thread reads it until the halt.
void DeviceAudioBackend::Halt(Voice& voice) {
    if (voice.channel >= 0) {
        Mix_HaltChannel(voice.channel);
        channelOwner_[static_cast<std::size_t>(voice.channel)] = 0;
        voice.channel = -1;
    }
}

// Any earlier channel of the voice must have stopped before this call, as its old sound and rest
// may be released here.
bool DeviceAudioBackend::PlayFrom(VoiceId id, Voice& voice, double position) {
    voice.sound = SoundFor(voice.clip, voice.pitch);
    Sound& sound = *voice.sound;
    Mix_Chunk* chunk = sound.whole;
    voice.tail = false;
    if (position > 0.0 && sound.seconds > 0.0) {
        // Restart mid-clip: play the rest once, then (looping) the whole clip again.
        const double atPitch = position / voice.pitch;
        const auto offset = std::min(
            sound.bytes.size(), static_cast<std::size_t>(atPitch * frequency_) * bytesPerFrame_);
        voice.rest.reset(Mix_QuickLoad_RAW(sound.bytes.data() + offset,
                                           static_cast<Uint32>(sound.bytes.size() - offset)),
                         Mix_FreeChunk);
        chunk = voice.rest.get();
        voice.tail = true;
    }
    if (!chunk) {
        return false;
    }
    // The mixer counts repeats: -1 loops without end and 0 plays once. A tail plays once even for
    // a looping voice, since looping it would repeat the rest rather than the clip.
    const int channel = Mix_PlayChannel(-1, chunk, voice.loop && !voice.tail ? -1 : 0);
    if (channel < 0) {
        return false;
    }
    // A channel only frees up when its previous voice is done.
    if (VoiceId previous = channelOwner_[static_cast<std::size_t>(channel)]; previous != 0) {
        if (auto it = voices_.find(previous); it != voices_.end()) {
            it->second.channel = -1;
        }
    }
    channelOwner_[static_cast<std::size_t>(channel)] = id;
    voice.channel = channel;
    voice.position = position;
    voice.since = Clock();
    Mix_Volume(channel, Volume(voice.gain));
    if (voice.paused) {
        Mix_Pause(channel);
    }
    return true;
}

void DeviceAudioBackend::Start(VoiceId id, const VoiceStart& start) {
    Voice& voice = voices_[id];
    voice.clip = start.clip;
    voice.gain = start.gain;
    voice.pitch = start.pitch;
    voice.loop = start.loop;
    voice.paused = start.paused;
    // A voice that got no channel stays in voices_ with channel -1, and the next Advance reports
    // it as ended like any other.
    if (!(start.clip->streamed() ? PlayStream(id, voice) : PlayFrom(id, voice, 0.0))) {
        Log::Warning("Audio: no free channel for {}; it is not played", start.clip->name());
    }
}

void DeviceAudioBackend::SetGain(VoiceId id, float gain) {
    if (auto it = voices_.find(id); it != voices_.end() && it->second.gain != gain) {
        // The gain is kept even without a channel, because PlayFrom applies it when a loop
        // restarts.
        it->second.gain = gain;
        if (it->second.channel >= 0) {
            Mix_Volume(it->second.channel, Volume(gain));
        }
    }
}

void DeviceAudioBackend::SetPitch(VoiceId id, float pitch) {
    auto it = voices_.find(id);
    // The comparison is with the pitch last applied, so small steps add up: from 1.0, a change to
    // 1.004 is ignored, but 1.008 after it takes effect.
    if (it == voices_.end() || PitchKey(it->second.pitch) == PitchKey(pitch)) {
        return;
    }
    Voice& voice = it->second;
    if (voice.stream) {
        // A new resampler at the new rate; the little the old one held is dropped.
        const int rate =
            std::max(1, static_cast<int>(std::lround(voice.clip->frequency() * pitch)));
        SDL_AudioStream* resampler =
            SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(voice.clip->channels()), rate,
                               format_, static_cast<Uint8>(channels_), frequency_);
        if (resampler) {
            SDL_LockAudio();
            // The swap under the lock means the audio thread sees either the old resampler or the
            // new one. Afterwards `resampler` holds the old one, which can be freed outside the
            // lock.
            std::swap(resampler, voice.stream->resampler);
            SDL_UnlockAudio();
            SDL_FreeAudioStream(resampler);
            voice.pitch = pitch;
        }
        return;
    }
    // Read before the halt and before the new pitch is stored: PositionOf counts running time just
    // while a channel is held, and that time was played at the old pitch.
    const double position = PositionOf(voice);
    Halt(voice);
    voice.pitch = pitch;
    PlayFrom(id, voice, position);
}

void DeviceAudioBackend::SetLoop(VoiceId id, bool loop) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.loop == loop) {
        return;
    }
    Voice& voice = it->second;
    voice.loop = loop;
    if (voice.stream) {
        voice.stream->loop = loop;
        return;
    }
    if (voice.channel < 0) {
        return;
    }
    if (loop) {
        // Playing once: when the rest has played, Advance starts the whole clip looping.
        voice.position = PositionOf(voice);
        voice.since = Clock();
        voice.tail = true;
    } else {
        const double left = (voice.clip->length() - PositionOf(voice)) / voice.pitch;
        Mix_ExpireChannel(voice.channel, std::max(1, static_cast<int>(left * 1000.0)));
    }
}

void DeviceAudioBackend::SetPaused(VoiceId id, bool paused) {
    auto it = voices_.find(id);
    if (it == voices_.end() || it->second.paused == paused) {
        return;
    }
    Voice& voice = it->second;
    // Banks the time played so far while `paused` still has its old value, then restarts the
    // count. A voice paused at 3 s and resumed 10 s later goes on from 3 s.
    voice.position = PositionOf(voice);
    voice.since = Clock();
    voice.paused = paused;
    if (voice.channel >= 0) {
        paused ? Mix_Pause(voice.channel) : Mix_Resume(voice.channel);
    }
}

void DeviceAudioBackend::Stop(VoiceId id, double) {
    if (auto it = voices_.find(id); it != voices_.end()) {
        Halt(it->second);
        voices_.erase(it);
    }
}

double DeviceAudioBackend::Position(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? 0.0 : PositionOf(it->second);
}

// Neither time argument is used, since the device plays at its own pace. A voice is done when it
// has no channel or when its unpaused channel has stopped.
void DeviceAudioBackend::Advance(double, double, std::vector<VoiceId>& ended) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& voice = it->second;
        if (voice.stream && voice.stream->ended && voice.channel >= 0) {
            Halt(voice);
        }
        const bool done = voice.channel < 0 || (!voice.paused && Mix_Playing(voice.channel) == 0);
        if (!done) {
            ++it;
            continue;
        }
        // A voice that lost its channel to another has -1 here, so the new owner's entry is left
        // alone.
        if (voice.channel >= 0) {
            channelOwner_[static_cast<std::size_t>(voice.channel)] = 0;
            voice.channel = -1;
        }
        // PlayFrom edits entries of voices_ but adds and removes none, so the iterator stays
        // valid. If no channel is free, the loop ends and is reported below.
        if (voice.loop && voice.tail && PlayFrom(it->first, voice, 0.0)) {
            ++it;
            continue;
        }
        ended.push_back(it->first);
        it = voices_.erase(it);
    }
}

}  // namespace Engine
