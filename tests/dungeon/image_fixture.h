// A program folder with a data archive holding the dungeon tile sheets (and
// any story dungeons a test adds), a fresh headless machine, a new game, and
// the game's stored state put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/actors.h"
#include "dungeon/dungeon_image.h"
#include "dungeon/saved_state.h"
#include "engine/base/archive.h"
#include "engine/base/files.h"
#include "engine/base/le7_writer.h"
#include "engine/base/memory.h"
#include "platform/headless/headless.h"
#include "shell/save_block.h"
#include "tests/support/game_state.h"
#include "tests/support/program_folder.h"

namespace dungeon_test {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A small dungeon: a dug corridor, a chest, a monster, two invaders with programs.
inline void SetSampleDungeon() {
    ResetSaveData();
    std::strcpy(gPlayerName, "Author");
    gPlayerId = 777;
    std::strcpy(gDungeonName, "My Lair");
    gDungeonType = 1;
    gGhost = 321;
    gZombieStock = 4;
    gHumanTotal = 7;  // the block's count wins on load
    for (int x = 3; x < 9; ++x) CellAt(x, 5).ground = 2;
    CellAt(8, 5).trapKind = 14;
    CellAt(8, 5).trapParam = 6;
    CellAt(4, 5).occupants[0] = 2;
    CellAt(4, 5).occupantCount = 1;
    Actor& m = ActorAt(2);
    m.index = 2;
    m.kind = 3;
    m.level = 2;
    m.x = 72.0f;
    m.y = 88.0f;
    m.direction = 6;
    gActorEnd = 3;
    Actor& q = Queen();
    q.x = 56.0f;
    q.y = 88.0f;
    q.direction = 2;
    q.level = 4;
    q.item = 1;
    gHumanBlock.count = 2;
    gHumanBlock.rows[0] = {12, 3, 1, 0, 2, 1, {}};
    gHumanBlock.rows[1] = {25, 30, 9, 27, 30, 2, {}};
    std::strcpy(gHumanBlock.scripts[1].text, "CM\r\n");
    std::strcpy(gHumanBlock.scripts[2].text, "RA 1\r\n");
    gHumanBlock.timeLimit = 3000;
}

class DungeonImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::Reset();
        CloseDataArchive();
        std::string dir = folder_.Dir() + "/";
        std::strcpy(gExeDir, dir.c_str());
        gOptions.flags = kDefaultOptionFlags;  // save slot 0: "dg1_NN.DG"
        WriteArchive();
        SetSampleDungeon();
    }
    void TearDown() override { CloseDataArchive(); }

    // dt/dataf.le7 with the three dungeon tile sheets and the story dungeons added.
    void WriteArchive() {
        Le7WriterDir root;
        root.name = "DATAF";
        for (const char* sheet : {"DG01.V12", "DG02.V12", "DG03.V12"}) root.files.push_back({sheet, Bytes(8, 0)});
        for (const auto& [name, bytes] : story_) root.files.push_back({name, bytes});
        Bytes out;
        std::string error;
        ASSERT_EQ(BuildLe7Archive(root, &out, &error), 0) << error;
        folder_.Write("dt/dataf.le7", std::string(out.begin(), out.end()));
    }
    void AddStoryDungeon(const std::string& name, const Bytes& file) {
        story_.push_back({name, file});
        WriteArchive();
    }

    // The current dungeon as a DG file's bytes.
    Bytes DgFileOfCurrent() {
        auto image = std::make_unique<DungeonImage>();
        BuildDungeonImage(image.get());
        return DgFileOf(*image);
    }
    Bytes DgFileOf(const DungeonImage& image) {
        const std::string path = Path("scratch.DG");
        EXPECT_EQ(WriteDgFile(path.c_str(), reinterpret_cast<const uint8_t*>(&image), image.header.name), 1);
        return ReadAll(path);
    }

    std::string Path(const std::string& relative) const { return folder_.Dir() + "/" + relative; }

    testing_support::GameStateGuard guard_;
    testing_support::ProgramFolder folder_;
    std::vector<std::pair<std::string, Bytes>> story_;
};

}  // namespace dungeon_test
