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

// Decoded sound: interleaved float samples (-1 to 1) at the file's own rate, mono or stereo.
// Immutable once made, so the audio back ends may read it from any thread.
class AudioClip {
public:
    // Decodes a WAV (PCM of 8, 16, 24 or 32 bits, or float) or Ogg Vorbis file; more than two
    // channels are mixed down to stereo. Throws AudioClipError.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    // As Load, but logs the error and gives nullptr.
    static std::shared_ptr<AudioClip> TryLoad(const std::filesystem::path& file);
    // Decodes the bytes of a WAV or Ogg Vorbis file; `name` labels the clip and errors.
    static std::shared_ptr<AudioClip> Decode(std::string name, std::string_view bytes);
    // A clip from samples made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<float> interleaved);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel).
    int samples() const {
        return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_));
    }
    // Length in seconds at pitch 1.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }
    // Unique for the process.
    std::uint64_t id() const { return id_; }

    AudioClip(std::string name, int channels, int frequency, std::vector<float> interleaved);

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
    std::uint64_t id_;
};

}  // namespace Engine
