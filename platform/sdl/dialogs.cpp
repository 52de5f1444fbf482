// Dialogs of the real backend: the toolkit module runs them; texts are
// converted between the game's Shift-JIS and the toolkit's UTF-8 here.
#include "platform/sdl/gtk/gtk_ui.h"
#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// An open dialog as the game holds it is the module's own.
struct PlatDialog {};

namespace {

const GtkUi* Ui() { return sdlb::Toolkit(); }
GtkUiDialog* Of(PlatDialog* d) { return reinterpret_cast<GtkUiDialog*>(d); }
int gOpenDialogs = 0;

// The toolkit's text in Shift-JIS; false when a character has no code. Lines
// of a multi-line edit end with CR LF, as the game keeps them.
bool Cp932Of(PlatDialog* d, int control, std::string* out) {
    char* text = Ui()->getText(Of(d), control);
    std::string utf8;
    for (const char* p = text; *p; ++p) {
        if (*p == '\r') {
            utf8 += "\r\n";
            if (p[1] == '\n') ++p;
        } else if (*p == '\n') {
            utf8 += "\r\n";
        } else {
            utf8 += *p;
        }
    }
    Ui()->freeText(text);
    std::vector<char> b(utf8.size() + 1);
    if (PlatUtf8ToCp932(utf8.c_str(), b.data(), b.size()) < 0) return false;
    *out = b.data();
    return true;
}

}  // namespace

int PlatRunDialog(int layoutId, PlatDialog* owner, PlatDialogProc proc, void* user) {
    const layouts::DialogLayout* layout = layouts::FindDialogLayout(layoutId);
    if (!layout || !proc || !Ui()) return -1;
    ++gOpenDialogs;
    const int r = Ui()->runDialog(layout, Of(owner), owner ? 0 : sdlb::OwnerWindow(),
                                  reinterpret_cast<GtkUiProc>(reinterpret_cast<void*>(proc)), user);
    if (--gOpenDialogs == 0) sdlb::TakeFocusBack();
    return r;
}

void PlatEndDialog(PlatDialog* d, int result) { Ui()->endDialog(Of(d), result); }

void PlatSetDialogText(PlatDialog* d, int control, const char* text) {
    Ui()->setText(Of(d), control, sdlb::Utf8(text).c_str());
}

int PlatDialogTextLength(PlatDialog* d, int control) {
    std::string s;
    return Cp932Of(d, control, &s) ? int(s.size()) : -1;
}

int PlatGetDialogText(PlatDialog* d, int control, char* out, size_t size) {
    std::string s;
    const bool converted = Cp932Of(d, control, &s);
    return layouts::CopyDialogText(converted, s, out, size);
}

void PlatEnableDialogControl(PlatDialog* d, int control, bool enabled) { Ui()->enable(Of(d), control, enabled); }

void PlatSetDialogTabStops(PlatDialog* d, int control, int units) {
    // Tab stops are horizontal dialog units of the layout's font (a quarter of 6 pixels).
    Ui()->setTabStops(Of(d), control, (units * 6 + 2) / 4);
}

void PlatSetDialogFont(PlatDialog* d, const char* face, int height) {
    Ui()->setFont(Of(d), sdlb::Utf8(face).c_str(), height);
}

void PlatGetDialogRect(PlatDialog* d, int* x, int* y, int* width, int* height) {
    Ui()->getRect(Of(d), x, y, width, height);
}
void PlatMoveDialog(PlatDialog* d, int x, int y, int width, int height) { Ui()->move(Of(d), x, y, width, height); }
void PlatGetDialogControlRect(PlatDialog* d, int control, int* x, int* y, int* width, int* height) {
    Ui()->getControlRect(Of(d), control, x, y, width, height);
}
void PlatMoveDialogControl(PlatDialog* d, int control, int x, int y, int width, int height) {
    Ui()->moveControl(Of(d), control, x, y, width, height);
}

void PlatAddDialogListRow(PlatDialog* d, int control, const char* text, int value) {
    Ui()->addListRow(Of(d), control, sdlb::Utf8(text).c_str(), value);
}
int PlatDialogListSelection(PlatDialog* d, int control) { return Ui()->listSelection(Of(d), control); }

int PlatDialogMessageBox(PlatDialog* owner, const char* text, const char* caption, uint32_t type) {
    return Ui()->messageBox(sdlb::Utf8(text).c_str(), sdlb::Utf8(caption).c_str(), type, Of(owner), 0);
}
