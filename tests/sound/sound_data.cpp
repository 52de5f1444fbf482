// Builders of WAV and Ogg Vorbis test data.
#include "tests/sound/sound_data.h"

#include "engine/base/memory.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace sound_test {

// Builds sound files in memory for the tests: little-endian fields are appended to a byte vector,
// bodies are wrapped into chunks, and chunks into a RIFF file. The Ogg side runs libvorbis over
// interleaved samples and collects the resulting pages. The remaining helpers make tones, copy
// bytes into MemAlloc blocks, compute expected volume scaling and write files.
void Put16(Bytes* b, uint32_t v) {
    b->push_back(uint8_t(v));
    b->push_back(uint8_t(v >> 8));
}

// Low half first. Put16 keeps only the low 16 bits of its argument, so v needs no masking.
void Put32(Bytes* b, uint32_t v) {
    Put16(b, v);
    Put16(b, v >> 16);
}

Bytes Le16Samples(const std::vector<int16_t>& samples) {
    Bytes b;
    for (int16_t s : samples) Put16(&b, uint16_t(s));
    return b;
}

// The inverse of Le16Samples. An odd last byte is dropped: 5 bytes give 2 samples.
std::vector<int16_t> Samples16(const uint8_t* data, uint32_t bytes) {
    std::vector<int16_t> s;
    for (uint32_t i = 0; i + 1 < bytes; i += 2) s.push_back(int16_t(uint16_t(data[i] | (data[i + 1] << 8))));
    return s;
}

Bytes FmtBody(const WavFormat& f, const Bytes& extra) {
    Bytes b;
    // 16-bit stereo at 44100 gives a block of 4 and 176400 bytes per second.
    uint16_t block = uint16_t(f.channels * f.bits / 8);
    Put16(&b, f.tag);
    Put16(&b, f.channels);
    Put32(&b, f.rate);
    Put32(&b, f.rate * block);
    Put16(&b, block);
    Put16(&b, f.bits);
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

// Writes the length as given, without comparing it with the body, so a test can build a chunk that
// claims more or less than it holds.
Bytes ChunkWithLength(const char* id, uint32_t length, const Bytes& body) {
    Bytes b(id, id + 4);
    Put32(&b, length);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Chunk(const char* id, const Bytes& body, bool pad) {
    Bytes b = ChunkWithLength(id, uint32_t(body.size()), body);
    // The pad byte is added after the length was written, so the length does not count it.
    if (pad && (body.size() & 1)) b.push_back(0);
    return b;
}

Bytes Riff(const char* form, const std::vector<Bytes>& chunks) {
    // The form type belongs to the content, so its 4 bytes count in the RIFF length.
    Bytes content(form, form + 4);
    for (const auto& c : chunks) content.insert(content.end(), c.begin(), c.end());
    return ChunkWithLength("RIFF", uint32_t(content.size()), content);
}

Bytes Wav16(const std::vector<int16_t>& samples, const WavFormat& f) {
    return Riff("WAVE", {Chunk("fmt ", FmtBody(f)), Chunk("data", Le16Samples(samples))});
}

Bytes Wav8(const Bytes& samples, uint16_t channels, uint32_t rate) {
    WavFormat f;
    f.channels = channels;
    f.rate = rate;
    f.bits = 8;
    return Riff("WAVE", {Chunk("fmt ", FmtBody(f)), Chunk("data", samples)});
}

// Returns an empty vector when the encoder refuses the channel count or rate.
Bytes EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate, int serial) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_page og;
    ogg_packet op;
    auto emit = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    // The three Vorbis headers must come first. The flush after them forces their pages out, so
    // audio data starts on a fresh page.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    while (ogg_stream_flush(&os, &og)) emit(og);

    size_t frames = samples.size() / size_t(channels);
    size_t done = 0;
    bool fed = false;
    for (;;) {
        if (!fed) {
            if (done < frames) {
                // Feeds at most 1024 frames at a time: 4410 frames go in as four full pieces and
                // one of 314.
                int n = int(frames - done < 1024 ? frames - done : 1024);
                float** buf = vorbis_analysis_buffer(&vd, n);
                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < channels; ++c)
                        buf[c][i] = float(samples[(done + size_t(i)) * size_t(channels) + size_t(c)]) / 32768.0f;
                vorbis_analysis_wrote(&vd, n);
                done += size_t(n);
            } else {
                // Zero frames tells the encoder that the input has ended. The loop below must
                // still run once more to collect what it holds back, so the exit comes after it.
                vorbis_analysis_wrote(&vd, 0);
                fed = true;
            }
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) emit(og);
            }
        }
        if (fed) break;
    }
    while (ogg_stream_flush(&os, &og)) emit(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The channel number is added to the phase, in radians, so the channels of a stereo tone differ.
std::vector<int16_t> Tone(int frames, int channels, double peak, double cyclesPerFrame) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s.push_back(int16_t(std::lround(peak * std::sin(2.0 * M_PI * cyclesPerFrame * i + c))));
    return s;
}

uint8_t* Block(const Bytes& b) {
    auto* p = static_cast<uint8_t*>(MemAlloc(b.size()));
    if (!b.empty()) memcpy(p, b.data(), b.size());
    return p;
}

// Works in 64 bits and divides before limiting: 1000 at 84 gives 840, and -5 at 50 gives -2.
int16_t ScaleOnce(int16_t s, uint32_t volume) {
    int64_t v = int64_t(s) * int64_t(volume) / 100;
    if (v > 32766) v = 32766;
    if (v < -32767) v = -32767;
    return int16_t(v);
}

bool WriteFile(const std::string& path, const Bytes& b) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = b.empty() || fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that the file is closed even after a short write.
    return fclose(f) == 0 && ok;
}

}  // namespace sound_test
