// Interface sounds: clicks, ticks, popups, the light switch and the losing jingle.
#include "Generators.h"
#include "Reverb.h"
#include "Voices.h"

namespace Sfx {

// The pitch falls from 950 to 320 Hz in 25 ms, so the ear takes it as a pop and not as a note. The
// short noise grain on top supplies the hard edge of the click.
Buffer MakeButtonClick() {
    Buffer b(1, 0.06);
    Tone pop;
    pop.hz = 950.0;
    pop.endHz = 320.0;
    pop.glide = 0.025;
    pop.attack = 0.0008;
    pop.decay = 0.012;
    pop.length = 0.045;
    pop.release = 0.01;
    pop.gain = 0.8;
    pop.partials = {{1.0, 1.0, 1.0}, {2.0, 0.25, 0.5}};
    AddTone(b, pop);
    AddGrain(b, 0.0, 3200.0, 2.0, 0.0015, 0.3f, 11);
    FinishOneShot(b, 0.01);
    return b;
}

Buffer MakeTick() {
    Buffer b(1, 0.05);
    Tone wood;
    wood.hz = 1850.0;
    wood.attack = 0.0005;
    wood.decay = 0.009;
    wood.length = 0.035;
    wood.release = 0.01;
    wood.gain = 0.6;
    // Partials off the whole-number ratios give the knock of struck wood instead of a clear pitch.
    wood.partials = {{1.0, 1.0, 1.0}, {2.31, 0.45, 0.6}, {3.93, 0.25, 0.4}};
    AddTone(b, wood);
    // The copy keeps the attack, length and release of the first tone, so changing those above
    // changes both.
    Tone body = wood;
    body.hz = 620.0;
    body.decay = 0.006;
    body.gain = 0.3;
    body.partials = {{1.0, 1.0, 1.0}};
    AddTone(b, body);
    AddGrain(b, 0.0, 4500.0, 1.5, 0.001, 0.35f, 12);
    FinishOneShot(b, 0.01);
    return b;
}

Buffer MakeUIPopup() {
    Buffer b(1, 0.3);
    NoiseBurst whoosh;
    whoosh.length = 0.1;
    whoosh.attack = 0.08;
    whoosh.release = 0.05;
    whoosh.kind = FilterKind::BandPass;
    whoosh.hz = 500.0;
    whoosh.endHz = 2600.0;
    whoosh.q = 1.2;
    whoosh.stages = 2;
    whoosh.gain = 1.2;
    whoosh.seed = 21;
    AddNoise(b, whoosh);

    // The pop enters at 0.09 s, just after the whoosh has reached its peak at 0.08 s, and jumps up
    // an octave in 30 ms.
    Tone pop;
    pop.start = 0.09;
    pop.hz = 520.0;
    pop.endHz = 1040.0;
    pop.glide = 0.03;
    pop.attack = 0.002;
    pop.decay = 0.05;
    pop.length = 0.12;
    pop.release = 0.05;
    pop.gain = 0.7;
    pop.partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 0.5}};
    AddTone(b, pop);
    FinishOneShot(b, 0.03);
    return b;
}

Buffer MakeLightOn() {
    Buffer b(1, 1.2);
    // The switch: a sharp snap and the softer return of its spring.
    AddGrain(b, 0.0, 3500.0, 3.0, 0.0015, 0.9f, 31);
    Tone snap;
    snap.hz = 2400.0;
    snap.attack = 0.0005;
    snap.decay = 0.004;
    snap.length = 0.02;
    snap.release = 0.005;
    snap.gain = 0.35;
    snap.partials = {{1.0, 1.0, 1.0}, {1.7, 0.5, 0.7}};
    AddTone(b, snap);
    AddGrain(b, 0.018, 2500.0, 2.0, 0.001, 0.4f, 32);

    // The lamp warming up: a soft mains hum and a faint glow tone rising in.
    Tone hum;
    // Pitch settles after 0.4 s, shortly before the hum reaches full level at 0.45 s, so the lamp
    // seems to steady as it brightens.
    hum.start = 0.03;
    hum.hz = 94.0;
    hum.endHz = 100.0;
    hum.glide = 0.4;
    hum.attack = 0.45;
    hum.length = 0.7;
    hum.release = 0.35;
    hum.gain = 0.22;
    hum.partials = {{1.0, 1.0, 1.0},  {2.0, 0.6, 1.0},  {3.0, 0.45, 1.0},
                    {4.0, 0.25, 1.0}, {5.0, 0.12, 1.0}, {6.0, 0.08, 1.0}};
    AddTone(b, hum);
    // An A5 with a second partial a fifth above, kept far below the hum in level.
    Tone glow;
    glow.start = 0.05;
    glow.hz = NoteHz(81);
    glow.attack = 0.5;
    glow.length = 0.6;
    glow.release = 0.4;
    glow.gain = 0.05;
    glow.partials = {{1.0, 1.0, 1.0}, {1.5, 0.5, 1.0}};
    AddTone(b, glow);
    FinishOneShot(b, 0.05);
    return b;
}

Buffer MakeLose() {
    Buffer b(1, 2.0);
    const std::vector<Partial> muted = {{0.5, 0.25, 1.0}, {1.0, 1.0, 1.0},  {2.0, 0.5, 0.7},
                                        {3.0, 0.3, 0.5},  {4.0, 0.15, 0.4}, {5.0, 0.08, 0.3}};
    struct Step {
        double start;
        double length;
        int note;
    };
    // Three notes falling by semitones: E4, E flat 4, D4. The first two ring 0.42 s with their
    // release and start 0.38 s apart, so they overlap slightly.
    const Step steps[] = {{0.0, 0.3, 64}, {0.38, 0.3, 63}, {0.76, 0.75, 62}};
    for (const Step& s : steps) {
        Tone t;
        t.start = s.start;
        t.hz = NoteHz(s.note);
        t.length = s.length;
        t.attack = 0.03;
        t.decay = 1.2;
        t.release = 0.12;
        t.gain = 0.4;
        t.partials = muted;
        // Finds the last step by its address, which works because the loop takes s by reference; a
        // copy would never match. The index must follow if steps are added.
        if (&s == &steps[2]) {
            // The last note sags and wobbles.
            t.endHz = NoteHz(s.note - 0.6);
            // The pitch sinks by 0.6 of a semitone over the full 0.75 s and arrives as the release
            // begins.
            t.glide = s.length;
            t.vibratoHz = 5.5;
            t.vibratoCents = 25.0;
            t.vibratoDelay = 0.2;
            t.release = 0.3;
        }
        AddTone(b, t);
    }
    // The last note ends at 0.76 + 0.75 + 0.3 = 1.81 s, leaving 0.19 s for the tail.
    ApplyReverb(b, {0.75, 0.5, 0.18});
    FinishOneShot(b, 0.1);
    return b;
}

}  // namespace Sfx
