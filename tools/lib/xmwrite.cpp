/*
 * Builds an XM module image in memory. Little-endian helpers append each field to a byte vector.
 * Pattern keeps its cells in a flat row-major grid, and Module::bytes writes the header, the order
 * table, the packed patterns and then the instruments, in that order. The instrument builders turn
 * rendered float buffers into 16-bit samples: tone makes one band-limited loop per register under
 * a shared gain, while drum and sampled wrap a single buffer. Envelope times stay in seconds until
 * bytes converts them to ticks from the module's bpm, and only bytes checks the order and pattern
 * list, throwing std::logic_error when they are unusable.
 */
#include "lib/xmwrite.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace xm {

namespace {

// The frequency of C-4 in Hz on the scale note_hz uses. Multiplying a loop length by it gives the
// rate at which a loop of that many samples sounds at C-4 pitch.
constexpr double kC4 = 261.6255653;

// Keeps only the low byte of x, so a negative finetune such as -28 is stored as its two's
// complement byte, 228.
void put8(std::vector<uint8_t> &v, int x) {
    v.push_back(static_cast<uint8_t>(x));
}
// Writes the low byte first, since every multi-byte field in the format is little-endian.
void put16(std::vector<uint8_t> &v, uint32_t x) {
    put8(v, x & 0xFF);
    put8(v, (x >> 8) & 0xFF);
}
void put32(std::vector<uint8_t> &v, uint32_t x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}
// Writes exactly n bytes: s is cut at n or padded with zero bytes, so fixed-width fields keep
// their offsets. No terminator is added when s fills the field.
void put_text(std::vector<uint8_t> &v, const std::string &s, size_t n) {
    for (size_t i = 0; i < n; i++) put8(v, i < s.size() ? s[i] : 0);
}

// Clamps each value to [-1, 1] before scaling by 32767, so overshoot saturates instead of
// wrapping. For example, 0.5 becomes lround(16383.5) = 16384.
std::vector<int16_t> to16(const wavsynth::Buffer &b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); i++)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767));
    return out;
}

// Relative note and finetune that make C-4 play at `rate`.
void pitch(double rate, int *relnote, int *finetune) {
    // At 8363 Hz, C-4 plays with relnote and finetune both zero, and one finetune step is 1/128
    // semitone. For 44100 Hz: 12·log2(5.273) ≈ 28.78 semitones, which gives relnote 29 and
    // finetune lround(-0.22·128) = -28.
    double semis = 12.0 * std::log2(rate / 8363.0);
    int rel = static_cast<int>(std::lround(semis));
    int fine = static_cast<int>(std::lround((semis - rel) * 128));
    *relnote = std::clamp(rel, -96, 95);
    *finetune = std::clamp(fine, -128, 127);
}

// Lays out one instrument as its size field promises: 263 header bytes, then one 40-byte header
// per sample, then the data of every sample. Only the first 16 samples are written.
void write_instrument(std::vector<uint8_t> &v, const Instrument &ins, double tick_seconds) {
    const size_t n_samples = std::min<size_t>(ins.samples.size(), 16);
    // The 263 bytes are the 29 up to the sample count plus the 234 of sample map, envelopes,
    // vibrato, fadeout and padding written below.
    put32(v, 263);
    put_text(v, ins.name, 22);
    put8(v, 0);
    put16(v, static_cast<uint32_t>(n_samples));
    // With no samples, the header is still padded with zeros to its declared 263 bytes, and no
    // sample headers or data follow.
    if (n_samples == 0) {
        // The rest of the 263-byte header after the sample count.
        for (int i = 29; i < 263; i++) put8(v, 0);
        return;
    }
    // The size of each sample header written in the loop further down.
    put32(v, 40);
    // One byte per note 1..96 naming its sample. Indices past the last sample are cut down to it,
    // and notes beyond a short or empty note_map use sample 0.
    for (size_t i = 0; i < 96; i++)
        put8(v, i < ins.note_map.size() ? std::min<int>(ins.note_map[i], int(n_samples) - 1) : 0);
    // Volume envelope: attack to full, decay to sustain (held until key off),
    // release to silence.
    std::vector<std::pair<int, int>> pts;
    // The index in pts of the point that is held while the key is down. It stays 0 when no
    // envelope is used.
    int sustain_point = 0;
    if (ins.use_envelope) {
        // Converts seconds to rounded ticks. At bpm 125 a tick is 0.02 s, so 0.3 s gives 15 ticks.
        auto ticks = [&](double s) { return static_cast<int>(std::lround(s / tick_seconds)); };
        const wavsynth::Envelope &e = ins.envelope;
        int x = 0;
        // With no attack, the envelope starts at full level 64 instead of rising from 0.
        pts.push_back({0, e.attack > 0 ? 0 : 64});
        // x is the tick of the latest point, and every segment lasts at least one tick, so ticks
        // strictly increase. For example, an attack of 0.01 s gives lround(0.5) = 1, so the point
        // is (1, 64).
        if (e.attack > 0) pts.push_back({x = std::max(ticks(e.attack), 1), 64});
        // Maps the 0..1 sustain onto the envelope's 0..64 scale; 0.6 gives lround(38.4) = 38.
        int sus = static_cast<int>(std::lround(std::clamp(e.sustain, 0.0, 1.0) * 64));
        // Without a decay, a step to the sustain level one tick later is still needed unless the
        // sustain is already full. When it is full, the last point serves as both peak and
        // sustain.
        if (e.decay > 0)
            pts.push_back({x = x + std::max(ticks(e.decay), 1), sus});
        else if (sus != 64)
            pts.push_back({x = x + 1, sus});
        // The last point before the release is the one held until key off. Continuing the example,
        // the points are (0,0), (1,64), (16,38), with sustain point 2.
        sustain_point = static_cast<int>(pts.size()) - 1;
        // The release falls to 0 over at least one tick after the sustain point. At most four
        // points are ever produced, within the 12 slots.
        pts.push_back({x + std::max(ticks(e.release), 1), 0});
    }
    // Twelve fixed (tick, level) slots; the unused ones are written as zero.
    for (int i = 0; i < 12; i++) {
        put16(v, i < static_cast<int>(pts.size()) ? static_cast<uint32_t>(pts[i].first) : 0);
        put16(v, i < static_cast<int>(pts.size()) ? static_cast<uint32_t>(pts[i].second) : 0);
    }
    for (int i = 0; i < 48; i++) put8(v, 0); // panning envelope
    // The volume point count; the next byte gives the panning envelope 0 points.
    put8(v, static_cast<int>(pts.size()));
    put8(v, 0);
    put8(v, sustain_point);
    put8(v, 0); // volume loop start
    put8(v, 0); // volume loop end
    put8(v, 0);
    put8(v, 0);
    put8(v, 0);
    // Bit 0 turns the volume envelope on and bit 1 enables its sustain point.
    put8(v, ins.use_envelope ? 3 : 0); // on, with sustain
    put8(v, 0);
    put8(v, 0); // vibrato: sine
    put8(v, ins.vibrato_sweep);
    put8(v, std::min<int>(ins.vibrato_depth, 15));
    put8(v, std::min<int>(ins.vibrato_rate, 63));
    // Fadeout takes effect only with the envelope on; without one it is written as 0.
    put16(v, ins.use_envelope ? ins.fadeout : 0);
    // Padding that brings the header to its declared 263 bytes.
    for (int i = 0; i < 22; i++) put8(v, 0);

    // Every sample header, then every sample's data as 16-bit deltas.
    for (size_t k = 0; k < n_samples; k++) {
        const Sample &sm = ins.samples[k];
        // The length is counted in 16-bit frames, while the header fields below are in bytes,
        // hence the doubling.
        uint32_t len = static_cast<uint32_t>(sm.pcm.size());
        bool loop = sm.loop && len > 0;
        // The loop start is cut down to the last frame, so the loop, which runs to the end of the
        // sample, is never empty.
        uint32_t ls = loop ? std::min(sm.loop_start, len - 1) : 0;
        int rel, fine;
        pitch(sm.rate_c4, &rel, &fine);
        put32(v, len * 2);
        put32(v, ls * 2);
        put32(v, loop ? (len - ls) * 2 : 0);
        put8(v, std::min<int>(ins.volume, 64));
        put8(v, fine);
        // 0x10 marks 16-bit data, and a low bit of 1 selects a forward loop.
        put8(v, 0x10 | (loop ? 1 : 0));
        put8(v, ins.panning);
        put8(v, rel);
        put8(v, 0);
        put_text(v, ins.name, 22);
    }
    // The data follow all the headers, in the same order. Each value is stored as its difference
    // from the previous value, wrapped to 16 bits and starting from 0; for example, 100, 300, 200
    // is stored as 100, 200, -100.
    for (size_t k = 0; k < n_samples; k++) {
        int16_t prev = 0;
        for (int16_t s : ins.samples[k].pcm) {
            put16(v, static_cast<uint16_t>(static_cast<int16_t>(s - prev)));
            prev = s;
        }
    }
}

// Frequency of note 1..96 (C-0..B-7), A-4 at 440 Hz.
double note_hz(int note) {
    // Note 58 is A-4 (4·12 + 9 + 1, as note_number counts). Note 49, C-4, comes out at about
    // 261.63 Hz, which matches kC4.
    return 440.0 * std::pow(2.0, (note - 58) / 12.0);
}

} // namespace

// Reads a letter of either case, then '-', '#' or 'b', then an octave digit 0..7. For "C#4", C
// sits at offset 0 and '#' makes it 1, so the note is 4·12 + 1 + 1 = 50. "Cb0" gives 0 and "B#7"
// gives 97, and both are rejected with -1.
int note_number(const std::string &name) {
    if (name == "===" || name == "OFF" || name == "off") return kKeyOff;
    if (name == "." || name == "..." || name == "---") return 0;
    if (name.size() != 3) return -1;
    // Spaces fill the semitones that have no natural letter, so each letter's offset in the string
    // is its semitone within the octave.
    static const char letters[] = "C D EF G A B";
    const char *p = std::strchr(letters, std::toupper(static_cast<unsigned char>(name[0])));
    if (p == nullptr || *p == ' ' || name[0] == ' ') return -1;
    int n = static_cast<int>(p - letters);
    if (name[1] == '#')
        n++;
    else if (name[1] == 'b')
        n--;
    else if (name[1] != '-')
        return -1;
    if (name[2] < '0' || name[2] > '7') return -1;
    int number = (name[2] - '0') * 12 + n + 1;
    return number >= 1 && number <= 96 ? number : -1;
}

// Makes six loops from the timbre, one per register with top notes 36, 48, ..., 96, maps every
// note to its register's loop and switches the given envelope on.
Instrument tone(const std::string &name, const wavsynth::Partials &timbre, wavsynth::Envelope env,
                uint8_t volume) {
    Instrument ins;
    ins.name = name;
    ins.volume = volume;
    ins.use_envelope = true;
    ins.envelope = env;
    // Registers: C-0..B-2 share one loop, then one loop per octave. Each loop
    // holds the partials its top note may sound, and is sampled so that its top
    // note plays at about kLoopRate.
    constexpr double kLoopRate = 400000;
    std::vector<wavsynth::Buffer> loops;
    // For the lowest register, the top note 36 (B-2, about 123.47 Hz) gives top = 14000/123.47 →
    // 113 partials and length = lround(400000/123.47) = 3240 samples.
    for (int top_note = 36; top_note <= 96; top_note += 12) {
        double f_top = note_hz(top_note);
        // The division truncates, and at least the fundamental is kept even if it alone lies above
        // kTopPartialHz.
        int top = std::max(1, static_cast<int>(kTopPartialHz / f_top));
        // Keeps every loop at 16 samples or more, even in the highest register.
        int length = std::max(16, static_cast<int>(std::lround(kLoopRate / f_top)));
        loops.push_back(wavsynth::periodic(timbre, length, top));
        Sample sm;
        // Each loop holds one period, so playing it at length·kC4 samples a second sounds C-4.
        // Higher notes raise the rate, reaching about kLoopRate at the register's top note.
        sm.rate_c4 = kC4 * length;
        sm.loop = true;
        ins.samples.push_back(sm);
        // The first register takes notes 1..36 and each later one takes its 12 notes, so note_map
        // ends with exactly 96 entries.
        for (int n = top_note == 36 ? 1 : top_note - 11; n <= top_note; n++)
            ins.note_map.push_back(static_cast<uint8_t>(ins.samples.size() - 1));
    }
    // One gain for all registers, so a melody keeps its level across them.
    float peak = 0;
    // Finds the peak across all loops before any scaling, then brings each loop to 0.98 of full
    // scale. A silent timbre leaves every sample at zero instead of dividing by zero.
    for (const auto &l : loops)
        for (float x : l) peak = std::max(peak, std::fabs(x));
    for (size_t k = 0; k < loops.size(); k++) {
        for (float &x : loops[k]) x *= peak > 0 ? 0.98f / peak : 0.0f;
        ins.samples[k].pcm = to16(loops[k]);
    }
    return ins;
}

Instrument tone(const std::string &name, wavsynth::Wave wave, wavsynth::Envelope env,
                uint8_t volume, double duty) {
    // Every wave other than noise is expanded into 256 partials and takes the band-limited path.
    // Noise becomes a one-second render looped at kDrumRate.
    if (wave != wavsynth::Wave::Noise)
        return tone(name, wavsynth::partials(wave, 256, duty), env, volume);
    // Noise needs a long loop not to sound pitched.
    wavsynth::Tone t{.wave = wave,
                     .freq = kDrumRate,
                     .seconds = 1.0,
                     .volume = 0.8,
                     .env = {.attack = 0, .decay = 0, .sustain = 1, .release = 0}};
    wavsynth::Buffer b = wavsynth::render(t, kDrumRate);
    // Limits the noise to the same kTopPartialHz band as the tone loops.
    wavsynth::lowpass(b, kDrumRate, kTopPartialHz);
    // sampled gives no envelope, so the envelope is switched on just below; the loop covers the
    // whole buffer from frame 0.
    Instrument ins = sampled(name, b, kDrumRate, true, 0, volume);
    ins.use_envelope = true;
    ins.envelope = env;
    return ins;
}

// A one-shot at the rate it was rendered, so C-4 plays it unchanged.
Instrument drum(const std::string &name, wavsynth::Drum kind, uint8_t volume) {
    wavsynth::Buffer b = wavsynth::drum(kind, kDrumRate);
    wavsynth::lowpass(b, kDrumRate, kTopPartialHz);
    return sampled(name, b, kDrumRate, false, 0, volume);
}

// A single sample with an empty note_map, so every note uses sample 0. The loop is dropped for an
// empty buffer, and loop_start is bounded only when written.
Instrument sampled(const std::string &name, const wavsynth::Buffer &b, int rate, bool loop,
                   uint32_t loop_start, uint8_t volume) {
    Instrument ins;
    ins.name = name;
    Sample sm;
    sm.pcm = to16(b);
    sm.rate_c4 = rate;
    sm.loop = loop && !b.empty();
    sm.loop_start = loop_start;
    ins.samples.push_back(sm);
    ins.volume = volume;
    return ins;
}

// The max calls keep a negative count from yielding a huge vector size before the row check
// throws. Channels is not range-checked here; Module passes its own checked count.
Pattern::Pattern(int rows, int channels)
    : rows_(rows), channels_(channels),
      cells_(static_cast<size_t>(std::max(rows, 0) * std::max(channels, 0))) {
    if (rows < 1 || rows > 256) throw std::invalid_argument("xm: a pattern has 1 to 256 rows");
}

Cell &Pattern::at(int row, int channel) {
    if (row < 0 || row >= rows_ || channel < 0 || channel >= channels_)
        throw std::out_of_range("xm: cell outside the pattern");
    // Row-major indexing: row 2, channel 3 on 6 channels is index 15.
    return cells_[static_cast<size_t>(row * channels_ + channel)];
}

const Cell &Pattern::at(int row, int channel) const {
    // Reuses the bounds check of the non-const overload; nothing is modified.
    return const_cast<Pattern *>(this)->at(row, channel);
}

// Unparsable text throws before the cell is touched, and empty-row marks leave it alone. A key off
// writes only the note and keeps any instrument and volume already in the cell. Other notes set
// the instrument and, when the volume is 0 or more, write 0x10 plus the volume capped at 64 (40
// gives 0x38).
void Pattern::note(int row, int channel, const std::string &name, int instrument, int volume) {
    int n = note_number(name);
    if (n < 0) throw std::invalid_argument("xm: not a note: " + name);
    if (n == 0) return;
    Cell &c = at(row, channel);
    c.note = static_cast<uint8_t>(n);
    if (n != kKeyOff) {
        c.instrument = static_cast<uint8_t>(instrument);
        if (volume >= 0) c.volume = static_cast<uint8_t>(0x10 + std::min(volume, 64));
    }
}

void Pattern::off(int row, int channel) {
    at(row, channel).note = kKeyOff;
}

void Pattern::effect(int row, int channel, uint8_t effect, uint8_t param) {
    Cell &c = at(row, channel);
    c.effect = effect;
    c.param = param;
}

// Runs of spaces are skipped, and every token, empty marks included, advances the row by step. A
// note past the last row throws out_of_range from at, but a trailing mark does not, because it
// never reaches at.
void Pattern::sequence(int channel, int row, int step, const std::string &notes, int instrument,
                       int volume) {
    size_t i = 0;
    while (i < notes.size()) {
        while (i < notes.size() && notes[i] == ' ') i++;
        if (i >= notes.size()) break;
        size_t j = notes.find(' ', i);
        if (j == std::string::npos) j = notes.size();
        note(row, channel, notes.substr(i, j - i), instrument, volume);
        row += step;
        i = j;
    }
}

// Stops at the pattern's last row whatever the text length. With repeat the text wraps modulo its
// length; without it, writing stops after the last character. An empty text writes nothing, and an
// unknown character throws, possibly after earlier hits were written.
void Pattern::rhythm(int channel, int row, const std::string &hits, int instrument, int volume,
                     bool repeat, const std::string &note) {
    if (hits.empty()) return;
    for (size_t i = 0; row + static_cast<int>(i) < rows_; i++) {
        if (!repeat && i >= hits.size()) break;
        char c = hits[i % hits.size()];
        if (c == 'X')
            this->note(row + static_cast<int>(i), channel, note, instrument, 64);
        else if (c == 'x')
            this->note(row + static_cast<int>(i), channel, note, instrument, volume);
        else if (c != '.' && c != ' ')
            throw std::invalid_argument(std::string("xm: not a hit: ") + c);
    }
}

// The checks run up front, so bytes never writes these header fields out of range.
Module::Module(std::string name, int channels, int speed, int bpm)
    : name_(std::move(name)), channels_(channels), speed_(speed), bpm_(bpm) {
    if (channels < 1 || channels > 32) throw std::invalid_argument("xm: 1 to 32 channels");
    if (speed < 1 || speed > 31 || bpm < 32 || bpm > 255)
        throw std::invalid_argument("xm: speed 1-31, bpm 32-255");
}

// Returns the count after the push, which is the 1-based number Cell.instrument expects: the first
// instrument is 1.
int Module::add_instrument(const Instrument &ins) {
    if (instruments_.size() >= 128) throw std::length_error("xm: at most 128 instruments");
    instruments_.push_back(ins);
    return static_cast<int>(instruments_.size());
}

// Each pattern gets the module's channel count; a row count outside 1..256 throws from Pattern.
int Module::add_pattern(int rows) {
    if (patterns_.size() >= 256) throw std::length_error("xm: at most 256 patterns");
    patterns_.emplace_back(rows, channels_);
    return static_cast<int>(patterns_.size()) - 1;
}

Pattern &Module::pattern(int index) {
    if (index < 0 || index >= static_cast<int>(patterns_.size()))
        throw std::out_of_range("xm: no such pattern");
    return patterns_[static_cast<size_t>(index)];
}

// Stored as given; bytes validates the indices.
void Module::set_order(const std::vector<int> &order) {
    order_ = order;
}

std::vector<uint8_t> Module::bytes() const {
    std::vector<int> order = order_;
    // Works on a copy, so an empty order becomes {0} without changing the module.
    if (order.empty() && !patterns_.empty()) order.push_back(0);
    if (patterns_.empty() || order.size() > 256)
        throw std::logic_error("xm: a module needs patterns and at most 256 orders");
    for (int o : order)
        if (o < 0 || o >= static_cast<int>(patterns_.size()))
            throw std::logic_error("xm: order names a missing pattern");

    std::vector<uint8_t> v;
    put_text(v, "Extended Module: ", 17);
    put_text(v, name_, 20);
    put8(v, 0x1A);
    put_text(v, "ZOLTAMIRES xmwrite", 20);
    // Writes version 1.04, then a header size of 276: this 4-byte field, eight 16-bit fields and
    // the 256-byte order table.
    put16(v, 0x0104);
    put32(v, 276);
    put16(v, static_cast<uint32_t>(order.size()));
    // Forces the restart into the order range; with 4 orders, a restart of 9 becomes 3.
    put16(v, static_cast<uint32_t>(std::clamp(restart_, 0, static_cast<int>(order.size()) - 1)));
    put16(v, static_cast<uint32_t>(channels_));
    put16(v, static_cast<uint32_t>(patterns_.size()));
    put16(v, static_cast<uint32_t>(instruments_.size()));
    put16(v, 1); // linear frequency table
    put16(v, static_cast<uint32_t>(speed_));
    put16(v, static_cast<uint32_t>(bpm_));
    // The order table always has 256 entries, with zeros after the song.
    for (int i = 0; i < 256; i++) put8(v, i < static_cast<int>(order.size()) ? order[i] : 0);

    // Every cell is packed as 0x80 plus one flag bit per nonzero field, followed by only those
    // fields in note, instrument, volume, effect, param order. An empty cell costs one byte, and a
    // note with an instrument is 0x83, note, instrument.
    for (const Pattern &p : patterns_) {
        std::vector<uint8_t> data;
        for (int r = 0; r < p.rows(); r++) {
            for (int c = 0; c < channels_; c++) {
                const Cell &x = p.at(r, c);
                uint8_t flags = 0x80;
                if (x.note) flags |= 1;
                if (x.instrument) flags |= 2;
                if (x.volume) flags |= 4;
                if (x.effect) flags |= 8;
                if (x.param) flags |= 16;
                put8(data, flags);
                if (x.note) put8(data, x.note);
                if (x.instrument) put8(data, x.instrument);
                if (x.volume) put8(data, x.volume);
                if (x.effect) put8(data, x.effect);
                if (x.param) put8(data, x.param);
            }
        }
        // The pattern header: its 9-byte length, packing type 0, the row count and the packed data
        // size.
        put32(v, 9);
        put8(v, 0);
        put16(v, static_cast<uint32_t>(p.rows()));
        put16(v, static_cast<uint32_t>(data.size()));
        v.insert(v.end(), data.begin(), data.end());
    }
    // A tick lasts 2.5/bpm seconds, so envelope times are converted at this module's tempo.
    for (const Instrument &ins : instruments_) write_instrument(v, ins, 2.5 / bpm_);
    return v;
}

bool Module::save(const std::string &path) const {
    // bytes runs first, so its exceptions propagate before write_file is called.
    return wavsynth::write_file(path, bytes());
}

} // namespace xm
