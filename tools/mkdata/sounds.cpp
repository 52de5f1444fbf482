// Sound effects and voices: the effect bank se00-se59 (WAV), the named
// effects (Ogg Vorbis) described layer by layer in data/sounds.txt, and the
// voices of every actor kind (Ogg Vorbis) made by a small formant
// synthesiser from data/voices.txt.
#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

#include "sound/sound.h"
#include "sound/wav_writer.h"
#include "tools/mkdata/data_text.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/ogg_encode.h"
#include "tools/mkdata/synth.h"

namespace {

// Synthesises mono effects and voices and stores them as WAV or Ogg entries. BuildBank gathers the
// layers of each named sound, checks that every sound the game needs is there, then mixes them
// with RenderLayer on four threads. BuildVoices makes two cries per actor kind through Voice,
// which combines Voiced, NoiseBurst and Tone. These renderers all add into a buffer that they
// lengthen as needed, so parts may overlap and come in any order, except that an echo also repeats
// what was mixed before it.
constexpr int kRate = 22050;
constexpr float kOggQuality = 0.2f;

// One layer of an effect: a wave whose pitch sweeps (or steps through an
// arpeggio) under an attack/decay envelope, with optional filters, vibrato,
// tremolo and echo.
struct Layer {
    Wave wave = Wave::kSquare;
    // Times are in seconds and pitches in hertz. A negative to means no sweep, and curve bends the
    // sweep's course: above 1 it starts slowly.
    float f = 440, to = -1, dur = 0.2f, at = 0, atk = 0.004f, vol = 0.6f, duty = 0.5f, curve = 1;
    // A negative lp leaves the low-pass out, and a negative lpTo keeps its cutoff still. step is
    // the seconds spent on each arpeggio note.
    float vib = 0, vibRate = 6, trem = 0, tremRate = 8, lp = -1, lpTo = -1, q = 1, hp = 0, step = 0.06f;
    float echo = 0, echoFb = 0.35f, hold = 0;
    std::vector<float> notes;  // semitone offsets of an arpeggio
    uint32_t seed = 1;
};

// Reads one line of settings. The seed passed in is used only when the line does not name its own.
Layer ParseLayer(const KeyValues& kv, uint32_t seed) {
    Layer l;
    l.wave = ParseWave(Value(kv, "wave", "square"));
    l.f = float(RealValue(kv, "f", 440));
    l.to = float(RealValue(kv, "to", -1));
    l.dur = float(RealValue(kv, "dur", 0.2));
    l.at = float(RealValue(kv, "at", 0));
    l.atk = float(RealValue(kv, "atk", 0.004));
    l.hold = float(RealValue(kv, "hold", 0));
    l.vol = float(RealValue(kv, "vol", 0.6));
    l.duty = float(RealValue(kv, "duty", 0.5));
    l.curve = float(RealValue(kv, "curve", 1));
    l.vib = float(RealValue(kv, "vib", 0));
    l.vibRate = float(RealValue(kv, "vibrate", 6));
    l.trem = float(RealValue(kv, "trem", 0));
    l.tremRate = float(RealValue(kv, "tremrate", 8));
    l.lp = float(RealValue(kv, "lp", -1));
    l.lpTo = float(RealValue(kv, "lpto", -1));
    l.q = float(RealValue(kv, "q", 1));
    l.hp = float(RealValue(kv, "hp", 0));
    l.step = float(RealValue(kv, "step", 0.06));
    l.echo = float(RealValue(kv, "echo", 0));
    l.echoFb = float(RealValue(kv, "echofb", 0.35));
    const std::string notes = Value(kv, "notes");
    size_t pos = 0;
    while (pos < notes.size()) {
        const size_t comma = notes.find(',', pos);
        l.notes.push_back(std::stof(notes.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos)));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    l.seed = uint32_t(IntValue(kv, "seed", int(seed)));
    return l;
}

// Mixes one layer into out, which grows to fit and is never cleared here.
void RenderLayer(const Layer& l, std::vector<float>& out) {
    const size_t start = size_t(l.at * kRate), n = size_t(l.dur * kRate);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    SynthRng rng(l.seed);
    Svf svf;
    OnePole hp;
    float phase = 0, held = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate, u = float(i) / float(n);
        float freq;
        if (!l.notes.empty()) {
            // With a step of 0.06, time 0.13 plays the third note. After the last note the index
            // stays there, so it is held to the end. An arpeggio takes precedence over a sweep.
            const size_t k = std::min(l.notes.size() - 1, size_t(t / l.step));
            freq = l.f * std::pow(2.0f, l.notes[k] / 12.0f);
        } else if (l.to > 0) {
            // Moves by equal ratios, which the ear hears as an even glide: from 400 to 100 Hz with
            // curve 1, the halfway point is 200 Hz.
            freq = l.f * std::pow(l.to / l.f, std::pow(u, l.curve));
        } else {
            freq = l.f;
        }
        if (l.vib > 0) freq *= 1.0f + l.vib * std::sin(kTau * l.vibRate * t);
        const float prev = phase;
        phase += freq / kRate;
        phase -= std::floor(phase);
        float s;
        if (l.wave == Wave::kNoise) {
            // A new random value is taken whenever the phase wraps and is held until the next
            // wrap, so the pitch sets how coarse the noise is.
            if (phase < prev || i == 0) held = rng.Signed();
            s = held;
        } else {
            s = Oscillator(l.wave, phase, l.duty);
        }
        if (l.lp > 0) {
            const float cut = l.lpTo > 0 ? l.lp * std::pow(l.lpTo / l.lp, u) : l.lp;
            s = svf.Run(s, cut, l.q, kRate);
        }
        if (l.hp > 0) s = hp.High(s, l.hp, kRate);
        float env;
        if (t < l.atk) env = t / l.atk;
        else if (t < l.atk + l.hold) env = 1;
        else {
            // The lower limit avoids a division by zero when attack and hold fill the whole
            // duration.
            const float rest = std::max(1e-4f, l.dur - l.atk - l.hold);
            const float d = (t - l.atk - l.hold) / rest;
            // The square makes the fade steep at first: halfway through, the level is a quarter.
            env = std::pow(std::max(0.0f, 1 - d), 2.0f);
        }
        // Swings the gain between 1 and 1 - trem, so tremolo never raises the level.
        if (l.trem > 0) env *= 1 - l.trem * 0.5f * (1 + std::sin(kTau * l.tremRate * t));
        out[start + i] += s * env * l.vol;
    }
    if (l.echo > 0) {
        const size_t d = size_t(l.echo * kRate);
        // Leaves room for four repeats after the end of the sound.
        const size_t tail = d * 4;
        out.resize(out.size() + tail, 0.0f);
        // Works in place from front to back, so each repeat is itself repeated: with 0.35 the
        // echoes come at 0.35, 0.1225 and so on. Layers already in the buffer are echoed too and
        // later ones are not, which makes the order of layers matter.
        for (size_t i = start + d; i < out.size(); ++i) out[i] += out[i - d] * l.echoFb;
    }
}

// --- voices ---------------------------------------------------------------------

struct Vowel {
    float f1, f2, f3;
};
const Vowel kA{800, 1200, 2500}, kO{500, 850, 2400}, kU{350, 700, 2300}, kE{450, 1900, 2500}, kI{300, 2250, 3000};

Vowel Lerp(const Vowel& a, const Vowel& b, float t) {
    return {a.f1 + (b.f1 - a.f1) * t, a.f2 + (b.f2 - a.f2) * t, a.f3 + (b.f3 - a.f3) * t};
}

// A voiced sound: a pulse train through three formant filters, pitch moving
// from p0 to p1 and the vowel from v0 to v1, with breath noise.
void Voiced(std::vector<float>& out, float at, float dur, float p0, float p1, Vowel v0, Vowel v1, float vol,
            float breath, float rough, uint32_t seed) {
    const size_t start = size_t(at * kRate), n = size_t(dur * kRate);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    SynthRng rng(seed);
    Svf f[3];
    float phase = 0, jitter = 0;
    for (size_t i = 0; i < n; ++i) {
        const float u = float(i) / float(n), t = float(i) / kRate;
        // Random values smoothed to 1% per sample, so the pitch wanders slowly instead of buzzing.
        // rough scales the effect.
        jitter += (rng.Signed() * 0.02f - jitter) * 0.01f;
        const float pitch = (p0 + (p1 - p0) * u) * (1 + jitter * rough * 4 + 0.012f * std::sin(kTau * 5.5f * t));
        phase += pitch / kRate;
        phase -= std::floor(phase);
        // The pulse is on for 12% of each period. Subtracting 0.12 makes its average zero, so no
        // constant offset enters the filters.
        const float src = (phase < 0.12f ? 1.0f : 0.0f) - 0.12f + rng.Signed() * breath + (rough > 0 ? rng.Signed() * rough * 0.3f : 0);
        const Vowel v = Lerp(v0, v1, u);
        float s = 0;
        // Only the band output left in the filter is used. All three filters get the same source
        // and are summed with falling weights.
        f[0].Run(src, v.f1, 6, kRate);
        s += f[0].band * 1.0f;
        f[1].Run(src, v.f2, 8, kRate);
        s += f[1].band * 0.6f;
        f[2].Run(src, v.f3, 10, kRate);
        s += f[2].band * 0.3f;
        // Rises over 20 ms and falls to zero at the end, so neither edge clicks.
        const float env = std::min(1.0f, t / 0.02f) * std::pow(1 - u, 0.8f);
        out[start + i] += s * env * vol;
    }
}

// Noise around the cutoff frequency with a sudden start and a straight fade, used for breath,
// growls and rattles.
void NoiseBurst(std::vector<float>& out, float at, float dur, float cutoff, float vol, uint32_t seed) {
    const size_t start = size_t(at * kRate), n = size_t(dur * kRate);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    SynthRng rng(seed);
    Svf f;
    for (size_t i = 0; i < n; ++i) {
        const float u = float(i) / float(n);
        f.Run(rng.Signed(), cutoff, 1.2f, kRate);
        out[start + i] += f.band * (1 - u) * vol;
    }
}

// A single RenderLayer call with a short attack. The pitch glides from f0 to f1, which must be
// above zero, or the pitch stays at f0.
void Tone(std::vector<float>& out, Wave w, float at, float dur, float f0, float f1, float vol, float vib = 0) {
    Layer l;
    l.wave = w;
    l.at = at;
    l.dur = dur;
    l.f = f0;
    l.to = f1;
    l.vol = vol;
    l.vib = vib;
    l.vibRate = 9;
    l.atk = 0.01f;
    RenderLayer(l, out);
}

// Variant 1 the death cry, 2 the appearance.
std::vector<float> Voice(const std::string& type, float pitch, int variant, uint32_t seed) {
    std::vector<float> s;
    const bool death = variant == 1;
    if (type == "man" || type == "woman" || type == "old" || type == "queen") {
        const float rough = type == "old" ? 0.4f : type == "man" ? 0.15f : 0.05f;
        if (death) {
            // A falling cry: a pitch of 140 slides from 189 down to 98 Hz.
            Voiced(s, 0, 0.75f, pitch * 1.35f, pitch * 0.7f, kA, kO, 1.0f, 0.05f, rough, seed);
        } else {
            // A short burst of noise acts as a consonant, and the voice sets in before it has
            // ended.
            NoiseBurst(s, 0, 0.06f, 2500, 0.35f, seed);
            Voiced(s, 0.04f, 0.22f, pitch * 0.95f, pitch * 1.25f, type == "woman" || type == "queen" ? kE : kA, kA, 1.0f,
                   0.04f, rough, seed + 1);
            if (type == "queen") Voiced(s, 0.3f, 0.35f, pitch * 1.1f, pitch * 0.95f, kO, kA, 0.6f, 0.05f, 0, seed + 2);
        }
    } else if (type == "zombie") {
        Voiced(s, 0, death ? 1.0f : 0.6f, pitch, pitch * (death ? 0.6f : 0.9f), kO, kU, 1.0f, 0.15f, 0.8f, seed);
    } else if (type == "slime") {
        Tone(s, Wave::kSine, 0, 0.12f, death ? 500 : 220, death ? 120 : 700, 0.8f);
        Tone(s, Wave::kSine, 0.12f, 0.15f, death ? 300 : 500, death ? 80 : 900, 0.6f);
    } else if (type == "bat") {
        for (int k = 0; k < (death ? 2 : 3); ++k)
            Tone(s, Wave::kSine, k * 0.07f, 0.06f, 3200 - k * 200, death ? 1600 : 4000, 0.5f);
    } else if (type == "eye") {
        Tone(s, Wave::kSine, 0, death ? 0.8f : 0.5f, death ? 900 : 400, death ? 150 : 900, 0.6f, 0.08f);
        Tone(s, Wave::kTriangle, 0, death ? 0.8f : 0.5f, death ? 1350 : 600, death ? 220 : 1350, 0.3f, 0.1f);
    } else if (type == "golem") {
        NoiseBurst(s, 0, death ? 1.0f : 0.6f, 180, 1.2f, seed);
        Tone(s, Wave::kSine, 0, death ? 1.0f : 0.5f, 70, death ? 35 : 60, 0.8f);
    } else if (type == "devil") {
        // Two cries that start lower each time for death, or four that start higher each time for
        // the appearance.
        for (int k = 0; k < (death ? 2 : 4); ++k)
            Voiced(s, k * 0.13f, 0.12f, pitch * (death ? 1 - k * 0.2f : 1 + k * 0.05f), pitch, kA, kE, 1.0f, 0.1f, 0.3f,
                   seed + uint32_t(k));
    } else if (type == "dragon") {
        NoiseBurst(s, 0, death ? 1.3f : 0.9f, 400, 1.0f, seed);
        Voiced(s, 0, death ? 1.3f : 0.9f, pitch, pitch * (death ? 0.5f : 1.2f), kA, kO, 1.2f, 0.3f, 1.0f, seed + 1);
    } else if (type == "skeleton") {
        // Six dry clicks 60 ms apart, each 300 Hz higher than the one before.
        for (int k = 0; k < 6; ++k) NoiseBurst(s, k * 0.06f, 0.03f, 3000 + k * 300, 0.8f, seed + uint32_t(k));
        if (death) Tone(s, Wave::kTriangle, 0.3f, 0.3f, 300, 100, 0.4f);
    } else if (type == "ghost") {
        Tone(s, Wave::kSine, 0, 0.9f, death ? 700 : 400, death ? 200 : 600, 0.6f, 0.04f);
    } else {  // imp
        for (int k = 0; k < (death ? 1 : 3); ++k)
            Voiced(s, k * 0.11f, death ? 0.4f : 0.1f, pitch * (death ? 1.2f : 1.0f), pitch * (death ? 0.6f : 1.1f), kE, kI,
                   1.0f, 0.1f, 0.2f, seed + uint32_t(k));
    }
    return s;
}

bool BuildBank(DataContext& ctx, const std::vector<KeyValues>& lines, std::string* error) {
    std::map<std::string, std::vector<Layer>> sounds;
    // Names in order of first appearance. The position serves as the failure slot and, plus 1, as
    // the Ogg serial number.
    std::vector<std::string> order;
    std::map<std::string, float> peaks;
    uint32_t seed = 1;
    for (const KeyValues& kv : lines) {
        const std::string name = Value(kv, "name");
        if (name.empty()) continue;
        if (!sounds.count(name)) order.push_back(name);
        // The counter gives each line a different default seed, so a line inserted in the middle
        // changes the noise of later layers that set none.
        sounds[name].push_back(ParseLayer(kv, seed++));
        if (kv.count("peak")) peaks[name] = float(RealValue(kv, "peak", 0.7));
    }
    // The bank and the named table must be complete.
    for (int n = 0; n < kSeBankSlots; ++n) {
        // Builds se00, se01 and so on; the checks here and below run before any thread is started.
        char name[8];
        std::snprintf(name, sizeof name, "se%02d", n);
        if (!sounds.count(name)) {
            *error = std::string("data/sounds.txt has no ") + name;
            return false;
        }
    }
    for (int i = 0; i < kSeFileCount; ++i) {
        std::string entry = gSeFileTable[i];
        // Strips six characters of folder and four of extension, which leaves the name used in the
        // settings.
        const std::string stem = entry.substr(6, entry.size() - 10);
        if (!sounds.count(stem)) {
            *error = "data/sounds.txt has no " + stem;
            return false;
        }
    }
    std::vector<std::string> failures(order.size());
    auto render = [&](size_t i) {
        const std::string& name = order[i];
        std::vector<float> s;
        // Runs on several threads, so the maps must not change. The [] lookups insert nothing
        // here: every name in order is a key of sounds, and peaks is first checked with count.
        for (const Layer& l : sounds[name]) RenderLayer(l, s);
        // A sound whose layers have no length becomes a tenth of a second of silence, so there is
        // always something to encode.
        if (s.empty()) s.assign(kRate / 10, 0.0f);
        const float peak = peaks.count(name) ? peaks[name] : 0.7f;
        const std::vector<int16_t> pcm = ToPcm16(s, peak);
        // Exactly "se" and two digits means a bank sound, stored as WAV. Every other name goes to
        // Ogg.
        if (name.size() == 4 && name.compare(0, 2, "se") == 0 && isdigit(name[2]) && isdigit(name[3])) {
            ctx.Put("DATAF\\" + name + ".wav", EncodeWav16(pcm.data(), pcm.size(), 1, kRate));
        } else {
            std::vector<uint8_t> ogg;
            if (!EncodeOgg(pcm, 1, kRate, kOggQuality, uint32_t(i + 1), &ogg, &failures[i])) return;
            ctx.Put("DATAF\\" + name + ".ogg", std::move(ogg));
        }
    };
    std::vector<std::thread> workers;
    const size_t threads = 4;
    for (size_t w = 0; w < threads; ++w)
        workers.emplace_back([&, w] {
            // Worker 1 takes sounds 1, 5, 9 and so on, so no index is handled twice and the
            // failure slots need no lock.
            for (size_t i = w; i < order.size(); i += threads) render(i);
        });
    for (std::thread& t : workers) t.join();
    for (const std::string& f : failures)
        if (!f.empty()) {
            *error = f;
            return false;
        }
    return true;
}

bool BuildVoices(DataContext& ctx, std::string* error) {
    std::string text;
    if (!ReadDataFile(ctx, "voices.txt", &text)) {
        *error = "data/voices.txt is missing";
        return false;
    }
    for (const KeyValues& kv : ParseKeyValueLines(text)) {
        const int kind = IntValue(kv, "kind");
        // Lines with a kind outside 1 to 29 are skipped without an error.
        if (kind < 1 || kind > 29) continue;
        for (int variant = 1; variant <= 2; ++variant) {
            const std::vector<float> s =
                Voice(Value(kv, "type", "man"), float(RealValue(kv, "pitch", 140)), variant, uint32_t(kind * 10 + variant));
            std::vector<uint8_t> ogg;
            if (!EncodeOgg(ToPcm16(s, 0.75f), 1, kRate, kOggQuality, uint32_t(1000 + kind * 10 + variant), &ogg, error))
                return false;
            char name[32];
            // Kind 3, variant 2 is stored as v03_2.ogg.
            std::snprintf(name, sizeof name, "DATAF\\v%02d_%d.ogg", kind, variant);
            ctx.Put(name, std::move(ogg));
        }
    }
    return true;
}

}  // namespace

bool BuildSoundEffects(DataContext& ctx, std::string* error) {
    std::string text;
    if (!ReadDataFile(ctx, "sounds.txt", &text)) {
        *error = "data/sounds.txt is missing";
        return false;
    }
    // The voices are not attempted if the bank fails, so its error message is the one the caller
    // sees.
    return BuildBank(ctx, ParseKeyValueLines(text), error) && BuildVoices(ctx, error);
}
