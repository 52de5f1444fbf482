// The music tracks of data2.le7: each a seamless loop composed from the
// settings in data/music.txt by a small sequencer (chord progression, bass
// line, drum pattern, arpeggio and a melody drawn from the scale), rendered
// with simple instruments and a reverb into a circular buffer, so that notes
// and echoes ringing past the end continue at the start.
#include <algorithm>
#include <cmath>
#include <map>
#include <thread>

#include "sound/sound.h"
#include "tools/mkdata/data_text.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/ogg_encode.h"
#include "tools/mkdata/synth.h"

namespace {

constexpr int kRate = 32000;
constexpr float kQuality = 0.1f;

// One track's settings. BuildMusic overwrites every field with its own fallbacks, so changing a
// default here alone does not alter a parsed track. A bar is four beats, prog holds chord degrees
// counted from 1, key is the tonic's pitch in semitones, and drums selects the bass line as well
// as the drum pattern.
struct TrackSpec {
    std::string name, scale, lead, pad, bass;
    float tempo = 120, density = 1, reverb = 0.4f;
    int bars = 16, key = 57, drums = 1, arp = 1;
    std::vector<int> prog;
    uint32_t seed = 1;
};

// Splits at commas: "1,6,4,5" gives four numbers. An empty string gives an empty list, a trailing
// comma adds nothing, and a piece that is not a number becomes 0 through atoi.
std::vector<int> ParseInts(const std::string& s) {
    std::vector<int> out;
    size_t pos = 0;
    while (pos < s.size()) {
        const size_t comma = s.find(',', pos);
        out.push_back(std::atoi(s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos).c_str()));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return out;
}

// Semitone offsets of the seven scale degrees above the tonic. Each list must keep seven entries,
// because degreePitch divides by 7 and indexes with the remainder. "minor" has no branch of its
// own: it and any unknown name get the natural minor at the end.
std::vector<int> ScaleSteps(const std::string& s) {
    if (s == "harmonic") return {0, 2, 3, 5, 7, 8, 11};
    if (s == "dorian") return {0, 2, 3, 5, 7, 9, 10};
    if (s == "phrygian") return {0, 1, 3, 5, 7, 8, 10};
    if (s == "major") return {0, 2, 4, 5, 7, 9, 11};
    if (s == "lydian") return {0, 2, 4, 6, 7, 9, 11};
    return {0, 2, 3, 5, 7, 8, 10};
}

// A loop buffer that notes are added into, wrapping at its end.
struct Loop {
    std::vector<float> l, r;
    // Length in frames. It must equal the size of l and r and be above zero before the first Add,
    // which takes positions modulo n.
    size_t n = 0;
    void Add(size_t i, float v, float pan) {
        const size_t k = i % n;
        // Equal-power panning: the squares of the two gains sum to 1, so loudness stays even
        // across the stereo field. Pan 0 gives about 0.707 on both sides, and pan -1 gives 1 on
        // the left and 0 on the right.
        l[k] += v * std::sqrt(0.5f * (1 - pan));
        r[k] += v * std::sqrt(0.5f * (1 + pan));
    }
};

// start and dur are in seconds from the beginning of the loop, pitch is in semitones, vel is a
// plain gain and pan runs from -1 (left) to 1 (right).
struct Note {
    float start, dur, pitch, vel, pan;
    std::string instrument;
};

// Renders one note of an instrument into the loop.
void Play(Loop& loop, const Note& note, uint32_t seed) {
    const std::string& in = note.instrument;
    const float f = NoteHz(note.pitch);
    const bool percussive = in == "pluck" || in == "bell";
    // Seconds of fade after the held part. The note is rendered for dur plus this time, so
    // neighbouring notes overlap a little instead of being cut off.
    const float release = in == "strings" || in == "organ" ? 0.25f : in == "bell" ? 1.2f : percussive ? 0.6f : 0.08f;
    const float len = note.dur + release;
    const size_t start = size_t(note.start * kRate), n = size_t(len * kRate);
    SynthRng rng(seed);
    Svf svf;
    float phase[3] = {0, 0.33f, 0.66f};
    // Karplus-Strong string for the pluck.
    std::vector<float> ks;
    size_t ksPos = 0;
    if (in == "pluck") {
        // The buffer holds one period of the note: at 220 Hz, 32000 / 220 gives 145 samples. At
        // least two are needed, since each step averages a sample with its neighbour.
        ks.resize(std::max<size_t>(2, size_t(kRate / f)));
        for (float& v : ks) v = rng.Signed();
    }
    float modPhase = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = float(i) / kRate;
        // Envelope: attack, decay to sustain while held, release after.
        const float atk = in == "strings" ? 0.12f : in == "organ" ? 0.02f : in == "flute" ? 0.05f : 0.005f;
        float env = t < atk ? t / atk : 1.0f;
        // Plucks and bells die away from the moment they are struck, however long they are held.
        // The other instruments settle towards 0.75 of full level after the attack.
        if (percussive) env *= std::exp(-t * (in == "bell" ? 2.5f : 4.0f));
        else if (t > atk) env *= 0.75f + 0.25f * std::exp(-(t - atk) * 6);
        if (t > note.dur) env *= std::max(0.0f, 1 - (t - note.dur) / release);
        // The test on dur matters: at t = 0 the attack makes env zero as well, and without it each
        // note would stop before its first sample.
        if (env <= 0 && t > note.dur) break;
        const float vib = t > 0.2f ? 1 + 0.004f * std::sin(kTau * 5.5f * t) : 1.0f;
        float s = 0;
        if (in == "pluck") {
            const float a = ks[ksPos], b = ks[(ksPos + 1) % ks.size()];
            // The sample just read is replaced by the damped mean of itself and its neighbour, to
            // be heard one period later. Averaging weakens high partials faster than low ones, so
            // the string starts bright and grows dull.
            ks[ksPos] = 0.996f * 0.5f * (a + b);
            ksPos = (ksPos + 1) % ks.size();
            s = a;
        } else if (in == "bell") {
            // Frequency modulation: the modulator runs at 3.5 times the note, a ratio that is not
            // whole and so gives clangorous partials. Its depth decays with index, leaving a purer
            // tone as the bell rings.
            modPhase += f * 3.5f / kRate;
            const float index = 2.5f * std::exp(-t * 3);
            phase[0] += f / kRate;
            s = std::sin(kTau * phase[0] + index * std::sin(kTau * modPhase));
        } else if (in == "organ") {
            phase[0] += f / kRate;
            phase[0] -= std::floor(phase[0]);
            // The overtones are whole multiples of the base phase, so wrapping that phase at 1
            // causes no jump in them.
            s = 0.6f * std::sin(kTau * phase[0]) + 0.3f * std::sin(2 * kTau * phase[0]) + 0.15f * std::sin(3 * kTau * phase[0]) +
                0.1f * std::sin(4 * kTau * phase[0]);
        } else if (in == "strings") {
            for (int k = 0; k < 3; ++k) {
                // Three sawtooths at 0.996, 1 and 1.004 times the pitch beat slowly against each
                // other. Weighting each by 0.33 keeps their sum within the range of a single wave.
                phase[k] += f * vib * (1 + (k - 1) * 0.004f) / kRate;
                phase[k] -= std::floor(phase[k]);
                s += (2 * phase[k] - 1) * 0.33f;
            }
            s = svf.Run(s, 2200, 0.7f, kRate);
        } else if (in == "flute") {
            phase[0] += f * vib / kRate;
            phase[0] -= std::floor(phase[0]);
            s = std::sin(kTau * phase[0]) + 0.2f * std::sin(2 * kTau * phase[0]) + rng.Signed() * 0.04f;
        } else {
            // Any instrument name not handled above is taken as a wave name and played by two
            // oscillators 0.5% apart.
            const Wave w = ParseWave(in);
            phase[0] += f * vib / kRate;
            phase[0] -= std::floor(phase[0]);
            phase[1] += f * vib * 1.005f / kRate;
            phase[1] -= std::floor(phase[1]);
            s = 0.6f * Oscillator(w, phase[0], 0.4f) + 0.4f * Oscillator(w, phase[1], 0.4f);
            // The filter follows the envelope, from 4400 Hz at full level down towards 900 Hz as
            // the note fades, so the bright waves get duller as they get quieter.
            if (w == Wave::kSaw || w == Wave::kSquare) s = svf.Run(s, 900 + 3500 * env, 0.8f, kRate);
        }
        loop.Add(start + i, s * env * note.vel, note.pan);
    }
}

// Adds one hit at the given second of the loop. An unknown kind adds nothing. Only the snare and
// the hat use the seed, for their noise.
void Drum(Loop& loop, const std::string& kind, float at, float vel, uint32_t seed) {
    SynthRng rng(seed);
    const size_t start = size_t(at * kRate);
    Svf svf;
    OnePole hp;
    if (kind == "kick") {
        float phase = 0;
        for (size_t i = 0; i < size_t(0.25f * kRate); ++i) {
            const float t = float(i) / kRate;
            // The pitch drops quickly from 135 Hz to about 45 Hz. Summing the phase step by step
            // keeps the wave continuous while its frequency changes.
            phase += (45 + 90 * std::exp(-t * 30)) / kRate;
            loop.Add(start + i, std::sin(kTau * phase) * std::exp(-t * 12) * vel, 0);
        }
    } else if (kind == "snare") {
        float phase = 0;
        for (size_t i = 0; i < size_t(0.2f * kRate); ++i) {
            const float t = float(i) / kRate;
            phase += 185.0f / kRate;
            // The return value is ignored on purpose: the next line reads the band output that
            // this call leaves in the filter.
            svf.Run(rng.Signed(), 1900, 0.9f, kRate);
            const float s = svf.band * 1.6f * std::exp(-t * 18) + std::sin(kTau * phase) * 0.5f * std::exp(-t * 30);
            loop.Add(start + i, s * vel, -0.1f);
        }
    } else if (kind == "hat") {
        for (size_t i = 0; i < size_t(0.06f * kRate); ++i) {
            const float t = float(i) / kRate;
            loop.Add(start + i, hp.High(rng.Signed(), 7000, kRate) * std::exp(-t * 70) * vel, 0.25f);
        }
    } else if (kind == "tom") {
        float phase = 0;
        for (size_t i = 0; i < size_t(0.4f * kRate); ++i) {
            const float t = float(i) / kRate;
            phase += (90 + 40 * std::exp(-t * 10)) / kRate;
            loop.Add(start + i, std::sin(kTau * phase) * std::exp(-t * 6) * vel, 0.1f);
        }
    }
}

// Returns interleaved left and right samples. Tempo and bar count must be above zero, since one is
// a divisor and the other sets the loop length.
std::vector<int16_t> RenderTrack(const TrackSpec& spec) {
    const float beat = 60.0f / spec.tempo, bar = 4 * beat;
    Loop loop;
    // At tempo 120 a beat is 0.5 s and a bar 2 s, so 16 bars make 32 s or 1,024,000 frames.
    loop.n = size_t(spec.bars * bar * kRate);
    loop.l.assign(loop.n, 0.0f);
    loop.r.assign(loop.n, 0.0f);
    const std::vector<int> steps = ScaleSteps(spec.scale);
    auto degreePitch = [&](int deg, int octave) {  // degree 0-based, any integer
        // Division rounded down, so that degrees below the tonic land in the octave beneath: -1
        // gives octave -1 and step 6, -7 gives octave -1 and step 0, and 9 gives octave 1 and step
        // 2.
        const int o = deg >= 0 ? deg / 7 : -((6 - deg) / 7);
        const int d = deg - o * 7;
        return float(spec.key + 12 * (octave + o) + steps[size_t(d)]);
    };
    // Turns the 1-based chord of bar b into a 0-based degree, repeating the progression as needed.
    // With 1,6,4,5, bar 5 uses entry 1 and returns 5. An empty progression stays on the tonic.
    auto chordDegree = [&](int b) { return spec.prog.empty() ? 0 : spec.prog[size_t(b) % spec.prog.size()] - 1; };
    SynthRng rng(spec.seed);
    // Each Play call takes the next number as its seed, so adding or removing a note shifts the
    // seeds of those after it.
    uint32_t noteSeed = spec.seed * 1000;

    for (int b = 0; b < spec.bars; ++b) {
        const float t0 = b * bar;
        const int root = chordDegree(b);
        // Pad: the chord held for the bar.
        if (spec.pad != "none")
            for (int k = 0; k < 3; ++k)
                Play(loop, {t0, bar * 0.98f, degreePitch(root + 2 * k, -1), 0.11f, k == 0 ? 0.0f : (k == 1 ? -0.45f : 0.45f), spec.pad},
                     noteSeed++);
        // Bass.
        const float bassVel = 0.32f;
        auto bassNote = [&](float at, float dur, int deg, int octave) {
            Play(loop, {t0 + at, dur, degreePitch(deg, octave), bassVel, 0, spec.bass}, noteSeed++);
        };
        // The bass style goes with the drum setting: half notes on root and fifth for 0 and 1,
        // octave-jumping eighths for 2, sixteenths for 3, and quarter notes for 4 and any other
        // value.
        switch (spec.drums) {
            case 0:
            case 1:
                bassNote(0, bar * 0.48f, root, -2);
                bassNote(bar * 0.5f, bar * 0.45f, root + 4, -2);
                break;
            case 2:
                for (int k = 0; k < 8; ++k) bassNote(k * beat / 2, beat * 0.42f, root, k % 2 ? -1 : -2);
                break;
            case 3:
                for (int k = 0; k < 16; ++k) bassNote(k * beat / 4, beat * 0.22f, root + (k == 14 ? 4 : 0), -2);
                break;
            default:
                for (int k = 0; k < 4; ++k) bassNote(k * beat, beat * 0.8f, root + (k % 2 ? 4 : 0), -2);
                break;
        }
        // Drums on a grid of sixteenths.
        for (int s = 0; s < 16; ++s) {
            const float at = t0 + s * beat / 4;
            // Taken on every step, even a silent one, so that editing a drum pattern leaves the
            // seeds of later notes alone. Hits on the same step share it.
            const uint32_t ds = noteSeed++;
            switch (spec.drums) {
                case 1:
                    if (s == 0) Drum(loop, "kick", at, 0.4f, ds);
                    if (s == 8) Drum(loop, "tom", at, 0.25f, ds);
                    if (s % 4 == 2) Drum(loop, "hat", at, 0.06f, ds);
                    break;
                case 2:
                    if (s == 0 || s == 8 || s == 10) Drum(loop, "kick", at, 0.5f, ds);
                    if (s == 4 || s == 12) Drum(loop, "snare", at, 0.3f, ds);
                    if (s % 2 == 0) Drum(loop, "hat", at, s % 4 ? 0.05f : 0.08f, ds);
                    break;
                case 3:
                    if (s == 0 || s == 3 || s == 6 || s == 8 || s == 11 || s == 14) Drum(loop, "kick", at, 0.5f, ds);
                    if (s == 4 || s == 12) Drum(loop, "snare", at, 0.32f, ds);
                    Drum(loop, "hat", at, s % 2 ? 0.04f : 0.07f, ds);
                    break;
                case 4:
                    if (s == 0 || s == 8) Drum(loop, "kick", at, 0.5f, ds);
                    if (s % 2 == 0 || s == 3 || s == 11) Drum(loop, "snare", at, s % 4 == 0 ? 0.28f : 0.14f, ds);
                    if (s == 0 && b % 2 == 0) Drum(loop, "tom", at, 0.4f, ds);
                    break;
                default:
                    break;
            }
        }
        // Arpeggio over the chord.
        if (spec.arp > 0) {
            // Setting 1 plays eighths, any higher value sixteenths, which run through the
            // eight-entry pattern twice per bar.
            const int per = spec.arp == 1 ? 8 : 16;
            const std::string arpIn = spec.lead == "pluck" ? "bell" : "pluck";
            // Scale steps above the chord root: 0, 2 and 4 are the triad and 7 is the root an
            // octave up.
            const int pattern[8] = {0, 2, 4, 7, 4, 2, 0, 4};
            for (int k = 0; k < per; ++k)
                Play(loop, {t0 + k * bar / per, bar / per * 0.9f, degreePitch(root + pattern[k % 8], 0), 0.07f, 0.3f, arpIn},
                     noteSeed++);
        }
    }

    // Melody: two-bar motifs drawn once per four bars and repeated with
    // the chords of the bars they land on; strong beats take chord tones.
    if (spec.lead != "none") {
        // at and dur count beats from the start of the two-bar motif, 0 to 8. step is a scale
        // degree before it is fitted to a chord.
        struct MotifNote {
            float at, dur;
            int step;
            bool rest;
        };
        std::vector<MotifNote> motifs[2];
        for (int m = 0; m < 2; ++m) {
            float at = 0;
            int deg = 2 + int(rng.Next() * 3);
            // The small margin keeps a rounding error in at from adding a tiny extra note at the
            // end.
            while (at < 2 * 4 - 1e-3f) {
                // Density 1 gives notes of one beat and density 2 half a beat. Densities under 0.5
                // count as 0.5, which caps the basic length at two beats.
                float dur = 1.0f / std::max(0.5f, spec.density);
                const float r = rng.Next();
                if (r < 0.25f) dur *= 2;
                else if (r < 0.45f && dur > 0.3f) dur *= 0.5f;
                dur = std::min(dur, 8 - at);
                const float move = rng.Next();
                // A small random walk: one step up or down takes 0.3 of the range each, two steps
                // 0.15 each, and the last 0.1 repeats the note.
                deg += move < 0.3f ? 1 : move < 0.6f ? -1 : move < 0.75f ? 2 : move < 0.9f ? -2 : 0;
                deg = std::clamp(deg, 0, 11);
                motifs[m].push_back({at, dur, deg, rng.Next() < 0.1f});
                at += dur;
            }
        }
        for (int b = 0; b < spec.bars; b += 2) {
            // Every eight bars follow the order A A B A: the second motif is used only for bars 4
            // and 5 of each group.
            const std::vector<MotifNote>& motif = motifs[(b / 2) % 4 == 2 ? 1 : 0];
            for (size_t k = 0; k < motif.size(); ++k) {
                const MotifNote& mn = motif[k];
                const int bb = b + int(mn.at / 4);
                // With an odd number of bars, the second half of the last motif has no bar to land
                // in and is dropped.
                if (bb >= spec.bars) break;
                if (mn.rest) continue;
                int deg = mn.step;
                const float inBar = std::fmod(mn.at, 4.0f);
                if (std::fmod(inBar, 2.0f) < 1e-3f) {  // strong beat: nearest chord tone
                    const int root = chordDegree(bb);
                    int best = deg, bestD = 99;
                    for (int c = -7; c <= 14; ++c) {
                        // Lists root, third and fifth over several octaves: c = 4 gives root + 2 +
                        // 7. The nearest tone wins, so over root 0 a degree of 5 moves to 4 rather
                        // than 7. On a tie the first one found stays.
                        const int tone = root + 2 * (((c % 3) + 3) % 3) + 7 * (c / 3);
                        if (std::abs(tone - deg) < bestD) bestD = std::abs(tone - deg), best = tone;
                    }
                    deg = std::clamp(best, 0, 12);
                }
                // The loop's last note leads home to the tonic.
                const bool last = bb == spec.bars - 1 && k + 1 == motif.size();
                if (last) deg = 7;
                const float dur = mn.dur * beat * (last ? 1.0f : 0.92f);
                Play(loop, {b * bar + mn.at * beat, dur, degreePitch(deg, 0), 0.22f, 0, spec.lead}, noteSeed++);
            }
        }
    }

    // Reverb run twice around the loop, so that the tail of the end is heard at the start.
    Reverb rev(float(kRate), 0.5f + spec.reverb * 0.4f, 0.4f);
    std::vector<float> wetL(loop.n), wetR(loop.n);
    // The second pass overwrites the wet signal of the first, but begins with the echoes that the
    // first left in the reverb.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < loop.n; ++i) rev.Run(loop.l[i], loop.r[i], &wetL[i], &wetR[i]);
    std::vector<float> mixed(loop.n * 2);
    for (size_t i = 0; i < loop.n; ++i) {
        mixed[2 * i] = loop.l[i] + wetL[i] * spec.reverb * 0.6f;
        mixed[2 * i + 1] = loop.r[i] + wetR[i] * spec.reverb * 0.6f;
    }
    return ToPcm16(mixed, 0.8f);
}

}  // namespace

bool BuildMusic(DataContext& ctx, std::string* error) {
    std::string text;
    if (!ReadDataFile(ctx, "music.txt", &text)) {
        *error = "data/music.txt is missing";
        return false;
    }
    // Keyed by track name, so a later line for the same track replaces the earlier one.
    std::map<std::string, TrackSpec> specs;
    for (const KeyValues& kv : ParseKeyValueLines(text)) {
        TrackSpec s;
        s.name = Value(kv, "track");
        s.tempo = float(RealValue(kv, "tempo", 120));
        s.bars = IntValue(kv, "bars", 16);
        s.key = IntValue(kv, "key", 57);
        s.scale = Value(kv, "scale", "minor");
        s.prog = ParseInts(Value(kv, "prog", "1"));
        s.lead = Value(kv, "lead", "square");
        s.pad = Value(kv, "pad", "strings");
        s.bass = Value(kv, "bass", "tri");
        s.drums = IntValue(kv, "drums", 1);
        s.arp = IntValue(kv, "arp", 1);
        s.density = float(RealValue(kv, "density", 1));
        s.reverb = float(RealValue(kv, "reverb", 0.4));
        s.seed = uint32_t(IntValue(kv, "seed", 1));
        specs[s.name] = s;
    }
    // One slot per track, sized before any thread starts, so each thread can write its own without
    // a lock.
    std::vector<std::string> errors(kBgmTrackCount);
    std::vector<std::thread> workers;
    for (int i = 0; i < kBgmTrackCount; ++i) {
        const std::string entry = gBgmFileTable[i];
        // Drops the first six characters and the last four, the folder and the extension: a
        // 20-character entry leaves a 10-character track name.
        const std::string stem = entry.substr(6, entry.size() - 10);
        if (!specs.count(stem)) {
            *error = "data/music.txt has no track " + stem;
            return false;
        }
        // i, entry and stem are copied because they change or end with this turn of the loop. The
        // rest is shared by reference, specs is only read, and ctx.Put is called from several
        // threads at a time.
        workers.emplace_back([&, i, entry, stem] {
            const std::vector<int16_t> pcm = RenderTrack(specs.at(stem));
            std::vector<uint8_t> ogg;
            if (!EncodeOgg(pcm, 2, kRate, kQuality, uint32_t(5000 + i), &ogg, &errors[size_t(i)])) return;
            ctx.Put(entry, std::move(ogg));
        });
    }
    // The error slots may be read only after every thread has finished. The first one filled, in
    // table order, is reported.
    for (std::thread& t : workers) t.join();
    for (const std::string& e : errors)
        if (!e.empty()) {
            *error = e;
            return false;
        }
    return true;
}
