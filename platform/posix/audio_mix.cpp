// Voice conversion and mixing shared by the audio backends.
#include "platform/posix/audio_mix.h"

#include <cstdlib>
#include <cstring>

namespace {

// A converted voice holds at most this many frames (256 MB, about 25 minutes at 44.1 kHz).
constexpr uint64_t kMaxFrames = uint64_t(1) << 26;

// Reads one channel of one source frame as a signed 16-bit value. 8-bit samples are unsigned with
// silence at 128, so 0 gives -32768, 128 gives 0 and 255 gives 32512. 16-bit samples are put
// together low byte first, so the alignment of pcm does not matter. Neither frame nor channel is
// checked here; MixConvert keeps both in range.
int32_t SourceSample(const uint8_t* pcm, const PlatWaveFormat& f, uint32_t frame, int channel) {
    if (f.bitsPerSample == 8) return (int32_t(pcm[size_t(frame) * f.blockAlign + channel]) - 128) * 256;
    const uint8_t* p = pcm + size_t(frame) * f.blockAlign + size_t(channel) * 2;
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

}  // namespace

// The exact blockAlign keeps SourceSample inside its frame (16-bit stereo: 2 * 16 / 8 = 4), and
// with the lower rate limit it keeps the divisions in MixConvert away from zero.
bool MixFormatAccepted(const PlatWaveFormat& f) {
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.blockAlign == f.channels * f.bitsPerSample / 8 &&
           f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

bool MixConvert(const PlatWaveFormat& f, const void* pcm, uint32_t size, int rate, int16_t** out,
                uint32_t* count) {
    *out = nullptr;
    *count = 0;
    if (!MixFormatAccepted(f) || rate <= 0 || (size > 0 && !pcm)) return false;
    const auto* src = static_cast<const uint8_t*>(pcm);
    // Bytes of an incomplete last frame are dropped: 10 bytes in 4-byte frames give 2.
    uint32_t inFrames = size / f.blockAlign;
    if (inFrames == 0) return true;
    uint64_t outFrames = uint64_t(inFrames) * uint64_t(rate) / f.samplesPerSec;
    // A very short sound keeps one frame, since MixVoices stops a voice that has none.
    if (outFrames == 0) outFrames = 1;
    if (outFrames > kMaxFrames) return false;
    auto* dst = static_cast<int16_t*>(malloc(size_t(outFrames) * 4));
    if (!dst) return false;
    bool same = f.samplesPerSec == uint32_t(rate);
    for (uint64_t i = 0; i < outFrames; ++i) {
        uint32_t idx;
        int32_t frac;
        if (same) {
            idx = uint32_t(i);
            frac = 0;
        } else {
            // Source position in 16.16 fixed point.
            uint64_t p = i * f.samplesPerSec * 65536 / uint64_t(rate);
            // From 22050 to 44100 Hz, output frame 3 has p = 98304: source frame 1 and fraction
            // 32768, halfway to frame 2. The product stays below 2^60, as i is under 2^26 and the
            // source rate under 2^18.
            idx = uint32_t(p >> 16);
            frac = int32_t(p & 0xFFFF);
        }
        if (idx >= inFrames) idx = inFrames - 1;
        // The last frame is its own neighbour, so nothing is read past the end.
        uint32_t next = idx + 1 < inFrames ? idx + 1 : idx;
        for (int ch = 0; ch < 2; ++ch) {
            int sc = f.channels == 1 ? 0 : ch;
            int32_t a = SourceSample(src, f, idx, sc);
            int32_t v = a;
            // The step between neighbours (up to 65535) times the fraction
            // (up to 65535) needs more than 31 bits.
            if (frac) v = a + int32_t((int64_t(SourceSample(src, f, next, sc) - a) * frac) >> 16);
            dst[i * 2 + ch] = int16_t(v);
        }
    }
    *out = dst;
    *count = uint32_t(outFrames);
    return true;
}

void MixVoices(MixVoice* voices, int voiceCount, int16_t* out, uint32_t frames) {
    constexpr uint32_t kChunk = 512;
    int32_t acc[kChunk * 2];
    while (frames > 0) {
        uint32_t n = frames < kChunk ? frames : kChunk;
        memset(acc, 0, sizeof(int32_t) * n * 2);
        for (int v = 0; v < voiceCount; ++v) {
            MixVoice& voice = voices[v];
            if (!voice.playing) continue;
            // An empty voice must not reach the loop below: looping, it would take 0 frames each
            // time and never finish.
            if (!voice.present || voice.count == 0) {
                voice.playing = false;
                voice.pos = 0;
                continue;
            }
            uint32_t done = 0;
            while (done < n && voice.playing) {
                if (voice.pos >= voice.count) {
                    voice.pos = 0;
                    if (!voice.loop) {
                        voice.playing = false;
                        break;
                    }
                }
                // A looping voice of 300 frames fills a chunk of 512 with 300 and then 212 frames,
                // and goes on from 212 next time.
                uint32_t take = voice.count - voice.pos;
                if (take > n - done) take = n - done;
                const int16_t* s = voice.frames + size_t(voice.pos) * 2;
                for (uint32_t i = 0; i < take * 2; ++i) acc[done * 2 + i] += s[i];
                done += take;
                voice.pos += take;
            }
            // A voice played once that ended exactly here stops now, back at its start.
            if (voice.playing && !voice.loop && voice.pos >= voice.count) {
                voice.pos = 0;
                voice.playing = false;
            }
        }
        for (uint32_t i = 0; i < n * 2; ++i) {
            // Clamping waits for the full sum: 30000 + 10000 - 15000 gives 25000, although the sum
            // passed the limit on the way.
            int32_t s = acc[i];
            out[i] = int16_t(s > 32767 ? 32767 : (s < -32768 ? -32768 : s));
        }
        out += n * 2;
        frames -= n;
    }
}
