// The builder's shared state: the generated entries and the data/ sources.
#include <fstream>

#include "tools/mkdata/mkdata.h"

void DataContext::Put(const std::string& entry, std::vector<uint8_t> bytes) {
    // Put and Has share this lock, so threads may call them together; a repeated name replaces the
    // earlier bytes.
    std::lock_guard<std::mutex> hold(lock);
    entries[entry] = std::move(bytes);
}

bool DataContext::Has(const std::string& entry) const {
    std::lock_guard<std::mutex> hold(lock);
    return entries.count(entry) != 0;
}

bool ReadDataFile(const DataContext& ctx, const std::string& name, std::string* out) {
    // Binary mode keeps line ends unchanged. out is untouched when the file cannot be opened.
    std::ifstream in(ctx.dataDir + "/" + name, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
