// The livelier auction loop: 16 bars at 126 beats per minute in G major, bouncing octave bass,
// off-beat plucked chords, a mallet lead, four-on-the-floor drums and, in the second half, a
// ticking wood block and a pad. Written into a looped buffer, so it repeats seamlessly.
#include <array>
#include <cstddef>
#include <vector>

#include "Dsp.h"
#include "Generators.h"
#include "Instruments.h"
#include "Reverb.h"

namespace Sfx {

namespace {

// Notes are semitone numbers, as in MIDI. Only the first size entries sound; the zero that fills
// up a three-note chord must not be played. The bass is kept apart because it is the root, even
// where the upper notes are an inversion.
struct Chord {
    std::array<int, 4> notes;
    int size;
    int bass;
};

// G, Em, C, D, Bm, D7.
constexpr std::array<Chord, 6> kChords = {{{{59, 62, 67, 0}, 3, 43},
                                           {{59, 64, 67, 0}, 3, 40},
                                           {{60, 64, 67, 0}, 3, 48},
                                           {{57, 62, 66, 0}, 3, 50},
                                           {{59, 62, 66, 0}, 3, 47},
                                           {{57, 60, 62, 66}, 4, 50}}};

// Chord of each bar, as an index into kChords.
constexpr std::array<int, 16> kBars = {0, 1, 2, 3, 0, 1, 2, 3, 2, 3, 4, 1, 2, 3, 0, 5};

// Bass, off-beat plucks and, in the second half, a pad and the ticking wood block: one bar of a
// chord, rendered once per chord and half and mixed in wherever it is played.
Buffer RenderChordBar(const Chord& c, const Tempo& tempo, bool secondHalf) {
    const double bar = tempo.Seconds(4.0);
    // Semitones above the root: root, octave, fifth, octave, twice over. For G with its bass at 43
    // that gives 43, 55, 50, 55.
    constexpr int kBassSteps[8] = {0, 12, 7, 12, 0, 12, 7, 12};
    constexpr float kPluckPans[4] = {-0.35f, 0.0f, 0.35f, 0.15f};
    // The extra 1.5 seconds hold notes still ringing after the bar line. They overlap the next bar
    // when the buffer is mixed in.
    Buffer b(2, bar + 1.5);
    for (int k = 0; k < 8; ++k) {
        const double t = tempo.Seconds(0.5 * k);
        AddBass(b, t, tempo.Seconds(0.4), c.bass + kBassSteps[k], k % 2 == 0 ? 0.3f : 0.22f);
        // Odd steps are the eighths between the beats. The plucks fall there, while the bass is
        // louder on the beats themselves.
        if (k % 2 == 1) {
            for (int n = 0; n < c.size; ++n) {
                const auto at = static_cast<std::size_t>(n);
                AddPluck(b, t, c.notes[at], 0.09f, kPluckPans[at]);
            }
        }
    }
    if (secondHalf) {
        for (int n = 0; n < c.size; ++n) {
            // The pad sits an octave above the plucked chord and is given 0.3 seconds less than
            // the bar, which leaves room before the next chord.
            AddPad(b, 0.0, bar - 0.3, c.notes[static_cast<std::size_t>(n)] + 12, 0.03f, 0.6f);
        }
        AddWoodBlock(b, tempo.Seconds(1.5), 1100.0, 0.1f, -0.4f);
        AddWoodBlock(b, tempo.Seconds(3.5), 1500.0, 0.1f, 0.4f);
    }
    return b;
}

// Built on the first call and kept, with the beats counted from the start of the piece and not
// from each bar.
const std::vector<Note>& Melody() {
    static const std::vector<Note> notes = [] {
        // Per bar: {beat in bar, beats, note}.
        const std::vector<std::vector<Note>> bars = {
            {{0, .5, 74}, {.5, .5, 79}, {1, .5, 83}, {1.5, .5, 81}, {2, 1, 79}, {3, 1, 74}},
            {{0, .5, 76}, {.5, .5, 79}, {1, 1, 83}, {2, .5, 81}, {2.5, .5, 79}, {3, 1, 76}},
            {{0, .5, 76}, {.5, .5, 79}, {1, 1, 84}, {2, .5, 83}, {2.5, .5, 81}, {3, 1, 79}},
            {{0, 1, 78}, {1, .5, 81}, {1.5, .5, 78}, {2, 2, 74}},
            {{0, .5, 74},
             {.5, .5, 79},
             {1, .5, 83},
             {1.5, .5, 81},
             {2, .5, 79},
             {2.5, .5, 81},
             {3, 1, 83}},
            {{0, .5, 79}, {.5, .5, 83}, {1, 1, 88}, {2, .5, 86}, {2.5, .5, 83}, {3, 1, 79}},
            {{0, .5, 76}, {.5, .5, 79}, {1, .5, 81}, {1.5, .5, 79}, {2, 1, 76}, {3, 1, 72}},
            {{0, 1, 74}, {1, .5, 78}, {1.5, .5, 81}, {2, 1.5, 86}},
            {{0, 1, 88}, {1, .5, 86}, {1.5, .5, 84}, {2, 1, 83}, {3, 1, 79}},
            {{0, 1.5, 81}, {1.5, .5, 83}, {2, 1, 81}, {3, 1, 78}},
            {{0, .5, 78}, {.5, .5, 79}, {1, .5, 78}, {1.5, .5, 74}, {2, 1, 71}, {3, 1, 74}},
            {{0, 1.5, 76}, {1.5, .5, 78}, {2, 1, 79}, {3, 1, 83}},
            {{0, .5, 84}, {.5, .5, 83}, {1, .5, 81}, {1.5, .5, 79}, {2, 1, 76}, {3, 1, 79}},
            {{0, .5, 78}, {.5, .5, 79}, {1, 1, 81}, {2, 1, 86}, {3, 1, 84}},
            {{0, 1, 83}, {1, .5, 81}, {1.5, .5, 79}, {2, 1, 74}, {3, 1, 71}},
            {{0, .5, 72}, {.5, .5, 74}, {1, .5, 78}, {1.5, .5, 81}, {2, 1, 84}},
        };
        std::vector<Note> all;
        for (std::size_t bar = 0; bar < bars.size(); ++bar) {
            for (Note n : bars[bar]) {
                // The loop variable is a copy, so the table stays as written. A note at beat 1.5
                // of bar index 2 moves to 8 + 1.5 = 9.5.
                n.beat += 4.0 * static_cast<double>(bar);
                all.push_back(n);
            }
        }
        return all;
    }();
    return notes;
}

}  // namespace

Buffer MakeAuctionMusic() {
    const Tempo tempo{126.0};
    const double bar = tempo.Seconds(4.0);
    // Sixteen bars of four beats at 126 per minute come to about 30.5 seconds. The length must be
    // exactly the music's, because whatever runs past the end wraps round to the start.
    Buffer b(2, bar * static_cast<double>(kBars.size()), true);
    std::vector<Buffer> firstHalfBars;
    std::vector<Buffer> secondHalfBars;
    // Both lists follow the order of kChords, so the indices in kBars work for them as well.
    for (const Chord& c : kChords) {
        firstHalfBars.push_back(RenderChordBar(c, tempo, false));
        secondHalfBars.push_back(RenderChordBar(c, tempo, true));
    }
    // Counts up with each clap and hat so that no two get the same number. Adding or moving a hit
    // shifts the numbers of those after it.
    uint64_t hit = 4000;
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        const double at = bar * static_cast<double>(i);
        const auto chord = static_cast<std::size_t>(kBars[i]);
        // The start is worked out from the bar number each time, so rounding to whole frames does
        // not add up over the bars. The last bar's tail wraps into the first.
        b.MixBuffer(i < 8 ? firstHalfBars[chord] : secondHalfBars[chord], Frames(at));
        for (int beat = 0; beat < 4; ++beat) {
            AddKick(b, at + tempo.Seconds(beat), 0.35f);
        }
        AddClap(b, at + tempo.Seconds(1.0), 0.2f, hit++);
        AddClap(b, at + tempo.Seconds(3.0), 0.2f, hit++);
        // Three quick extra claps fill the last beat and lead back into the start of the loop.
        if (i + 1 == kBars.size()) {
            for (double beat : {3.25, 3.5, 3.75}) {
                AddClap(b, at + tempo.Seconds(beat), 0.14f, hit++);
            }
        }
        for (int k = 0; k < 16; ++k) {
            // Steps 2, 6, 10 and 14 lie halfway between kicks and are accented; the other
            // sixteenths stay faint. Even and odd steps take opposite sides.
            const bool offBeat = k % 4 == 2;
            const float gain = offBeat ? 0.09f : 0.035f;
            AddHat(b, at + tempo.Seconds(0.25 * k), gain, hit++, k % 2 == 0 ? 0.25f : -0.25f);
        }
    }
    for (const Note& n : Melody()) {
        // Notes are held for 85 percent of their written length, so repeated or neighbouring notes
        // stay separate.
        AddMalletLead(b, tempo.Seconds(n.beat), tempo.Seconds(n.beats * 0.85), n.note, 0.25f);
    }
    // The reverb has to come before the finishing step, which sets the final level from the peak
    // of the complete mix.
    ApplyReverb(b, {0.8, 0.45, 0.18});
    FinishLoop(b);
    return b;
}

}  // namespace Sfx
