// Celebration sounds: the victory jingle, reward flourishes, stars and the firework.
#include "Generators.h"
#include "Reverb.h"
#include "Voices.h"

namespace Sfx {

namespace {

// Warm brass-like harmonics whose upper partials fade first.
const std::vector<Partial> kBrassy = {{1.0, 1.0, 1.0},  {2.0, 0.6, 0.8},  {3.0, 0.4, 0.6},
                                      {4.0, 0.25, 0.5}, {5.0, 0.15, 0.4}, {6.0, 0.08, 0.3}};

// With ratio 2 the sidebands fall on odd multiples of the note (1, 3, 5 times hz), which keeps the
// chime in tune with the chords it decorates.
Bell Chime(double start, int note, double gain, double decay) {
    Bell b;
    b.start = start;
    b.hz = NoteHz(note);
    b.gain = gain;
    b.decay = decay;
    b.ratio = 2.0;
    b.index = 1.8;
    return b;
}

// A star chime; each level adds a voice so the third star sounds fullest.
Buffer MakeWinStar(int level) {
    // Level must be 1 to 3, as it indexes this array directly. The roots climb a C major chord:
    // C6, E6, G6.
    const int roots[] = {84, 88, 91};
    const int root = roots[level - 1];
    Buffer b(1, 0.7 + 0.3 * level);
    // From level 2 on, the main strike waits 70 ms so that the grace note at 0 is heard before it.
    const double at = level >= 2 ? 0.07 : 0.0;
    if (level >= 2) {
        AddBell(b, Chime(0.0, root - 5, 0.2, 0.2));  // grace note a fourth below
    }
    if (level >= 3) {
        // For the root 91 of level 3 this gives 72, 76 and 79, a C major chord below the chime.
        // The notes enter 20 ms apart, like a strummed chord.
        const int rolled[] = {root - 19, root - 15, root - 12};
        for (int i = 0; i < 3; ++i) {
            Tone pad;
            pad.start = 0.02 * i;
            pad.hz = NoteHz(rolled[i]);
            pad.attack = 0.05;
            pad.decay = 0.8;
            pad.length = 0.7;
            pad.release = 0.3;
            pad.gain = 0.1;
            pad.partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.6}};
            AddTone(b, pad);
        }
    }
    AddBell(b, Chime(at, root, 0.5, 0.45));
    Tone fifth;
    fifth.start = at;
    fifth.hz = NoteHz(root + 7);
    fifth.attack = 0.003;
    fifth.decay = 0.3;
    fifth.length = 0.5;
    fifth.release = 0.2;
    fifth.gain = 0.15;
    AddTone(b, fifth);
    if (level >= 2) {
        AddBell(b, Chime(at + 0.01, root + 12, 0.15, 0.3));
    }
    if (level >= 3) {
        // The fixed seed makes the sparkles fall the same way on every run.
        Random random(900);
        AddSparkles(b, random, 0.1, 0.6, 8, {root + 12, root + 16, root + 19, root + 24}, 0.1f);
    }
    // The reverb reads the buffer as it stands, so it has to follow the last voice; anything mixed
    // in later would stay dry.
    ApplyReverb(b, {0.8, 0.4, 0.22});
    FinishOneShot(b, 0.12);
    return b;
}

}  // namespace

Buffer MakeVictory() {
    Buffer b(1, 2.0);
    // Pick-up run into the chord: G4 C5 E5 G5.
    const int run[] = {67, 72, 76, 79};
    // Each note lasts 0.16 s with its release but the next starts after 0.11 s, so the run is
    // joined up. The last one ends at 0.49 s, just after the chord enters at 0.48 s.
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start = 0.11 * i;
        t.hz = NoteHz(run[i]);
        t.attack = 0.01;
        t.decay = 0.4;
        t.length = 0.1;
        t.release = 0.06;
        t.gain = 0.35;
        t.partials = kBrassy;
        AddTone(b, t);
        AddBell(b, Chime(t.start, run[i] + 12, 0.12, 0.25));
    }
    const double hit = 0.48;
    // The chord ends at 0.48 + 0.9 + 0.4 = 1.78 s, which leaves about 0.2 s of the buffer for the
    // reverb tail.
    for (int note : {72, 76, 79, 84}) {
        Tone t;
        t.start = hit;
        t.hz = NoteHz(note);
        t.attack = 0.02;
        t.decay = 1.5;
        t.length = 0.9;
        t.release = 0.4;
        t.gain = 0.22;
        t.vibratoHz = 5.0;
        t.vibratoCents = 8.0;
        t.vibratoDelay = 0.3;
        t.partials = kBrassy;
        AddTone(b, t);
    }
    Tone bass;
    bass.start = hit;
    bass.hz = NoteHz(48);
    bass.attack = 0.01;
    bass.decay = 1.0;
    bass.length = 0.9;
    bass.release = 0.4;
    bass.gain = 0.3;
    bass.partials = {{1.0, 1.0, 1.0}, {2.0, 0.4, 0.8}, {3.0, 0.2, 0.6}};
    AddTone(b, bass);
    AddBell(b, Chime(hit, 96, 0.25, 0.5));
    // A quick octave drop, 110 to 55 Hz in 80 ms, gives the chord a drum-like impact.
    Tone thump;
    thump.start = hit;
    thump.hz = 110.0;
    thump.endHz = 55.0;
    thump.glide = 0.08;
    thump.attack = 0.002;
    thump.decay = 0.12;
    thump.length = 0.3;
    thump.release = 0.1;
    thump.gain = 0.4;
    AddTone(b, thump);
    NoiseBurst cymbal;
    cymbal.start = hit;
    cymbal.length = 0.8;
    cymbal.decay = 0.35;
    cymbal.release = 0.3;
    cymbal.kind = FilterKind::HighPass;
    cymbal.hz = 6000.0;
    cymbal.gain = 0.12;
    cymbal.seed = 801;
    AddNoise(b, cymbal);
    Random random(802);
    // A sparkle lasts five times its decay, at most 0.7 s, so even one starting at 1.08 s is over
    // by 1.78 s.
    AddSparkles(b, random, hit + 0.02, hit + 0.6, 6, {96, 100, 103, 108}, 0.1f);
    ApplyReverb(b, {0.8, 0.4, 0.2});
    FinishOneShot(b, 0.15);
    return b;
}

Buffer MakeSuccessReward() {
    Buffer b(1, 1.5);
    // C major pentatonic over more than an octave. It has no semitone steps, so the overlapping
    // notes do not clash.
    const int run[] = {72, 74, 76, 79, 81, 84, 86, 88, 91};
    for (int i = 0; i < 9; ++i) {
        Tone t;
        t.start = 0.045 * i;
        t.hz = NoteHz(run[i]);
        t.attack = 0.002;
        t.decay = 0.18;
        t.length = 0.25;
        t.release = 0.1;
        // Gain climbs from 0.25 to 0.41 over the nine notes, leading the ear to the chord.
        t.gain = 0.25 + 0.02 * i;
        t.partials = {{1.0, 1.0, 1.0}, {4.0, 0.2, 0.3}, {10.0, 0.05, 0.1}};
        AddTone(b, t);
        AddBell(b, Chime(t.start, run[i], 0.1, 0.15));
    }
    NoiseBurst rise;
    rise.length = 0.4;
    // The attack takes nearly the whole length, so the noise swells until 0.38 s and is just
    // starting to fade when the chord strikes at 0.42 s.
    rise.attack = 0.38;
    rise.release = 0.1;
    rise.kind = FilterKind::HighPass;
    rise.hz = 2000.0;
    rise.endHz = 6000.0;
    rise.gain = 0.12;
    rise.seed = 811;
    AddNoise(b, rise);
    for (int note : {84, 88, 91, 96}) {
        AddBell(b, Chime(0.42, note, 0.25, 0.5));
    }
    Random random(812);
    AddSparkles(b, random, 0.45, 0.95, 10, {96, 100, 103, 108}, 0.1f);
    ApplyReverb(b, {0.8, 0.4, 0.22});
    FinishOneShot(b, 0.12);
    return b;
}

Buffer MakeStarObtained() {
    Buffer b(1, 1.3);
    AddBell(b, Chime(0.0, 88, 0.5, 0.45));
    // A fifth above the first bell and 60 ms later, so the two are heard as a quick upward step.
    AddBell(b, Chime(0.06, 95, 0.3, 0.4));
    Random random(821);
    // The latest start, 0.6 s, plus the longest sparkle, 0.7 s, just fills the 1.3 s buffer. A
    // later range needs a longer buffer.
    AddSparkles(b, random, 0.05, 0.6, 12, {96, 98, 100, 103, 105, 108}, 0.16f);
    ApplyReverb(b, {0.8, 0.4, 0.25});
    FinishOneShot(b, 0.12);
    return b;
}

Buffer MakeWinStar1() {
    // The sound table stores functions without parameters, so each level needs its own wrapper.
    return MakeWinStar(1);
}
Buffer MakeWinStar2() {
    return MakeWinStar(2);
}
Buffer MakeWinStar3() {
    return MakeWinStar(3);
}

Buffer MakeFirework() {
    Buffer b(1, 2.6);
    // Launch: a rising whistle with a breath of air around it.
    Tone whistle;
    whistle.hz = 800.0;
    whistle.endHz = 2200.0;
    // The glide outlasts the note, which ends at 0.68 s, so the whistle is still rising when it
    // stops, 40 ms before the burst.
    whistle.glide = 0.7;
    whistle.length = 0.62;
    whistle.attack = 0.08;
    whistle.release = 0.06;
    whistle.gain = 0.22;
    whistle.vibratoHz = 9.0;
    whistle.vibratoCents = 30.0;
    whistle.partials = {{1.0, 1.0, 1.0}, {2.0, 0.1, 1.0}};
    AddTone(b, whistle);
    NoiseBurst air;
    air.length = 0.62;
    air.attack = 0.1;
    air.release = 0.06;
    air.kind = FilterKind::BandPass;
    air.hz = 1200.0;
    air.endHz = 3000.0;
    air.q = 3.0;
    air.gain = 0.3;
    air.seed = 831;
    AddNoise(b, air);
    // Burst: a low boom.
    const double pop = 0.72;
    NoiseBurst boom;
    boom.start = pop;
    boom.length = 0.3;
    boom.attack = 0.002;
    boom.decay = 0.12;
    boom.release = 0.1;
    boom.kind = FilterKind::LowPass;
    boom.hz = 1800.0;
    boom.endHz = 250.0;
    boom.stages = 2;
    boom.gain = 1.2;
    boom.seed = 832;
    AddNoise(b, boom);
    Tone thump;
    thump.start = pop;
    thump.hz = 90.0;
    thump.endHz = 45.0;
    thump.glide = 0.15;
    thump.attack = 0.002;
    thump.decay = 0.12;
    thump.length = 0.3;
    thump.release = 0.1;
    thump.gain = 0.6;
    AddTone(b, thump);
    // Then the sparks crackle, sparser and softer as they fall.
    Random random(833);
    // Squaring u crowds the sparks towards the burst: half of them fall in the first quarter of
    // the 1.35 s span. Fade drops from about 0.96 for the earliest to 0.51 for the latest.
    for (int i = 0; i < 70; ++i) {
        const double u = random.Uniform();
        const double t = pop + 0.13 + 1.35 * u * u;
        const double hz = random.Range(1500.0f, 6000.0f);
        const double q = random.Range(3.0f, 8.0f);
        const double decay = random.Range(0.002f, 0.006f);
        const float fade = 1.0f - 0.5f * static_cast<float>((t - pop) / 1.5);
        const float gain = random.Range(0.15f, 0.45f) * fade;
        // The other random values are drawn in statements of their own because C++ leaves the
        // order of evaluating arguments open. With a single draw in this call, the sequence stays
        // the same on every compiler.
        AddGrain(b, t, hz, q, decay, gain, random.NextU32());
    }
    ApplyReverb(b, {0.84, 0.4, 0.3});
    FinishOneShot(b, 0.15);
    return b;
}

}  // namespace Sfx
