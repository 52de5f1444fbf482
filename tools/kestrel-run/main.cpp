// kestrel-run FILE [--mem LIST]
//
// Runs a Kestrel program the way the programming mode runs it: a fresh engine
// captioned "Kestrel Language" with the base host commands, the program
// preprocessed, then executed statement by statement without a budget, on the
// headless backend. Every message box shown from the load on is printed as one
// line "Caption: text" (UTF-8, line breaks written as \n). With --mem a0,b12
// the listed cells are printed as "a0=VALUE" after the run.
//
// Exit status: 0 the program ran to its end, 1 an error stopped it, 2 the file
// cannot be read (or the arguments are wrong).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/system.h"
#include "engine/input.h"
#include "engine/main_loop.h"
#include "engine/main_window.h"
#include "engine/startup.h"
#include "platform/headless/headless.h"
#include "script/script_engine.h"

namespace {

struct CellName {
    std::string name;
    int32_t cell;
};

bool ParseCells(const char* list, std::vector<CellName>* out) {
    std::string s(list);
    size_t at = 0;
    while (at <= s.size()) {
        size_t comma = s.find(',', at);
        if (comma == std::string::npos) comma = s.size();
        const std::string item = s.substr(at, comma - at);
        if (item.size() < 2 || item.size() > 4 || item[0] < 'a' || item[0] > 'z') return false;
        int32_t index = 0;
        for (size_t i = 1; i < item.size(); ++i) {
            if (item[i] < '0' || item[i] > '9') return false;
            index = index * 10 + (item[i] - '0');
        }
        out->push_back({item, ScriptCell(item[0], index)});
        at = comma + 1;
    }
    return !out->empty();
}

void PrintBoxes(size_t from) {
    const auto& boxes = headless::Boxes();
    for (size_t i = from; i < boxes.size(); ++i) {
        std::string line = boxes[i].caption + ": ";
        for (char c : boxes[i].text) {
            if (c == '\n')
                line += "\\n";
            else if (c == '\r')
                line += "\\r";
            else
                line += c;
        }
        std::printf("%s\n", line.c_str());
    }
}

bool ReadWhole(const char* path, std::vector<char>* data) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data->insert(data->end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The main window and its frame buffer, so that G draws and "GF" frames work.
void OpenWindow() {
    if (CreateMainWindow() != 0) {
        CWindMain& w = gMainWindow;
        if (!w.frame.pixels && w.frame.Create(960, 540) >= 0) {
            w.frame.Clear();
            w.frame.GetView(gScreenView);
            gScreenView.stride = 0;
        }
        static WindowClass cls;
        if (!w.HasWindow() && w.CreateMain(cls, "Morvane2", 0, 0, 960, 540, 0) == 0) gMainWnd = 1;
    }
    PumpMessages();
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = nullptr;
    std::vector<CellName> cells;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mem") == 0 && i + 1 < argc) {
            if (!ParseCells(argv[++i], &cells)) {
                std::fprintf(stderr, "kestrel-run: bad cell list '%s' (expected e.g. a0,b12,z999)\n", argv[i]);
                return 2;
            }
        } else if (!path) {
            path = argv[i];
        } else {
            std::fprintf(stderr, "usage: kestrel-run FILE [--mem a0,b12,...]\n");
            return 2;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: kestrel-run FILE [--mem a0,b12,...]\n");
        return 2;
    }

    headless::Reset();
    InstallGameHooks();
    CreateGlobalObjects();
    OpenWindow();
    const size_t firstBox = headless::Boxes().size();

    std::unique_ptr<CScriptEngine> engine(new CScriptEngine);
    gProgrammingEngine = engine.get();
    gScriptCaption = engine->caption;

    std::vector<char> data;
    if (!ReadWhole(path, &data)) {
        ScriptPrint("Error: Not file [ %s ]", path);
        PrintBoxes(firstBox);
        return 2;
    }
    if (data.size() > size_t(kScriptMaxProgram)) {
        ScriptPrint("Error: File size (%d / %d)", int32_t(data.size() > 0x7FFFFFFF ? 0x7FFFFFFF : data.size()),
                    int32_t(kScriptMaxProgram));
        PrintBoxes(firstBox);
        return 2;
    }
    engine->Reset();
    engine->LoadText(data.data(), int32_t(data.size()));
    engine->StripComments();
    engine->CompactProgram();

    const uint16_t period = gFramePeriod;
    gFramePeriod = 1666;
    ResetInput();
    // Messages are dispatched after every 101 statements, as in the programming mode.
    bool quit = false;
    bool ended = false;
    CScriptEngine& e = *engine;
    while (!ended) {
        e.RunStatements(101, &ended);
        if (!ended && PumpMessages() == -1) {
            quit = true;
            break;
        }
    }
    gFramePeriod = period;

    PrintBoxes(firstBox);
    for (const CellName& c : cells) {
        if (c.cell >= 0 && c.cell < kScriptCells)
            std::printf("%s=%d\n", c.name.c_str(), e.memory[c.cell]);
    }
    const int status = (quit || e.stopFlag != kScriptRunning) ? 1 : 0;
    gProgrammingEngine = nullptr;
    DestroyGlobalObjects();
    return status;
}
