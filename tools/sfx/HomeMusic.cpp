// The calm home-screen loop: 16 bars at 105 beats per minute in C major, pad, electric piano
// arpeggio, soft bass, a simple lead and light percussion. Everything is written into a looped
// buffer, so tails of the last bar ring on into the first.
#include <array>
#include <cstddef>
#include <vector>

#include "Dsp.h"
#include "Generators.h"
#include "Instruments.h"
#include "Reverb.h"

namespace Sfx {

namespace {

struct Chord {
    std::array<int, 4> notes;
    int bass;
};

// Cmaj7, Am7, Fmaj7, G, Em7, Dm7, G7.
constexpr std::array<Chord, 7> kChords = {{{{60, 64, 67, 71}, 48},
                                           {{57, 60, 64, 67}, 45},
                                           {{53, 57, 60, 64}, 41},
                                           {{55, 59, 62, 67}, 43},
                                           {{52, 55, 59, 62}, 40},
                                           {{50, 53, 57, 60}, 38},
                                           {{55, 59, 62, 65}, 43}}};

// Chord of each bar, as an index into kChords.
constexpr std::array<int, 16> kBars = {0, 1, 2, 3, 0, 1, 2, 3, 2, 3, 4, 1, 5, 6, 0, 3};

// Pad, arpeggio and bass of one bar of a chord, with room for their tails. A chord sounds the
// same every bar it comes back, so each is rendered once and mixed in where it is played.
Buffer RenderChordBar(const Chord& c, const Tempo& tempo) {
    const double bar = tempo.Seconds(4.0);
    const double eighth = tempo.Seconds(0.5);
    constexpr int kArp[8] = {0, 1, 2, 3, 1, 2, 3, 2};
    Buffer b(2, bar + 2.5);
    for (int note : c.notes) {
        AddPad(b, 0.0, bar - 0.3, note, 0.045f, 0.5f);
    }
    for (int k = 0; k < 8; ++k) {
        const float pan = (k % 2 == 0) ? -0.35f : 0.35f;
        AddEPiano(b, eighth * k, eighth * 2.0, c.notes[static_cast<std::size_t>(kArp[k])], 0.09f,
                  pan);
    }
    AddBass(b, 0.0, tempo.Seconds(1.8), c.bass, 0.4f);
    AddBass(b, tempo.Seconds(2.0), tempo.Seconds(0.9), c.bass + 7, 0.32f);
    AddBass(b, tempo.Seconds(3.0), tempo.Seconds(0.9), c.bass, 0.32f);
    return b;
}

// Lead line; beats count from the start of the loop.
const std::vector<Note>& Melody() {
    static const std::vector<Note> notes = [] {
        // Per bar: {beat in bar, beats, note}.
        const std::vector<std::vector<Note>> bars = {
            {{0, 1, 76}, {1, 1, 79}, {2, 0.5, 81}, {2.5, 1.5, 79}},
            {{0, 1, 76}, {1, 1, 72}, {2, 1, 74}, {3, 1, 76}},
            {{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 1, 74}, {3, 1, 72}},
            {{0, 2, 74}, {2, 1, 71}, {3, 1, 67}},
            {{0, 1, 76}, {1, 1, 79}, {2, 1, 84}, {3, 1, 83}},
            {{0, 1.5, 81}, {1.5, 0.5, 79}, {2, 2, 76}},
            {{0, 1, 77}, {1, 1, 81}, {2, 1, 79}, {3, 1, 77}},
            {{0, 1.5, 76}, {1.5, 0.5, 77}, {2, 2, 74}},
            {{0, 1, 81}, {1, 1, 84}, {2, 1, 81}, {3, 1, 77}},
            {{0, 1, 79}, {1, 1, 83}, {2, 2, 86}},
            {{0, 1.5, 83}, {1.5, 0.5, 79}, {2, 2, 76}},
            {{0, 1, 84}, {1, 1, 83}, {2, 1, 81}, {3, 1, 79}},
            {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 77}},
            {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 71}},
            {{0, 2, 72}, {2, 1, 76}, {3, 1, 79}},
            {{0, 3, 74}},
        };
        std::vector<Note> all;
        for (std::size_t bar = 0; bar < bars.size(); ++bar) {
            for (Note n : bars[bar]) {
                n.beat += 4.0 * static_cast<double>(bar);
                all.push_back(n);
            }
        }
        return all;
    }();
    return notes;
}

}  // namespace

Buffer MakeHomeMusic() {
    const Tempo tempo{105.0};
    const double bar = tempo.Seconds(4.0);
    Buffer b(2, bar * static_cast<double>(kBars.size()), true);
    std::vector<Buffer> chordBars;
    for (const Chord& c : kChords) {
        chordBars.push_back(RenderChordBar(c, tempo));
    }
    uint64_t hit = 3000;
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        const double at = bar * static_cast<double>(i);
        b.MixBuffer(chordBars[static_cast<std::size_t>(kBars[i])], Frames(at));

        AddKick(b, at, 0.3f);
        AddKick(b, at + tempo.Seconds(2.0), 0.25f);
        AddSnap(b, at + tempo.Seconds(1.0), 0.12f, hit++);
        AddSnap(b, at + tempo.Seconds(3.0), 0.12f, hit++);
        const bool fill = i + 1 == kBars.size();
        const int shakes = fill ? 10 : 8;
        for (int k = 0; k < shakes; ++k) {
            // The last bar doubles its last beat into sixteenths, leading back to the top.
            const double beat = k < 6 ? 0.5 * k : (fill ? 3.0 + 0.25 * (k - 6) : 0.5 * k);
            const float gain = (k % 2 == 1) ? 0.08f : 0.05f;
            AddShaker(b, at + tempo.Seconds(beat), gain, hit++, 0.3f);
        }
    }
    for (const Note& n : Melody()) {
        AddSoftLead(b, tempo.Seconds(n.beat), tempo.Seconds(n.beats * 0.9), n.note, 0.22f);
    }
    ApplyReverb(b, {0.84, 0.45, 0.25});
    FinishLoop(b);
    return b;
}

}  // namespace Sfx
