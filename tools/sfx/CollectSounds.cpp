// Sounds of earning, buying and unwrapping: coins, diamonds, the till, upgrades and gifts.
#include "Generators.h"
#include "Reverb.h"
#include "Voices.h"

namespace Sfx {

namespace {

// Bright tone for coin-like notes: a few harmonics that fade before the fundamental.
Tone CoinNote(double start, int note, double length, double gain) {
    Tone t;
    t.start = start;
    t.hz = NoteHz(note);
    t.attack = 0.002;
    t.decay = 0.12;
    t.length = length;
    t.release = 0.06;
    t.gain = gain;
    // The last number of each entry shrinks as the harmonic rises, which makes the upper ones die
    // away first.
    t.partials = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.6}, {3.0, 0.15, 0.4}};
    return t;
}

// Mallet-like note: fundamental plus the quickly damped overtones of a wooden bar.
Tone MalletNote(double start, int note, double gain) {
    Tone t;
    t.start = start;
    t.hz = NoteHz(note);
    t.attack = 0.002;
    t.decay = 0.22;
    t.length = 0.3;
    t.release = 0.12;
    t.gain = gain;
    t.partials = {{1.0, 1.0, 1.0}, {4.0, 0.2, 0.3}, {10.0, 0.05, 0.1}};
    return t;
}

// Fixes the timbre through ratio and index and leaves timing, pitch, level and decay to the
// caller, so chimes in different sounds stay related.
Bell ChimeBell(double start, int note, double gain, double decay = 0.4) {
    Bell b;
    b.start = start;
    b.hz = NoteHz(note);
    b.gain = gain;
    b.decay = decay;
    b.ratio = 2.0;
    b.index = 1.5;
    return b;
}

}  // namespace

// Two notes a fourth apart, 83 then 88 (about 988 and 1319 Hz). The second is longer and louder,
// and the bell starts with it at 0.07 s, so the accent falls on the upper note.
Buffer MakeCollectCoin() {
    Buffer b(1, 0.3);
    AddTone(b, CoinNote(0.0, 83, 0.06, 0.45));
    AddTone(b, CoinNote(0.07, 88, 0.12, 0.55));
    Bell shine = ChimeBell(0.07, 88, 0.2, 0.1);
    shine.index = 1.2;
    AddBell(b, shine);
    // The gains above only set the balance between layers, because finishing scales the summed
    // peak to kTargetPeak.
    FinishOneShot(b, 0.04);
    return b;
}

// A rising major chord whose notes start 55 ms apart, at 0, 0.055, 0.11 and 0.165 s. Each bell is
// doubled by a quiet, shorter tone an octave higher.
Buffer MakeCollectDiamond() {
    Buffer b(1, 1.0);
    const int notes[] = {88, 92, 95, 100};
    for (int i = 0; i < 4; ++i) {
        Bell glass;
        glass.start = 0.055 * i;
        glass.hz = NoteHz(notes[i]);
        glass.gain = 0.35;
        glass.decay = 0.25;
        glass.ratio = 3.5;
        glass.index = 1.5;
        AddBell(b, glass);
        Tone air;
        air.start = glass.start;
        air.hz = NoteHz(notes[i] + 12);
        air.attack = 0.002;
        air.decay = 0.08;
        air.length = 0.2;
        air.release = 0.05;
        air.gain = 0.08;
        AddTone(b, air);
    }
    // A fixed seed makes the sparkles come out the same on every run.
    Random random(301);
    AddSparkles(b, random, 0.18, 0.5, 6, {100, 103, 105, 107, 108}, 0.12f);
    // Reverb has to precede finishing: it changes the peak and lengthens the tail, and both the
    // scaling and the closing fade must act on the result.
    ApplyReverb(b, {0.8, 0.4, 0.25});
    FinishOneShot(b, 0.1);
    return b;
}

Buffer MakeCollectionSell() {
    Buffer b(1, 1.1);
    // "Ka": the drawer's thunk and a rattle of coins.
    AddGrain(b, 0.0, 1800.0, 1.2, 0.006, 0.7f, 401);
    Tone thunk;
    thunk.hz = 420.0;
    thunk.attack = 0.001;
    thunk.decay = 0.02;
    thunk.length = 0.04;
    thunk.release = 0.02;
    thunk.gain = 0.3;
    AddTone(b, thunk);
    const double rattle[] = {0.02, 0.035, 0.05, 0.062};
    Random random(402);
    for (double t : rattle) {
        // Drawn into a local before the call because this and the seed come from the same
        // generator, and C++ does not fix the order in which arguments are evaluated.
        const double hz = random.Range(3000.0f, 5000.0f);
        AddGrain(b, t, hz, 6.0, 0.004, 0.25f, random.NextU32());
    }
    // "Ching": a bright bell with the inharmonic partials of struck metal.
    Tone ching;
    ching.start = 0.09;
    ching.hz = NoteHz(96);
    ching.attack = 0.001;
    ching.decay = 0.35;
    ching.length = 0.75;
    ching.release = 0.2;
    ching.gain = 0.3;
    // Note 96 is about 2093 Hz, so the top partial lies near 18.7 kHz, below the 22.05 kHz that
    // the sample rate can carry. Raising the note by three semitones would push it over.
    ching.partials = {
        {1.0, 1.0, 1.0}, {2.0, 0.5, 0.6}, {2.76, 0.35, 0.5}, {5.40, 0.2, 0.3}, {8.93, 0.1, 0.2}};
    AddTone(b, ching);
    Bell ring;
    ring.start = 0.095;
    ring.hz = NoteHz(100);
    ring.gain = 0.25;
    ring.decay = 0.3;
    ring.ratio = 1.4;
    ring.index = 2.0;
    AddBell(b, ring);
    // The same bell is struck again 5 ms later; decay, ratio and index carry over from the first
    // strike.
    ring.start = 0.1;
    ring.hz = NoteHz(103);
    ring.gain = 0.15;
    AddBell(b, ring);
    ApplyReverb(b, {0.75, 0.4, 0.15});
    FinishOneShot(b, 0.1);
    return b;
}

// Built around 0.55 s: the pitch glide and the swelling noise lead up to that moment, and the
// bells and the pad chord start from it. Moving the arrival means changing the glide and both
// start times together.
Buffer MakeCollectionUpgrade() {
    Buffer b(1, 1.3);
    Tone sweep;
    sweep.hz = NoteHz(55);
    sweep.endHz = NoteHz(79);
    sweep.glide = 0.55;
    sweep.length = 0.5;
    sweep.attack = 0.03;
    sweep.release = 0.08;
    sweep.gain = 0.3;
    sweep.vibratoHz = 7.0;
    sweep.vibratoCents = 20.0;
    sweep.vibratoDelay = 0.3;
    // Empties the list a Tone starts with, so that the loop supplies the whole spectrum. Levels of
    // 1/n are those of a sawtooth; at the end of the glide, near 784 Hz, the eighth harmonic
    // reaches about 6.3 kHz.
    sweep.partials.clear();
    for (int n = 1; n <= 8; ++n) {
        sweep.partials.push_back({static_cast<double>(n), 1.0 / n, 1.0});
    }
    AddTone(b, sweep);
    NoiseBurst air;
    air.length = 0.45;
    air.attack = 0.4;
    air.release = 0.1;
    air.kind = FilterKind::BandPass;
    air.hz = 500.0;
    air.endHz = 5000.0;
    air.q = 1.5;
    air.gain = 0.35;
    air.seed = 411;
    AddNoise(b, air);

    const int arrival[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) {
        AddBell(b, ChimeBell(0.55 + 0.03 * i, arrival[i], 0.25, 0.35));
    }
    // The same G major chord as the bells, but lower and sustained, which gives the arrival body
    // after the strikes fade.
    for (int note : {67, 71, 74}) {
        Tone pad;
        pad.start = 0.55;
        pad.hz = NoteHz(note);
        pad.attack = 0.01;
        pad.decay = 0.5;
        pad.length = 0.45;
        pad.release = 0.2;
        pad.gain = 0.1;
        pad.partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 0.6}};
        AddTone(b, pad);
    }
    ApplyReverb(b, {0.8, 0.4, 0.2});
    FinishOneShot(b, 0.1);
    return b;
}

// Two strikes, G then C, each a mallet note doubled by a bell at the same pitch. The C major pad
// enters with the second strike at 0.09 s, so the step sounds like an arrival.
Buffer MakeShopPurchase() {
    Buffer b(1, 0.85);
    AddGrain(b, 0.0, 4200.0, 4.0, 0.003, 0.25f, 501);
    AddTone(b, MalletNote(0.0, 79, 0.4));
    AddBell(b, ChimeBell(0.0, 79, 0.15, 0.25));
    AddTone(b, MalletNote(0.09, 84, 0.45));
    AddBell(b, ChimeBell(0.09, 84, 0.2, 0.35));
    for (int note : {72, 76, 79}) {
        Tone pad;
        pad.start = 0.09;
        pad.hz = NoteHz(note);
        pad.attack = 0.01;
        pad.decay = 0.35;
        pad.length = 0.4;
        pad.release = 0.2;
        pad.gain = 0.12;
        pad.partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.5}};
        AddTone(b, pad);
    }
    ApplyReverb(b, {0.75, 0.4, 0.15});
    FinishOneShot(b, 0.08);
    return b;
}

// A rising hiss from 3 to 8 kHz leads in, and four bells follow 60 ms apart from 0.05 s, the last
// at 0.23 s.
Buffer MakeNewItemAppear() {
    Buffer b(1, 1.1);
    NoiseBurst air;
    air.length = 0.15;
    air.attack = 0.15;
    air.release = 0.2;
    air.kind = FilterKind::HighPass;
    air.hz = 3000.0;
    air.endHz = 8000.0;
    air.gain = 0.12;
    air.seed = 601;
    AddNoise(b, air);
    const int notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        AddBell(b, ChimeBell(0.05 + 0.06 * i, notes[i], 0.28, 0.3));
    }
    Random random(602);
    AddSparkles(b, random, 0.15, 0.6, 8, {96, 98, 100, 103, 105}, 0.1f);
    ApplyReverb(b, {0.8, 0.4, 0.25});
    FinishOneShot(b, 0.1);
    return b;
}

Buffer MakeGiftOpen() {
    Buffer b(1, 1.5);
    Random random(701);
    // Paper crinkle: many tiny bright grains, thinning out as the paper comes off.
    for (int i = 0; i < 70; ++i) {
        // Every grain takes its draws in this order from one generator, which later also feeds the
        // sparkles. Adding, removing or reordering a draw therefore changes all the random detail
        // after it.
        const double u = random.Uniform();
        const double hz = random.Range(2500.0f, 7000.0f);
        const double q = random.Range(0.8f, 2.0f);
        const double decay = random.Range(0.002f, 0.008f);
        const float gain = random.Range(0.2f, 0.5f);
        // Squaring u crowds the grains towards the start: half of the draws fall below 0.5 and so
        // land within the first 0.45 * 0.25 = 0.11 s.
        AddGrain(b, 0.45 * u * u, hz, q, decay, gain, random.NextU32());
    }
    NoiseBurst bed;
    bed.length = 0.35;
    bed.attack = 0.02;
    bed.release = 0.1;
    bed.kind = FilterKind::HighPass;
    bed.hz = 3000.0;
    bed.gain = 0.08;
    bed.seed = 702;
    AddNoise(b, bed);
    // The ribbon pulled free.
    NoiseBurst ribbon;
    ribbon.start = 0.05;
    ribbon.length = 0.16;
    ribbon.attack = 0.03;
    ribbon.release = 0.04;
    ribbon.kind = FilterKind::BandPass;
    ribbon.hz = 1200.0;
    ribbon.endHz = 4500.0;
    ribbon.q = 2.0;
    ribbon.gain = 0.35;
    ribbon.seed = 703;
    AddNoise(b, ribbon);
    // And the bright chime of what is inside.
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        AddBell(b, ChimeBell(0.38 + 0.04 * i, notes[i], 0.3));
    }
    AddSparkles(b, random, 0.45, 0.9, 10, {96, 100, 103, 108}, 0.12f);
    ApplyReverb(b, {0.8, 0.4, 0.22});
    FinishOneShot(b, 0.12);
    return b;
}

}  // namespace Sfx
