// Dialog boxes laid out from the program's dialog layouts (resources/dialogs.rc),
// run modally and owned by the main window (or by another open dialog). The
// game's dialog procedure is told of the dialog's start, its buttons, the
// close box or Esc, and its end; it works the controls with the calls below.
// While a dialog runs the game's own loop stands still. When the last dialog
// or box closes, the main window takes the keyboard focus back.
#pragma once

#include <cstddef>
#include <cstdint>

struct PlatDialog;  // an open dialog

enum class PlatDialogEvent : int {
    Init,         // the controls exist and hold the layout's texts
    Command,      // a button was pressed (control = its id)
    Cancel,       // the close box or Esc
    DoubleClick,  // a double-click on a list row (control = the list's id)
    Destroy,      // the dialog is going
};
using PlatDialogProc = void (*)(PlatDialog* dialog, PlatDialogEvent event, int control, void* user);

// Runs dialog `layout` until the procedure ends it; returns the result given
// to PlatEndDialog, or -1 when the dialog cannot be shown (the procedure is
// then never called).
int PlatRunDialog(int layout, PlatDialog* owner, PlatDialogProc proc, void* user);
void PlatEndDialog(PlatDialog* dialog, int result);

// Texts are Shift-JIS. Control 0 is the dialog's caption.
void PlatSetDialogText(PlatDialog* dialog, int control, const char* text);
// The control's text in Shift-JIS bytes (without a terminator), or -1 when it
// holds a character that code page 932 has no code for.
int PlatDialogTextLength(PlatDialog* dialog, int control);
// Copies at most size - 1 bytes of the text, never half a two-byte character,
// and a terminator. Returns the bytes copied, or -1 (an empty text) when the
// text holds a character code page 932 cannot hold.
int PlatGetDialogText(PlatDialog* dialog, int control, char* out, size_t size);
void PlatEnableDialogControl(PlatDialog* dialog, int control, bool enabled);
// One tab stop every `units` horizontal dialog units in an edit control.
void PlatSetDialogTabStops(PlatDialog* dialog, int control, int units);
// The font of every control: a face name (Shift-JIS, as the classic system
// names its faces) and a character height in pixels.
void PlatSetDialogFont(PlatDialog* dialog, const char* face, int height);

// Geometry in pixels: the dialog's outer rectangle on the screen, a control's
// rectangle in the dialog's client area.
void PlatGetDialogRect(PlatDialog* dialog, int* x, int* y, int* width, int* height);
void PlatMoveDialog(PlatDialog* dialog, int x, int y, int width, int height);
void PlatGetDialogControlRect(PlatDialog* dialog, int control, int* x, int* y, int* width, int* height);
void PlatMoveDialogControl(PlatDialog* dialog, int control, int x, int y, int width, int height);

// List controls: rows are kept in the order the layout asks for (sorted by
// text for a sorted list); each row carries the caller's value.
void PlatAddDialogListRow(PlatDialog* dialog, int control, const char* text, int value);
// The value of the selected row, or -1 when none is selected.
int PlatDialogListSelection(PlatDialog* dialog, int control);

// A message box (platform/boxes.h kinds and answers) owned by the dialog.
int PlatDialogMessageBox(PlatDialog* owner, const char* text, const char* caption, uint32_t type);
