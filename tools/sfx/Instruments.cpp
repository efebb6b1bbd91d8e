/*
 * Turns musical events, given by start time, pitch and gain, into Tone, Bell and NoiseBurst
 * descriptions and passes them to AddTone, AddBell and AddNoise for rendering into the buffer. The
 * constants in each function are the timbre of that instrument, while callers control timing and
 * loudness. No state is kept between calls. The noise-based percussion takes its seed from the
 * caller, so hits that should differ need different seeds.
 */
#include "Instruments.h"

#include <algorithm>

#include "Buffer.h"
#include "Voices.h"

namespace Sfx {

void AddPad(Buffer& out, double start, double length, int note, float gain, float width) {
    // Two voices detuned a few cents and spread apart give a slow, gentle chorus.
    for (int side = -1; side <= 1; side += 2) {
        Tone t;
        t.start = start;
        // 0.06 of a semitone is 6 cents either way. Around 440 Hz the voices sit near 438.5 and
        // 441.5 Hz and beat about three times a second.
        t.hz = NoteHz(note + side * 0.06);
        t.attack = 0.4;
        t.length = length;
        t.release = 0.6;
        t.gain = gain;
        // Rates of 0.2 and 0.4 Hz keep the two sides from drifting in step.
        t.vibratoHz = 0.3 + 0.1 * side;
        t.vibratoCents = 4.0;
        t.pan = width * side;
        t.partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 1.0}, {3.0, 0.08, 1.0}};
        AddTone(out, t);
    }
}

void AddEPiano(Buffer& out, double start, double length, int note, float gain, float pan) {
    Bell tine;
    tine.start = start;
    tine.hz = NoteHz(note);
    tine.gain = gain;
    // A Bell is given no length here, so the note length acts through the decay. A 0.2 s note
    // decays at 0.2, while anything longer than 0.35 s is capped there.
    tine.decay = std::min(length, 0.35);
    tine.ratio = 1.0;
    tine.index = 1.4;
    tine.indexDecay = 0.25;
    tine.attack = 0.003;
    tine.pan = pan;
    AddBell(out, tine);
}

void AddBass(Buffer& out, double start, double length, int note, float gain) {
    Tone t;
    t.start = start;
    t.hz = NoteHz(note);
    t.attack = 0.008;
    t.decay = 0.8;
    t.length = length;
    t.release = 0.06;
    t.gain = gain;
    // The second and third harmonics help the pitch carry on small speakers: note 38, for example,
    // has its fundamental at only about 73 Hz.
    t.partials = {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.7}, {3.0, 0.12, 0.5}};
    AddTone(out, t);
}

void AddSoftLead(Buffer& out, double start, double length, int note, float gain) {
    Tone t;
    t.start = start;
    t.hz = NoteHz(note);
    t.attack = 0.015;
    t.decay = 1.2;
    t.length = length;
    t.release = 0.15;
    t.gain = gain;
    t.vibratoHz = 5.0;
    t.vibratoCents = 10.0;
    t.vibratoDelay = 0.25;
    t.partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.6}, {3.0, 0.12, 0.4}};
    AddTone(out, t);
    Bell edge;
    edge.start = start;
    edge.hz = t.hz;
    // The bell marks the onset over the slower tone. Its level follows gain, so the balance
    // between the two holds at any loudness.
    edge.gain = gain * 0.35f;
    edge.decay = 0.3;
    edge.ratio = 2.0;
    edge.index = 0.8;
    AddBell(out, edge);
}

// Harder than AddSoftLead: a 2 ms attack, a faster decay, no vibrato and a strong fourth harmonic
// that dies away early.
void AddMalletLead(Buffer& out, double start, double length, int note, float gain) {
    Tone t;
    t.start = start;
    t.hz = NoteHz(note);
    t.attack = 0.002;
    t.decay = 0.35;
    t.length = length;
    t.release = 0.08;
    t.gain = gain;
    t.partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 0.5}, {4.0, 0.25, 0.25}};
    AddTone(out, t);
    Bell edge;
    edge.start = start;
    edge.hz = t.hz;
    edge.gain = gain * 0.4f;
    edge.decay = 0.2;
    edge.ratio = 2.0;
    edge.index = 1.2;
    AddBell(out, edge);
}

void AddPluck(Buffer& out, double start, int note, float gain, float pan) {
    Tone t;
    t.start = start;
    t.hz = NoteHz(note);
    t.attack = 0.003;
    t.decay = 0.12;
    // The length is fixed, so plucks sound equally short whatever the spacing of the notes.
    t.length = 0.18;
    t.release = 0.05;
    t.gain = gain;
    t.pan = pan;
    t.partials = {{1.0, 1.0, 1.0},  {2.0, 0.5, 0.5},  {3.0, 0.33, 0.4},
                  {4.0, 0.25, 0.3}, {5.0, 0.2, 0.25}, {6.0, 0.15, 0.2}};
    AddTone(out, t);
}

void AddKick(Buffer& out, double start, float gain) {
    Tone t;
    t.start = start;
    // The fast drop from 140 to 48 Hz over 60 ms makes the thump; a steady pitch would sound like
    // a low note.
    t.hz = 140.0;
    t.endHz = 48.0;
    t.glide = 0.06;
    t.attack = 0.001;
    t.decay = 0.13;
    t.length = 0.3;
    t.release = 0.05;
    t.gain = gain;
    AddTone(out, t);
}

void AddShaker(Buffer& out, double start, float gain, uint64_t seed, float pan) {
    NoiseBurst n;
    n.start = start;
    n.length = 0.04;
    n.attack = 0.006;
    n.decay = 0.02;
    n.release = 0.03;
    n.kind = FilterKind::HighPass;
    n.hz = 6000.0;
    n.gain = gain;
    n.seed = seed;
    n.pan = pan;
    AddNoise(out, n);
}

void AddSnap(Buffer& out, double start, float gain, uint64_t seed) {
    NoiseBurst n;
    n.start = start;
    n.length = 0.08;
    n.attack = 0.001;
    n.decay = 0.03;
    n.release = 0.05;
    n.kind = FilterKind::BandPass;
    n.hz = 2000.0;
    n.q = 1.2;
    n.gain = gain;
    n.seed = seed;
    AddNoise(out, n);
    // A short 330 Hz tone under the noise gives the snap some body, at a level tied to gain.
    Tone body;
    body.start = start;
    body.hz = 330.0;
    body.attack = 0.001;
    body.decay = 0.02;
    body.length = 0.05;
    body.release = 0.02;
    body.gain = gain * 0.3f;
    AddTone(out, body);
}

void AddClap(Buffer& out, double start, float gain, uint64_t seed) {
    // A clap is a few hands a few milliseconds apart.
    for (int i = 0; i < 3; ++i) {
        NoiseBurst n;
        n.start = start + 0.009 * i;
        // The bursts start at 0, 9 and 18 ms. The first two are brief ticks and the last one
        // carries the tail.
        n.length = i == 2 ? 0.1 : 0.01;
        n.attack = 0.0005;
        n.decay = i == 2 ? 0.05 : 0.006;
        n.release = i == 2 ? 0.06 : 0.005;
        n.kind = FilterKind::BandPass;
        n.hz = 1400.0;
        n.q = 0.9;
        n.gain = gain;
        // Gives each burst its own noise without overlap between neighbouring seeds: seed 5 uses
        // 15 to 17 and seed 6 uses 18 to 20.
        n.seed = seed * 3 + static_cast<uint64_t>(i);
        AddNoise(out, n);
    }
}

// Higher, shorter and much quicker to start than AddShaker, so it ticks where the shaker swishes.
void AddHat(Buffer& out, double start, float gain, uint64_t seed, float pan) {
    NoiseBurst n;
    n.start = start;
    n.length = 0.03;
    n.attack = 0.0005;
    n.decay = 0.015;
    n.release = 0.02;
    n.kind = FilterKind::HighPass;
    n.hz = 8000.0;
    n.stages = 2;
    n.gain = gain;
    n.seed = seed;
    n.pan = pan;
    AddNoise(out, n);
}

void AddWoodBlock(Buffer& out, double start, double hz, float gain, float pan) {
    Tone t;
    t.start = start;
    t.hz = hz;
    t.attack = 0.0005;
    t.decay = 0.025;
    t.length = 0.08;
    t.release = 0.02;
    t.gain = gain;
    t.pan = pan;
    // A partial at 2.31 times the pitch, not a whole multiple, makes this a hollow knock instead
    // of a clear note.
    t.partials = {{1.0, 1.0, 1.0}, {2.31, 0.35, 0.6}};
    AddTone(out, t);
}

}  // namespace Sfx
