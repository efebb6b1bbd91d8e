#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

// Sound at the file's own rate, mono or stereo: either decoded whole into interleaved float
// samples (-1 to 1), or streamed: the encoded file kept as it is and decoded a piece at a time
// while it plays (AudioStream), so a long track costs its file size, not its samples. Immutable
// once made, so the audio back ends may read it from any thread.
class AudioClip {
public:
    // Decodes a WAV (PCM of 8, 16, 24 or 32 bits, or float) whole; an Ogg Vorbis file (music) is
    // checked and kept encoded, to be streamed. More than two channels are mixed down to stereo.
    // Throws AudioClipError.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // As Load, but logs the error and gives nullptr.
    static std::shared_ptr<AudioClip> TryLoad(const std::filesystem::path& file);
    // Decodes the bytes of a WAV or Ogg Vorbis file as Load does; `name` labels the clip and
    // errors.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes);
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
    // The decoded samples; empty for a streamed clip.
    const std::vector<float>& data() const { return data_; }
    // Whether the clip is kept encoded and played through an AudioStream.
    bool streamed() const { return !encoded_.empty(); }
    // The encoded file of a streamed clip.
    const std::string& encoded() const { return encoded_; }
    // Bytes the clip holds (samples or the encoded file).
    std::size_t memoryBytes() const { return data_.size() * sizeof(float) + encoded_.size(); }
    // Unique for the process.
    std::uint64_t id() const { return id_; }

    AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);
    // A streamed clip of `frames` sample frames over the encoded Ogg Vorbis `file`.
    AudioClip(std::string name, int channels, int frequency, int frames, std::string file);

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
    std::string encoded_;
    int frames_ = 0;
    std::uint64_t id_;
};

}  // namespace Engine
