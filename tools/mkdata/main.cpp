// mkdata DATA_DIR UNIFONT_DIR OUT_DIR [--dump DIR]
//
// Builds OUT_DIR/dataf.le7 and OUT_DIR/data2.le7: every entry of
// DATA_DIR/manifest.txt, drawn, converted or synthesised from the sources in
// DATA_DIR and the Unifont glyphs in UNIFONT_DIR, written with the project's
// own format writers. Prints each archive's size and entry count. With
// --dump every generated entry is also written to DIR as a loose file, to
// look at them.
//
// mkdata --dungeons DATA_DIR OUT_DIR builds only the story dungeons, as loose
// DG files in OUT_DIR, to try out a change of their sources; mkdata --one
// SOURCE INDEX OUT.DG builds one source as the story dungeon of that 0-based
// index.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/le7_writer.h"
#include "graphics/v12_format.h"
#include "tools/mkdata/manifest.h"
#include "tools/mkdata/mkdata.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "mkdata: %s\n", message.c_str());
    return 1;
}

// Runs generators one after another; the first failure is kept.
struct Stage {
    bool (*fn)(DataContext&, std::string*);
    const char* name;
};
bool RunStages(DataContext& ctx, const std::vector<Stage>& stages, std::string* error) {
    for (const Stage& s : stages) {
        std::string e;
        if (!s.fn(ctx, &e)) {
            *error = std::string(s.name) + ": " + e;
            return false;
        }
    }
    return true;
}

bool Compressible(const std::string& entry) {
    const std::string tail = entry.size() >= 4 ? entry.substr(entry.size() - 4) : entry;
    return tail != ".ogg";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--one") {
        std::ifstream in(argv[2], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const int index = std::atoi(argv[3]);
        std::vector<uint8_t> file;
        std::string error;
        if (!in || index < 0 || index >= 34) return Fail(std::string("cannot read ") + argv[2]);
        if (!BuildStoryDungeon(text, index, &file, &error)) return Fail(std::string(argv[2]) + ": " + error);
        std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        return out ? 0 : Fail(std::string("cannot write ") + argv[4]);
    }
    if (argc == 4 && std::string(argv[1]) == "--dungeons") {
        DataContext ctx;
        ctx.dataDir = argv[2];
        std::string error;
        if (!BuildStoryDungeons(ctx, &error)) return Fail(error);
        for (const auto& [name, bytes] : ctx.entries) {
            const std::string path = std::string(argv[3]) + "/" + name.substr(6);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) return Fail("cannot write " + path);
        }
        return 0;
    }
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--dump"))
        return Fail("usage: mkdata DATA_DIR UNIFONT_DIR OUT_DIR [--dump DIR]");
    DataContext ctx;
    ctx.dataDir = argv[1];
    const std::string outDir = argv[3];
    std::string error;
    std::vector<ManifestLine> lines;
    if (!ReadManifestFile(ctx.dataDir + "/manifest.txt", &lines, &error)) return Fail(error);
    if (!ctx.font.Load(argv[2], &error)) return Fail(error);

    // Sound and music are independent of the pictures and take the longest:
    // they run beside the art. The story dungeons, the only stage that uses
    // the game's dungeon state and generator, run beside them too.
    std::string soundError, musicError, artError, dungeonError;
    bool soundOk = true, musicOk = true, dungeonOk = true;
    std::thread dungeons(
        [&] { dungeonOk = RunStages(ctx, {{BuildStoryDungeons, "story dungeons"}}, &dungeonError); });
    std::thread music([&] { musicOk = RunStages(ctx, {{BuildMusic, "music"}}, &musicError); });
    std::thread sound([&] { soundOk = RunStages(ctx, {{BuildSoundEffects, "sounds"}}, &soundError); });
    const bool artOk = RunStages(ctx,
                                 {{BuildVersionStamp, "version"},
                                  {BuildFonts, "fonts"},
                                  {BuildTileSheets, "tiles"},
                                  {BuildCharacterSheet, "characters"},
                                  {BuildTrapSheet, "traps"},
                                  {BuildEffectSheet, "effects"},
                                  {BuildMainSheet, "main sheet"},
                                  {BuildInterfaceSheets, "interface sheets"},
                                  {BuildPictures, "pictures"}},
                                 &artError);
    music.join();
    sound.join();
    dungeons.join();
    if (argc == 6)
        for (const auto& [name, bytes] : ctx.entries) {
            std::ofstream out(std::string(argv[5]) + "/" + name.substr(6), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
    if (!artOk) return Fail(artError);
    if (!soundOk) return Fail(soundError);
    if (!musicOk) return Fail(musicError);
    if (!dungeonOk) return Fail(dungeonError);

    // The manifest and the generated entries must name the same set, and
    // every sheet must hold the cells the manifest names.
    const std::vector<ManifestEntry> wanted = ManifestEntries(lines);
    std::set<std::string> listed;
    for (const ManifestEntry& e : wanted) {
        listed.insert(e.entry);
        auto it = ctx.entries.find(e.entry);
        if (it == ctx.entries.end()) return Fail("no generator made " + e.entry);
        if (e.kind == "sheet") {
            const std::vector<uint8_t>& b = it->second;
            const int count = b.size() >= 8 ? v12::Get16(&b[6]) : 0;
            if (!e.cells.empty() && e.cells.back() >= count)
                return Fail(e.entry + " has " + std::to_string(count) + " cells, the manifest names cell " +
                            std::to_string(e.cells.back()));
        }
    }
    for (const auto& [name, bytes] : ctx.entries)
        if (!listed.count(name)) return Fail(name + " is made but not in the manifest");

    Le7WriterDir roots[2];
    roots[0].name = "DATAF";
    roots[1].name = "Data2";
    size_t counts[2] = {0, 0};
    for (const ManifestEntry& e : wanted) {
        const int a = e.archive == "dataf" ? 0 : 1;
        Le7WriterFile f;
        f.name = e.entry.substr(6);
        f.data = std::move(ctx.entries[e.entry]);
        f.pack = Compressible(e.entry) ? Le7Pack::kSmaller : Le7Pack::kStored;
        roots[a].files.push_back(std::move(f));
        ++counts[a];
    }
    const char* const names[2] = {"dataf.le7", "data2.le7"};
    for (int a = 0; a < 2; ++a) {
        std::vector<uint8_t> bytes;
        if (BuildLe7Archive(roots[a], &bytes, &error) != 0) return Fail(std::string(names[a]) + ": " + error);
        // Written beside the old archive and renamed over it, so that a failed
        // run never leaves half an archive behind.
        const std::string path = outDir + "/" + names[a], temp = path + ".part";
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        std::error_code ec;
        if (!out || (std::filesystem::rename(temp, path, ec), ec)) {
            std::filesystem::remove(temp, ec);
            return Fail("cannot write " + path);
        }
        std::printf("mkdata: %s  %zu entries  %.2f MB\n", names[a], counts[a], bytes.size() / 1048576.0);
    }
    return 0;
}
