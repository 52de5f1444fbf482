// The search for dungeon files in a folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Dungeon files of a folder (gTextBuffer holds the folder with its separator).
class CDgFileSearch {
public:
    CDgFileSearch() = default;
    ~CDgFileSearch();
    int First();
    int Next();
    const char* Name() const;
    void Close();

private:
    std::vector<std::string> names_;
    size_t index_ = 0;
};
