// The search for dungeon files in a folder.
#include "engine/base/dg_file_search.h"

#include "engine/base/text.h"
#include "platform/files.h"

CDgFileSearch::~CDgFileSearch() { Close(); }

static bool CollectName(const char* name, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(name);
    return true;
}

int CDgFileSearch::First() {
    Close();
    PlatListFiles(gTextBuffer, ".dg", CollectName, &names_);
    // Names come sorted, so the leading-dot names the search skips come first.
    size_t skip = 0;
    while (skip < names_.size() && names_[skip][0] == '.') ++skip;
    names_.erase(names_.begin(), names_.begin() + long(skip));
    return names_.empty() ? -1 : 0;
}

int CDgFileSearch::Next() {
    if (index_ + 1 >= names_.size()) return 0;
    ++index_;
    return 1;
}

const char* CDgFileSearch::Name() const { return index_ < names_.size() ? names_[index_].c_str() : ""; }

void CDgFileSearch::Close() {
    names_.clear();
    index_ = 0;
}
