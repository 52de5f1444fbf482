// The upload of the player's dungeon.
#include "online/upload.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "dungeon/dungeon_image.h"
#include "dungeon/messages.h"
#include "dungeon/mode_controller.h"
#include "dungeon/saved_state.h"
#include "engine/base/files.h"
#include "engine/base/memory.h"
#include "engine/base/system.h"
#include "engine/base/text.h"
#include "engine/main_loop.h"
#include "engine/play_state.h"
#include "online/download_ui.h"
#include "online/http.h"
#include "shell/achievements.h"
#include "sound/sound.h"
#include "ui/game_message.h"
#include "ui/message_box.h"
#include "ui/panels.h"

namespace {

// Asks the player, posts the dungeon file of the current edit slot and reports the outcome.
// UploadDungeon loads the file into memory, passes it to SendDungeonFile and chooses sound and
// message from one bool, so an unreadable file, a failed connection and a refusal look the same to
// the player. IsUploadAccepted judges the raw answer. gTextBuffer holds first the question and
// later the request address.
enum : uint32_t { kUploadAnswerBytes = 4096 };

// The whole file into bytes: false when it is missing or cannot be read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    CWinFile file;
    if (file.Open(path, CWinFile::kRead) != 0) return false;
    bytes->resize(file.Size());
    // An empty file counts as read; SendDungeonFile then turns it away before connecting.
    return bytes->empty() || file.Read(bytes->data(), uint32_t(bytes->size()));
}

// Sends the file; true when the service stored it.
bool SendDungeonFile(const char* name, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return false;
    bool accepted = false;
    if (HttpConnect() == 0) {
        // HttpPostFile is given no address as an argument: it is left in gTextBuffer, which must
        // stay unchanged until that call.
        std::snprintf(gTextBuffer, sizeof gTextBuffer, "%s/mq2/upload.php", gServiceHost);
        CMemBuffer answer;
        if (answer.Alloc(kUploadAnswerBytes) == 0) {
            const int32_t n = HttpPostFile("upfile", name, bytes.data(), uint32_t(bytes.size()), answer);
            accepted = n > 0 && IsUploadAccepted(reinterpret_cast<const char*>(answer.data), uint32_t(n));
        }
    }
    // Reached after a failed connect or allocation too, so each attempt ends with a close.
    HttpClose();
    return accepted;
}

}  // namespace

bool IsUploadAccepted(const char* answer, uint32_t size) {
    static const char kStatus[] = "HTTP/1.1 200 OK";
    if (!answer || size < sizeof kStatus - 1 || std::memcmp(answer, kStatus, sizeof kStatus - 1) != 0) return false;
    // The first blank line ends the headers and alone decides. The shortest accepted answer has 15
    // + 4 + 2 = 21 bytes.
    for (uint32_t i = 0; i + 4 <= size; ++i)
        if (std::memcmp(answer + i, "\r\n\r\n", 4) == 0) return size - (i + 4) >= 2 && std::memcmp(answer + i + 4, "OK", 2) == 0;
    return false;
}

int32_t UploadDungeon() {
    char name[32];
    UserDungeonName(gEditSlot, name, sizeof name);
    PlaySe(6, 0);
    std::snprintf(gTextBuffer, sizeof gTextBuffer, gMsgBuildQuestions[2], name);
    const int32_t asked = ShowMessageBox(0, gTextBuffer, kBoxYesNo, 1, 3, 1);
    if (asked == -1) return -1;
    // Only 0 goes on to the upload; other answers lead back to the build phase.
    if (asked != 0) return 0;

    PlaySe(43, 0);
    DrawWaitingBanner(gScreenView, 100, kWaitingText);
    // The banner needs a frame now, because the transfer below holds up the loop until it is over.
    if (ShowFrame(1) == -1) return -1;

    std::vector<uint8_t> bytes;
    const bool sent = ReadWholeFile(DataPath(name), &bytes) && SendDungeonFile(name, bytes);
    // A quit that arrived during the transfer ends here, before any result is shown.
    if (PumpMessages() == -1) return -1;
    DrawModeScreen(gScreenView, gGameMode, 1);
    if (!sent) {
        PlaySe(18, 0);
        return ShowGameMessage(gScreenView, gMsgBuildQuestions[3], 0, 0, kNetMessageOutline, 300) == -1 ? -1 : 0;
    }
    PlaySe(44, 0);
    if (ShowGameMessage(gScreenView, gMsgBuildQuestions[4], 0, 0, kNetMessageOutline, 300) == -1) return -1;
    return UnlockAchievement(4) == -1 ? -1 : 0;
}
