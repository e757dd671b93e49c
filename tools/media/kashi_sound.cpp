// Synthesises the game's sounds (short effects, two looping music themes and the splash jingle) as
// 16-bit mono WAV files, so nothing but this program is needed to make them. Every sound is a recipe
// of plain tones, noise and envelopes below; the output is the same on every run.
//   kashi-sound OUT_DIR        writes OUT_DIR/sfx/*.wav, OUT_DIR/music/*.wav, OUT_DIR/video/*.wav
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Samples per second; times in seconds become buffer indexes through this factor.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880. Fractions are fine: Lose
// glides to 61.4.
double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A fixed-seed generator, so the noise is the same on every run.
struct Noise {
  // Must not be zero: the shifts and xors below would then yield zero forever.
  uint32_t state = 0x9e3779b9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the 32-bit state onto -1 to 1.
    return static_cast<float>(state) / 2147483648.f - 1.f;
  }
};

enum class Wave { Sine, Triangle, Soft, Bell, Pluck };

// One note: a waveform at a pitch that may glide, under an attack / exponential-decay envelope.
struct Note {
  // The recipes fill these fields by position, so reordering them or inserting one would change
  // the sounds.
  double start = 0;     // seconds
  double length = 0.2;  // seconds until the release begins
  double freq = 440;
  double freqEnd = 0;  // glide target; 0 = none
  float gain = 0.5f;
  Wave wave = Wave::Sine;
  double attack = 0.005;
  double release = 0.08;
  double decay = 0;    // per-second exponential decay during the note; 0 = held
  double vibrato = 0;  // depth in semitones, at 5.5 Hz
};

// The phase counts cycles, not radians, and t is the time since the note began, which drives the
// fading partials. Sums may pass 1, as the peak is scaled later.
float Osc(Wave wave, double phase, double t) {
  const double s = std::sin(2 * kPi * phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(s);
    case Wave::Triangle:
      // The arcsine unfolds the sine into straight slopes; 2 / pi brings its peak of pi / 2 back
      // to 1.
      return static_cast<float>(2 / kPi * std::asin(s));
    case Wave::Soft:  // a few odd harmonics: a mellow reed
      return static_cast<float>(0.8 * s + 0.2 * std::sin(6 * kPi * phase) +
                                0.08 * std::sin(10 * kPi * phase));
    case Wave::Bell:  // inharmonic partials that fade faster than the fundamental
      // These partials are not whole multiples of the pitch, so the phase has to keep growing:
      // wrapping it at 1 would make them jump.
      return static_cast<float>(0.7 * s + 0.25 * std::sin(2 * kPi * phase * 2.76) * std::exp(-t * 6) +
                                0.15 * std::sin(2 * kPi * phase * 5.4) * std::exp(-t * 12));
    case Wave::Pluck:  // bright at the onset, rounder as it rings
      return static_cast<float>(s + 0.5 * std::exp(-t * 10) * std::sin(4 * kPi * phase) +
                                0.25 * std::exp(-t * 18) * std::sin(6 * kPi * phase));
  }
  return 0;
}

// Mixes the note into the buffer, growing it when needed, so notes can overlap and be added in any
// order.
void Add(Buffer& out, const Note& n) {
  const double total = n.length + n.release;
  const size_t first = static_cast<size_t>(n.start * kRate);
  const size_t count = static_cast<size_t>(total * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.f);
  double phase = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double f = n.freq;
    // Glides by equal ratios, as pitch is heard, over the release too. Click's 1400 to 980 Hz
    // passes about 1171 halfway.
    if (n.freqEnd > 0) f = n.freq * std::pow(n.freqEnd / n.freq, std::min(1.0, t / total));
    if (n.vibrato > 0) f *= std::pow(2.0, n.vibrato * std::sin(2 * kPi * 5.5 * t) / 12);
    // Summing the steps keeps the wave continuous while the pitch moves; frequency times t would
    // skip whenever f changes.
    phase += f / kRate;
    double env = t < n.attack ? t / n.attack : 1.0;
    // Decay runs from the onset, through attack and release as well.
    if (n.decay > 0) env *= std::exp(-n.decay * t);
    // A straight ramp from the end of the length to zero at the end of the release, on top of
    // whatever decay has left.
    if (t > n.length) env *= std::max(0.0, 1 - (t - n.length) / n.release);
    out[first + i] += static_cast<float>(env * n.gain) * Osc(n.wave, phase, t);
  }
}

// Noise through a one-pole low-pass whose cut-off sweeps from `from` to `to` Hz: whooshes and ticks.
void AddNoise(Buffer& out, double start, double length, float gain, double from, double to,
              double attack = 0.01) {
  // A new generator for each burst, so adding or moving one sound does not alter the noise in
  // another.
  Noise noise;
  const size_t first = static_cast<size_t>(start * kRate);
  const size_t count = static_cast<size_t>(length * kRate);
  if (out.size() < first + count) out.resize(first + count, 0.f);
  float low = 0;
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Both cut-offs must be above zero, since the sweep is a ratio: 6000 to 1500 Hz is at 3000
    // halfway.
    const double cut = from * std::pow(to / from, t / length);
    // The share of the gap to the new sample closed at each step: about 0.82 at 6000 Hz and 0.35
    // at 1500, so a lower cut-off is duller and also quieter.
    const float a = static_cast<float>(1 - std::exp(-2 * kPi * cut / kRate));
    low += a * (noise.Next() - low);
    double env = t < attack ? t / attack : 1.0;
    // Falls to a quarter by the middle and reaches zero at the end, so a burst needs no release.
    env *= std::pow(1 - t / length, 2);
    out[first + i] += static_cast<float>(env * gain) * low;
  }
}

// A few feedback echoes, for a sense of room.
void Echo(Buffer& b, double delay, float feedback, int taps = 3) {
  const size_t d = static_cast<size_t>(delay * kRate);
  // Makes room for the repeats; `taps` sets how long the tail is, while the feedback sets how fast
  // it fades.
  b.resize(b.size() + d * taps, 0.f);
  // Has to run forwards: the earlier sample already holds its own echo, so a feedback of 0.25
  // gives repeats at 0.25, 0.0625 and so on.
  for (size_t i = d; i < b.size(); ++i) b[i] += b[i - d] * feedback;
}

// Scales the peak to `peak` and fades the last few milliseconds so nothing clicks at the end.
void Finish(Buffer& b, float peak = 0.8f) {
  float top = 0;
  for (float v : b) top = std::max(top, std::abs(v));
  // A silent buffer is left alone, as its peak would be a division by zero.
  if (top > 0)
    for (float& v : b) v *= peak / top;
  // 110 samples, about 5 ms. Counting back from the end, the last sample is multiplied by 0. An
  // Echo has to come before this, or its tail would miss the fade.
  const size_t fade = std::min<size_t>(b.size(), kRate / 200);
  for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / fade;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
  std::filesystem::create_directories(path.parent_path());
  // Written beside the target and renamed once complete, so a failed write does not replace an
  // existing file.
  const std::filesystem::path temp = path.string() + ".tmp";
  std::ofstream out(temp, std::ios::binary);
  // WAV numbers are little-endian, which these raw bytes match on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
  out.write("RIFF", 4);
  // The size of what follows this field: 36 more header bytes, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, then bytes per sample and bits per sample; all three change together with
  // the sample format.
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // Clamping comes before the conversion, so a value past full scale stays at 32767 instead of
  // wrapping round.
  for (float v : b)
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767))));
  // Closing flushes the stream, so a late write error shows in the test below, before the rename.
  out.close();
  if (!out) return false;
  std::filesystem::rename(temp, path);
  return true;
}

// --- effects ---

Buffer Click(double freq, float brightness) {
  // A short tone dropping to 0.7 of its pitch gives the body; `brightness` scales just the noise
  // on top.
  Buffer b;
  Add(b, {0, 0.01, freq, freq * 0.7, 0.6f, Wave::Sine, 0.001, 0.03, 30});
  AddNoise(b, 0, 0.025, 0.35f * brightness, 6000, 1500, 0.001);
  Finish(b, 0.7f);
  return b;
}

// Notes begin `step` apart but sound for `ring`, so with a longer ring they pile up into a chord.
Buffer Arpeggio(std::vector<double> notes, double step, Wave wave, double ring, float peak = 0.8f) {
  Buffer b;
  for (size_t i = 0; i < notes.size(); ++i)
    Add(b, {i * step, ring, Midi(notes[i]), 0, 0.5f, wave, 0.004, 0.15, 3});
  Echo(b, 0.09, 0.25f);
  Finish(b, peak);
  return b;
}

// Root, major third, fifth and octave. The three combo sounds use roots 72, 76 and 79, so each
// starts higher than the one before.
Buffer Combo(double root) {
  Buffer b;
  const double notes[] = {root, root + 4, root + 7, root + 12};
  for (int i = 0; i < 4; ++i) Add(b, {i * 0.055, 0.25, Midi(notes[i]), 0, 0.45f, Wave::Bell, 0.003, 0.2, 4});
  AddNoise(b, 0, 0.08, 0.12f, 9000, 4000, 0.002);
  Echo(b, 0.08, 0.2f);
  Finish(b);
  return b;
}

// Two notes a fourth apart; the second enters as the first begins its release.
Buffer Coin() {
  Buffer b;
  Add(b, {0, 0.06, Midi(83), 0, 0.5f, Wave::Soft, 0.002, 0.03, 0});
  Add(b, {0.06, 0.25, Midi(88), 0, 0.5f, Wave::Soft, 0.002, 0.2, 6});
  Echo(b, 0.07, 0.2f, 2);
  Finish(b, 0.7f);
  return b;
}

Buffer Pop(double from, double to, double length, double vibrato = 0) {
  Buffer b;
  Add(b, {0, length, from, to, 0.7f, Wave::Sine, 0.002, 0.04, 8, vibrato});
  Finish(b, 0.75f);
  return b;
}

Buffer Butterfly() {
  Buffer b;
  Add(b, {0, 0.35, Midi(84), Midi(91), 0.5f, Wave::Triangle, 0.03, 0.2, 2, 0.3});
  Add(b, {0.12, 0.3, Midi(96), 0, 0.2f, Wave::Bell, 0.01, 0.2, 5});
  Echo(b, 0.11, 0.25f);
  Finish(b, 0.7f);
  return b;
}

// The chord must not be empty, since the sparkles build on its last note: for 83 they run 95, 98,
// 101, 104, twice over.
Buffer Shimmer(std::vector<double> chord, double length) {
  Buffer b;
  for (size_t i = 0; i < chord.size(); ++i)
    Add(b, {i * 0.04, length, Midi(chord[i]), 0, 0.3f, Wave::Bell, 0.02, 0.5, 1.2, 0.08});
  for (int i = 0; i < 8; ++i)
    Add(b,
        {0.1 + i * 0.07, 0.08, Midi(chord.back() + 12 + (i % 4) * 3), 0, 0.12f, Wave::Sine, 0.002, 0.1, 8});
  Echo(b, 0.12, 0.3f);
  Finish(b);
  return b;
}

Buffer Fanfare() {
  Buffer b;
  const double seq[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i) Add(b, {i * 0.1, 0.12, Midi(seq[i]), 0, 0.4f, Wave::Soft, 0.01, 0.06, 0});
  // The chord enters at 0.42 s, just when the last run note, begun at 0.3, ends its 0.12.
  for (double n : {72.0, 76.0, 79.0, 84.0}) Add(b, {0.42, 0.6, Midi(n), 0, 0.3f, Wave::Soft, 0.02, 0.4, 1.5});
  Echo(b, 0.1, 0.25f);
  Finish(b);
  return b;
}

Buffer Swoosh(bool withBell) {
  Buffer b;
  AddNoise(b, 0, 0.35, 0.6f, 400, 5000, 0.12);
  if (withBell) Add(b, {0.25, 0.3, Midi(88), 0, 0.3f, Wave::Bell, 0.005, 0.3, 4});
  Finish(b, 0.65f);
  return b;
}

Buffer Lose() {
  Buffer b;
  const double seq[] = {67, 66, 65, 62};
  // The last note is held longer, sags by 0.6 of a semitone and wavers.
  for (int i = 0; i < 4; ++i)
    Add(b, {i * 0.22, i == 3 ? 0.5 : 0.18, Midi(seq[i]), i == 3 ? Midi(seq[i] - 0.6) : 0, 0.45f, Wave::Soft,
            0.01, 0.12, 0.8, i == 3 ? 0.25 : 0});
  Echo(b, 0.13, 0.2f);
  Finish(b, 0.7f);
  return b;
}

Buffer Win() {
  Buffer b;
  const double seq[] = {72, 76, 79, 84, 79, 84};
  const double at[] = {0, 0.1, 0.2, 0.3, 0.45, 0.55};
  // The sixth note is the long one; it starts at 0.55 s together with the chord and the noise
  // below.
  for (int i = 0; i < 6; ++i)
    Add(b, {at[i], i == 5 ? 0.7 : 0.09, Midi(seq[i]), 0, 0.45f, Wave::Pluck, 0.003, 0.1, i == 5 ? 1.0 : 0.0});
  for (double n : {60.0, 64.0, 67.0}) Add(b, {0.55, 0.7, Midi(n), 0, 0.25f, Wave::Soft, 0.03, 0.4, 1});
  AddNoise(b, 0.55, 0.4, 0.1f, 8000, 3000, 0.005);
  Echo(b, 0.1, 0.25f);
  Finish(b);
  return b;
}

Buffer LevelStart() {
  Buffer b;
  // The noise swells for 0.2 s and is already fading when the chord is plucked at 0.3.
  AddNoise(b, 0, 0.4, 0.35f, 300, 4000, 0.2);
  for (double n : {67.0, 71.0, 74.0}) Add(b, {0.3, 0.35, Midi(n), 0, 0.3f, Wave::Pluck, 0.003, 0.3, 2});
  Echo(b, 0.09, 0.25f);
  Finish(b);
  return b;
}

Buffer Zap() {
  Buffer b;
  Add(b, {0, 0.25, Midi(55), Midi(91), 0.5f, Wave::Triangle, 0.005, 0.06, 2, 0.4});
  AddNoise(b, 0.15, 0.2, 0.2f, 7000, 2000, 0.003);
  Echo(b, 0.06, 0.25f, 2);
  Finish(b, 0.7f);
  return b;
}

Buffer Thud() {
  Buffer b;
  Add(b, {0, 0.12, 140, 60, 0.8f, Wave::Sine, 0.002, 0.1, 10});
  Add(b, {0.1, 0.3, Midi(64), Midi(57), 0.3f, Wave::Soft, 0.01, 0.2, 2});
  Finish(b, 0.75f);
  return b;
}

Buffer Jingle() {
  // The splash's sound: a rising figure on a plucked string, resolving on a bright chord.
  Buffer b;
  // The figure's last note starts at 0.63 s, leaving a small gap before the chord at 0.8.
  const double seq[] = {64, 67, 71, 72, 76};
  for (int i = 0; i < 5; ++i)
    Add(b, {0.15 + i * 0.12, 0.1, Midi(seq[i]), 0, 0.4f, Wave::Pluck, 0.003, 0.15, 1});
  for (double n : {60.0, 64.0, 67.0, 72.0, 76.0})
    Add(b, {0.8, 1.0, Midi(n), 0, 0.22f, Wave::Bell, 0.02, 0.6, 1.2, 0.05});
  AddNoise(b, 0.75, 0.6, 0.08f, 9000, 4000, 0.01);
  Echo(b, 0.14, 0.3f);
  Finish(b, 0.7f);
  return b;
}

// --- music ---

// A loop of `bars` bars of 4 beats. Notes ringing past the end fold back onto the beginning, so the
// loop joins without a gap or a click.
struct Loop {
  double bpm;
  int bars;
  Buffer buffer;
  // At 112 beats a minute a beat lasts about 0.54 s, and eight bars about 17.1 s.
  double Beat() const { return 60.0 / bpm; }
  double Length() const { return Beat() * 4 * bars; }
  // Start and length are in beats, but the release stays in seconds whatever the tempo.
  void Play(double beat, double beats, double note, float gain, Wave wave, double decay,
            double release = 0.1) {
    Add(buffer, {beat * Beat(), beats * Beat(), Midi(note), 0, gain, wave, 0.01, release, decay});
  }
  void Drum(double beat, bool low) {
    if (low)
      Add(buffer, {beat * Beat(), 0.08, 110, 50, 0.5f, Wave::Sine, 0.002, 0.08, 12});
    else
      AddNoise(buffer, beat * Beat(), 0.06, 0.18f, 9000, 5000, 0.001);
  }
  // Call it last, once everything is in the buffer. It scales the peak itself rather than through
  // Finish, whose end fade would be heard as a dip at each repeat.
  Buffer Fold() {
    const size_t n = static_cast<size_t>(Length() * kRate);
    Buffer out(n, 0.f);
    // With n samples in the loop, sample n + 100 is added onto sample 100.
    for (size_t i = 0; i < buffer.size(); ++i) out[i % n] += buffer[i];
    float top = 0;
    for (float v : out) top = std::max(top, std::abs(v));
    if (top > 0)
      for (float& v : out) v *= 0.7f / top;
    return out;
  }
};

// Playful and quick, in a Persian-flavoured mode (a raised third over a lowered second).
Buffer CoreGameTheme() {
  Loop m{112, 8, {}};
  const int root = 62;  // D
  // Semitones above the root; the melody and bass tables hold indexes into this one, 7 being the
  // octave.
  const int scale[] = {0, 1, 4, 5, 7, 8, 10, 12};
  const int melody[8][8] = {{0, 2, 4, 2, 3, 4, 5, 4},  {3, 2, 1, 2, 0, -1, 0, -1},   {4, 5, 7, 5, 4, 3, 4, 2},
                            {3, 2, 1, 0, 1, 2, 0, -1}, {0, 2, 4, 2, 3, 4, 5, 4},     {5, 6, 7, 6, 5, 4, 3, 2},
                            {4, 3, 2, 1, 2, 3, 1, 0},  {0, -1, 2, -1, 0, -1, -1, -1}};
  const int bass[8] = {0, 5, 3, 4, 0, 5, 3, 0};
  for (int bar = 0; bar < 8; ++bar) {
    for (int i = 0; i < 8; ++i) {
      const int degree = melody[bar][i];
      // -1 marks a rest and must be skipped before it is used as an index.
      if (degree < 0) continue;
      m.Play(bar * 4 + i * 0.5, 0.4, root + 12 + scale[degree], 0.28f, Wave::Pluck, 3);
    }
    // The bass sits an octave under the root and the melody an octave over it: bass degree 3 is
    // note 55, melody degree 2 is 78.
    const int b = root - 12 + scale[bass[bar]];
    for (int beat = 0; beat < 4; ++beat) m.Play(bar * 4 + beat, 0.6, b, 0.32f, Wave::Soft, 2.5);
    for (double beat : {0.0, 2.0}) m.Drum(bar * 4 + beat, true);
    for (double beat : {1.0, 3.0, 3.5}) m.Drum(bar * 4 + beat, false);
  }
  return m.Fold();
}

// Calm and warm, for the home screen: slow chords under a floating bell line.
Buffer MainMenuTheme() {
  Loop m{84, 8, {}};
  // These tables hold note numbers directly, not scale degrees; -1 in the line is again a rest.
  const int chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                            {60, 64, 67}, {57, 60, 64}, {53, 57, 62}, {55, 59, 62}};
  const int line[8][4] = {{76, 74, 72, 74}, {76, -1, 72, 71}, {69, 72, 74, -1}, {71, 74, 79, -1},
                          {76, 79, 81, 79}, {76, -1, 74, 72}, {74, 72, 69, -1}, {71, -1, 67, -1}};
  for (int bar = 0; bar < 8; ++bar) {
    for (int k = 0; k < 3; ++k) m.Play(bar * 4, 3.8, chords[bar][k], 0.16f, Wave::Soft, 0.3, 0.6);
    // The chord's first note an octave down, struck on the first beat and more softly on the
    // third.
    m.Play(bar * 4, 1.8, chords[bar][0] - 12, 0.25f, Wave::Sine, 0.6, 0.3);
    m.Play(bar * 4 + 2, 1.8, chords[bar][0] - 12, 0.2f, Wave::Sine, 0.6, 0.3);
    for (int i = 0; i < 4; ++i)
      if (line[bar][i] >= 0) m.Play(bar * 4 + i, 0.9, line[bar][i], 0.2f, Wave::Bell, 1.5, 0.4);
  }
  // Echoing before the fold lets the echoes of the last bar wrap onto the first.
  Echo(m.buffer, m.Beat() * 0.75, 0.2f, 2);
  return m.Fold();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kashi-sound OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // Each key is a path below OUT_DIR without its extension. The recipes are stored as functions,
  // so a sound is made when its turn comes in the loop.
  const std::vector<std::pair<std::string, std::function<Buffer()>>> sounds = {
      {"sfx/tile_click", [] { return Click(1400, 1); }},
      {"sfx/tile_bar_combo_1", [] { return Combo(72); }},
      {"sfx/tile_bar_combo_2", [] { return Combo(76); }},
      {"sfx/tile_bar_combo_3", [] { return Combo(79); }},
      {"sfx/butterfly_note_1", Butterfly},
      {"sfx/use_stars",
       [] {
         return Arpeggio({79, 83, 86, 91, 95}, 0.045, Wave::Bell, 0.2);
       }},
      {"sfx/dialogue_bubble", [] { return Pop(620, 360, 0.07); }},
      {"sfx/decor_star_show",
       [] {
         return Shimmer({72, 76, 79, 83}, 1.0);
       }},
      {"sfx/decor_new_room", Fanfare},
      {"sfx/decor_got_star",
       [] {
         return Arpeggio({84, 91}, 0.09, Wave::Bell, 0.3);
       }},
      {"sfx/decor_click", [] { return Click(900, 0.5f); }},
      {"sfx/decor_set_color", [] { return Swoosh(true); }},
      {"music/core_game_theme", CoreGameTheme},
      {"music/main_menu_theme", MainMenuTheme},
      {"sfx/main_menu_bar_button", [] { return Pop(520, 700, 0.06); }},
      {"sfx/coin", Coin},
      {"sfx/button_click", [] { return Click(1100, 0.8f); }},
      {"sfx/level_lose", Lose},
      {"sfx/level_start", LevelStart},
      {"sfx/level_win", Win},
      {"sfx/level_clear",
       [] {
         return Arpeggio({84, 79, 76, 72}, 0.08, Wave::Bell, 0.3, 0.7f);
       }},
      {"sfx/claim_reward",
       [] {
         return Arpeggio({72, 76, 79, 84, 88, 91}, 0.06, Wave::Pluck, 0.25);
       }},
      {"sfx/event_button_click", [] { return Click(1700, 1.2f); }},
      {"sfx/power_up_use", Zap},
      {"sfx/lose_heart", Thud},
      {"sfx/jelly_pop_up", [] { return Pop(300, 520, 0.16, 0.8); }},
      {"video/kashi_splash", Jingle},
  };
  // A failed write is reported and counted while the remaining sounds are still made; the exit
  // code tells of it at the end.
  int failed = 0;
  for (const auto& [key, make] : sounds) {
    if (!WriteWav(out / (key + ".wav"), make())) {
      std::fprintf(stderr, "kashi-sound: cannot write %s\n", (out / (key + ".wav")).c_str());
      ++failed;
    }
  }
  return failed ? 1 : 0;
}
