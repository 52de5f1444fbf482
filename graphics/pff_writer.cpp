// .pff advance table writer.
#include "graphics/pff_writer.h"

#include "engine/base/files.h"
#include "graphics/bitmap_font.h"

// The table is indexed by character code and has the same layout in memory as in the file, so
// encoding and writing pass its bytes on unconverted. The returned byte count lets a caller step
// through a text.
int32_t SetPffAdvance(PffTable& table, const char* character, uint8_t advance) {
    if (!character || !*character) return 0;
    const TextChar ch = TextCharAt(character);
    table.advance[ch.code] = advance;
    return ch.length;
}

std::vector<uint8_t> EncodePff(const PffTable& table) {
    return std::vector<uint8_t>(table.advance, table.advance + sizeof(table.advance));
}

int32_t WritePffFile(const char* path, const PffTable& table) {
    return WriteFileAtomic(path, table.advance, sizeof(table.advance)) == 0 ? 0 : -1;
}
