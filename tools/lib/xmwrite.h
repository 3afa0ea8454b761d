// Writes FastTracker 2 modules (XM) with synthesised instruments, for composing
// the game's music in code.
//
//   xm::Module m("Menu theme", 6, /*speed*/ 6, /*bpm*/ 125);
//   int lead = m.add_instrument(xm::tone("lead", wavsynth::Wave::Square,
//                                        {.attack = 0.01, .decay = 0.2, .sustain = 0.6}));
//   int kick = m.add_instrument(xm::drum("kick", wavsynth::Drum::Kick));
//   xm::Pattern &p = m.pattern(m.add_pattern(64));
//   p.sequence(0, 0, 2, "C-4 E-4 G-4 C-5 . G-4 E-4 ===", lead);
//   p.rhythm(1, 0, "X.......x.......", kick, 40, /*repeat*/ true);
//   m.set_order({0, 0});
//   m.save("MENU.XM");
//
// Notes are named "C-4", "C#4", "Db4" ... from "C-0" to "B-7"; "===" or "OFF" is a
// key off, "." or "..." or "---" an empty row. A tone instrument sounds at its
// note's true pitch (A-4 = 440 Hz); a drum or sampled instrument plays as
// rendered on C-4.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "lib/wavsynth.h"

namespace xm {

// Effect numbers of the effect column (parameter in the next byte).
namespace fx {
constexpr uint8_t Arpeggio = 0x0, PortaUp = 0x1, PortaDown = 0x2, TonePorta = 0x3, Vibrato = 0x4,
                  VolSlide = 0xA, PositionJump = 0xB, SetVolume = 0xC, PatternBreak = 0xD,
                  Extended = 0xE, SetSpeed = 0xF, GlobalVolume = 0x10;
}

constexpr uint8_t kKeyOff = 97;

// 1..96 for "C-0".."B-7", kKeyOff for "===" / "OFF", 0 for an empty row mark,
// -1 when the text is not a note.
int note_number(const std::string &name);

struct Sample {
    std::vector<int16_t> pcm; // 16-bit
    double rate_c4 = 8363;    // playback rate that note C-4 gives
    bool loop = false;        // forward loop over [loop_start, end)
    uint32_t loop_start = 0;
};

struct Instrument {
    std::string name;
    std::vector<Sample> samples;
    std::vector<uint8_t> note_map; // sample index for C-0..B-7; empty: sample 0 for all
    uint8_t volume = 64;           // 0-64
    uint8_t panning = 128;         // 0-255
    bool use_envelope = false;
    wavsynth::Envelope envelope; // seconds; converted to ticks at the module's tempo
    uint16_t fadeout = 0x400;    // after key off, per tick, out of 65536
    uint8_t vibrato_depth = 0;   // automatic sine vibrato (0 off), 0-15
    uint8_t vibrato_rate = 0;    // 0-63
    uint8_t vibrato_sweep = 0;   // ticks until it reaches full depth
};

// A looped tone at true pitch, shaped by a volume envelope (release after key
// off). One band-limited loop per register keeps every note's partials under
// 14 kHz, and each loop is finely sampled so the mixer's plain resampling adds
// no audible grit.
Instrument tone(const std::string &name, const wavsynth::Partials &timbre,
                wavsynth::Envelope env = {}, uint8_t volume = 64);
Instrument tone(const std::string &name, wavsynth::Wave wave, wavsynth::Envelope env = {},
                uint8_t volume = 64, double duty = 0.5);
// A one-shot drum voice played as rendered on C-4.
Instrument drum(const std::string &name, wavsynth::Drum kind, uint8_t volume = 64);
// Any rendered buffer: on C-4 it plays at `rate`; looped from `loop_start` if asked.
Instrument sampled(const std::string &name, const wavsynth::Buffer &b, int rate, bool loop = false,
                   uint32_t loop_start = 0, uint8_t volume = 64);

// Highest partial a tone lets any note sound, and the rendering rate of drums
// (the mixer's own, so they play without resampling).
constexpr double kTopPartialHz = 14000;
constexpr int kDrumRate = 44100;

struct Cell {
    uint8_t note = 0;       // 0 none, 1-96, 97 key off
    uint8_t instrument = 0; // 0 none, else 1-based
    uint8_t volume = 0;     // volume column byte: 0 none, 0x10-0x50 set volume 0-64
    uint8_t effect = 0;
    uint8_t param = 0;
};

class Pattern {
  public:
    Pattern(int rows, int channels);
    int rows() const { return rows_; }
    int channels() const { return channels_; }
    Cell &at(int row, int channel); // throws std::out_of_range
    const Cell &at(int row, int channel) const;
    // A note with its instrument; volume 0-64, or -1 for the sample's own.
    void note(int row, int channel, const std::string &name, int instrument, int volume = -1);
    void off(int row, int channel);
    void effect(int row, int channel, uint8_t effect, uint8_t param);
    // Space-separated notes on one channel from `row`, one every `step` rows.
    void sequence(int channel, int row, int step, const std::string &notes, int instrument,
                  int volume = -1);
    // A drum line, one character per row from `row`: 'X' a hit at full volume,
    // 'x' a hit at `volume`, '.' or ' ' nothing; the text repeats to the end of the
    // pattern when `repeat` is set.
    void rhythm(int channel, int row, const std::string &hits, int instrument, int volume = 40,
                bool repeat = false, const std::string &note = "C-4");

  private:
    int rows_, channels_;
    std::vector<Cell> cells_;
};

class Module {
  public:
    // 1-32 channels; speed in ticks per row, bpm as in the tracker (a tick lasts 2.5/bpm s).
    Module(std::string name, int channels, int speed = 6, int bpm = 125);
    int channels() const { return channels_; }
    int add_instrument(const Instrument &ins); // returns its 1-based number
    int add_pattern(int rows = 64);            // returns its index
    // Stays valid while the module lives.
    Pattern &pattern(int index);
    // The song: pattern indices in play order, and where it restarts after the end.
    void set_order(const std::vector<int> &order);
    void set_restart(int position) { restart_ = position; }
    std::vector<uint8_t> bytes() const; // throws std::logic_error when incomplete
    bool save(const std::string &path) const;

  private:
    std::string name_;
    int channels_, speed_, bpm_, restart_ = 0;
    std::vector<Instrument> instruments_;
    std::deque<Pattern> patterns_; // references stay valid as patterns are added
    std::vector<int> order_;
};

} // namespace xm
