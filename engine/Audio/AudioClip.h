#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A clip that cannot be made: the message names the file and the problem.
class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How an Ogg Vorbis clip is played: streamed (music: a long track costs its file size, not its
// samples) or decoded whole the first time its samples are asked for (effects: short, played
// often and over each other; a clip that is never played is never decoded).
enum class VorbisPlayback { Streamed, DecodedOnFirstUse };

// Sound at the file's own rate, mono or stereo: either decoded whole into interleaved float
// samples (-1 to 1), or streamed: the encoded file kept as it is and decoded a piece at a time
// while it plays (AudioStream). Its format and length are known once made and never change; a
// clip decoded on first use decodes once, on whichever thread asks first (the others wait), so
// the audio back ends may read it from any thread.
class AudioClip {
public:
    // Decodes a WAV (PCM of 8, 16, 24 or 32 bits, or float) whole; an Ogg Vorbis file is checked
    // and kept encoded, to be streamed or decoded on first use. More than two channels are mixed
    // down to stereo. Throws AudioClipError.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file,
                                           VorbisPlayback vorbis = VorbisPlayback::Streamed);
    // As Load, but logs the error and gives nullptr.
    static std::shared_ptr<AudioClip> TryLoad(const std::filesystem::path& file,
                                              VorbisPlayback vorbis = VorbisPlayback::Streamed);
    // Decodes the bytes of a WAV or Ogg Vorbis file as Load does; `name` labels the clip and
    // errors.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes,
                                             VorbisPlayback vorbis = VorbisPlayback::Streamed);
    // Decodes an Ogg Vorbis file whole instead of streaming it (for comparisons).
    static std::shared_ptr<AudioClip> DecodeWhole(std::string name, std::string_view bytes);
    // A clip from samples made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel).
    int samples() const { return frames_; }
    // Length in seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    // The decoded samples (decoding a clip decoded on first use); empty for a streamed clip.
    const std::vector<float>& data() const;
    // Whether the samples are decoded (always for a WAV, never for a streamed clip).
    bool decoded() const { return decoded_.load(std::memory_order_acquire); }
    // Whether the clip is kept encoded and played through an AudioStream.
    bool streamed() const { return !encoded_.empty(); }
    // The encoded file of a streamed clip.
    const std::string& encoded() const { return encoded_; }
    // Bytes the clip holds (samples and the encoded file).
    std::size_t memoryBytes() const;
    // Unique for the process.
    std::uint64_t id() const { return id_; }

    AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);
    // A clip of `frames` sample frames over the encoded Ogg Vorbis `file`, streamed or decoded on
    // first use.
    AudioClip(std::string name, int channels, int frequency, int frames, std::string file,
              VorbisPlayback playback);

private:
    void DecodeOnce() const;

    std::string name_;
    int channels_;
    int frequency_;
    // Written once: at construction, or by the first data() of a clip decoded on first use.
    mutable std::vector<float> data_;
    mutable std::once_flag decodeOnce_;
    mutable std::atomic<bool> decoded_{false};
    std::string encoded_;  // the file of a streamed clip
    std::string pending_;  // the file of a clip decoded on first use
    int frames_ = 0;
    std::uint64_t id_;
};

}  // namespace Engine
