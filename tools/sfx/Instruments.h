#pragma once

#include <cstdint>

namespace Sfx {

class Buffer;

// Beat grid of a piece: beat 0 is the first frame of the loop.
struct Tempo {
    double bpm;
    double Seconds(double beats) const { return beats * 60.0 / bpm; }
};

// A melody or bass note on the beat grid (MIDI note number).
struct Note {
    double beat;
    double beats;
    int note;
};

// Instruments of the music loops. Times and lengths are seconds; gains are linear; pan is
// -1 (left) to +1 (right) on a stereo buffer.
void AddPad(Buffer& out, double start, double length, int note, float gain, float width);
void AddEPiano(Buffer& out, double start, double length, int note, float gain, float pan);
void AddBass(Buffer& out, double start, double length, int note, float gain);
void AddSoftLead(Buffer& out, double start, double length, int note, float gain);
void AddMalletLead(Buffer& out, double start, double length, int note, float gain);
void AddPluck(Buffer& out, double start, int note, float gain, float pan);
void AddKick(Buffer& out, double start, float gain);
void AddShaker(Buffer& out, double start, float gain, uint64_t seed, float pan);
void AddSnap(Buffer& out, double start, float gain, uint64_t seed);
void AddClap(Buffer& out, double start, float gain, uint64_t seed);
void AddHat(Buffer& out, double start, float gain, uint64_t seed, float pan);
void AddWoodBlock(Buffer& out, double start, double hz, float gain, float pan);

}  // namespace Sfx
