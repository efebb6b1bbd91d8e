#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Sfx {

class Buffer;

struct ReverbSettings {
    double feedback = 0.8;  // comb feedback, sets the tail length (0.7 short room .. 0.9 hall)
    double damping = 0.4;   // high-frequency loss per pass, 0..1
    double wet = 0.2;       // level of the reverberated signal added to the dry one
};

// Small comb-and-allpass room for one channel; two of them with offset delays make a stereo
// room.
class Room {
public:
    Room(const ReverbSettings& settings, int spread);
    float Process(float input);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    std::array<Comb, 4> combs;
    std::array<Allpass, 2> allpasses;
    float feedback;
    float damping;
};

// Adds reverberation to the buffer in place. A one-shot must already be long enough to hold the
// tail; a looped buffer is run round twice so its tail wraps into the start seamlessly.
void ApplyReverb(Buffer& buffer, const ReverbSettings& settings);

}  // namespace Sfx
