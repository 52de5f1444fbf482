// The dialog layouts of the program (resources/dialogs.rc, built in), as both
// backends read them: each dialog's size, caption and font, and its controls
// with their ids, texts, rectangles in dialog units and styles.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace layouts {

enum class ControlKind { Button, DefaultButton, Edit, List, Text, Group };

struct ControlLayout {
    ControlKind kind = ControlKind::Button;
    int id = -1;          // -1 for texts and frames no one addresses
    std::string text;     // UTF-8
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    bool multiLine = false;
    bool readOnly = false;
    bool verticalScroll = false;
    bool sorted = false;   // a list kept in the order of its rows' texts
    bool centred = false;  // a centred text
};

struct DialogLayout {
    int id = 0;
    int width = 0, height = 0;  // client size in dialog units
    std::string caption;        // UTF-8
    std::string fontFace;       // UTF-8
    int fontPoints = 9;
    bool closeBox = false;      // a system menu, and with it a close box
    std::vector<ControlLayout> controls;

    const ControlLayout* Control(int controlId) const {
        for (const ControlLayout& c : controls)
            if (c.id == controlId && controlId != -1) return &c;
        return nullptr;
    }
    // Dialog units to pixels, by the classic base units of the layout's font:
    // 6 × 12 pixels for the 9-point Gothic faces, 6 × 13 for the 8-point shell
    // face; a dialog unit is a quarter of the base width, an eighth of its height.
    int PixelsX(int units) const { return (units * 6 + 2) / 4; }
    int PixelsY(int units) const { return (units * (fontPoints <= 8 ? 13 : 12) + 4) / 8; }
};

// Parses a resource script. Returns false with a line-numbered reason on the
// first thing it cannot read.
bool ParseDialogLayouts(const char* text, std::vector<DialogLayout>* out, std::string* error);

// The program's layouts; nullptr for a number it has none of.
const DialogLayout* FindDialogLayout(int id);

}  // namespace layouts

namespace layouts {

// How many of the first `length` bytes of a Shift-JIS text fit into a buffer
// of `size` bytes with its terminator, never splitting a two-byte character.
size_t Cp932Cut(const char* text, size_t length, size_t size);
// A dialog's text for the game: as much of the Shift-JIS text as fits into out
// (size bytes) by Cp932Cut, and a terminator; the bytes copied, or -1 (out
// emptied) when the text had no Shift-JIS form (converted is false).
int CopyDialogText(bool converted, const std::string& text, char* out, size_t size);

}  // namespace layouts
