// The load check of dungeon images: each field the game cannot use is refused
// once, and a refused DG file changes nothing but the reset a load begins with.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dungeon/load_check.h"
#include "tests/dungeon/image_fixture.h"

namespace dungeon_test {
namespace {

// One way to spoil a valid image. The edit is a plain function pointer, so the lambdas in the
// table capture nothing and reach the image only through their argument; the text in what labels a
// failed expectation with its case.
struct Case {
    const char* what;
    void (*edit)(DungeonImage*);
};

// Each edit must break exactly one rule of an image built from the sample dungeon, since both
// tests below run through this table and one of them expects a single refusal. That is why the
// chest and trap direction cases edit cell (8, 5), where the sample has a trap of kind 14. Rows
// past the human count are checked as well: the sample's count is 2, yet a bad kind in row 127
// must be refused. The text cases fill the whole array, leaving no room for a terminating zero.
const Case kBadFields[] = {
    {"grid size", [](DungeonImage* i) { i->header.gridSize = 78847; }},
    {"actor table size", [](DungeonImage* i) { i->header.actorSize = 0; }},
    {"image size", [](DungeonImage* i) { i->header.imageSize = 942693; }},
    {"author without an end", [](DungeonImage* i) { std::memset(i->header.author, 'a', 128); }},
    {"name without an end", [](DungeonImage* i) { std::memset(i->header.name, 'n', 64); }},
    {"dungeon type 3", [](DungeonImage* i) { i->header.type = 3; }},
    {"no queen", [](DungeonImage* i) { std::memset(&i->actors.actors[1], 0, sizeof(Actor)); }},
    {"occupant 6000", [](DungeonImage* i) { i->grid.cells[100].occupants[0] = 6000; }},
    {"occupant 65535", [](DungeonImage* i) { i->grid.cells[3583].occupants[1] = 65535; }},
    {"occupant count 3", [](DungeonImage* i) { i->grid.cells[7].occupantCount = 3; }},
    {"trap kind 1", [](DungeonImage* i) { i->grid.cells[9].trapKind = 1; }},
    {"trap kind 16", [](DungeonImage* i) { i->grid.cells[9].trapKind = 16; }},
    {"trap direction 3", [](DungeonImage* i) { i->grid.cells[CellIndex(8, 5)].trapDirection = 3; }},
    {"trap direction 8", [](DungeonImage* i) { i->grid.cells[CellIndex(8, 5)].trapDirection = 8; }},
    {"chest item 28", [](DungeonImage* i) { i->grid.cells[CellIndex(8, 5)].trapParam = 28; }},
    {"actor index", [](DungeonImage* i) { i->actors.actors[2].index = 5; }},
    {"actor 0 in use", [](DungeonImage* i) { i->actors.actors[0].index = 1; }},
    {"actor kind 30", [](DungeonImage* i) { i->actors.actors[2].kind = 30; }},
    {"actor level 0", [](DungeonImage* i) { i->actors.actors[2].level = 0; }},
    {"actor level 31", [](DungeonImage* i) { i->actors.actors[1].level = 31; }},
    {"actor item 28", [](DungeonImage* i) { i->actors.actors[2].item = 28; }},
    {"actor script slot 128", [](DungeonImage* i) { i->actors.actors[2].scriptSlot = 128; }},
    {"actor direction 8", [](DungeonImage* i) { i->actors.actors[2].direction = 8; }},
    {"actor knock-back direction 8", [](DungeonImage* i) { i->actors.actors[2].knockDirection = 8; }},
    {"actor x not a number", [](DungeonImage* i) { i->actors.actors[2].x = std::nanf(""); }},
    {"actor y far below", [](DungeonImage* i) { i->actors.actors[2].y = 1e9f; }},
    {"actor x left of the surface", [](DungeonImage* i) { i->actors.actors[1].x = -33.0f; }},
    {"actor heading infinite",
     [](DungeonImage* i) { i->actors.actors[2].heading = std::numeric_limits<float>::infinity(); }},
    {"actor speed not a number", [](DungeonImage* i) { i->actors.actors[2].speed = std::nanf(""); }},
    {"human count 129", [](DungeonImage* i) { i->humans.count = 129; }},
    {"human count -1", [](DungeonImage* i) { i->humans.count = -1; }},
    {"human class 11", [](DungeonImage* i) { i->humans.rows[0].kind = 11; }},
    {"human class 26", [](DungeonImage* i) { i->humans.rows[127].kind = 26; }},
    {"human level 0", [](DungeonImage* i) { i->humans.rows[1].level = 0; }},
    {"human level 31", [](DungeonImage* i) { i->humans.rows[1].level = 31; }},
    {"human item 28", [](DungeonImage* i) { i->humans.rows[0].item = 28; }},
    {"human script slot 128", [](DungeonImage* i) { i->humans.rows[0].scriptSlot = 128; }},
    {"program without an end", [](DungeonImage* i) { std::memset(i->humans.scripts[127].text, 'x', 3136); }},
};

class LoadCheckTest : public DungeonImageTest {
protected:
    // Takes a snapshot of the game's current global state, so SetSampleDungeon must have run just
    // before. The image lives on the heap because it is large: 128 scripts of 3136 bytes alone
    // take 401,408 bytes.
    std::unique_ptr<DungeonImage> SampleImage() {
        auto image = std::make_unique<DungeonImage>();
        BuildDungeonImage(image.get());
        return image;
    }
};

TEST_F(LoadCheckTest, TheSampleDungeonPasses) {
    auto image = SampleImage();
    LoadCheck check;
    CheckDungeonImage(*image, &check);
    EXPECT_EQ(check.refusals, 0);
    // Values at the ends of their ranges pass too.
    image->header.type = 2;
    // From here values sit just inside the limits that kBadFields oversteps: occupant 5999 passes
    // where 6000 is refused, and likewise count 2 against 3, trap kind 15 against 16 and item 27
    // against 28.
    image->grid.cells[0].occupants[0] = 5999;
    image->grid.cells[0].occupantCount = 2;
    image->grid.cells[1].trapKind = 15;
    image->grid.cells[1].trapDirection = 6;
    image->grid.cells[2].trapKind = 14;
    image->grid.cells[2].trapParam = 27;
    image->grid.cells[3].trapKind = 7;
    image->grid.cells[3].trapParam = 200;  // only a chest's parameter is an item
    image->actors.actors[2].kind = 29;
    image->actors.actors[2].level = 30;
    image->actors.actors[2].item = 27;
    image->actors.actors[2].scriptSlot = 127;
    image->actors.actors[2].direction = 7;
    image->actors.actors[1].x = -24.0f;  // on the surface
    image->actors.actors[1].y = 18.0f;
    image->actors.actors[3].kind = 200;  // a free record is not looked at
    image->humans.count = 128;
    // Kind 0 marks the row as free, so the 99s behind it must not count as a bad level, item or
    // script slot.
    image->humans.rows[5] = {0, 99, 99, 99, 99, 99, {}};  // a free row
    image->humans.rows[6] = {12, 1, 1, 27, 0, 127, {}};
    image->humans.rows[7].kind = 25;
    image->humans.rows[7].level = 30;
    // One byte short of the 3136 that are refused, so the last byte stays zero and ends the text.
    std::memset(image->humans.scripts[3].text, 'x', 3135);
    CheckDungeonImage(*image, &check);
    EXPECT_EQ(check.refusals, 0);
}

TEST_F(LoadCheckTest, EachBadFieldIsRefusedOnce) {
    // Every case gets a fresh image and a fresh LoadCheck, so neither edits nor refusals carry
    // over from the case before.
    for (const Case& c : kBadFields) {
        auto image = SampleImage();
        c.edit(image.get());
        std::string notes;
        LoadCheck check;
        check.user = &notes;
        // The callback cannot capture, so the string travels through the user pointer and has to
        // outlive the check.
        check.note = [](const char* text, void* user) { *static_cast<std::string*>(user) += std::string(text) + "\n"; };
        CheckDungeonImage(*image, &check);
        EXPECT_EQ(check.refusals, 1) << c.what << ":\n" << notes;
        EXPECT_FALSE(notes.empty()) << c.what;
    }
}

TEST_F(LoadCheckTest, ARefusedFileIsNeverHalfLoaded) {
    const Actor queen = Queen();
    for (const Case& c : kBadFields) {
        // The previous case's refused load left the grid, actors and humans cleared, and
        // SampleImage would copy that empty state.
        SetSampleDungeon();
        auto image = SampleImage();
        c.edit(image.get());
        const Bytes file = DgFileOf(*image);
        AddStoryDungeon("dg002N.DG", file);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(Path("bad.DG"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        // The same bytes are tried as a loose file and then from the archive, where no path is
        // given and the number 2 matches the entry dg002N.DG.
        for (int fromArchive : {0, 1}) {
            SetSampleDungeon();
            Queen() = queen;
            EXPECT_EQ(LoadDungeonImage(fromArchive ? nullptr : Path("bad.DG").c_str(), fromArchive, 2, 1), 0)
                << c.what;
            EXPECT_STREQ(gDungeonName, "My Lair") << c.what;
            EXPECT_EQ(gGhost, 321) << c.what;
            // The file carries the sample's values too, apart from the edited one: human count 2,
            // trap kind 14, actor index 2. Zeros here therefore show that the reset ran and that
            // nothing was copied in after it.
            EXPECT_EQ(gHumanBlock.count, 0) << c.what;
            EXPECT_EQ(gDungeonGrid.cells[CellIndex(8, 5)].trapKind, 0) << c.what;
            EXPECT_EQ(ActorAt(2).index, 0) << c.what;
            EXPECT_EQ(std::memcmp(&Queen(), &queen, sizeof queen), 0) << c.what;
        }
        // Without this the next AddStoryDungeon would write an archive with several entries of the
        // same name, and the load might find an earlier case's file.
        story_.clear();
    }
}

}  // namespace
}  // namespace dungeon_test
