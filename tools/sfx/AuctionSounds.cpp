// Auction-house sounds: the crowd, the gavel, bids, cracking shells and the rare relic.
#include <cmath>

#include "Generators.h"
#include "Reverb.h"
#include "Voices.h"

namespace Sfx {

namespace {

// Loudness of the crowd over time: a quick swell, a held cheer and a long fade.
float CrowdLevel(double t) {
    const double hold = 1.1;
    const float rise = SmoothStep(t / 0.25);
    // The exponential is 1 at t = hold, so the two branches meet without a jump. After another
    // 0.55 seconds the level is down to about 0.37.
    return t < hold ? rise : rise * static_cast<float>(std::exp(-(t - hold) / 0.55));
}

// One cheering voice: a buzzing source with a rising, wavering pitch through two vowel
// formants.
void AddCheerVoice(Buffer& out, Random& random) {
    // The draws come from a generator shared with the other voices and the applause. Adding,
    // removing or reordering one changes everything drawn after it.
    const double start = random.Range(0.0f, 0.3f);
    const double length = random.Range(1.2f, 2.1f);
    const double baseHz = random.Range(160.0f, 380.0f);
    const double rise = random.Range(2.0f, 4.0f);
    const double vibratoHz = random.Range(4.0f, 7.0f);
    const double f1 = random.Range(600.0f, 900.0f);
    const double f2 = random.Range(1000.0f, 1800.0f);
    const float gain = random.Range(0.6f, 1.0f);
    Saw source;
    Biquad formant1;
    Biquad formant2;
    formant1.Set(FilterKind::BandPass, f1, 4.0);
    formant2.Set(FilterKind::BandPass, f2, 5.0);
    const int first = Frames(start);
    const int count = Frames(length);
    const PanGains centre = Pan(0.0f);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Pitch offset in semitones: up by rise during the first 0.4 seconds, then down 1.5 per
        // second. With a rise of 3, the voice is at 3 - 1.5 = 1.5 semitones when t is 1.4.
        const double bend = rise * std::min(t / 0.4, 1.0) - 1.5 * std::max(t - 0.4, 0.0);
        // Dividing by 12 turns semitones into octaves for exp2. The vibrato adds up to 0.3
        // semitones either way.
        const double hz = baseHz * std::exp2((bend + 0.3 * SinTurns(vibratoHz * t)) / 12.0);
        const float x = source.Next(hz);
        const float voiced = formant1.Process(x) + 0.7f * formant2.Process(x);
        // Fades in over 0.08 seconds and out over the last 0.4. The shortest voice lasts 1.2
        // seconds, so the two fades do not meet.
        const float env = SmoothStep(t / 0.08) * (1.0f - SmoothStep((t - (length - 0.4)) / 0.4));
        // The crowd level is read at the time within the clip, not within the voice, so that late
        // starters follow the same swell and fade. The latest end is 0.3 + 2.1 = 2.4 seconds,
        // inside the 2.6 of the buffer.
        out.Mix(first + i, voiced * env * gain * CrowdLevel(start + t), centre);
    }
}

}  // namespace

Buffer MakeAuctionCrowdCheering() {
    Buffer b(1, 2.6);
    Random random(1001);
    for (int v = 0; v < 14; ++v) {
        AddCheerVoice(b, random);
    }
    // A breathy roar under the voices.
    Buffer roar(1, 2.6);
    // The noise goes into a buffer of its own so that the crowd level can shape it without being
    // applied a second time to the voices.
    NoiseBurst bed;
    bed.length = 2.4;
    bed.attack = 0.05;
    bed.release = 0.15;
    bed.kind = FilterKind::BandPass;
    bed.hz = 1200.0;
    bed.q = 0.6;
    bed.gain = 0.5;
    bed.seed = 1002;
    AddNoise(roar, bed);
    for (int i = 0; i < roar.frames(); ++i) {
        b.channel(0)[i] += roar.channel(0)[i] * CrowdLevel(static_cast<double>(i) / kSampleRate);
    }
    // Applause: claps arrive faster while the crowd is loud.
    int claps = 0;
    // Times are drawn evenly and kept with a chance equal to the crowd level, so where the level
    // is 0.37 roughly 37 in 100 survive. Rejected tries are not counted, which makes the total 110
    // whatever the draws.
    while (claps < 110) {
        const double t = random.Range(0.03f, 2.4f);
        const float level = CrowdLevel(t);
        if (random.Uniform() > level) {
            continue;
        }
        const double hz = random.Range(900.0f, 2600.0f);
        const double q = random.Range(1.2f, 2.0f);
        const double decay = random.Range(0.004f, 0.012f);
        // Scaling by the level makes the claps quieter as well as rarer while the crowd dies down.
        const float gain = random.Range(0.35f, 0.7f) * level;
        AddGrain(b, t, hz, q, decay, gain, random.NextU32());
        ++claps;
    }
    // Two whistles from the back of the room.
    Tone whistle;
    whistle.start = 0.3;
    whistle.hz = 1800.0;
    whistle.endHz = 2500.0;
    whistle.glide = 0.25;
    whistle.length = 0.45;
    whistle.attack = 0.04;
    whistle.release = 0.08;
    whistle.gain = 0.05;
    whistle.vibratoHz = 6.0;
    whistle.vibratoCents = 40.0;
    AddTone(b, whistle);
    // The second whistle reuses the first one's attack, release, gain and vibrato, and falls in
    // pitch where the first rises.
    whistle.start = 0.9;
    whistle.hz = 2300.0;
    whistle.endHz = 1700.0;
    whistle.glide = 0.3;
    whistle.length = 0.3;
    AddTone(b, whistle);
    ApplyReverb(b, {0.8, 0.5, 0.2});
    FinishOneShot(b, 0.1);
    return b;
}

// A knock built from three short tones and one very brief grain: a bright woody tone, a falling
// thump for weight, a slightly longer low tone and a click for the contact.
Buffer MakeAuctionGravelHit() {
    Buffer b(1, 0.45);
    Tone wood;
    wood.hz = 340.0;
    wood.attack = 0.0008;
    wood.decay = 0.045;
    wood.length = 0.25;
    wood.release = 0.05;
    wood.gain = 0.7;
    // The upper partials are not whole multiples of the base, for example 2.6 * 340 = 884 Hz, so
    // the ear hears struck wood rather than a clear musical note.
    wood.partials = {{1.0, 1.0, 1.0}, {2.6, 0.6, 0.6}, {4.4, 0.4, 0.4}, {6.9, 0.2, 0.25}};
    AddTone(b, wood);
    Tone thump;
    thump.hz = 130.0;
    thump.endHz = 70.0;
    thump.glide = 0.05;
    thump.attack = 0.001;
    thump.decay = 0.05;
    thump.length = 0.15;
    thump.release = 0.05;
    thump.gain = 0.6;
    AddTone(b, thump);
    // Starts as a copy of the thump and keeps its attack, glide and release. The end pitch is
    // reset so that the thump's 70 Hz target does not carry over.
    Tone block = thump;
    block.hz = 190.0;
    block.endHz = 0.0;
    block.decay = 0.08;
    block.length = 0.25;
    block.gain = 0.25;
    AddTone(b, block);
    AddGrain(b, 0.0, 4000.0, 1.0, 0.0012, 0.6f, 1101);
    ApplyReverb(b, {0.7, 0.5, 0.15});
    FinishOneShot(b, 0.05);
    return b;
}

// Two noise layers whose filters sweep upwards together. The upper band climbs from 350 to 2800
// Hz, a factor of eight or three octaves.
Buffer MakeAuctionPriceWhoosh() {
    Buffer b(1, 0.6);
    NoiseBurst air;
    air.length = 0.35;
    air.attack = 0.3;
    air.release = 0.2;
    air.kind = FilterKind::BandPass;
    air.hz = 350.0;
    air.endHz = 2800.0;
    air.q = 0.9;
    air.stages = 2;
    air.gain = 0.9;
    air.seed = 1201;
    AddNoise(b, air);
    // Copying the first layer gives both the same length, attack and release, so they swell as
    // one. The separate seed keeps the noise itself from being the same.
    NoiseBurst body = air;
    body.kind = FilterKind::LowPass;
    body.hz = 600.0;
    body.endHz = 1500.0;
    body.stages = 1;
    body.gain = 0.3;
    body.seed = 1202;
    AddNoise(b, body);
    FinishOneShot(b, 0.04);
    return b;
}

Buffer MakeAuctionEggCrackling() {
    Buffer b(1, 0.3);
    // The gaps are uneven on purpose of sound: regular spacing would be heard as a rattle or a
    // buzz instead of a shell giving way.
    const double times[] = {0.0, 0.018, 0.03, 0.055, 0.07, 0.1, 0.14};
    Random random(1301);
    float gain = 1.0f;
    for (double t : times) {
        const double hz = random.Range(2000.0f, 6000.0f);
        const double q = random.Range(4.0f, 10.0f);
        const double decay = random.Range(0.002f, 0.006f);
        AddGrain(b, t, hz, q, decay, gain, random.NextU32());
        // Each crack has 0.8 times the gain of the one before, so the seventh starts from about
        // 0.26.
        gain *= 0.8f;
    }
    Tone tock;
    tock.hz = 900.0;
    tock.attack = 0.0005;
    tock.decay = 0.006;
    tock.length = 0.03;
    tock.release = 0.01;
    tock.gain = 0.3;
    tock.partials = {{1.0, 1.0, 1.0}, {2.3, 0.5, 0.6}};
    AddTone(b, tock);
    NoiseBurst snap;
    snap.length = 0.003;
    snap.attack = 0.0003;
    snap.release = 0.002;
    snap.kind = FilterKind::HighPass;
    snap.hz = 1500.0;
    snap.gain = 0.5;
    snap.seed = 1302;
    AddNoise(b, snap);
    FinishOneShot(b, 0.03);
    return b;
}

// A single hard crack, a low thump and a band of noise form the impact; a scatter of small grains
// and a few high notes follow as debris.
Buffer MakeAuctionEggCracklingCrunch() {
    Buffer b(1, 0.8);
    AddGrain(b, 0.0, 2500.0, 1.0, 0.004, 1.0f, 1401);
    Tone thump;
    thump.hz = 180.0;
    thump.endHz = 90.0;
    thump.glide = 0.04;
    thump.attack = 0.001;
    thump.decay = 0.04;
    thump.length = 0.12;
    thump.release = 0.04;
    thump.gain = 0.6;
    AddTone(b, thump);
    NoiseBurst crunch;
    crunch.length = 0.3;
    crunch.attack = 0.002;
    crunch.decay = 0.1;
    crunch.release = 0.1;
    crunch.kind = FilterKind::BandPass;
    crunch.hz = 1500.0;
    crunch.q = 0.7;
    crunch.gain = 0.6;
    crunch.seed = 1402;
    AddNoise(b, crunch);
    Random random(1403);
    for (int i = 0; i < 55; ++i) {
        const double u = random.Uniform();
        // Squaring u crowds the grains towards the impact: u = 0.5 gives 0.1175 seconds, so about
        // half of them fall before that. The last possible one is at 0.455.
        const double t = 0.005 + 0.45 * u * u;
        const double hz = random.Range(1200.0f, 7000.0f);
        const double q = random.Range(2.0f, 8.0f);
        const double decay = random.Range(0.0015f, 0.006f);
        // Later grains are weaker. At the latest time of 0.455 the factor is still about 0.24, so
        // the gain does not turn negative.
        const float gain = random.Range(0.3f, 0.8f) * static_cast<float>(1.0 - t / 0.6);
        AddGrain(b, t, hz, q, decay, gain, random.NextU32());
    }
    // Shards of shell tinkling as they fall.
    AddSparkles(b, random, 0.02, 0.2, 6, {100, 103, 106, 110}, 0.08f);
    ApplyReverb(b, {0.7, 0.5, 0.12});
    FinishOneShot(b, 0.06);
    return b;
}

// A soft pad and a rising noise sweep build up to 0.8 seconds, where a chord of bells enters.
Buffer MakeAuctionRareRelicFound() {
    Buffer b(1, 2.8);
    // A slowly opening A major (add 9) pad, each note a slightly detuned pair.
    for (int note : {57, 64, 69, 71, 73}) {
        for (double cents : {-6.0, 6.0}) {
            Tone pad;
            // A cent is a hundredth of a semitone, so each pair lies 0.06 semitones to either side
            // of the note. The two tones drift in and out of phase, which makes the pad shimmer.
            pad.hz = NoteHz(note + cents / 100.0);
            pad.attack = 0.7;
            pad.length = 1.6;
            pad.release = 0.8;
            pad.gain = 0.09;
            pad.vibratoHz = 5.0;
            pad.vibratoCents = 6.0;
            pad.partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.0}, {3.0, 0.12, 1.0}};
            AddTone(b, pad);
        }
    }
    NoiseBurst swell;
    swell.length = 0.8;
    swell.attack = 0.75;
    swell.release = 0.25;
    swell.kind = FilterKind::BandPass;
    swell.hz = 800.0;
    swell.endHz = 7000.0;
    swell.q = 1.2;
    swell.gain = 0.3;
    swell.seed = 1501;
    AddNoise(b, swell);
    // Sparkles gather towards the reveal and then drift away.
    Random random(1502);
    // The notes are A, B, C sharp, E and F sharp over two octaves. They agree with the A major
    // pad, so random picks among them do not clash.
    const std::vector<int> high = {93, 95, 97, 100, 102, 105, 107};
    AddSparkles(b, random, 0.1, 0.8, 12, high, 0.12f);
    AddSparkles(b, random, 0.8, 2.0, 16, high, 0.14f);
    // Only the bells read this value. The noise sweep's length and the boundary between the two
    // sparkle passages repeat 0.8 as plain numbers and must be moved along with it.
    const double reveal = 0.8;
    for (int note : {81, 85, 88, 93}) {
        Bell bloom;
        bloom.start = reveal;
        bloom.hz = NoteHz(note);
        bloom.gain = 0.22;
        bloom.decay = 0.7;
        bloom.ratio = 2.0;
        bloom.index = 2.0;
        AddBell(b, bloom);
    }
    // The same A two octaves below the lowest of the upper bells, giving the chord a foundation.
    Bell low;
    low.start = reveal;
    low.hz = NoteHz(57);
    low.gain = 0.2;
    low.decay = 0.9;
    low.ratio = 1.0;
    low.index = 1.0;
    AddBell(b, low);
    ApplyReverb(b, {0.86, 0.4, 0.32});
    FinishOneShot(b, 0.2);
    return b;
}

}  // namespace Sfx
