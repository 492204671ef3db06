#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Envelope.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw };

// One synthesised note.
struct ToneSpec {
  double start = 0.0;  // seconds into the canvas
  double held = 0.2;   // seconds before the release begins
  double frequency = 440.0;
  double endFrequency = 0.0;  // slides there over the held time; 0 keeps the pitch
  Waveform wave = Waveform::Sine;
  Envelope envelope;
  float volume = 0.5f;
  float pan = 0.0f;          // -1 left .. 1 right
  float lowpass = 0.0f;      // Hz; 0 leaves the tone unfiltered
  float vibratoRate = 0.0f;  // Hz
  float vibratoCents = 0.0f;
  float tremoloRate = 0.0f;   // Hz: the loudness swells and dips this often
  float tremoloDepth = 0.0f;  // 0..1
};

// A burst of white noise, optionally filtered.
struct NoiseSpec {
  double start = 0.0;
  double held = 0.2;
  Envelope envelope;
  float volume = 0.5f;
  float pan = 0.0f;
  float lowpass = 0.0f;   // Hz; 0: no low-pass
  float highpass = 0.0f;  // Hz; 0: no high-pass
};

enum class Drum { Kick, Snare, Hat };

// A stereo float buffer that sound recipes draw notes, noise and drums into before it becomes
// a clip. Notes that run past the end are cut there. A measuring canvas holds no samples: it
// skips all drawing and keeps only its length, so a sound nobody will hear lasts exactly as long
// as the one drawn would.
class SoundCanvas {
 public:
  static constexpr int kFrequency = AudioClip::kFrequency;

  // `seed` makes the noise the same on every run.
  explicit SoundCanvas(double seconds, uint32_t seed = 1);
  static SoundCanvas Measuring(double seconds);

  double seconds() const { return static_cast<double>(frames_) / kFrequency; }
  int64_t frames() const { return frames_; }

  void AddTone(const ToneSpec& tone);
  void AddNoise(const NoiseSpec& noise);
  void AddDrum(Drum drum, double start, float volume, float pan = 0.0f);
  // Adds `other` starting `at` seconds in, scaled by `gain`.
  void Mix(const SoundCanvas& other, double at, float gain = 1.0f);
  // A feedback echo that bounces between the sides.
  void AddEcho(double delaySeconds, float feedback);
  // Both sides become their average, as a mono clip will play them.
  void FoldToMono();
  // Scales the whole sound so its loudest sample reaches `peak` (silence stays silent).
  void Normalize(float peak);

  float Peak() const;
  // A mono clip takes the average of the sides; a measuring canvas gives a clip of its length
  // that holds no samples.
  std::shared_ptr<AudioClip> ToClip(bool stereo) const;

 private:
  SoundCanvas(int64_t frames, uint32_t seed, bool measuring);
  float NextNoise();

  int64_t frames_;
  bool measuring_;
  std::vector<float> left_;
  std::vector<float> right_;
  uint32_t noise_;
};

}  // namespace engine
