// WAV parsing, Ogg Vorbis decoding from memory, and loading into slots.
#include "sound/wave_loader.h"

#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "sound/slots.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

namespace {

// The longest decoded Ogg sound accepted: 256 MB of PCM (about 25 minutes of
// 44.1 kHz stereo). Longer estimates come from damaged streams.
constexpr double kMaxOggPcmBytes = double(256u << 20);
constexpr uint32_t kWavHeaderSize = 46;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}
bool IsId(const uint8_t* p, const char* id) { return memcmp(p, id, 4) == 0; }

// Offset of the chunk after the one at pos (its content padded to an even
// length), or end + 1 when that lies beyond end.
uint64_t NextChunk(uint64_t pos, uint32_t length) { return pos + 8 + uint64_t(length) + (length & 1); }

int FailLoad(uint8_t* image, uint8_t* format, uint8_t* pcm) {
    MemFree(pcm);
    MemFree(format);
    MemFree(image);
    return -1;
}

}  // namespace

bool FindWaveChunks(const uint8_t* image, uint32_t size, WaveChunks* out) {
    if (!image) return false;
    // The first RIFF chunk of form type "WAVE" among the chunks of the image.
    uint64_t pos = 0;
    uint64_t riffStart = 0, riffEnd = 0;
    bool found = false;
    while (pos + 8 <= size) {
        uint32_t length = Le32(image + pos + 4);
        if (IsId(image + pos, "RIFF") && length >= 4 && pos + 12 <= size && IsId(image + pos + 8, "WAVE")) {
            riffStart = pos + 12;
            // A RIFF length past the image (a cut file) is bounded by the image.
            riffEnd = pos + 8 + uint64_t(length);
            if (riffEnd > size) riffEnd = size;
            found = true;
            break;
        }
        pos = NextChunk(pos, length);
    }
    if (!found) return false;

    // Its "fmt " chunk, then the "data" chunk that follows it.
    pos = riffStart;
    bool haveFormat = false;
    while (pos + 8 <= riffEnd) {
        uint32_t length = Le32(image + pos + 4);
        if (IsId(image + pos, "fmt ")) {
            if (length < 16 || pos + 8 + uint64_t(length) > riffEnd) return false;
            out->formatOffset = uint32_t(pos + 8);
            out->formatSize = length;
            pos = NextChunk(pos, length);
            haveFormat = true;
            break;
        }
        pos = NextChunk(pos, length);
    }
    if (!haveFormat) return false;
    while (pos + 8 <= riffEnd) {
        uint32_t length = Le32(image + pos + 4);
        if (IsId(image + pos, "data")) {
            out->dataOffset = uint32_t(pos + 8);
            out->dataSize = length;
            return true;
        }
        pos = NextChunk(pos, length);
    }
    return false;
}

void ScaleSamples16(uint8_t* data, uint32_t bytes, uint32_t volume) {
    if (volume == 100) return;
    for (uint32_t i = 0; i + 1 < bytes; i += 2) {
        int64_t s = int16_t(Le16(data + i));
        int64_t v = s * int64_t(volume) / 100;
        if (v > 32766) v = 32766;
        if (v < -32767) v = -32767;
        Put16(data + i, uint32_t(uint16_t(int16_t(v))));
    }
}

int LoadWaveToSlot(int slot, uint8_t* image, uint32_t size) {
    if (!(gSoundFlags & kSoundDeviceUsable)) {
        MemFree(image);
        return 0;
    }
    if (uint32_t(slot) >= uint32_t(kSoundSlotCount) || !image || size == 0) return FailLoad(image, nullptr, nullptr);
    WaveChunks chunks;
    if (!FindWaveChunks(image, size, &chunks)) return FailLoad(image, nullptr, nullptr);

    auto* format = static_cast<uint8_t*>(MemAlloc(chunks.formatSize));
    if (!format) {
        gErrorFlags |= 1;
        return FailLoad(image, nullptr, nullptr);
    }
    memcpy(format, image + chunks.formatOffset, chunks.formatSize);
    if (Le16(format) == 2) return FailLoad(image, format, nullptr);  // Microsoft ADPCM is not played
    // A data chunk that declares more than the image holds is refused before
    // anything is allocated, scaled or copied for it.
    if (chunks.dataSize > size - chunks.dataOffset) return FailLoad(image, format, nullptr);

    auto* pcm = static_cast<uint8_t*>(MemAlloc(chunks.dataSize ? chunks.dataSize : 1));
    if (!pcm) {
        gErrorFlags |= 1;
        return FailLoad(image, format, nullptr);
    }
    if (Le16(format + 14) == 16) ScaleSamples16(image + chunks.dataOffset, chunks.dataSize, gLoadVolume);
    memcpy(pcm, image + chunks.dataOffset, chunks.dataSize);
    MemFree(image);
    gWaveSlots[slot].Assign(format, chunks.formatSize, pcm, chunks.dataSize);
    return CreateSlotBuffer(slot) == 255 ? -1 : 0;
}

size_t OggMemRead(void* dest, size_t elementSize, size_t count, void* source) {
    auto* s = static_cast<OggMemSource*>(source);
    if (elementSize == 0 || s->pos >= s->size) return 0;
    size_t left = s->size - s->pos;
    size_t bytes = count > left / elementSize + 1 ? left : elementSize * count;
    if (bytes > left) bytes = left;
    if (bytes == 0) return 0;
    memcpy(dest, s->data + s->pos, bytes);
    s->pos += uint32_t(bytes);
    return bytes / elementSize;
}

int OggMemSeek(void* source, int64_t offset, int origin) {
    auto* s = static_cast<OggMemSource*>(source);
    uint32_t off = uint32_t(uint64_t(offset));
    uint32_t pos;
    switch (origin) {
        case 0: pos = off; break;
        case 1: pos = s->pos + off; break;
        case 2: pos = s->size + off; break;
        default: return 0;
    }
    s->pos = pos > s->size ? s->size : pos;
    return 0;
}

int OggMemClose(void*) { return 0; }

long OggMemTell(void* source) { return long(static_cast<OggMemSource*>(source)->pos); }

uint32_t OggImageToWav(int slot, uint8_t* image, uint32_t size) {
    OggMemSource source;
    source.data = image;
    source.size = image ? size : 0;
    ov_callbacks callbacks = {OggMemRead, OggMemSeek, OggMemClose, OggMemTell};
    OggVorbis_File vf;
    memset(&vf, 0, sizeof vf);
    vorbis_info* info = nullptr;
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) == 0) info = ov_info(&vf, -1);
    if (!info || info->channels <= 0 || info->channels > 0xFFFF || info->rate <= 0 || info->rate > 0x7FFFFFFF) {
        ov_clear(&vf);
        MemFree(image);
        return 0;
    }
    uint32_t channels = uint32_t(info->channels);
    uint32_t rate = uint32_t(info->rate);
    // The PCM estimate from the stream's length; a stream that cannot tell its
    // length, or claims an absurd one, is refused.
    double seconds = ov_time_total(&vf, -1);
    double estimate = std::ceil(seconds * (double(channels) * double(rate)) * 2.0);
    if (!(seconds >= 0.0) || !(estimate <= kMaxOggPcmBytes)) {
        ov_clear(&vf);
        MemFree(image);
        return 0;
    }
    uint32_t room = uint32_t(estimate);
    auto* wav = static_cast<uint8_t*>(MemAlloc(size_t(room) + kWavHeaderSize));
    if (!wav) {
        ov_clear(&vf);
        MemFree(image);
        return 0;
    }
    // Decode straight into the image; each call gets exactly the room left,
    // so a stream longer than its estimate ends the load, never the buffer.
    uint32_t bytes = 0;
    for (;;) {
        int bitstream = 0;
        long n = ov_read(&vf, reinterpret_cast<char*>(wav + kWavHeaderSize + bytes), int(room - bytes), 0, 2, 1,
                         &bitstream);
        if (n == 0) break;
        if (n < 0) {
            MemFree(wav);
            ov_clear(&vf);
            MemFree(image);
            return 0;
        }
        bytes += uint32_t(n);
    }
    memcpy(wav, "RIFF", 4);
    Put32(wav + 4, bytes + 38);
    memcpy(wav + 8, "WAVEfmt ", 8);
    Put32(wav + 16, 18);
    Put16(wav + 20, 1);
    Put16(wav + 22, channels);
    Put32(wav + 24, rate);
    Put32(wav + 28, channels * rate * 2);
    Put16(wav + 32, channels * 2);
    Put16(wav + 34, 16);
    Put16(wav + 36, 18);
    memcpy(wav + 38, "data", 4);
    Put32(wav + 42, bytes);
    ov_clear(&vf);
    MemFree(image);
    ScaleSamples16(wav + kWavHeaderSize, bytes, gLoadVolume);
    if (LoadWaveToSlot(slot, wav, bytes + kWavHeaderSize) == -1) return 0;
    return bytes + kWavHeaderSize;
}

namespace {

// The whole file into a new block: nullptr when it cannot be opened or read.
uint8_t* ReadWholeFile(const char* path, uint32_t* size) {
    CWinFile file;
    if (file.Open(path, CWinFile::kRead) != 0) return nullptr;
    uint32_t n = file.Size();
    auto* block = static_cast<uint8_t*>(MemAlloc(n));
    if (!block) return nullptr;
    if (n > 0 && !file.Read(block, n)) {
        MemFree(block);
        return nullptr;
    }
    *size = n;
    return block;
}

}  // namespace

int LoadSoundFile(int slot, const char* name, const char* archive) {
    if (uint32_t(slot) >= uint32_t(kSoundSlotCount)) return -1;
    bool fromArchive = archive && *archive;
    bool openedHere = false;
    if (fromArchive && !gArchive.IsOpen()) {
        if (OpenDataArchive(archive, true) != 0) return -1;
        openedHere = true;
    }
    uint8_t* image = nullptr;
    uint32_t size = 0;
    if (fromArchive) {
        image = LoadArchiveFile(name, &size);
        if (image == kArchiveAbsent) image = nullptr;
    } else {
        image = ReadWholeFile(DataPath(name), &size);
    }
    int result = -1;
    if (image) {
        size_t length = strlen(name);
        char last = length ? name[length - 1] : 0;
        if (last == 'g' || last == 'G')
            result = OggImageToWav(slot, image, size) > 0 ? 0 : -1;
        else
            result = LoadWaveToSlot(slot, image, size);
    }
    if (openedHere) CloseDataArchive();
    return result;
}
