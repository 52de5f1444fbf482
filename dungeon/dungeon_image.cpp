// The dungeon image: saving and loading the current dungeon through DG files.
#include "dungeon/dungeon_image.h"

#include <cstdio>
#include <cstring>

#include "dungeon/load_check.h"
#include "dungeon/dungeon_table.h"
#include "dungeon/play_globals.h"
#include "dungeon/saved_state.h"
#include "engine/base/archive.h"
#include "engine/base/boxes.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/options.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/resources.h"
#include "engine/startup.h"
#include "sound/sound.h"

// Moves the dungeon in play between the global state and one fixed-size image. Saving gathers the
// globals into an image and hands it to WriteDgFile. Loading first clears the dungeon, then reads
// an image from disk or archive and passes it to ApplyDungeonImage, which checks all of it before
// copying any part into the globals. Because of that order, a load that is refused leaves an empty
// dungeon and not the previous one.
static constexpr uint32_t kGridPartSize = sizeof(DungeonGrid);
static constexpr uint32_t kActorPartSize = sizeof(ActorTable);

// Goes through every test without stopping at the first failure, so check gathers all the
// refusals; the caller decides by their count.
void CheckDungeonImage(const DungeonImage& image, LoadCheck* check) {
    const DungeonImageHeader& h = image.header;
    // The parts are copied as whole structures, so the sizes recorded in the file must equal the
    // sizes of the structures here.
    if (h.gridSize != kGridPartSize) check->Refuse("image: grid size %u", h.gridSize);
    if (h.actorSize != kActorPartSize) check->Refuse("image: actor table size %u", h.actorSize);
    if (h.imageSize != kDungeonImageSize) check->Refuse("image: size %u", h.imageSize);
    if (!IsTerminatedText(h.author, sizeof h.author)) check->Refuse("image: author name without an end");
    if (!IsTerminatedText(h.name, sizeof h.name)) check->Refuse("image: dungeon name without an end");
    // Types 0 to 2 correspond to tile sheets 1 to 3.
    if (h.type > 2) check->Refuse("image: dungeon type %u", h.type);
    // Her place and facing are taken from the file.
    if (image.actors.actors[kQueenIndex].index != kQueenIndex) check->Refuse("image: no queen (actor 1)");
    CheckDungeonGrid(image.grid, check);
    CheckActorTable(image.actors, check);
    CheckHumanBlock(image.humans, check);
}

// Copies a save-block name into a zeroed field: at most 63 bytes and a NUL.
static void CopyName(char* dst, const char* src) { memcpy(dst, src, strnlen(src, kNameBytes - 1)); }

void BuildDungeonImage(DungeonImage* image) {
    // CopyName writes no NUL of its own and depends on this clearing. It also gives unused bytes a
    // fixed value in the file.
    memset(image, 0, sizeof *image);
    DungeonImageHeader& h = image->header;
    CopyName(h.author, gPlayerName);
    h.authorId = gPlayerId;
    CopyName(h.name, gDungeonName);
    h.type = gDungeonType;
    h.ghost = gGhost;
    h.zombieStock = gZombieStock;
    h.humanCount = gHumanTotal;
    // Takes one draw from the shared generator, so each save moves the random sequence on.
    h.randomNumber = uint32_t(RandomDraw());
    h.gridSize = kGridPartSize;
    h.actorSize = kActorPartSize;
    h.imageSize = kDungeonImageSize;
    memcpy(&image->grid, &gDungeonGrid, sizeof image->grid);
    memcpy(&image->actors, gActorTable, sizeof image->actors);
    memcpy(&image->humans, &gHumanBlock, sizeof image->humans);
}

// Save slots count from 0 and file names from 1: slot 0 with dungeon 5 gives "dg1_05.DG".
void UserDungeonName(int32_t number, char* out, size_t size) {
    snprintf(out, size, "dg%d_%02d.DG", OptionSaveSlot(gOptions.flags) + 1, number);
}

// Returns 0 when written, 1 when not and -1 when out of memory, unlike WriteDgFile, where 1 means
// success. With quiet set, neither sound nor message box appears.
int SaveUserDungeon(int32_t editSlot, int quiet) {
    // The folder of DataPath("A.DG"): the path without its last five characters ("\A.DG").
    char folder[4200];
    snprintf(folder, sizeof folder, "%s", DataPath("A.DG"));
    const size_t n = strlen(folder);
    int r = 0;  // no path for the folder (too long for the path buffer): not written
    if (n >= 5) {
        folder[n - 5] = 0;
        MakeDirectory(folder);
        char name[32];
        UserDungeonName(editSlot, name, sizeof name);
        char path[4300];
        snprintf(path, sizeof path, "%s\\%s", folder, name);
        CMemBuffer image;
        if (image.Alloc(kDungeonImageSize) != 0) return -1;
        BuildDungeonImage(reinterpret_cast<DungeonImage*>(image.data));
        r = WriteDgFile(path, image.data, gDungeonName);
        // Lack of memory goes straight to the caller, without the failure message.
        if (r < 0) return -1;
    }
    if (r == 0) {
        if (!quiet) {
            PlaySe(1, 0);
            AskBox(0, kSaveFailedText, kMainWindowTitle);
            PlaySe(3, 0);
        }
        return 1;
    }
    if (!quiet) PlaySe(10, 0);
    return 0;
}

int LoadDungeonImage(const char* path, int fromArchive, int32_t number, int32_t difficulty) {
    // Done before anything is read, so whichever way the load fails, nothing of the old dungeon is
    // left.
    ResetDungeonData();
    ClearActors();
    // Declared outside the block because path may point to it until the file has been read.
    char own[4200];
    if (!path) {
        if (fromArchive) {
            StoryDungeonPath(number, difficulty, own);
        } else {
            char name[32];
            UserDungeonName(number, name, sizeof name);
            snprintf(own, sizeof own, "%s", DataPath(name));
        }
        path = own;
    }
    CMemBuffer image;
    int r;
    if (fromArchive) {
        // Tested even when a path is given. For a number out of range StoryDungeonPath has built
        // only a plain number, which is never opened.
        if (number < 1 || number > kStoryDungeonCount) return -1;
        CMemBuffer file;
        if (LoadDataBytes(path, &file) != 0) return -1;
        r = ReadDgFile(nullptr, &image, file.data, file.size);
    } else {
        r = ReadDgFile(path, &image);
    }
    // 0 for a refused file and -1 for lack of memory go back unchanged.
    if (r <= 0) return r;

    return ApplyDungeonImage(*reinterpret_cast<const DungeonImage*>(image.data));
}

// Returns 1 when applied, 0 when refused and -1 when the tile sheet does not load. In the last
// case the globals already hold the new dungeon.
int ApplyDungeonImage(const DungeonImage& img) {
    // Nothing of a dungeon that fails the check replaces the reset data.
    LoadCheck check;
    CheckDungeonImage(img, &check);
    if (check.refusals) return 0;

    memcpy(&gHumanBlock, &img.humans, sizeof gHumanBlock);
    memcpy(&gDungeonGrid, &img.grid, sizeof gDungeonGrid);
    memcpy(gActorTable, &img.actors, sizeof *gActorTable);
    memcpy(gDungeonName, img.header.name, sizeof gDungeonName);
    gDungeonType = img.header.type;
    gGhost = img.header.ghost;
    gZombieStock = img.header.zombieStock;
    gHumanTotal = img.header.humanCount;

    // The player's own queen, standing where the file's queen stood.
    const Actor& placed = img.actors.actors[kQueenIndex];
    // Must follow the copy of the actor table, which has just overwritten her entry with the
    // file's. Her position is then taken from img, which RestoreQueen does not alter.
    RestoreQueen();
    Actor& q = Queen();
    q.x = placed.x;
    q.y = placed.y;
    q.direction = placed.direction;
    // Clears only the pose counter bits. Together with the fields below, this keeps movement,
    // waiting and shots of an earlier battle from carrying over.
    q.flags &= uint16_t(~kActorPoseCounter);
    q.flash = 0;
    q.pathSteps = 0;
    q.busy = 0;
    q.shotPose = 0;
    q.cooldown = 0;

    // Both run once the queen and the copied parts are in place, so that the counts describe the
    // final state.
    SyncHumanCount();
    RecountActors();
    if (LoadDungeonTileSheet(gDungeonType + 1) != 0) return -1;
    return 1;
}

int ReadDungeonTitle(const char* path) {
    uint8_t header[kDgHeaderSize];
    if (ReadDgHeader(path, header) != 0) return -1;
    // Looks at the first two magic bytes only, so a title can be shown for a file that the full
    // reader would refuse.
    if (header[0] != 0x0C || header[1] != 0x0A) return -1;
    // The title begins at byte 32 of the header. The result lies in the shared text buffer, so it
    // must be used before something else writes there.
    memcpy(gTextBuffer, header + 32, kDgTitleSize);
    gTextBuffer[kDgTitleSize] = 0;  // a title of 64 characters has no end of its own
    return 0;
}

// The buffer needs 32 bytes. Number 7 with difficulty 2 gives "dataf\dg007H.DG"; a difficulty
// outside 0 to 3 leaves the letter out.
void StoryDungeonPath(int32_t number, int32_t difficulty, char* out) {
    static const char* const kLetters[4] = {"E", "N", "H", "S"};
    const char* letter = difficulty >= 0 && difficulty < 4 ? kLetters[difficulty] : "";
    if (number >= 1 && number <= kStoryDungeonCount)
        snprintf(out, 32, "dataf\\dg%03d%s.DG", number, letter);
    else
        snprintf(out, 32, "%d%s", number, letter);
}

int LoadStoryDungeon() {
    const int32_t index = gDungeonIndex;
    ResetDungeonData();
    // The index counts from 0 and the files from 1. An index out of range comes back as -1 and so
    // never reaches the table below.
    const int r = LoadDungeonImage(nullptr, 1, index + 1, gDifficulty);
    if (r < 0) return -1;
    if (r == 0) {
        ErrorBox("DG-File ERR");
        return -1;
    }
    // Loaded, so the index is one of the 34 story dungeons.
    return LoadDungeonTileSheet(gDungeonTable[index].type + 1);
}

// Leaves the actors alone; a caller that starts a new dungeon calls ClearActors as well.
void ResetDungeonData() {
    memset(&gDungeonGrid, 0, sizeof gDungeonGrid);
    memset(&gHumanBlock, 0, sizeof gHumanBlock);
    gCursorX = 1;
    gCursorY = 2;
}
