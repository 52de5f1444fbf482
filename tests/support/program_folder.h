// A temporary program folder for tests that start the game or touch its files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/le7_writer.h"
#include "platform/headless/headless.h"

namespace testing_support {

class ProgramFolder {
public:
    ProgramFolder() {
        char tmpl[] = "/tmp/morvane2-test-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    ~ProgramFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& Dir() const { return dir_; }
    // The program's file name inside the folder, as the headless machine reports it.
    std::string ProgramPath() const { return dir_ + "/morvane2"; }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::filesystem::path p = std::filesystem::path(dir_) / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // The sheets the start-up loads, each an empty sheet (no palettes, no cells).
    static const std::vector<std::string>& BaseSheets() {
        static const std::vector<std::string> names = {
            "font_alf00.v12", "font_alf01.v12", "font_alf02.v12", "font_alf03.v12", "font_alf04.v12",
            "font_alf05.v12", "font_num.v12",   "font_kana.v12",  "FONT_PLUM3.V12", "curs.v12",
            "mes_box.v12",    "trap.v12",       "effect.v12"};
        return names;
    }
    // The smallest "dt/dataf.le7" the start-up accepts: the version stamp and empty base sheets.
    void WriteDataArchive() const {
        Le7WriterDir root;
        root.name = "DATAF";
        Le7WriterFile stamp;
        stamp.name = "ver.txt";
        stamp.data = {'1', '7', '0', ' ', '2', '\r', '\n'};
        root.files.push_back(stamp);
        for (const std::string& name : BaseSheets()) {
            Le7WriterFile sheet;
            sheet.name = name;
            sheet.data.assign(8, 0);
            root.files.push_back(sheet);
        }
        Le7WriterFile advances;  // the bitmap font's advance table, all 0
        advances.name = "pf_PLUM3.pff";
        advances.data.assign(65536, 0);
        root.files.push_back(advances);
        std::vector<uint8_t> bytes;
        std::string error;
        if (BuildLe7Archive(root, &bytes, &error) == 0) Write("dt/dataf.le7", std::string(bytes.begin(), bytes.end()));
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(std::filesystem::path(dir_) / relative); }
    std::string Read(const std::string& relative) const {
        std::ifstream in(std::filesystem::path(dir_) / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string dir_;
};

}  // namespace testing_support
