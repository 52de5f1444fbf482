// System message boxes as GTK 3 message dialogs.
#include "platform/sdl/sdl_backend.h"

#include <SDL_syswm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int gGtk = 0;  // 0 not tried, 1 running, -1 no display

bool EnsureGtk() {
    if (gGtk == 0) {
        // GTK would switch the whole C locale to the user's; number formatting
        // of the game must stay "C". Only the texts of the toolkit follow the
        // user's language.
        gtk_disable_setlocale();
        setlocale(LC_MESSAGES, "");
        gGtk = gtk_init_check(nullptr, nullptr) ? 1 : -1;
        sdlb::GuardDisplayLoss();  // the toolkit put its own handler in
    }
    return gGtk > 0;
}

std::string Utf8(const char* cp932) {
    if (!cp932) return std::string();
    std::vector<char> b(strlen(cp932) * 3 + 1);
    if (PlatCp932ToUtf8(cp932, b.data(), b.size()) >= 0) return b.data();
    // Not Shift-JIS after all: keep what is plain ASCII.
    std::string s;
    for (const char* p = cp932; *p; ++p) s += (uint8_t(*p) < 0x80) ? *p : '?';
    return s;
}

struct Button {
    const char* label;  // mnemonic label of the toolkit's own translation domain
    int id;
};

// The buttons of a box kind in their order; returns how many.
int ButtonsOf(uint32_t kind, Button out[3]) {
    switch (kind) {
    case kPlatBoxOkCancel:
        out[0] = {"_OK", kPlatIdOk};
        out[1] = {"_Cancel", kPlatIdCancel};
        return 2;
    case kPlatBoxYesNoCancel:
        out[0] = {"_Yes", kPlatIdYes};
        out[1] = {"_No", kPlatIdNo};
        out[2] = {"_Cancel", kPlatIdCancel};
        return 3;
    case kPlatBoxYesNo:
        out[0] = {"_Yes", kPlatIdYes};
        out[1] = {"_No", kPlatIdNo};
        return 2;
    default:
        out[0] = {"_OK", kPlatIdOk};
        return 1;
    }
}

// The theme's icon of a box's icon kind, nullptr for none.
const char* IconNameOf(uint32_t icon) {
    switch (icon) {
    case kPlatBoxIconError: return "dialog-error";
    case kPlatBoxIconQuestion: return "dialog-question";
    case kPlatBoxIconWarning: return "dialog-warning";
    case kPlatBoxIconInfo: return "dialog-information";
    default: return nullptr;
    }
}

GtkMessageType MessageTypeOf(uint32_t icon) {
    switch (icon) {
    case kPlatBoxIconError: return GTK_MESSAGE_ERROR;
    case kPlatBoxIconQuestion: return GTK_MESSAGE_QUESTION;
    case kPlatBoxIconWarning: return GTK_MESSAGE_WARNING;
    case kPlatBoxIconInfo: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
    }
}

// Makes the realized dialog a transient of the game's window, so the window
// manager keeps it above the game and centred on it. The game's window is
// SDL's, not the toolkit's, so it is known to GDK as a foreign X window.
GdkWindow* SetOwner(GtkWidget* dialog) {
    SDL_Window* w = sdlb::Window();
    if (!w) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    GdkDisplay* display = gtk_widget_get_display(dialog);
    if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
    GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, info.info.x11.window);
    if (!foreign) return nullptr;
    gtk_widget_realize(dialog);
    gdk_window_set_transient_for(gtk_widget_get_window(dialog), foreign);
    return foreign;
}

}  // namespace

int PlatMessageBox(const char* text, const char* caption, uint32_t type, bool owned) {
    Button buttons[3];
    int count = ButtonsOf(type & 0xF, buttons);
    std::string body = Utf8(text);
    std::string title = Utf8(caption);

    if (!EnsureGtk()) {
        fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
        return buttons[0].id;
    }

    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeOf(type & 0xF0), GTK_BUTTONS_NONE,
                                               "%s", body.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    if (const char* icon = IconNameOf(type & 0xF0)) {
        // GTK 3 message dialogs show no icon of their own; the image slot,
        // though deprecated, is still the way to give them one.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
        gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(dialog), image);
        gtk_widget_show(image);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    for (int i = 0; i < count; ++i)
        gtk_dialog_add_button(GTK_DIALOG(dialog), g_dgettext("gtk30", buttons[i].label), buttons[i].id);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons[0].id);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

    // A box with Cancel answers Cancel to Escape and to closing it; a lone OK
    // box answers OK; a Yes/No box has no way out but its two buttons.
    bool hasCancel = false;
    for (int i = 0; i < count; ++i) hasCancel |= buttons[i].id == kPlatIdCancel;
    bool closable = hasCancel || count == 1;
    if (!closable) gtk_window_set_deletable(GTK_WINDOW(dialog), FALSE);

    GdkWindow* owner = owned ? SetOwner(dialog) : nullptr;
    if (owned && !owner) gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);

    int answer = 0;
    while (answer == 0) {
        int r = gtk_dialog_run(GTK_DIALOG(dialog));
        if (r == GTK_RESPONSE_NONE) {  // the dialog went away without an answer
            answer = hasCancel ? kPlatIdCancel : buttons[0].id;
            break;
        }
        for (int i = 0; i < count; ++i)
            if (r == buttons[i].id) answer = r;
        if (answer == 0 && closable) answer = hasCancel ? kPlatIdCancel : kPlatIdOk;
    }

    gtk_widget_destroy(dialog);
    if (owner) g_object_unref(owner);
    // Let the toolkit take the dialog off the screen before the game goes on.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    return answer;
}
