#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "art/art.h"
#include "platform/audio/sound_bank.h"

// The game's sound set. There are no sound files: each clip is synthesised the first time it is
// asked for and shared afterwards.
//
//   gun_shot sniper_shot reload bullet_fly bullet_hit    weapons
//   echo_open echo_forest echo_snow                      a shot's echo, by kind of place
//   kill_confirm dry_click reload_done                   what answers a shot
//   bite roar growl die footstep                         creatures and the player
//   jeep_engine                                          the ride (loops)
//   click coin_count typing star reward                  menus and result screens
//   music_loop                                           background music (loops)
namespace art {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float R = float(eng::SoundBank::kRate);

// Repeatable white noise, so every run sounds (and tests) the same.
struct Noise {
  std::uint32_t s;
  explicit Noise(std::uint32_t seed) : s(seed) {}
  float operator()() {
    s = s * 1664525u + 1013904223u;
    return float(std::int32_t(s)) / 2147483648.0f;
  }
};

struct LowPass {
  float a, y = 0;
  explicit LowPass(float hz) : a(1 - std::exp(-2 * kPi * hz / R)) {}
  float operator()(float x) { return y += a * (x - y); }
};

struct HighPass {
  LowPass lp;
  explicit HighPass(float hz) : lp(hz) {}
  float operator()(float x) { return x - lp(x); }
};

// A sine whose frequency may change from sample to sample.
struct Osc {
  float phase = 0;
  float Sine(float hz) {
    float v = std::sin(2 * kPi * phase);
    Advance(hz);
    return v;
  }
  float Saw(float hz) {
    float v = 2 * phase - 1;
    Advance(hz);
    return v;
  }
  float Triangle(float hz) {
    float v = 4 * std::fabs(phase - 0.5f) - 1;
    Advance(hz);
    return v;
  }
  void Advance(float hz) {
    phase += hz / R;
    phase -= std::floor(phase);
  }
};

std::size_t Frames(float seconds) { return std::size_t(std::lround(seconds * R)); }
float Decay(float t, float tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// Rises over `attack`, holds, and falls over `release` at the end of `length`.
float Envelope(float t, float length, float attack, float release) {
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1;
  float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1;
  return std::max(0.0f, std::min(a, r));
}
float Hz(int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); }

void Normalize(std::vector<float>& s, float peak = 0.85f) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  if (p <= 0) return;
  for (float& v : s) v *= peak / p;
}

// Short fades at both ends so a one-shot never starts or ends with a click.
void Fade(std::vector<float>& s, float in = 0.001f, float out = 0.01f) {
  std::size_t ni = std::min(s.size(), Frames(in)), no = std::min(s.size(), Frames(out));
  for (std::size_t i = 0; i < ni; ++i) s[i] *= float(i) / float(ni);
  for (std::size_t i = 0; i < no; ++i) s[s.size() - 1 - i] *= float(i) / float(no);
}

// Makes a clip loop without a seam: the tail past `length` is mixed back over the start.
std::vector<float> Wrap(const std::vector<float>& long_, float length) {
  std::size_t n = Frames(length);
  std::vector<float> out(n, 0.0f);
  for (std::size_t i = 0; i < long_.size(); ++i) out[i % n] += long_[i];
  return out;
}

std::vector<float> Shot(float length, float bodyTau, float tailTau, float thumpFrom, float thumpTo,
                        std::uint32_t seed) {
  std::vector<float> s(Frames(length));
  Noise n(seed);
  HighPass crackHp(2500);
  LowPass bodyLp(1400), tailLp(380);
  Osc thump;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float w = n();
    float crack = crackHp(w) * Decay(t, 0.012f);
    float body = bodyLp(w) * Decay(t, bodyTau) * 2.5f;
    float f = thumpTo + (thumpFrom - thumpTo) * Decay(t, 0.05f);
    float low = thump.Sine(f) * Decay(t, 0.08f);
    float tail = tailLp(w) * Decay(t, tailTau) * 2.0f;
    s[i] = 0.7f * crack + body + 0.9f * low + 0.5f * tail;
  }
  Normalize(s);
  Fade(s, 0.0005f, 0.05f);
  return s;
}

// A metallic click starting at t0.
float Click(float t, float t0, float tau, float hz, float noise) {
  if (t < t0) return 0;
  float d = t - t0;
  return (noise + 0.6f * std::sin(2 * kPi * hz * d)) * Decay(d, tau);
}

std::vector<float> Reload() {
  std::vector<float> s(Frames(0.9f));
  Noise n(7);
  HighPass hp(3000);
  LowPass bandLo(3200), bandHi(700);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float w = n();
    float h = hp(w);
    float band = bandLo(w) - bandHi(w);
    float slide = (t > 0.15f && t < 0.42f) ? band * std::sin(kPi * (t - 0.15f) / 0.27f) * 1.5f : 0;
    s[i] = Click(t, 0.04f, 0.006f, 2600, h) + slide + 1.3f * Click(t, 0.46f, 0.008f, 1900, h) +
           1.6f * Click(t, 0.72f, 0.012f, 1400, h);
  }
  Normalize(s);
  Fade(s);
  return s;
}

std::vector<float> BulletFly() {
  float L = 1.0f;
  std::vector<float> s(Frames(L));
  Noise n(11);
  LowPass lp(900), lp2(2500);
  Osc whistle;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float hump = std::pow(std::sin(kPi * t / L), 2.0f);
    float w = n();
    float air = lp(w) * 2.0f + (lp2(w) - lp.y) * 0.6f;
    float tone = whistle.Sine(950 - 300 * t / L) * 0.15f;
    s[i] = (air + tone) * hump;
  }
  Normalize(s, 0.7f);
  Fade(s);
  return s;
}

std::vector<float> BulletHit() {
  std::vector<float> s(Frames(0.35f));
  Noise n(13);
  LowPass lp(800);
  Osc o;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    s[i] = o.Sine(50 + 40 * Decay(t, 0.03f)) * Decay(t, 0.06f) + lp(n()) * 3.0f * Decay(t, 0.04f);
  }
  Normalize(s);
  Fade(s, 0.0005f, 0.03f);
  return s;
}

// A rough animal voice: a sawtooth with a pitch contour, breath noise and a throat rattle.
std::vector<float> Voice(float L, const std::function<float(float)>& pitch, float cutoff, float rattleHz,
                         float rattle, float attack, float release, std::uint32_t seed) {
  std::vector<float> s(Frames(L));
  Noise n(seed);
  LowPass lp(cutoff), lp2(cutoff * 0.5f), breath(1200);
  Osc o, o2, am;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float f = pitch(t);
    float src = o.Saw(f) + 0.5f * o2.Saw(f * 1.01f) + 0.6f * breath(n()) * 3.0f;
    float shaped = lp2(lp(src));
    float mod = 1 + rattle * am.Sine(rattleHz);
    s[i] = shaped * mod * Envelope(t, L, attack, release);
  }
  Normalize(s);
  Fade(s);
  return s;
}

std::vector<float> Bite() {
  float L = 0.6f;
  std::vector<float> s(Frames(L));
  Noise n(17);
  LowPass lp(2200);
  Osc g;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float w = lp(n());
    // Two crunches: the jaws close twice.
    float crunch = w * (Decay(t, 0.05f) + (t > 0.2f ? Decay(t - 0.2f, 0.06f) : 0)) * 3.0f;
    float crackle = std::fabs(w) > 0.25f ? w : 0;
    float growl = g.Saw(95 + 10 * std::sin(2 * kPi * 3 * t)) * 0.25f * Envelope(t, L, 0.02f, 0.2f);
    s[i] = crunch + crackle * 2 * Decay(t, 0.15f) + growl;
  }
  Normalize(s);
  Fade(s);
  return s;
}

std::vector<float> Tick(float L, float interval, float hzA, float hzB, float tau) {
  std::vector<float> s(Frames(L));
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float d = std::fmod(t, interval);
    s[i] = (std::sin(2 * kPi * hzA * d) + 0.5f * std::sin(2 * kPi * hzB * d)) * Decay(d, tau);
  }
  Normalize(s, 0.6f);
  return s;
}

std::vector<float> ClickSound() {
  std::vector<float> s(Frames(0.06f));
  Noise n(19);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    s[i] = (std::sin(2 * kPi * 1800 * t) + 0.2f * n()) * Decay(t, 0.012f);
  }
  Normalize(s, 0.6f);
  Fade(s, 0.0005f, 0.005f);
  return s;
}

// Ten key strikes a second, matching the briefing's typing speed; loops.
std::vector<float> Typing() {
  std::vector<float> s(Frames(1.0f));
  Noise n(23), jitter(29);
  HighPass hp(2000);
  float amp[10];
  for (float& a : amp) a = 0.65f + 0.35f * std::fabs(jitter());
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    int k = std::min(9, int(t / 0.1f));
    float d = t - 0.1f * float(k);
    s[i] = amp[k] * (hp(n()) * Decay(d, 0.006f) + 0.4f * std::sin(2 * kPi * 320 * d) * Decay(d, 0.012f));
  }
  Normalize(s, 0.5f);
  return s;
}

std::vector<float> Footstep() {
  std::vector<float> s(Frames(0.3f));
  Noise n(31);
  LowPass lp(300);
  HighPass hp(3000);
  Osc o;
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float w = n();
    s[i] = lp(w) * 4 * Decay(t, 0.04f) + o.Sine(70) * Decay(t, 0.05f) + 0.25f * hp(w) * Decay(t, 0.01f);
  }
  Normalize(s, 0.6f);
  Fade(s);
  return s;
}

// Firing pulses at 30 Hz with their harmonics and a rumble; every partial repeats within 2 s,
// and the noise is wrapped, so the clip loops without a seam.
std::vector<float> JeepEngine() {
  float L = 2.0f;
  std::vector<float> s(Frames(L + 0.2f));
  Noise n(37);
  LowPass lp(200);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float v = 0;
    for (int k = 1; k <= 8; ++k)
      v += std::sin(2 * kPi * 30.0f * float(k) * t + float(k) * 0.7f) / std::pow(float(k), 1.2f);
    float wobble = 1 + 0.15f * std::sin(2 * kPi * 1.5f * t);
    v = v * wobble + lp(n()) * 3.0f;
    s[i] = v;
  }
  // Cross-fade the extra tail over the start.
  std::size_t n0 = Frames(L), tail = s.size() - n0;
  std::vector<float> out(s.begin(), s.begin() + long(n0));
  for (std::size_t i = 0; i < tail; ++i) {
    float a = float(i) / float(tail);
    out[i] = out[i] * a + s[n0 + i] * (1 - a);
  }
  Normalize(out, 0.6f);
  return out;
}

std::vector<float> Chime(float L, std::initializer_list<std::pair<float, int>> notes, float tau) {
  std::vector<float> s(Frames(L));
  for (auto [start, midi] : notes) {
    float f = Hz(midi);
    for (std::size_t i = Frames(start); i < s.size(); ++i) {
      float d = float(i) / R - start;
      s[i] +=
          (std::sin(2 * kPi * f * d) + 0.3f * std::sin(4 * kPi * f * d) + 0.15f * std::sin(6 * kPi * f * d)) *
          Decay(d, tau) * std::min(1.0f, d / 0.003f);
    }
  }
  Normalize(s, 0.7f);
  Fade(s);
  return s;
}

// Eight seconds of adventure music: A minor, F, C, G at 120 beats a minute, with bass, pad,
// arpeggio, kick and hats. Tails that run past the end are wrapped onto the start.
std::vector<float> Music() {
  const float L = 8.0f, beat = 0.5f;
  std::vector<float> s(Frames(L + 2.0f), 0.0f);
  const int roots[4] = {45, 41, 48, 43};  // A2, F2, C3, G2
  const int thirds[4] = {3, 4, 4, 4};     // minor for A, major for the others
  Noise n(41);
  auto add = [&](float start, float length, const std::function<float(float)>& voice) {
    std::size_t a = Frames(start), b = std::min(s.size(), Frames(start + length));
    for (std::size_t i = a; i < b; ++i) s[i] += voice(float(i) / R - start);
  };
  for (int bar = 0; bar < 4; ++bar) {
    float t0 = float(bar) * 4 * beat;
    int root = roots[bar];
    int chord[3] = {root + 12, root + 12 + thirds[bar], root + 19};
    // Pad: the triad, swelling over the bar.
    for (int note : chord) {
      float f = Hz(note + 12);
      add(t0, 2.0f, [f](float d) {
        float env = std::sin(kPi * d / 2.0f);
        return 0.05f * env * (std::sin(2 * kPi * f * d) + 0.3f * std::sin(2 * kPi * 2 * f * d));
      });
    }
    for (int b = 0; b < 4; ++b) {
      float tb = t0 + float(b) * beat;
      // Bass on beats one and three.
      if (b % 2 == 0) {
        float f = Hz(root);
        add(tb, 1.2f, [f](float d) {
          return 0.35f * Decay(d, 0.35f) * std::min(1.0f, d / 0.005f) *
                 (std::sin(2 * kPi * f * d) + 0.4f * std::sin(4 * kPi * f * d));
        });
      }
      // Kick on every beat.
      add(tb, 0.4f, [](float d) {
        float f = 45 + 60 * Decay(d, 0.02f);
        return 0.5f * Decay(d, 0.09f) * std::sin(2 * kPi * f * d);
      });
      // Hats on the off-beats.
      std::vector<float> hat(Frames(0.08f));
      HighPass hp(6000);
      for (float& h : hat) h = hp(n());
      add(tb + beat / 2, 0.08f, [hat](float d) {
        std::size_t k = std::min(hat.size() - 1, std::size_t(d * R));
        return 0.12f * hat[k] * Decay(d, 0.015f);
      });
      // Arpeggio in eighths.
      for (int e = 0; e < 2; ++e) {
        int note = chord[(b * 2 + e) % 3] + 12;
        float f = Hz(note);
        add(tb + float(e) * beat / 2, 0.6f, [f](float d) {
          float tri = 4 * std::fabs(std::fmod(f * d, 1.0f) - 0.5f) - 1;
          return 0.09f * tri * Decay(d, 0.14f) * std::min(1.0f, d / 0.004f);
        });
      }
    }
  }
  std::vector<float> out = Wrap(s, L);
  Normalize(out, 0.7f);
  return out;
}

// A shot's echo: silence while the shot itself plays, then muffled copies of its bang coming
// back at each tap's delay.
std::vector<float> Echo(float length, std::initializer_list<std::pair<float, float>> taps, float cutoff,
                        float tau, std::uint32_t seed) {
  std::vector<float> s(Frames(length));
  for (auto [delay, gain] : taps) {
    Noise n(seed++);
    LowPass lp(cutoff), lp2(cutoff);
    for (std::size_t i = Frames(delay); i < s.size(); ++i) {
      float d = float(i) / R - delay;
      float env = std::min(1.0f, d / 0.006f) * Decay(d, tau);
      s[i] += gain * lp2(lp(n())) * env;
    }
  }
  Normalize(s, 0.6f);
  Fade(s, 0.001f, 0.08f);
  return s;
}

// Metal clicks over high-passed noise: each (start, tau, hz, gain).
struct ClickAt {
  float t0, tau, hz, gain;
};
std::vector<float> Clicks(float length, std::uint32_t seed, float highPass, float peak,
                          std::initializer_list<ClickAt> clicks) {
  std::vector<float> s(Frames(length));
  Noise n(seed);
  HighPass hp(highPass);
  for (std::size_t i = 0; i < s.size(); ++i) {
    float t = float(i) / R;
    float h = hp(n());
    for (const ClickAt& c : clicks) s[i] += c.gain * Click(t, c.t0, c.tau, c.hz, h);
  }
  Normalize(s, peak);
  Fade(s);
  return s;
}

}  // namespace

void RegisterSounds() {
  const std::pair<const char*, eng::SoundBank::Maker> makers[] = {
      {"gun_shot", [] { return Shot(0.7f, 0.09f, 0.25f, 120, 50, 1); }},
      {"sniper_shot", [] { return Shot(1.2f, 0.14f, 0.45f, 95, 38, 3); }},
      {"reload", Reload},
      // Open ground sends one late slap back from the far hills; a forest a flutter of close
      // ones; snow swallows the highs and leaves a soft roll.
      {"echo_open", [] { return Echo(1.6f, {{0.38f, 1.0f}, {0.85f, 0.45f}}, 900, 0.25f, 81); }},
      {"echo_forest",
       [] {
         return Echo(1.0f, {{0.07f, 0.7f}, {0.13f, 0.55f}, {0.21f, 0.5f}, {0.3f, 0.35f}, {0.42f, 0.25f}}, 1500,
                     0.08f, 83);
       }},
      {"echo_snow", [] { return Echo(1.8f, {{0.3f, 1.0f}, {0.7f, 0.4f}}, 450, 0.45f, 89); }},
      {"kill_confirm", [] { return Chime(0.45f, {{0.0f, 88}, {0.07f, 95}}, 0.12f); }},
      // The dry snap of a trigger with nothing to fire; the bolt going home after a reload.
      {"dry_click", [] { return Clicks(0.09f, 71, 2500, 0.7f, {{0.002f, 0.004f, 3200, 1}, {0.03f, 0.003f, 4100, 0.5f}}); }},
      {"reload_done",
       [] { return Clicks(0.22f, 73, 1800, 0.75f, {{0.005f, 0.01f, 1500, 1}, {0.09f, 0.014f, 1100, 1.4f}}); }},
      {"bullet_fly", BulletFly},
      {"bullet_hit", BulletHit},
      {"bite", Bite},
      {"roar",
       [] {
         return Voice(
             2.2f, [](float t) { return 70 + 60 * std::sin(kPi * t / 2.2f) + 4 * std::sin(2 * kPi * 6 * t); },
             1500, 30, 0.3f, 0.25f, 0.6f, 43);
       }},
      {"growl",
       [] {
         return Voice(
             1.4f, [](float t) { return 55 + 8 * std::sin(2 * kPi * 1.5f * t); }, 600, 22, 0.6f, 0.15f, 0.4f,
             47);
       }},
      {"die",
       [] {
         return Voice(
             1.8f, [](float t) { return 40 + 80 * std::exp(-t / 0.6f); }, 1100, 18, 0.5f, 0.05f, 1.0f, 53);
       }},
      {"footstep", Footstep},
      {"jeep_engine", JeepEngine},
      {"click", ClickSound},
      {"coin_count", [] { return Tick(1.0f, 1.0f / 12.0f, 2400, 3600, 0.015f); }},
      {"typing", Typing},
      {"star",
       [] {
         return Chime(0.5f, {{0.0f, 84}, {0.0f, 91}}, 0.15f);
       }},
      {"reward",
       [] {
         return Chime(1.0f, {{0.0f, 72}, {0.12f, 76}, {0.24f, 79}, {0.36f, 84}}, 0.25f);
       }},
      {"music_loop", Music},
  };
  for (auto& [name, make] : makers) eng::SoundBank::Register(name, make);
}

}  // namespace art
