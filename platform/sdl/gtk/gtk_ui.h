// The toolkit side of the SDL backend's boxes and dialogs: a module of its own
// (built as a shared library beside the program and loaded the first time a
// box or a dialog is needed), so that starting the game does not load GTK.
// Texts here are UTF-8; the backend converts at its edge.
#pragma once

#include <cstdint>

#include "platform/layouts/dialog_layouts.h"

struct GtkUiDialog;
// The dialog procedure, called with the open dialog (platform/dialogs.h events).
using GtkUiProc = void (*)(GtkUiDialog* dialog, int event, int control, void* user);

struct GtkUi {
    int version;
    // Starts the toolkit once; false without a display.
    bool (*init)();
    // A message box (platform/boxes.h kinds); owned by a dialog, or else by the
    // X window `ownerWindow` (0 none).
    int (*messageBox)(const char* text, const char* caption, uint32_t type, GtkUiDialog* ownerDialog,
                      unsigned long ownerWindow);
    // Runs a dialog until the procedure ends it; returns its result.
    int (*runDialog)(const layouts::DialogLayout* layout, GtkUiDialog* ownerDialog, unsigned long ownerWindow,
                     GtkUiProc proc, void* user);
    void (*endDialog)(GtkUiDialog* d, int result);
    void (*setText)(GtkUiDialog* d, int control, const char* text);  // control 0: the caption
    // The control's text; the caller frees it with freeText.
    char* (*getText)(GtkUiDialog* d, int control);
    void (*freeText)(char* text);
    void (*enable)(GtkUiDialog* d, int control, bool enabled);
    void (*setTabStops)(GtkUiDialog* d, int control, int pixels);
    void (*setFont)(GtkUiDialog* d, const char* face, int pixels);  // a classic face name
    void (*getRect)(GtkUiDialog* d, int* x, int* y, int* width, int* height);
    void (*move)(GtkUiDialog* d, int x, int y, int width, int height);
    void (*getControlRect)(GtkUiDialog* d, int control, int* x, int* y, int* width, int* height);
    void (*moveControl)(GtkUiDialog* d, int control, int x, int y, int width, int height);
    void (*addListRow)(GtkUiDialog* d, int control, const char* text, int value);
    int (*listSelection)(GtkUiDialog* d, int control);
};

enum { kGtkUiVersion = 1 };
#define MORVANE_GTK_UI_ENTRY "MorvaneGtkUi"
extern "C" const GtkUi* MorvaneGtkUi();
