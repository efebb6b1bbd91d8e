/*
 * Feeds one voice from an encoded clip, decoding one piece of frames at a time. Read copies from
 * the current piece and calls Fill when it is used up; Fill decodes the next one and mixes it to
 * the clip's channels. Seek moves the decoder and discards the piece, which is also how a loop
 * returns to its start.
 */
#include "engine/Audio/AudioStream.h"

#include <algorithm>
#include <vector>

#include <fmt/core.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/Audio/AudioClip.h"

namespace Engine {

// A piece is used up when pieceRead equals pieceFrames, which is also the state before the first
// decode.
struct AudioStream::Decoder {
    stb_vorbis* vorbis = nullptr;
    int fileChannels = 0;
    std::vector<float> raw;    // one piece as decoded, in the file's channels
    std::vector<float> piece;  // the same in the clip's channels
    int pieceFrames = 0;       // frames in `piece`
    int pieceRead = 0;         // frames of it already read
    int fileFrame = 0;         // the file frame after the piece
    ~Decoder() {
        if (vorbis) {
            stb_vorbis_close(vorbis);
        }
    }
};

AudioStream::AudioStream(std::shared_ptr<const AudioClip> clip)
    : clip_(std::move(clip)), decoder_(std::make_unique<Decoder>()) {
    // The decoder reads these bytes in place, so clip_ has to keep them alive for as long as the
    // decoder is used.
    const std::string& file = clip_->encoded();
    int error = 0;
    decoder_->vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(file.data()),
                                              static_cast<int>(file.size()), &error, nullptr);
    if (!decoder_->vorbis) {
        throw AudioClipError(
            fmt::format("{}: cannot stream the clip (error {})", clip_->name(), error));
    }
    decoder_->fileChannels = stb_vorbis_get_info(decoder_->vorbis).channels;
    decoder_->raw.resize(static_cast<std::size_t>(kPieceFrames * decoder_->fileChannels));
    decoder_->piece.resize(static_cast<std::size_t>(kPieceFrames * clip_->channels()));
}

// Defined here because unique_ptr needs the full Decoder type to delete it.
AudioStream::~AudioStream() = default;

std::size_t AudioStream::memoryBytes() const {
    const stb_vorbis_info info = stb_vorbis_get_info(decoder_->vorbis);
    return static_cast<std::size_t>(info.setup_memory_required + info.temp_memory_required) +
           (decoder_->raw.capacity() + decoder_->piece.capacity()) * sizeof(float);
}

bool AudioStream::Fill() {
    Decoder& d = *decoder_;
    const int got = stb_vorbis_get_samples_float_interleaved(d.vorbis, d.fileChannels, d.raw.data(),
                                                             kPieceFrames * d.fileChannels);
    // Caps the piece at the clip's stated length: 10000 frames come as 4096, 4096 and 1808.
    const int frames = std::min(got, clip_->samples() - d.fileFrame);
    if (frames <= 0) {
        return false;
    }
    MixToAtMostStereo(d.raw.data(), static_cast<std::size_t>(frames), d.fileChannels,
                      d.piece.data());
    d.pieceFrames = frames;
    d.pieceRead = 0;
    d.fileFrame += frames;
    return true;
}

int AudioStream::Read(float* out, int frames, bool loop) {
    Decoder& d = *decoder_;
    const int channels = clip_->channels();
    int written = 0;
    bool wrapped = false;  // a loop read that finds nothing after wrapping stops
    while (written < frames) {
        if (d.pieceRead == d.pieceFrames && !Fill()) {
            if (!loop || wrapped) {
                break;
            }
            Seek(0);
            // Without this flag, a file that yields no frames after the wrap would keep the loop
            // running forever.
            wrapped = true;
            continue;
        }
        wrapped = false;
        // A looping read of 250 frames from the start of a 100-frame clip copies 100, 100 and 50.
        const int take = std::min(frames - written, d.pieceFrames - d.pieceRead);
        std::copy_n(d.piece.data() + static_cast<std::size_t>(d.pieceRead * channels),
                    take * channels, out + static_cast<std::size_t>(written * channels));
        d.pieceRead += take;
        written += take;
        position_ += take;
    }
    return written;
}

void AudioStream::Seek(int frame) {
    Decoder& d = *decoder_;
    frame = std::clamp(frame, 0, clip_->samples());
    if (frame == 0) {
        stb_vorbis_seek_start(d.vorbis);
    } else {
        stb_vorbis_seek(d.vorbis, static_cast<unsigned>(frame));
    }
    // Emptying the piece makes the next Read decode from the new place; fileFrame must follow, as
    // Fill works out the frames left from it.
    d.pieceFrames = d.pieceRead = 0;
    d.fileFrame = frame;
    position_ = frame;
}

}  // namespace Engine
