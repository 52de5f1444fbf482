// GTK 3 message boxes and dialogs (the module the SDL backend loads on first use).
#include "platform/sdl/gtk/gtk_ui.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <clocale>
#include <map>
#include <string>
#include <vector>

#include "platform/boxes.h"
#include "platform/dialogs.h"

namespace {

int gState = 0;  // 0 not tried, 1 running, -1 no display

bool Init() {
    if (gState == 0) {
        // GTK would switch the whole C locale to the user's; number formatting
        // of the game must stay "C". Only the texts of the toolkit follow the
        // user's language.
        gtk_disable_setlocale();
        setlocale(LC_MESSAGES, "");
        gState = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    }
    return gState > 0;
}

// Lets the toolkit finish what is pending (a window going off the screen).
void Drain() {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// Makes a realized window a transient of the game's window (an X window the
// toolkit knows only as foreign), so a window manager keeps it above the game.
GdkWindow* SetForeignOwner(GtkWidget* window, unsigned long owner) {
    if (!owner) return nullptr;
    GdkDisplay* display = gtk_widget_get_display(window);
    if (!GDK_IS_X11_DISPLAY(display)) return nullptr;
    GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, owner);
    if (!foreign) return nullptr;
    gtk_widget_realize(window);
    gdk_window_set_transient_for(gtk_widget_get_window(window), foreign);
    return foreign;
}

// Gives a shown window the keyboard. Presenting asks with the time of the last
// input the toolkit saw, which the X server ignores once the game's window
// took the focus later; without a window manager nothing else would hand it
// over, so the request goes with the server's current time.
void TakeFocus(GtkWidget* window) {
    if (GdkWindow* w = gtk_widget_get_window(window)) gdk_window_focus(w, GDK_CURRENT_TIME);
}

gboolean OnMapped(GtkWidget* window, GdkEvent*, gpointer) {
    TakeFocus(window);
    return FALSE;
}

// ---- Message boxes ----

struct Button {
    const char* label;  // mnemonic label of the toolkit's own translation domain
    int id;
};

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

}  // namespace

// An open dialog: the window, its controls by id, and the procedure.
struct GtkUiDialog {
    const layouts::DialogLayout* layout = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* header = nullptr;
    GtkWidget* fixed = nullptr;
    GtkCssProvider* css = nullptr;
    std::map<int, GtkWidget*> controls;  // the widget placed in the layout (a scroller for edits and lists)
    std::map<int, GtkWidget*> inner;     // the text view, entry, list view or button itself
    GtkUiProc proc = nullptr;
    void* user = nullptr;
    bool ended = false;
    int result = -1;
    int x = 0, y = 0, width = 0, height = 0;  // as last placed

    void Send(int event, int control) {
        if (!ended) proc(this, event, control, user);
    }
    GtkWidget* Inner(int control) {
        auto it = inner.find(control);
        return it == inner.end() ? nullptr : it->second;
    }
};

namespace {

int MessageBox(const char* text, const char* caption, uint32_t type, GtkUiDialog* ownerDialog, unsigned long owner) {
    Button buttons[3];
    const int count = ButtonsOf(type & 0xF, buttons);
    GtkWindow* parent = ownerDialog ? GTK_WINDOW(ownerDialog->window) : nullptr;
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, MessageTypeOf(type & 0xF0), GTK_BUTTONS_NONE,
                                               "%s", text);
    gtk_window_set_title(GTK_WINDOW(dialog), caption);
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
    gtk_window_set_position(GTK_WINDOW(dialog), parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);

    // A box with Cancel answers Cancel to Escape and to closing it; a lone OK
    // box answers OK; a Yes/No box has no way out but its two buttons.
    bool hasCancel = false;
    for (int i = 0; i < count; ++i) hasCancel |= buttons[i].id == kPlatIdCancel;
    const bool closable = hasCancel || count == 1;
    if (!closable) gtk_window_set_deletable(GTK_WINDOW(dialog), FALSE);

    GdkWindow* foreign = parent ? nullptr : SetForeignOwner(dialog, owner);
    if (!parent && !foreign) gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    g_signal_connect(dialog, "map-event", G_CALLBACK(OnMapped), nullptr);
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));

    int answer = 0;
    while (answer == 0) {
        const int r = gtk_dialog_run(GTK_DIALOG(dialog));
        if (r == GTK_RESPONSE_NONE) {  // the dialog went away without an answer
            answer = hasCancel ? kPlatIdCancel : buttons[0].id;
            break;
        }
        for (int i = 0; i < count; ++i)
            if (r == buttons[i].id) answer = r;
        if (answer == 0 && closable) answer = hasCancel ? kPlatIdCancel : kPlatIdOk;
    }
    gtk_widget_destroy(dialog);
    if (foreign) g_object_unref(foreign);
    if (parent) TakeFocus(GTK_WIDGET(parent));  // the dialog below takes the keyboard back
    Drain();
    return answer;
}

// ---- Dialogs ----

void OnClicked(GtkButton*, gpointer data) {
    auto* d = static_cast<GtkUiDialog*>(g_object_get_data(G_OBJECT(data), "dialog"));
    d->Send(int(PlatDialogEvent::Command), GPOINTER_TO_INT(g_object_get_data(G_OBJECT(data), "control")));
}

void OnRowActivated(GtkTreeView* view, GtkTreePath*, GtkTreeViewColumn*, gpointer) {
    auto* d = static_cast<GtkUiDialog*>(g_object_get_data(G_OBJECT(view), "dialog"));
    d->Send(int(PlatDialogEvent::DoubleClick), GPOINTER_TO_INT(g_object_get_data(G_OBJECT(view), "control")));
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkUiDialog*>(data)->Send(int(PlatDialogEvent::Cancel), 0);
    return TRUE;  // the procedure ends the dialog
}

gboolean OnKey(GtkWidget*, GdkEventKey* key, gpointer data) {
    if (key->keyval != GDK_KEY_Escape) return FALSE;
    static_cast<GtkUiDialog*>(data)->Send(int(PlatDialogEvent::Cancel), 0);
    return TRUE;
}

// One level of undo in a multi-line edit, as the classic edit control keeps
// it: the text before the last edit (a run of typing counts as one edit);
// Ctrl+Z swaps it with the text shown, so a second Ctrl+Z redoes.
struct Undo {
    std::string before;
    bool held = false;
    bool restoring = false;
    gint64 lastEdit = 0;
};

std::string BufferText(GtkTextBuffer* b) {
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(b, &start, &end);
    gchar* t = gtk_text_buffer_get_text(b, &start, &end, FALSE);
    std::string s(t);
    g_free(t);
    return s;
}

void OnBeginEdit(GtkTextBuffer* b, gpointer data) {
    auto* u = static_cast<Undo*>(data);
    if (u->restoring) return;
    const gint64 now = g_get_monotonic_time();
    // Typing within a second of the last key continues the same edit.
    if (!u->held || now - u->lastEdit > G_USEC_PER_SEC) {
        u->before = BufferText(b);
        u->held = true;
    }
    u->lastEdit = now;
}

// Pastes and cuts are edits of their own, never part of a run of typing.
void OnClipboardEdit(GtkTextView*, gpointer data) { static_cast<Undo*>(data)->lastEdit = 0; }

gboolean OnEditKey(GtkWidget* view, GdkEventKey* key, gpointer data) {
    auto* u = static_cast<Undo*>(data);
    if ((key->state & GDK_CONTROL_MASK) && (key->keyval == GDK_KEY_z || key->keyval == GDK_KEY_Z)) {
        if (u->held && gtk_text_view_get_editable(GTK_TEXT_VIEW(view))) {
            GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
            std::string now = BufferText(b);
            u->restoring = true;
            gtk_text_buffer_set_text(b, u->before.c_str(), -1);
            u->restoring = false;
            u->before = std::move(now);
            u->lastEdit = 0;
        }
        return TRUE;
    }
    return FALSE;
}

void AddUndo(GtkWidget* view) {
    auto* u = new Undo;
    g_object_set_data_full(G_OBJECT(view), "undo", u, [](gpointer p) { delete static_cast<Undo*>(p); });
    g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), "begin-user-action", G_CALLBACK(OnBeginEdit), u);
    g_signal_connect(view, "paste-clipboard", G_CALLBACK(OnClipboardEdit), u);
    g_signal_connect(view, "cut-clipboard", G_CALLBACK(OnClipboardEdit), u);
    g_signal_connect(view, "key-press-event", G_CALLBACK(OnEditKey), u);
}

void Tag(GtkWidget* w, GtkUiDialog* d, int control) {
    g_object_set_data(G_OBJECT(w), "dialog", d);
    g_object_set_data(G_OBJECT(w), "control", GINT_TO_POINTER(control));
}

void Place(GtkUiDialog* d, GtkWidget* w, const layouts::ControlLayout& c) {
    const layouts::DialogLayout& l = *d->layout;
    gtk_widget_set_size_request(w, l.PixelsX(c.width), l.PixelsY(c.height));
    gtk_fixed_put(GTK_FIXED(d->fixed), w, l.PixelsX(c.x), l.PixelsY(c.y));
}

void Build(GtkUiDialog* d) {
    const layouts::DialogLayout& l = *d->layout;
    // Frames go first, so everything inside them is drawn over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const layouts::ControlLayout& c : l.controls) {
            if ((c.kind == layouts::ControlKind::Group) != (pass == 0)) continue;
            GtkWidget* placed = nullptr;
            GtkWidget* inner = nullptr;
            switch (c.kind) {
            case layouts::ControlKind::Button:
            case layouts::ControlKind::DefaultButton:
                inner = placed = gtk_button_new_with_label(c.text.c_str());
                Tag(inner, d, c.id);
                g_signal_connect(inner, "clicked", G_CALLBACK(OnClicked), inner);
                if (c.kind == layouts::ControlKind::DefaultButton) {
                    gtk_widget_set_can_default(inner, TRUE);
                    gtk_window_set_default(GTK_WINDOW(d->window), inner);
                }
                break;
            case layouts::ControlKind::Edit:
                if (c.multiLine) {
                    placed = gtk_scrolled_window_new(nullptr, nullptr);
                    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(placed), GTK_SHADOW_IN);
                    inner = gtk_text_view_new();
                    gtk_text_view_set_editable(GTK_TEXT_VIEW(inner), !c.readOnly);
                    gtk_text_view_set_monospace(GTK_TEXT_VIEW(inner), FALSE);
                    if (!c.readOnly) AddUndo(inner);
                    gtk_container_add(GTK_CONTAINER(placed), inner);
                } else {
                    inner = placed = gtk_entry_new();
                    // Return in the line presses the dialog's default button (OK).
                    gtk_entry_set_activates_default(GTK_ENTRY(inner), TRUE);
                }
                break;
            case layouts::ControlKind::List: {
                placed = gtk_scrolled_window_new(nullptr, nullptr);
                gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(placed), GTK_SHADOW_IN);
                GtkListStore* store = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_INT);
                if (c.sorted) gtk_tree_sortable_set_sort_column_id(GTK_TREE_SORTABLE(store), 0, GTK_SORT_ASCENDING);
                inner = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
                g_object_unref(store);
                gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(inner), FALSE);
                gtk_tree_view_append_column(GTK_TREE_VIEW(inner),
                                            gtk_tree_view_column_new_with_attributes("", gtk_cell_renderer_text_new(),
                                                                                     "text", 0, nullptr));
                Tag(inner, d, c.id);
                g_signal_connect(inner, "row-activated", G_CALLBACK(OnRowActivated), nullptr);
                gtk_container_add(GTK_CONTAINER(placed), inner);
                break;
            }
            case layouts::ControlKind::Text:
                inner = placed = gtk_label_new(c.text.c_str());
                gtk_label_set_xalign(GTK_LABEL(inner), c.centred ? 0.5f : 0.0f);
                break;
            case layouts::ControlKind::Group:
                inner = placed = gtk_frame_new(c.text.c_str());
                break;
            }
            Place(d, placed, c);
            if (c.id != -1) {
                d->controls[c.id] = placed;
                d->inner[c.id] = inner;
            }
        }
    }
}

void Focus(GtkUiDialog* d) {
    // The first edit or list takes the keyboard, as the first control with a tab stop would.
    for (const layouts::ControlLayout& c : d->layout->controls) {
        if (c.kind == layouts::ControlKind::Edit || c.kind == layouts::ControlKind::List) {
            if (GtkWidget* w = d->Inner(c.id)) gtk_widget_grab_focus(w);
            return;
        }
    }
}

void SetFont(GtkUiDialog* d, const char* face, int pixels);

int RunDialog(const layouts::DialogLayout* layout, GtkUiDialog* ownerDialog, unsigned long owner, GtkUiProc proc,
              void* user) {
    GtkUiDialog d;
    d.layout = layout;
    d.proc = proc;
    d.user = user;
    d.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_modal(GTK_WINDOW(d.window), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(d.window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(d.window), GDK_WINDOW_TYPE_HINT_DIALOG);
    // The caption bar is the toolkit's own, so the caption and the close box
    // are there with or without a window manager.
    d.header = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(d.header), layout->caption.c_str());
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(d.header), layout->closeBox);
    gtk_window_set_titlebar(GTK_WINDOW(d.window), d.header);
    gtk_window_set_title(GTK_WINDOW(d.window), layout->caption.c_str());
    d.fixed = gtk_fixed_new();
    d.width = layout->PixelsX(layout->width);
    d.height = layout->PixelsY(layout->height);
    gtk_widget_set_size_request(d.fixed, d.width, d.height);
    gtk_container_add(GTK_CONTAINER(d.window), d.fixed);
    Build(&d);
    // The layout's own font (its points at 96 dots an inch) until the game sets one.
    SetFont(&d, layout->fontFace.c_str(), (layout->fontPoints * 4 + 2) / 3);
    g_signal_connect(d.window, "delete-event", G_CALLBACK(OnDelete), &d);
    g_signal_connect(d.window, "key-press-event", G_CALLBACK(OnKey), &d);
    g_signal_connect(d.window, "map-event", G_CALLBACK(OnMapped), nullptr);

    GdkWindow* foreign = nullptr;
    if (ownerDialog)
        gtk_window_set_transient_for(GTK_WINDOW(d.window), GTK_WINDOW(ownerDialog->window));
    else
        foreign = SetForeignOwner(d.window, owner);
    int headerHeight = 0;
    gtk_widget_show_all(d.header);
    gtk_widget_get_preferred_height(d.header, nullptr, &headerHeight);
    d.height += headerHeight;

    d.Send(int(PlatDialogEvent::Init), 0);
    if (!d.ended) {
        gtk_window_move(GTK_WINDOW(d.window), d.x, d.y);
        gtk_widget_show_all(d.window);
        gtk_window_present(GTK_WINDOW(d.window));
        Focus(&d);
        while (!d.ended) gtk_main_iteration();
    }
    d.ended = false;  // the procedure hears of the end
    d.Send(int(PlatDialogEvent::Destroy), 0);
    d.ended = true;
    if (d.css) {
        // The dialog's font goes with it.
        gtk_style_context_remove_provider_for_screen(gtk_widget_get_screen(d.window), GTK_STYLE_PROVIDER(d.css));
        g_object_unref(d.css);
    }
    gtk_widget_destroy(d.window);
    if (foreign) g_object_unref(foreign);
    if (ownerDialog) TakeFocus(ownerDialog->window);
    Drain();
    return d.result;
}

void EndDialog(GtkUiDialog* d, int result) {
    if (d->ended) return;
    d->ended = true;
    d->result = result;
}

void SetText(GtkUiDialog* d, int control, const char* text) {
    if (control == 0) {
        gtk_header_bar_set_title(GTK_HEADER_BAR(d->header), text);
        gtk_window_set_title(GTK_WINDOW(d->window), text);
        return;
    }
    GtkWidget* w = d->Inner(control);
    if (!w) return;
    if (GTK_IS_TEXT_VIEW(w)) {
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(w)), text, -1);
        // A text put in by the program leaves nothing to undo.
        if (auto* u = static_cast<Undo*>(g_object_get_data(G_OBJECT(w), "undo"))) u->held = false;
    }
    else if (GTK_IS_ENTRY(w))
        gtk_entry_set_text(GTK_ENTRY(w), text);
    else if (GTK_IS_BUTTON(w))
        gtk_button_set_label(GTK_BUTTON(w), text);
    else if (GTK_IS_LABEL(w))
        gtk_label_set_text(GTK_LABEL(w), text);
}

char* GetText(GtkUiDialog* d, int control) {
    GtkWidget* w = d->Inner(control);
    if (w && GTK_IS_TEXT_VIEW(w)) {
        GtkTextBuffer* b = gtk_text_view_get_buffer(GTK_TEXT_VIEW(w));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(b, &start, &end);
        return gtk_text_buffer_get_text(b, &start, &end, FALSE);
    }
    if (w && GTK_IS_ENTRY(w)) return g_strdup(gtk_entry_get_text(GTK_ENTRY(w)));
    if (w && GTK_IS_BUTTON(w)) return g_strdup(gtk_button_get_label(GTK_BUTTON(w)));
    return g_strdup("");
}

void FreeText(char* text) { g_free(text); }

void Enable(GtkUiDialog* d, int control, bool enabled) {
    if (GtkWidget* w = d->Inner(control)) gtk_widget_set_sensitive(w, enabled);
}

void SetTabStops(GtkUiDialog* d, int control, int pixels) {
    GtkWidget* w = d->Inner(control);
    if (!w || !GTK_IS_TEXT_VIEW(w) || pixels <= 0) return;
    PangoTabArray* tabs = pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, pixels);
    gtk_text_view_set_tabs(GTK_TEXT_VIEW(w), tabs);
    pango_tab_array_free(tabs);
}

// The classic Japanese faces by their look: the fixed-pitch Gothic as the
// monospaced CJK face, every other as the proportional one.
const char* FamilyOf(const std::string& face) {
    return face == "ＭＳ ゴシック" ? "\"Noto Sans Mono CJK JP\", monospace" : "\"Noto Sans CJK JP\", sans-serif";
}

void SetFont(GtkUiDialog* d, const char* face, int pixels) {
    const char* family = FamilyOf(face);
    if (!d->css) {
        d->css = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(d->window), GTK_STYLE_PROVIDER(d->css),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    // Only this dialog's widgets: the window carries a name of its own.
    char name[32];
    g_snprintf(name, sizeof name, "morvane-dialog-%p", static_cast<void*>(d));
    gtk_widget_set_name(d->window, name);
    // The controls keep to the small rectangles of the layout.
    gchar* css = g_strdup_printf(
        "#%s, #%s * { font-family: %s; font-size: %dpx; }"
        "#%s entry { min-height: 0; padding-top: 0; padding-bottom: 0; }"
        "#%s button { min-height: 0; min-width: 0; padding: 0 2px; }",
        name, name, family, pixels, name, name);
    gtk_css_provider_load_from_data(d->css, css, -1, nullptr);
    g_free(css);
}

void GetRect(GtkUiDialog* d, int* x, int* y, int* width, int* height) {
    *x = d->x;
    *y = d->y;
    *width = d->width;
    *height = d->height;
}

void Move(GtkUiDialog* d, int x, int y, int width, int height) {
    int headerHeight = 0;
    gtk_widget_get_preferred_height(d->header, nullptr, &headerHeight);
    d->x = x;
    d->y = y;
    d->width = width;
    d->height = height;
    gtk_widget_set_size_request(d->fixed, width, height > headerHeight ? height - headerHeight : 1);
    gtk_window_move(GTK_WINDOW(d->window), x, y);
}

void GetControlRect(GtkUiDialog* d, int control, int* x, int* y, int* width, int* height) {
    *x = *y = *width = *height = 0;
    auto it = d->controls.find(control);
    if (it == d->controls.end()) return;
    const layouts::ControlLayout* c = d->layout->Control(control);
    GValue vx = G_VALUE_INIT, vy = G_VALUE_INIT;
    g_value_init(&vx, G_TYPE_INT);
    g_value_init(&vy, G_TYPE_INT);
    gtk_container_child_get_property(GTK_CONTAINER(d->fixed), it->second, "x", &vx);
    gtk_container_child_get_property(GTK_CONTAINER(d->fixed), it->second, "y", &vy);
    *x = g_value_get_int(&vx);
    *y = g_value_get_int(&vy);
    gtk_widget_get_size_request(it->second, width, height);
    if (c && *width < 0) *width = d->layout->PixelsX(c->width);
    if (c && *height < 0) *height = d->layout->PixelsY(c->height);
}

void MoveControl(GtkUiDialog* d, int control, int x, int y, int width, int height) {
    auto it = d->controls.find(control);
    if (it == d->controls.end()) return;
    gtk_fixed_move(GTK_FIXED(d->fixed), it->second, x, y);
    gtk_widget_set_size_request(it->second, width, height);
}

void AddListRow(GtkUiDialog* d, int control, const char* text, int value) {
    GtkWidget* w = d->Inner(control);
    if (!w || !GTK_IS_TREE_VIEW(w)) return;
    GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(w)));
    gtk_list_store_insert_with_values(store, nullptr, -1, 0, text, 1, value, -1);
}

int ListSelection(GtkUiDialog* d, int control) {
    GtkWidget* w = d->Inner(control);
    if (!w || !GTK_IS_TREE_VIEW(w)) return -1;
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(w)), &model, &iter)) return -1;
    int value = -1;
    gtk_tree_model_get(model, &iter, 1, &value, -1);
    return value;
}

const GtkUi kUi = {
    kGtkUiVersion, Init,        MessageBox,  RunDialog, EndDialog,      SetText,     GetText,    FreeText,
    Enable,        SetTabStops, SetFont,     GetRect,   Move,           GetControlRect, MoveControl, AddListRow,
    ListSelection,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const GtkUi* MorvaneGtkUi() { return &kUi; }
