#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

class AudioClip;

// Decodes a streamed clip (AudioClip::streamed) a piece at a time, for one voice: it holds the
// decoder's state and one piece of samples, never the whole track. Not thread-safe: one thread
// reads it at a time (the main thread, or the device's audio thread once handed over).
class AudioStream {
public:
    // Sample frames decoded at a time.
    static constexpr int kPieceFrames = 4096;

    // Opens the clip's encoded file at its start; throws AudioClipError when it cannot.
    explicit AudioStream(std::shared_ptr<const AudioClip> clip);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const AudioClip& clip() const { return *clip_; }
    // Writes up to `frames` interleaved frames (the clip's channels) to `out` and moves on. At the
    // end of the clip a looping read goes on from its first frame within the same call, so a loop
    // has no gap; a read that does not loop stops there. Returns the frames written.
    int Read(float* out, int frames, bool loop);
    // Moves to sample frame `frame` (0 to samples(); past the end clamps to it).
    void Seek(int frame);
    // The next frame Read gives.
    int position() const { return position_; }
    // Bytes the decoder and its piece hold.
    std::size_t memoryBytes() const;

private:
    // Decodes the next piece; false at the end of the file.
    bool Fill();

    std::shared_ptr<const AudioClip> clip_;
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
    int position_ = 0;
};

// Mixes `frames` interleaved frames of `from` channels to at most two (mono and stereo are
// copied) into `out`, which holds frames x min(from, 2) samples.
void MixToAtMostStereo(const float* samples, std::size_t frames, int from, float* out);

}  // namespace Engine
