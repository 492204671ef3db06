/*
 * Synthesises sound by adding tones, noise and drums into two float buffers, left and right. Times
 * in seconds become frame numbers, and whatever falls outside the canvas is dropped. Echo, mono
 * folding and normalising rework what has been drawn so far, so they belong after the drawing they
 * should affect; ToClip then converts the result to 16-bit samples. A measuring canvas keeps its
 * length but has empty buffers: drawing on it does nothing, and its clip is made from the channel
 * and frame counts alone.
 */
#include "engine/audio/SoundCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSineTableSize = 4096;

// A sine table keeps long music tracks cheap to generate: one look-up and one blend a sample.
const std::array<float, kSineTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kSineTableSize + 1> values{};
    // One entry more than a cycle, so a phase just under 1 can blend entry 4095 with 4096 without
    // wrapping round.
    for (int i = 0; i <= kSineTableSize; ++i) {
      values[i] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
    }
    return values;
  }();
  return table;
}

// One cycle of the wave at `phase` in [0, 1).
float Oscillate(Waveform wave, double phase) {
  switch (wave) {
    case Waveform::Sine: {
      // Phase 0.3 gives position 1228.8, so entries 1228 and 1229 are blended 0.8 of the way. The
      // phase must stay below 1: at 1.0 the second look-up would pass the table's end.
      const double position = phase * kSineTableSize;
      const int index = static_cast<int>(position);
      const float blend = static_cast<float>(position - index);
      const auto& table = SineTable();
      return table[index] + (table[index + 1] - table[index]) * blend;
    }
    case Waveform::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Square:
      return phase < 0.5 ? 0.7f : -0.7f;
    case Waveform::Saw:
      return static_cast<float>(2.0 * phase - 1.0) * 0.8f;
  }
  return 0.0f;
}

// Smoothing factor of a one-pole low-pass at `cutoff` Hz.
float PoleFactor(float cutoff) {
  // Goes from 0 at a cutoff of 0 towards 1 as the cutoff rises. The filters below move their state
  // by this share of its distance to the input each frame.
  return static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff / SoundCanvas::kFrequency));
}

struct PanGains {
  float left;
  float right;
};

// Equal loudness across the stereo field.
PanGains Pan(float pan) {
  // Maps -1..1 to a quarter turn. Pan -1 gives left 1.414 and right 0, pan 0 gives 1 on both
  // sides; the squares of the two gains always add up to 2.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kTwoPi / 8.0;
  return {static_cast<float>(std::cos(angle) * std::sqrt(2.0)),
          static_cast<float>(std::sin(angle) * std::sqrt(2.0))};
}

int64_t FramesOf(double seconds) {
  return static_cast<int64_t>(std::max(0.0, seconds) * SoundCanvas::kFrequency);
}

}  // namespace

SoundCanvas::SoundCanvas(int64_t frames, uint32_t seed, bool measuring)
    : frames_(frames),
      measuring_(measuring),
      left_(measuring ? 0 : static_cast<size_t>(frames), 0.0f),
      right_(left_.size(), 0.0f),
      noise_(seed == 0 ? 1 : seed) {}

SoundCanvas::SoundCanvas(double seconds, uint32_t seed)
    : SoundCanvas(FramesOf(seconds), seed, false) {}

SoundCanvas SoundCanvas::Measuring(double seconds) {
  return SoundCanvas(FramesOf(seconds), 1, true);
}

// All noise on a canvas draws on this one state, so adding, removing or reordering noise changes
// the samples of the noise that follows.
float SoundCanvas::NextNoise() {
  // xorshift32: cheap, and the same sequence on every machine.
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  // Scales the 32-bit state to -1..1; a state of 2^31 gives 0.
  return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

namespace {

// Draws one tone for the given wave. The loudness follows the envelope's straight segments
// with a running gain and the pitch steps a running phase, so a plain note costs a handful of
// operations a sample; slides, vibrato and tremolo are worked out per sample only when asked.
template <Waveform kWave>
void RenderTone(const ToneSpec& tone, float* left, float* right, int64_t canvasFrames) {
  constexpr double kRate = SoundCanvas::kFrequency;
  const int64_t first = std::llround(tone.start * kRate);
  const PanGains pan = Pan(tone.pan);
  // A factor of 1 makes the filter follow the wave exactly, which is how it is switched off.
  const float pole = tone.lowpass > 0.0f ? PoleFactor(tone.lowpass) : 1.0f;
  // The slide is even in musical pitch, not in Hz: from 130 to 42 Hz over 0.3 s the logarithm
  // falls by about 3.77 a second, passing 74 Hz halfway.
  const double slide = tone.endFrequency > 0.0 && tone.held > 0.0
                           ? std::log(tone.endFrequency / tone.frequency) / tone.held
                           : 0.0;
  const bool modulated = tone.vibratoRate > 0.0f || tone.tremoloDepth > 0.0f;
  // A slide multiplies the pitch by the same factor every sample until the release.
  const double slideFactor = std::exp(slide / kRate);
  const int64_t slideEnd = static_cast<int64_t>(tone.held * kRate);
  double baseStep = tone.frequency / kRate;
  const auto points = tone.envelope.Breakpoints(static_cast<float>(tone.held));
  double phase = 0.0;
  float filtered = 0.0f;
  int64_t i = 0;
  for (size_t segment = 0; segment + 1 < points.size(); ++segment) {
    const int64_t segmentEnd = static_cast<int64_t>(points[segment + 1].time * kRate);
    const int64_t length = segmentEnd - i;
    // i runs on from one segment to the next, so no frame is drawn twice or left out. A segment
    // that ends within the same frame is skipped, which also avoids dividing by zero below.
    if (length <= 0) continue;
    float gain = points[segment].gain;
    const float gainStep = (points[segment + 1].gain - gain) / static_cast<float>(length);
    for (; i < segmentEnd; ++i, gain += gainStep) {
      const int64_t frame = first + i;
      // Later segments lie further on still, so the whole tone is finished here.
      if (frame >= canvasFrames) return;
      if (slide != 0.0 && i > 0 && i <= slideEnd) baseStep *= slideFactor;
      double step = baseStep;
      float loudness = gain * tone.volume;
      if (modulated) {
        const double t = static_cast<double>(i) / kRate;
        if (tone.vibratoRate > 0.0f) {
          // Applied to this sample's step only; baseStep stays free of vibrato. There are 1200
          // cents to an octave, so 50 cents raises the pitch by at most a factor of 1.029.
          step *= std::exp2(tone.vibratoCents / 1200.0 *
                            Oscillate(Waveform::Sine, std::fmod(t * tone.vibratoRate, 1.0)));
        }
        if (tone.tremoloDepth > 0.0f) {
          // Swell lies in 0..1, so a depth of 0.4 moves the loudness between 1 and 0.6 of its
          // value.
          const float swell =
              0.5f + 0.5f * Oscillate(Waveform::Sine, std::fmod(t * tone.tremoloRate, 1.0));
          loudness *= 1.0f - tone.tremoloDepth * swell;
        }
      }
      phase += step;
      if (phase >= 1.0) phase -= std::floor(phase);
      filtered += pole * (Oscillate(kWave, phase) - filtered);
      // A tone that starts before the canvas still runs its phase, filter and gain, so it enters
      // as it would sound at that point.
      if (frame < 0) continue;
      const float sample = filtered * loudness;
      left[frame] += sample * pan.left;
      right[frame] += sample * pan.right;
    }
  }
}

}  // namespace

void SoundCanvas::AddTone(const ToneSpec& tone) {
  if (measuring_) return;
  // Choosing the wave once per tone makes it a compile-time constant inside the sample loop.
  switch (tone.wave) {
    case Waveform::Sine:
      RenderTone<Waveform::Sine>(tone, left_.data(), right_.data(), frames());
      break;
    case Waveform::Triangle:
      RenderTone<Waveform::Triangle>(tone, left_.data(), right_.data(), frames());
      break;
    case Waveform::Square:
      RenderTone<Waveform::Square>(tone, left_.data(), right_.data(), frames());
      break;
    case Waveform::Saw:
      RenderTone<Waveform::Saw>(tone, left_.data(), right_.data(), frames());
      break;
  }
}

void SoundCanvas::AddNoise(const NoiseSpec& noise) {
  if (measuring_) return;
  const int64_t first = std::llround(noise.start * kFrequency);
  const int64_t count = static_cast<int64_t>((noise.held + noise.envelope.release) * kFrequency);
  const PanGains pan = Pan(noise.pan);
  const float low = noise.lowpass > 0.0f ? PoleFactor(noise.lowpass) : 1.0f;
  // A factor of 0 leaves highState at 0, so nothing is subtracted and the high-pass is off.
  const float high = noise.highpass > 0.0f ? PoleFactor(noise.highpass) : 0.0f;
  float lowState = 0.0f;
  float highState = 0.0f;
  for (int64_t i = 0; i < count; ++i) {
    const int64_t frame = first + i;
    if (frame >= frames()) break;
    lowState += low * (NextNoise() - lowState);
    // Tracks the slow part of the low-passed noise; subtracting it below leaves the band between
    // the two cutoffs.
    highState += high * (lowState - highState);
    if (frame < 0) continue;
    const float t = static_cast<float>(i) / kFrequency;
    const float sample = (lowState - highState) * noise.volume *
                         noise.envelope.Gain(t, static_cast<float>(noise.held));
    left_[frame] += sample * pan.left;
    right_[frame] += sample * pan.right;
  }
}

// The drums are built from AddTone and AddNoise, which handle measuring and the canvas's ends.
// Snare and hat use up the shared noise sequence, the kick does not.
void SoundCanvas::AddDrum(Drum drum, double start, float volume, float pan) {
  switch (drum) {
    case Drum::Kick: {
      ToneSpec body;
      body.start = start;
      body.held = 0.3;
      body.frequency = 130.0;
      body.endFrequency = 42.0;
      body.envelope = {0.001f, 0.28f, 0.0f, 0.0f};
      body.volume = volume;
      body.pan = pan;
      AddTone(body);
      break;
    }
    case Drum::Snare: {
      NoiseSpec rattle;
      rattle.start = start;
      rattle.held = 0.18;
      rattle.envelope = {0.001f, 0.17f, 0.0f, 0.0f};
      rattle.volume = volume * 0.7f;
      rattle.pan = pan;
      rattle.highpass = 900.0f;
      rattle.lowpass = 8000.0f;
      AddNoise(rattle);
      ToneSpec skin;
      skin.start = start;
      skin.held = 0.09;
      skin.frequency = 190.0;
      skin.endFrequency = 150.0;
      skin.wave = Waveform::Triangle;
      skin.envelope = {0.001f, 0.08f, 0.0f, 0.0f};
      skin.volume = volume * 0.6f;
      skin.pan = pan;
      AddTone(skin);
      break;
    }
    case Drum::Hat: {
      NoiseSpec hiss;
      hiss.start = start;
      hiss.held = 0.05;
      hiss.envelope = {0.001f, 0.045f, 0.0f, 0.0f};
      hiss.volume = volume * 0.5f;
      hiss.pan = pan;
      hiss.highpass = 7000.0f;
      AddNoise(hiss);
      break;
    }
  }
}

void SoundCanvas::Mix(const SoundCanvas& other, double at, float gain) {
  if (measuring_ || other.measuring_) return;
  const int64_t offset = std::llround(at * kFrequency);
  for (int64_t i = 0; i < other.frames(); ++i) {
    const int64_t frame = offset + i;
    // A negative `at` cuts the start of the other canvas: with an offset of -100, its frame 100
    // lands on frame 0.
    if (frame < 0) continue;
    if (frame >= frames()) break;
    left_[frame] += other.left_[i] * gain;
    right_[frame] += other.right_[i] * gain;
  }
}

void SoundCanvas::AddEcho(double delaySeconds, float feedback) {
  const int64_t delay = std::llround(delaySeconds * kFrequency);
  // A delay that rounds to no frames would feed each sample into itself.
  if (measuring_ || delay <= 0 || feedback <= 0.0f) return;
  // Going forwards in place lets echoes echo again. With feedback 0.5, a click of 1 on the left
  // returns as 0.5 on the right after one delay and 0.25 on the left after two. The canvas does
  // not grow, so the tail is cut at its end.
  for (int64_t i = delay; i < frames(); ++i) {
    // Each side hears the other's past: the echo walks across the stereo field.
    const float fromRight = right_[i - delay];
    const float fromLeft = left_[i - delay];
    left_[i] += feedback * fromRight;
    right_[i] += feedback * fromLeft;
  }
}

void SoundCanvas::FoldToMono() {
  for (size_t i = 0; i < left_.size(); ++i) {
    const float average = 0.5f * (left_[i] + right_[i]);
    left_[i] = average;
    right_[i] = average;
  }
}

float SoundCanvas::Peak() const {
  float peak = 0.0f;
  for (size_t i = 0; i < left_.size(); ++i) {
    peak = std::max({peak, std::abs(left_[i]), std::abs(right_[i])});
  }
  return peak;
}

void SoundCanvas::Normalize(float peak) {
  const float loudest = Peak();
  // Silent and measuring canvases have a peak of 0, which cannot be scaled up.
  if (loudest <= 0.0f) return;
  // One scale for both sides keeps the stereo balance. Quiet sound is raised as well: a loudest
  // sample of 0.3 with a peak of 0.9 is tripled.
  const float scale = peak / loudest;
  for (size_t i = 0; i < left_.size(); ++i) {
    left_[i] *= scale;
    right_[i] *= scale;
  }
}

std::shared_ptr<AudioClip> SoundCanvas::ToClip(bool stereo) const {
  const int channels = stereo ? 2 : 1;
  if (measuring_) return std::make_shared<AudioClip>(channels, frames_);
  // Straight into the clip's 16-bit samples: a float copy on the way would hold another whole
  // sound in memory.
  AudioClip::Pcm samples(left_.size() * static_cast<size_t>(channels));
  if (stereo) {
    for (size_t i = 0; i < left_.size(); ++i) {
      samples[2 * i] = AudioClip::ToPcm(left_[i]);
      samples[2 * i + 1] = AudioClip::ToPcm(right_[i]);
    }
  } else {
    for (size_t i = 0; i < left_.size(); ++i) {
      // The same average as FoldToMono, so folding beforehand does not change a mono clip.
      samples[i] = AudioClip::ToPcm(0.5f * (left_[i] + right_[i]));
    }
  }
  return std::make_shared<AudioClip>(channels, std::move(samples));
}

}  // namespace engine
