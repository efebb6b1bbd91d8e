/*
 * Turns the bytes of a WAV or Ogg Vorbis file, or samples made in code, into a clip of one or two
 * channels. Load reads a file and hands its bytes to Decode, which picks the format from the
 * leading bytes. WAV becomes float samples at once, while Ogg Vorbis is only measured and its
 * bytes kept, in one of two strings. Which string is filled decides whether the clip is streamed
 * or decoded by the first call of data().
 */
#include "engine/Audio/AudioClip.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <SDL.h>
#include <fmt/core.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/Audio/AudioStream.h"
#include "engine/Core/Log.h"

namespace Engine {
namespace {

std::atomic<std::uint64_t> nextClipId{1};

// Mixes interleaved frames of `from` channels down to stereo (or keeps mono and stereo).
std::vector<float> ToAtMostStereo(const float* samples, std::size_t frames, int from, int& to) {
    if (from <= 2) {
        to = from;
        return std::vector<float>(samples, samples + frames * static_cast<std::size_t>(from));
    }
    to = 2;
    std::vector<float> stereo(frames * 2);
    MixToAtMostStereo(samples, frames, from, stereo.data());
    return stereo;
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& name, std::string_view bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, also when loading fails, so nothing is left to free on
    // this path.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &wav, &buffer, &length)) {
        throw AudioClipError(fmt::format("{}: not a usable WAV file: {}", name, SDL_GetError()));
    }
    // The channel count divides the byte count further down, so zero has to be refused here,
    // before the clip's constructor could check it.
    if (wav.channels == 0 || wav.freq <= 0) {
        SDL_FreeWAV(buffer);
        throw AudioClipError(fmt::format("{}: the WAV file has no channels or rate", name));
    }
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, wav.channels,
                          wav.freq) < 0) {
        SDL_FreeWAV(buffer);
        throw AudioClipError(
            fmt::format("{}: the WAV sample format cannot be converted: {}", name, SDL_GetError()));
    }
    // SDL converts in place, so the buffer needs room for the result: 4000 bytes of 16-bit samples
    // grow to 8000 as float.
    std::vector<Uint8> work(static_cast<std::size_t>(length) *
                            static_cast<std::size_t>(convert.len_mult));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    convert.buf = work.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) < 0) {
        throw AudioClipError(
            fmt::format("{}: the WAV samples cannot be converted: {}", name, SDL_GetError()));
    }
    // len_cvt is filled in by SDL_ConvertAudio, so data that was float already is counted by its
    // loaded length. For 8000 bytes in stereo, 8000 / 4 / 2 gives 1000 frames.
    const std::size_t converted =
        convert.needed ? static_cast<std::size_t>(convert.len_cvt) : length;
    const std::size_t frames = converted / sizeof(float) / wav.channels;
    int channels = 0;
    std::vector<float> samples =
        ToAtMostStereo(reinterpret_cast<const float*>(work.data()), frames, wav.channels, channels);
    return std::make_shared<AudioClip>(name, channels, wav.freq, std::move(samples));
}

// Checks the file and reads its length and format, keeping it encoded.
std::shared_ptr<AudioClip> OpenVorbis(const std::string& name, std::string_view bytes,
                                      VorbisPlayback playback) {
    int error = 0;
    stb_vorbis* decoder =
        stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<int>(bytes.size()), &error, nullptr);
    if (!decoder) {
        throw AudioClipError(fmt::format("{}: not a usable Ogg Vorbis file", name));
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    const unsigned frames = stb_vorbis_stream_length_in_samples(decoder);
    stb_vorbis_close(decoder);
    // stb_vorbis gives a length of 0 when it cannot find one, and the clip counts frames in an
    // int, so both ends are checked before the cast.
    if (info.channels <= 0 || info.sample_rate == 0 || frames == 0 ||
        frames > static_cast<unsigned>(std::numeric_limits<int>::max())) {
        throw AudioClipError(fmt::format("{}: not a usable Ogg Vorbis file", name));
    }
    // The clip announces the channel count after mixing, so a 6-channel file is a stereo clip
    // here. The bytes are copied because the view does not own them.
    return std::make_shared<AudioClip>(name, std::min(info.channels, 2),
                                       static_cast<int>(info.sample_rate), static_cast<int>(frames),
                                       std::string(bytes), playback);
}

// The whole file as interleaved samples of at most two channels; throws AudioClipError when it
// cannot be opened.
std::vector<float> DecodeVorbisSamples(const std::string& name, std::string_view bytes,
                                       int& channelsKept, int& rate) {
    int channels = 0;
    short* output = nullptr;
    const int frames =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()), &channels, &rate, &output);
    if (frames < 0 || channels <= 0 || rate <= 0) {
        std::free(output);
        throw AudioClipError(fmt::format("{}: not a usable Ogg Vorbis file", name));
    }
    std::vector<float> samples(static_cast<std::size_t>(frames) *
                               static_cast<std::size_t>(channels));
    // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the largest value, 32767,
    // stays just below 1.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(output[i]) / 32768.0f;
    }
    std::free(output);
    return ToAtMostStereo(samples.data(), static_cast<std::size_t>(frames), channels, channelsKept);
}

}  // namespace

void MixToAtMostStereo(const float* samples, std::size_t frames, int from, float* out) {
    if (from <= 2) {
        std::copy(samples, samples + frames * static_cast<std::size_t>(from), out);
        return;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        float left = 0.0f;
        float right = 0.0f;
        for (int c = 0; c < from; ++c) {
            const float s =
                samples[f * static_cast<std::size_t>(from) + static_cast<std::size_t>(c)];
            // Even channels lean left, odd ones right; the sum keeps the level of one channel.
            (c % 2 == 0 ? left : right) += s;
        }
        // Each side is averaged over its own number of channels: 5 channels put 3 on the left and
        // 2 on the right. At least 3 channels get here, so neither divisor is 0.
        out[f * 2] = left / static_cast<float>((from + 1) / 2);
        out[f * 2 + 1] = right / static_cast<float>(from / 2);
    }
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(interleaved)),
      id_(nextClipId.fetch_add(1)) {
    if (channels_ < 1 || channels_ > 2 || frequency_ <= 0) {
        throw AudioClipError(
            fmt::format("{}: a clip has 1 or 2 channels and a positive rate", name_));
    }
    // Drops a trailing partial frame, so 7 stereo samples become 6, or 3 frames.
    data_.resize(data_.size() - data_.size() % static_cast<std::size_t>(channels_));
    frames_ = static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
    decoded_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int channels, int frequency, int frames, std::string file,
                     VorbisPlayback playback)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames),
      id_(nextClipId.fetch_add(1)) {
    // An empty file is refused because data() and streamed() tell the kinds of clip apart by which
    // string is non-empty.
    if (channels_ < 1 || channels_ > 2 || frequency_ <= 0 || frames_ <= 0 || file.empty()) {
        throw AudioClipError(fmt::format(
            "{}: an Ogg Vorbis clip has 1 or 2 channels, a positive rate and length", name_));
    }
    (playback == VorbisPlayback::Streamed ? encoded_ : pending_) = std::move(file);
}

// pending_ stays filled after the decode, because other threads may be testing it here without a
// lock; the once flag makes them wait for the samples. A streamed clip skips the decode and
// returns its empty vector.
const std::vector<float>& AudioClip::data() const {
    if (!pending_.empty()) {
        std::call_once(decodeOnce_, [this] { DecodeOnce(); });
    }
    return data_;
}

void AudioClip::DecodeOnce() const {
    // The header gave the format and length the clip promised; a file damaged past its header
    // plays what decodes and silence after it rather than reading past the samples.
    const auto wanted = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
    // Errors are caught here because an exception leaving call_once would keep the flag unset, and
    // the next data() would decode all over again.
    try {
        int channels = 0;
        int rate = 0;
        data_ = DecodeVorbisSamples(name_, pending_, channels, rate);
        if (channels != channels_ || rate != frequency_ || data_.size() != wanted) {
            Log::Error("Audio: {}: decoded {} samples of {} channels, expected {} of {}", name_,
                       data_.size(), channels, wanted, channels_);
            // Samples interleaved for another channel count would play scrambled, so they are
            // dropped; a wrong length or rate keeps what was decoded.
            if (channels != channels_) {
                data_.clear();
            }
        }
    } catch (const AudioClipError& e) {
        Log::Error("Audio: {}", e.what());
        data_.clear();
    }
    // Pads with silence or cuts to the promised length: 1000 stereo frames want 2000 values, so a
    // decode of 1500 gets 500 zeros.
    data_.resize(wanted, 0.0f);
    // Set last, so a thread that sees decoded() as true also sees the finished samples.
    decoded_.store(true, std::memory_order_release);
}

std::size_t AudioClip::memoryBytes() const {
    // The size of data_ is read only once decoded, since another thread may still be filling it.
    return (decoded() ? data_.size() * sizeof(float) : 0) + encoded_.size() + pending_.size();
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved) {
    return std::make_shared<AudioClip>(std::move(name), channels, frequency,
                                       std::move(interleaved));
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, std::string_view bytes,
                                             VorbisPlayback vorbis) {
    if (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE") {
        return DecodeWav(name, bytes);
    }
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") {
        return OpenVorbis(name, bytes, vorbis);
    }
    throw AudioClipError(fmt::format("{}: neither a WAV nor an Ogg Vorbis file", name));
}

// Ogg bytes go through the constructor for samples, so the clip's length comes from what was
// decoded; other bytes take the usual path.
std::shared_ptr<AudioClip> AudioClip::DecodeWhole(std::string name, std::string_view bytes) {
    if (bytes.size() >= 4 && bytes.substr(0, 4) == "OggS") {
        int channels = 0;
        int rate = 0;
        std::vector<float> samples = DecodeVorbisSamples(name, bytes, channels, rate);
        return std::make_shared<AudioClip>(std::move(name), channels, rate, std::move(samples));
    }
    return Decode(std::move(name), bytes);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file,
                                           VorbisPlayback vorbis) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw AudioClipError(fmt::format("{}: cannot open the file", file.string()));
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Errors from Decode must start with this name, because the handler cuts off that many
    // characters and puts the path there: "jump: not a usable WAV file" becomes "sounds/jump.wav:
    // not a usable WAV file".
    const std::string name = file.stem().string();
    try {
        return Decode(name, bytes.str(), vorbis);
    } catch (const AudioClipError& e) {
        // Name the whole path, not just the clip.
        throw AudioClipError(file.string() + std::string(e.what()).substr(name.size()));
    }
}

std::shared_ptr<AudioClip> AudioClip::TryLoad(const std::filesystem::path& file,
                                              VorbisPlayback vorbis) {
    try {
        return Load(file, vorbis);
    } catch (const AudioClipError& e) {
        Log::Error("Audio: {}", e.what());
        return nullptr;
    }
}

}  // namespace Engine
