// Reading the resource script of the dialog layouts.
#include "platform/layouts/dialog_layouts.h"

#include <cstdlib>
#include <cstdint>
#include <cstring>

// Reads the dialog resource script into DialogLayout records and cuts Shift-JIS text to the size
// of a buffer. ParseDialogLayouts goes line by line: Tokenize splits the line, then a header opens
// a dialog, the lines up to BEGIN set its properties, and ParseControl reads one control from each
// line until END. FindDialogLayout runs this once over the built-in script and searches the
// result. Cp932Cut and CopyDialogText stand apart and share no state with the parser.
extern const char kDialogResourceScript[];  // resources/dialogs.rc, generated at build time

namespace layouts {
namespace {

struct Token {
    enum Kind { Word, Number, String, Comma, Bar } kind;
    std::string text;
    int number = 0;
};

// Splits one line into tokens; false on an unclosed string or a stray character.
bool Tokenize(const std::string& line, std::vector<Token>* out) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // The carriage return counts as a blank because lines are split at the newline alone,
        // which leaves it at the end of a CRLF line.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            break;
        } else if (c == ',') {
            out->push_back({Token::Comma, ",", 0});
            ++i;
        } else if (c == '|') {
            out->push_back({Token::Bar, "|", 0});
            ++i;
        } else if (c == '"') {
            // The string runs to the next quote, with no escapes, and is taken whole, so // inside
            // it starts no comment.
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            out->push_back({Token::String, line.substr(i + 1, end - i - 1), 0});
            i = end + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t j = i + 1;
            while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
            const std::string digits = line.substr(i, j - i);
            // A minus needs a digit after it: -1 is one number, a lone - fails the line.
            if (digits == "-") return false;
            out->push_back({Token::Number, digits, std::atoi(digits.c_str())});
            i = j;
        } else if (c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            size_t j = i + 1;
            while (j < line.size() && (line[j] == '_' || (line[j] >= 'A' && line[j] <= 'Z') ||
                                       (line[j] >= 'a' && line[j] <= 'z') || (line[j] >= '0' && line[j] <= '9')))
                ++j;
            out->push_back({Token::Word, line.substr(i, j - i), 0});
            i = j;
        } else {
            return false;
        }
    }
    return true;
}

// Reads "n, n, n, n" from tokens[at]; false when they are not there.
bool ReadRect(const std::vector<Token>& t, size_t at, int out[4]) {
    for (int k = 0; k < 4; ++k) {
        // Numbers sit two tokens apart with commas between, so from at = 2 they are tokens 2, 4, 6
        // and 8. No comma is required after the fourth, as the line may end there.
        const size_t p = at + 2 * k;
        if (p >= t.size() || t[p].kind != Token::Number) return false;
        if (k < 3 && (p + 1 >= t.size() || t[p + 1].kind != Token::Comma)) return false;
        out[k] = t[p].number;
    }
    return true;
}

// The style words after position at ("A | B | C"), each kept.
std::vector<std::string> Styles(const std::vector<Token>& t, size_t at) {
    std::vector<std::string> s;
    for (size_t i = at; i < t.size(); ++i)
        if (t[i].kind == Token::Word) s.push_back(t[i].text);
    return s;
}

bool Has(const std::vector<std::string>& styles, const char* name) {
    for (const std::string& s : styles)
        if (s == name) return true;
    return false;
}

bool ParseControl(const std::vector<Token>& t, ControlLayout* c) {
    const std::string& word = t[0].text;
    size_t at = 1;
    const bool titled = word == "PUSHBUTTON" || word == "DEFPUSHBUTTON" || word == "CTEXT" || word == "LTEXT" ||
                        word == "GROUPBOX";
    if (titled) {
        if (t.size() < 3 || t[1].kind != Token::String || t[2].kind != Token::Comma) return false;
        c->text = t[1].text;
        at = 3;
    }
    if (word == "PUSHBUTTON") c->kind = ControlKind::Button;
    else if (word == "DEFPUSHBUTTON") c->kind = ControlKind::DefaultButton;
    else if (word == "EDITTEXT") c->kind = ControlKind::Edit;
    else if (word == "LISTBOX") c->kind = ControlKind::List;
    else if (word == "CTEXT" || word == "LTEXT") c->kind = ControlKind::Text;
    else if (word == "GROUPBOX") c->kind = ControlKind::Group;
    else return false;
    if (at + 1 >= t.size() || t[at].kind != Token::Number || t[at + 1].kind != Token::Comma) return false;
    c->id = t[at].number;
    int r[4];
    if (!ReadRect(t, at + 2, r)) return false;
    c->x = r[0];
    c->y = r[1];
    c->width = r[2];
    c->height = r[3];
    // Nine tokens on from the id: itself, a comma and the seven of the rectangle. In PUSHBUTTON
    // "OK", 1, 10, 20, 50, 14 the id is token 3, the height token 11, and styles are sought from
    // 12.
    const std::vector<std::string> styles = Styles(t, at + 9);
    c->multiLine = Has(styles, "ES_MULTILINE");
    c->readOnly = Has(styles, "ES_READONLY");
    c->verticalScroll = Has(styles, "WS_VSCROLL");
    c->sorted = Has(styles, "LBS_SORT");
    c->centred = word == "CTEXT";
    return true;
}

}  // namespace


// On failure out keeps the dialogs read before the bad line, the unfinished one included, so a
// caller must go by the result.
bool ParseDialogLayouts(const char* text, std::vector<DialogLayout>* out, std::string* error) {
    out->clear();
    // Points into out, whose growth could move the element, so a dialog may be added only while
    // open is null, as the test in the loop ensures.
    DialogLayout* open = nullptr;
    bool inBody = false;
    int lineNo = 0;
    const char* p = text;
    auto fail = [&](const char* why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (*p) {
        const char* end = std::strchr(p, '\n');
        if (!end) end = p + std::strlen(p);
        const std::string line(p, end);
        p = *end ? end + 1 : end;
        ++lineNo;
        std::vector<Token> t;
        if (!Tokenize(line, &t)) return fail("unreadable text");
        if (t.empty()) continue;
        if (!open) {
            int r[4];
            if (t.size() < 2 || t[0].kind != Token::Number || t[1].text != "DIALOGEX" || !ReadRect(t, 2, r))
                return fail("a dialog starts with: number DIALOGEX x, y, width, height");
            out->push_back(DialogLayout());
            open = &out->back();
            open->id = t[0].number;
            open->width = r[2];
            open->height = r[3];
            continue;
        }
        const std::string& word = t[0].text;
        if (!inBody) {
            if (word == "STYLE") {
                open->closeBox = Has(Styles(t, 1), "WS_SYSMENU");
            } else if (word == "CAPTION") {
                if (t.size() != 2 || t[1].kind != Token::String) return fail("CAPTION \"text\"");
                open->caption = t[1].text;
            } else if (word == "FONT") {
                if (t.size() != 4 || t[1].kind != Token::Number || t[3].kind != Token::String)
                    return fail("FONT points, \"face\"");
                open->fontPoints = t[1].number;
                open->fontFace = t[3].text;
            } else if (word == "BEGIN") {
                inBody = true;
            } else {
                return fail("STYLE, CAPTION, FONT or BEGIN expected");
            }
            continue;
        }
        if (word == "END") {
            open = nullptr;
            inBody = false;
            continue;
        }
        ControlLayout c;
        if (t[0].kind != Token::Word || !ParseControl(t, &c)) return fail("unreadable control");
        // Ids must be unique within one dialog, since Control returns the first match. -1 may
        // repeat, as Control never finds it.
        if (c.id != -1 && open->Control(c.id)) return fail("a control id used twice");
        open->controls.push_back(c);
    }
    if (open) return fail("the last dialog has no END");
    return true;
}

const DialogLayout* FindDialogLayout(int id) {
    // Parsed on the first call and never changed afterwards, so the returned pointers stay valid
    // for the rest of the run. A script that fails to parse leaves the list empty, and every
    // lookup gives nullptr.
    static const std::vector<DialogLayout> all = [] {
        std::vector<DialogLayout> v;
        std::string error;
        if (!ParseDialogLayouts(kDialogResourceScript, &v, &error)) v.clear();  // tests catch a broken script
        return v;
    }();
    for (const DialogLayout& d : all)
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace layouts

namespace layouts {

size_t Cp932Cut(const char* text, size_t length, size_t size) {
    if (size == 0) return 0;
    // One byte is held back for the terminator. With size 4 and two two-byte characters, room is
    // 3: the first takes 2, the second would reach 4, so the result is 2.
    const size_t room = size - 1;
    size_t at = 0;
    while (at < length) {
        const uint8_t c = uint8_t(text[at]);
        // These ranges are the Shift-JIS lead bytes. One at the very end has no second byte to
        // take and counts as a single byte.
        const size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && at + 1 < length ? 2 : 1;
        if (at + step > room) break;
        at += step;
    }
    return at;
}

int CopyDialogText(bool converted, const std::string& text, char* out, size_t size) {
    if (size == 0) return -1;
    if (!converted) {
        out[0] = 0;
        return -1;
    }
    // Cp932Cut leaves a byte free, so n is at most size - 1 and the terminator always fits.
    const size_t n = Cp932Cut(text.data(), text.size(), size);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return int(n);
}

}  // namespace layouts
