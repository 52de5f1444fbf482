// Headless dialogs: laid out from the program's layouts, worked by the test's
// queued answers, recorded as they end.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

#include "platform/dialogs.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/layouts/dialog_layouts.h"

namespace {

// Runs modal dialogs without a window. PlatRunDialog builds a PlatDialog from the layout, takes
// the next queued answer and lets that function work the dialog as a user would, between the Init
// and Destroy events sent to the game's procedure. Test and procedure act on the same ControlState
// entries, the one through DialogDriver, the other through the Plat calls. Texts are held in
// UTF-8, so the Plat calls convert from and to Shift-JIS. An answer must be queued before its
// dialog runs, and the final state is kept as a DialogRecord.
struct ControlState {
    std::string text;  // UTF-8
    bool enabled = true;
    int x = 0, y = 0, width = 0, height = 0;
    int tabStops = 0;
    struct Row {
        std::string text;
        int value;
    };
    std::vector<Row> rows;
    // An index into rows, not a row's value; -1 when nothing is selected.
    int selected = -1;
};

// Kept across dialogs: answers are used in the order they were queued, and records pile up until
// ResetDialogs.
struct State {
    std::deque<std::function<void(headless::DialogDriver&)>> answers;
    std::vector<headless::DialogRecord> records;
};

State& S() {
    static State s;
    return s;
}

constexpr int kFrameWidth = 6;  // the outer rectangle around the client area, as the headless window

}  // namespace

// The type behind the opaque pointer the game holds, and at the same time the driver the test
// gets. It lives on the stack of PlatRunDialog, so neither side may keep a pointer to it once the
// dialog is over.
struct PlatDialog final : headless::DialogDriver {
    const layouts::DialogLayout* layout = nullptr;
    PlatDialogProc proc = nullptr;
    void* user = nullptr;
    bool ended = false;
    int result = -1;
    std::string caption;
    // Ordered by id, which is also the order of the controls in the record.
    std::map<int, ControlState> controls;
    int x = 0, y = 0, width = 0, height = 0;
    std::string fontFace;
    int fontHeight = 0;

    ControlState* Find(int id) {
        auto it = controls.find(id);
        return it == controls.end() ? nullptr : &it->second;
    }
    const ControlState* Find(int id) const {
        auto it = controls.find(id);
        return it == controls.end() ? nullptr : &it->second;
    }
    void Send(PlatDialogEvent event, int control) {
        // Nothing reaches the procedure after the end: if one press closes the dialog, a second
        // press by the same answer is dropped.
        if (!ended) proc(this, event, control, user);
    }

    int Layout() const override { return layout->id; }
    bool Open() const override { return !ended; }
    std::string Caption() const override { return caption; }
    std::string Text(int control) const override {
        const ControlState* c = Find(control);
        return c ? c->text : std::string();
    }
    void SetText(int control, const std::string& utf8) override {
        // Changes the text without telling the procedure, which sees it the next time it asks.
        // Unknown ids are ignored.
        if (ControlState* c = Find(control)) c->text = utf8;
    }
    bool Enabled(int control) const override {
        const ControlState* c = Find(control);
        return c && c->enabled;
    }
    void Press(int control) override {
        // Enabled is false for an unknown id too, so only a control a user could press sends the
        // command.
        if (Enabled(control)) Send(PlatDialogEvent::Command, control);
    }
    void Cancel() override { Send(PlatDialogEvent::Cancel, 0); }
    std::vector<std::string> Rows(int control) const override {
        std::vector<std::string> out;
        if (const ControlState* c = Find(control))
            for (const ControlState::Row& r : c->rows) out.push_back(r.text);
        return out;
    }
    void Select(int control, int row) override {
        ControlState* c = Find(control);
        // A row outside the list clears the selection: with three rows, 2 selects the last and 3
        // gives -1.
        if (c) c->selected = (row >= 0 && row < int(c->rows.size())) ? row : -1;
    }
    void DoubleClick(int control, int row) override {
        Select(control, row);
        // Sent only with a valid row selected, so the procedure can ask for the selection at once.
        if (ControlState* c = Find(control); c && c->selected >= 0) Send(PlatDialogEvent::DoubleClick, control);
    }
};

namespace headless {

void ResetDialogs() { S() = State(); }
void QueueDialogAnswer(std::function<void(DialogDriver&)> answer) { S().answers.push_back(std::move(answer)); }
const std::vector<DialogRecord>& Dialogs() { return S().records; }

}  // namespace headless

int PlatRunDialog(int layoutId, PlatDialog*, PlatDialogProc proc, void* user) {
    const layouts::DialogLayout* layout = layouts::FindDialogLayout(layoutId);
    if (!layout || !proc) return -1;
    State& st = S();
    // Without a queued answer the dialog counts as one that cannot be shown: the procedure is not
    // called, but the attempt is recorded.
    if (st.answers.empty()) {
        headless::DialogRecord r;
        r.layout = layoutId;
        r.result = -1;
        st.records.push_back(std::move(r));
        return -1;
    }
    PlatDialog d;
    d.layout = layout;
    d.proc = proc;
    d.user = user;
    d.caption = layout->caption;
    // The layout's size is that of the client area in dialog units; it becomes pixels before the
    // frame, and below the caption, are added.
    d.width = layout->PixelsX(layout->width) + kFrameWidth;
    d.height = layout->PixelsY(layout->height) + headless::CurrentMachine().captionHeight + kFrameWidth;
    for (const layouts::ControlLayout& c : layout->controls) {
        // Controls with id -1 cannot be told apart by id and would all share one map entry.
        if (c.id == -1) continue;
        ControlState& s = d.controls[c.id];
        // Edit and list controls start empty, whatever text the layout has for them.
        if (c.kind != layouts::ControlKind::Edit && c.kind != layouts::ControlKind::List) s.text = c.text;
        s.x = layout->PixelsX(c.x);
        s.y = layout->PixelsY(c.y);
        s.width = layout->PixelsX(c.width);
        s.height = layout->PixelsY(c.height);
    }
    // Taken off the queue before the procedure runs, so a dialog opened from inside this one gets
    // the next answer and not this one again.
    auto answer = std::move(st.answers.front());
    st.answers.pop_front();
    d.Send(PlatDialogEvent::Init, 0);
    // Init may already have ended the dialog; its answer is then used up without being called.
    if (!d.ended) answer(d);
    // An answer that leaves the dialog open is followed by a cancel, as if the user pressed Esc.
    // If the procedure ignores that, the next step ends the dialog with -1.
    if (!d.ended) d.Cancel();
    if (!d.ended) PlatEndDialog(&d, -1);  // a dialog that would not close
    // Send drops events once ended is set, so the flag is lifted for this last one.
    d.ended = false;  // the procedure hears of the end
    d.Send(PlatDialogEvent::Destroy, 0);
    d.ended = true;

    // Filled after Destroy, so it holds what the procedure changed up to the end. Records of
    // dialogs opened inside this one come before it.
    headless::DialogRecord r;
    r.layout = layoutId;
    r.shown = true;
    r.caption = d.caption;
    r.result = d.result;
    r.x = d.x;
    r.y = d.y;
    r.width = d.width;
    r.height = d.height;
    r.fontFace = d.fontFace;
    r.fontHeight = d.fontHeight;
    for (const auto& [id, c] : d.controls) r.controls.push_back({id, c.text, c.enabled, c.x, c.y, c.width, c.height, c.tabStops});
    st.records.push_back(std::move(r));
    return d.result;
}

void PlatEndDialog(PlatDialog* d, int result) {
    // The first end counts; a later call does not replace its result.
    if (!d || d->ended) return;
    d->ended = true;
    d->result = result;
}

void PlatSetDialogText(PlatDialog* d, int control, const char* text) {
    const std::string utf8 = headless::ToUtf8(text ? text : "");
    if (control == 0)
        d->caption = utf8;
    else
        d->SetText(control, utf8);
}

namespace {
// The control's text in Shift-JIS; false when a character has no code.
bool Cp932Of(PlatDialog* d, int control, std::string* out) {
    const std::string utf8 = d->Text(control);
    // The UTF-8 length is room enough, as no character takes more bytes in Shift-JIS: ASCII has
    // one in both, a kanji goes from three to two.
    std::vector<char> b(utf8.size() + 1);
    if (PlatUtf8ToCp932(utf8.c_str(), b.data(), b.size()) < 0) return false;
    *out = b.data();
    return true;
}
}  // namespace

int PlatDialogTextLength(PlatDialog* d, int control) {
    std::string s;
    // The conversion is the same as in PlatGetDialogText, so a buffer of this length plus one
    // holds the whole text.
    return Cp932Of(d, control, &s) ? int(s.size()) : -1;
}

int PlatGetDialogText(PlatDialog* d, int control, char* out, size_t size) {
    std::string s;
    // When the conversion fails s stays empty, and the flag tells CopyDialogText of the failure.
    const bool converted = Cp932Of(d, control, &s);
    return layouts::CopyDialogText(converted, s, out, size);
}

void PlatEnableDialogControl(PlatDialog* d, int control, bool enabled) {
    if (ControlState* c = d->Find(control)) c->enabled = enabled;
}

void PlatSetDialogTabStops(PlatDialog* d, int control, int units) {
    if (ControlState* c = d->Find(control)) c->tabStops = units;
}

void PlatSetDialogFont(PlatDialog* d, const char* face, int height) {
    d->fontFace = headless::ToUtf8(face ? face : "");
    d->fontHeight = height;
}

void PlatGetDialogRect(PlatDialog* d, int* x, int* y, int* width, int* height) {
    *x = d->x;
    *y = d->y;
    *width = d->width;
    *height = d->height;
}

void PlatMoveDialog(PlatDialog* d, int x, int y, int width, int height) {
    // Only the outer rectangle changes; controls are placed relative to the client area and keep
    // their values.
    d->x = x;
    d->y = y;
    d->width = width;
    d->height = height;
}

void PlatGetDialogControlRect(PlatDialog* d, int control, int* x, int* y, int* width, int* height) {
    // An unknown control gives a rectangle of zeros, so the outputs are set in either case.
    const ControlState* c = d->Find(control);
    *x = c ? c->x : 0;
    *y = c ? c->y : 0;
    *width = c ? c->width : 0;
    *height = c ? c->height : 0;
}

void PlatMoveDialogControl(PlatDialog* d, int control, int x, int y, int width, int height) {
    if (ControlState* c = d->Find(control)) {
        c->x = x;
        c->y = y;
        c->width = width;
        c->height = height;
    }
}

void PlatAddDialogListRow(PlatDialog* d, int control, const char* text, int value) {
    ControlState* c = d->Find(control);
    if (!c) return;
    ControlState::Row row{headless::ToUtf8(text ? text : ""), value};
    const layouts::ControlLayout* l = d->layout->Control(control);
    auto at = c->rows.end();
    // A sorted list puts the row after those with an equal text, so duplicates keep the order they
    // were added in: "b" added to "a", "b", "c" lands at index 2. The comparison goes by UTF-8
    // bytes, which puts "B" before "a".
    if (l && l->sorted)
        at = std::upper_bound(c->rows.begin(), c->rows.end(), row,
                              [](const ControlState::Row& a, const ControlState::Row& b) { return a.text < b.text; });
    c->rows.insert(at, row);
}

int PlatDialogListSelection(PlatDialog* d, int control) {
    const ControlState* c = d->Find(control);
    if (!c || c->selected < 0) return -1;
    // The caller's own value for the row, so a row stored with -1 would look like no selection.
    return c->rows[size_t(c->selected)].value;
}

int PlatDialogMessageBox(PlatDialog*, const char* text, const char* caption, uint32_t type) {
    // The owner is not passed on; the box is only marked as owned.
    return PlatMessageBox(text, caption, type, true);
}
