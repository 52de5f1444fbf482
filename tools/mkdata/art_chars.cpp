// The character sheet: 12 cells of 24 x 32 pixels for every actor kind 1-29,
// cell 12 (kind - 1) + 3 facing + frame, facing 0 up, 1 right, 2 down, 3 left
// (the mirror of right), frames 0 and 2 the two steps and 1 standing. How
// each kind looks comes from data/actors.txt.
#include <algorithm>
#include <cmath>

#include "tools/mkdata/art.h"
#include "tools/mkdata/data_text.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/sheet_assembler.h"

namespace {

// Paints the actors from simple shapes and assembles them into one sheet. BuildCharacterSheet
// parses the data lines into a Look per kind, and DrawActorFrame picks a painter by rig, then adds
// the outline, the optional glow and the mirroring. Painters work in pixel coordinates of a single
// cell with y growing downwards, and later shapes cover earlier ones, so the order of calls is the
// depth order. Finished cells go to the SheetAssembler and also stay in the DataContext, together
// with the palette and the cell table.
constexpr int kW = kChrCellW, kH = kChrCellH;

// The strings choose branches in the painters. An unknown rig is drawn as a human, an unknown
// weapon draws nothing, and a shield that is neither "none" nor "round" gets the pointed shape. A
// kind of 0 marks a slot for which no line was read.
struct Look {
    int kind = 0;
    std::string rig, hairStyle, head, weapon, shield;
    Color skin, hair, outfit, trim, legs, boots, metal, cape, accent, aura;
    bool robe = false, capeOn = false, wings = false, horns = false, bulky = false, beard = false, glow = false;
};

const Color kEye = Rgb(28, 18, 30);
const Color kWood = Rgb(138, 96, 48);
// Outline colour of every figure; also used for visor slits and to dim the glow.
const Color kLine = Rgb(20, 14, 22);

// The order of the reads matters: outfit must be set before legs and cape, and accent before aura,
// because those colours serve as the defaults of the later ones.
Look ParseLook(const KeyValues& kv) {
    Look L;
    L.kind = IntValue(kv, "kind");
    L.rig = Value(kv, "rig", "human");
    L.hairStyle = Value(kv, "hairstyle", "none");
    L.head = Value(kv, "head", "none");
    L.weapon = Value(kv, "weapon", "none");
    L.shield = Value(kv, "shield", "none");
    L.skin = ColorValue(kv, "skin", Hex(0xf0c8a0));
    L.hair = ColorValue(kv, "hair", Hex(0x503020));
    L.outfit = ColorValue(kv, "outfit", Hex(0x806040));
    L.trim = ColorValue(kv, "trim", Hex(0xd0b060));
    L.legs = ColorValue(kv, "legs", Darker(L.outfit, 0.3f));
    L.boots = ColorValue(kv, "boots", Hex(0x3a2818));
    L.metal = ColorValue(kv, "metal", Hex(0xc0c8d0));
    L.cape = ColorValue(kv, "cape", Darker(L.outfit, 0.2f));
    L.accent = ColorValue(kv, "accent", Hex(0xffffff));
    L.aura = ColorValue(kv, "aura", L.accent);
    L.robe = HasFlag(kv, "robe");
    // The key "cape" names both the colour above and this switch. They are kept apart because a
    // hood uses the cape colour even when no cape is worn.
    L.capeOn = HasFlag(kv, "cape");
    L.wings = HasFlag(kv, "wings");
    L.horns = HasFlag(kv, "horns");
    L.bulky = HasFlag(kv, "bulky");
    L.beard = HasFlag(kv, "beard");
    L.glow = HasFlag(kv, "glow");
    return L;
}

void Px(Image& img, int x, int y, Color c) { img.Set(x, y, c); }
void Box(Image& img, int x, int y, int w, int h, Color c) { FillRect(img, x, y, w, h, c); }
void Ell(Image& img, float cx, float cy, float rx, float ry, Color c) { FillEllipse(img, cx, cy, rx, ry, c); }
// Takes the width last, with a default of 1, whereas Line expects it before the colour.
void Ln(Image& img, float x0, float y0, float x1, float y1, Color c, float w = 1.0f) { Line(img, x0, y0, x1, y1, w, c); }

// Shades a shape: the pixels of colour `c` in the rectangle get a darker
// right/bottom side and a lighter top-left rim, which gives the flat shapes volume.
void ShadeRegion(Image& img, int x0, int y0, int x1, int y1, Color c, float lightX, float lightY) {
    // Neighbours are read from an untouched copy. Reading the image being changed would make each
    // shaded pixel look like a foreign colour to the next one, and the light rim would spread
    // across the shape.
    Image src = img;
    auto same = [&](int x, int y) {
        const Color p = src.Get(x, y);
        // The colour has to match exactly, so parts painted even slightly darker are left alone
        // and act as a border.
        return p.a && p.r == c.r && p.g == c.g && p.b == c.b;
    };
    // Both ends of the rectangle are included.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (!same(x, y)) continue;
            // The offsets are cut to whole pixels. The callers pass 1 and 1, which compares with
            // the upper-left and lower-right neighbours; a value below 1 would become 0 and
            // compare the pixel with itself.
            const bool litEdge = !same(x - int(lightX), y - int(lightY));
            const bool darkEdge = !same(x + int(lightX), y + int(lightY));
            // The dark side is tested first, so a pixel that is an edge on both sides, as in a
            // line one pixel wide, turns dark.
            if (darkEdge) img.Set(x, y, Darker(c, 0.28f));
            else if (litEdge) img.Set(x, y, Lighter(c, 0.25f));
        }
}

// ---------------------------------------------------------------------------
// Weapons and shields

void DrawWeapon(Image& img, const Look& L, const std::string& w, float hx, float hy, float dx, float dy) {
    // For a weapon held straight up, (dx, dy) = (0, -1), this gives (1, 0), so widths run along x.
    const float px = -dy, py = dx;  // perpendicular
    // Gives the point t pixels from the hand along the weapon; a negative t lies behind the hand.
    // This holds as long as (dx, dy) has a length of about 1.
    auto at = [&](float t) { return Pt{hx + dx * t, hy + dy * t}; };
    const Color blade = Lighter(L.metal, 0.2f);
    if (w == "sword" || w == "greatsword" || w == "katana") {
        // Lengths are measured from the hand. Held upright at y = 22, a sword ends at y = 13 and a
        // greatsword at 9.5.
        const float len = w == "greatsword" ? 12.5f : w == "katana" ? 11.5f : 9.0f;
        const float width = w == "greatsword" ? 2.0f : 1.0f;
        Pt a = at(-1), b = at(0.5f);
        Ln(img, a.x, a.y, b.x, b.y, w == "katana" ? Hex(0x302030) : L.trim, 1.0f);
        const float guard = w == "greatsword" ? 2.5f : w == "katana" ? 1.0f : 1.8f;
        Pt g = at(1.2f);
        Ln(img, g.x - px * guard, g.y - py * guard, g.x + px * guard, g.y + py * guard, L.trim);
        Pt s = at(2), e = at(len);
        Ln(img, s.x, s.y, e.x, e.y, blade, width);
        Px(img, int(e.x), int(e.y), Rgb(255, 255, 255));
    } else if (w == "spear" || w == "trident" || w == "pitchfork") {
        Pt a = at(-5), e = at(12);
        Ln(img, a.x, a.y, e.x, e.y, w == "trident" ? L.metal : kWood);
        if (w == "spear") {
            // The shaft ends at 12 and the point at 15, on a base 3 pixels wide.
            Pt t = at(15);
            FillPoly(img, {{e.x - px * 1.5f, e.y - py * 1.5f}, {e.x + px * 1.5f, e.y + py * 1.5f}, {t.x, t.y}}, blade);
        } else {
            // The three prongs start 2 pixels apart across the shaft and run parallel to it; the
            // bar after the loop joins their feet.
            for (int k = -1; k <= 1; ++k) {
                Pt b = {e.x + px * 2.0f * float(k), e.y + py * 2.0f * float(k)};
                Pt t = {b.x + dx * 3, b.y + dy * 3};
                Ln(img, b.x, b.y, t.x, t.y, w == "trident" ? L.metal : Hex(0x909090));
            }
            Ln(img, e.x - px * 2, e.y - py * 2, e.x + px * 2, e.y + py * 2, w == "trident" ? L.metal : Hex(0x909090));
        }
    } else if (w == "staff") {
        Pt a = at(-6), e = at(10);
        Ln(img, a.x, a.y, e.x, e.y, kWood);
        Pt o = at(11.5f);
        FillCircle(img, o.x, o.y, 2.0f, L.accent);
        // The highlight is always up and to the left of the orb's centre, whichever way the staff
        // points, to agree with the light used in ShadeRegion.
        Px(img, int(o.x) - 1, int(o.y) - 1, Rgb(255, 255, 255));
    } else if (w == "wand") {
        Pt a = at(0), e = at(5);
        Ln(img, a.x, a.y, e.x, e.y, Hex(0x5a3a20));
        Pt o = at(6);
        Px(img, int(o.x), int(o.y), L.accent);
        Px(img, int(o.x) - 1, int(o.y), L.accent);
        Px(img, int(o.x) + 1, int(o.y), L.accent);
        Px(img, int(o.x), int(o.y) - 1, L.accent);
        Px(img, int(o.x), int(o.y) + 1, L.accent);
    } else if (w == "sceptre") {
        Pt a = at(-3), e = at(8);
        Ln(img, a.x, a.y, e.x, e.y, L.metal);
        Pt o = at(9.5f);
        FillCircle(img, o.x, o.y, 1.8f, L.accent);
        Ln(img, o.x - px * 3, o.y - py * 3 + dy, o.x - px * 1.5f, o.y - py * 1.5f, L.metal);
        Ln(img, o.x + px * 3, o.y + py * 3 + dy, o.x + px * 1.5f, o.y + py * 1.5f, L.metal);
    } else if (w == "dagger" || w == "daggers") {
        // "daggers" also draws a single blade here; DrawHuman makes a second call for the other
        // hand.
        Pt a = at(0.5f), e = at(4.5f);
        Ln(img, a.x, a.y, e.x, e.y, blade);
        Pt g = at(0.5f);
        Ln(img, g.x - px, g.y - py, g.x + px, g.y + py, L.trim);
    } else if (w == "mace") {
        Pt a = at(-1), e = at(6);
        Ln(img, a.x, a.y, e.x, e.y, kWood);
        Pt o = at(7.5f);
        FillCircle(img, o.x, o.y, 2.2f, L.metal);
        Px(img, int(o.x), int(o.y) - 3, L.metal);
    } else if (w == "broom") {
        Pt a = at(-8), e = at(6);
        Ln(img, a.x, a.y, e.x, e.y, kWood);
        // The brush sits at the end behind the hand, so a broom held upright has it at the bottom:
        // y = 30 for a hand at y = 22.
        Pt b = at(-8);
        FillCircle(img, b.x, b.y, 2.0f, Hex(0xc8a050));
    } else if (w == "fist") {
        // The direction is ignored; the fist is a block of 3 x 3 pixels around the hand.
        Box(img, int(hx) - 1, int(hy) - 1, 3, 3, L.accent);
    } else if (w == "claws") {
        for (int k = -1; k <= 1; ++k) Ln(img, hx + px * k, hy + py * k, hx + px * k + dx * 3, hy + py * k + dy * 3, L.metal);
    }
}

void DrawShield(Image& img, const Look& L, const std::string& s, float cx, float cy, bool back, bool edge) {
    if (s == "none") return;
    // Tested before back, which then only darkens the colour. Seen edge-on, all shields look
    // alike.
    if (edge) {
        Ell(img, cx, cy, 1.2f, 3.8f, back ? Darker(L.metal, 0.4f) : L.metal);
        return;
    }
    // The inner side shows a grip and does not depend on the type of shield.
    if (back) {
        Ell(img, cx, cy, 3.2f, 3.8f, Darker(L.trim, 0.45f));
        Box(img, int(cx) - 1, int(cy) - 1, 2, 2, Darker(L.metal, 0.5f));
        return;
    }
    if (s == "round") {
        Ell(img, cx, cy, 3.6f, 3.6f, L.metal);
        Ell(img, cx, cy, 2.4f, 2.4f, L.outfit);
        Px(img, int(cx), int(cy), L.trim);
    } else {
        // The same outline is painted twice, 7 pixels wide in metal and then 5 wide in the outfit
        // colour, which leaves a metal rim of one pixel.
        FillPoly(img, {{cx - 3.5f, cy - 4}, {cx + 3.5f, cy - 4}, {cx + 3.5f, cy + 1}, {cx, cy + 5}, {cx - 3.5f, cy + 1}}, L.metal);
        FillPoly(img, {{cx - 2.5f, cy - 3}, {cx + 2.5f, cy - 3}, {cx + 2.5f, cy + 1}, {cx, cy + 3.6f}, {cx - 2.5f, cy + 1}}, L.outfit);
        Ln(img, cx, cy - 3, cx, cy + 2, L.trim);
        Ln(img, cx - 2, cy - 1, cx + 2, cy - 1, L.trim);
    }
}

// ---------------------------------------------------------------------------
// Heads: hair and head gear. `view` 0 back, 1 side (facing right), 2 front.

void DrawHairBack(Image& img, const Look& L, int view, float hx, float hy) {
    // Long hair hangs behind the body.
    if (L.hairStyle == "long") {
        if (view == 0) Box(img, int(hx) - 5, int(hy), 11, 10, L.hair);
        if (view == 1) Box(img, int(hx) - 6, int(hy), 6, 9, L.hair);
        if (view == 2) {
            Box(img, int(hx) - 6, int(hy) + 1, 2, 8, L.hair);
            Box(img, int(hx) + 5, int(hy) + 1, 2, 8, L.hair);
        }
    }
    // The side view faces right, so the ponytail hangs at the left. The front view leaves it out
    // because the head would hide it.
    if (L.hairStyle == "ponytail" && view != 2) Box(img, int(hx) - (view == 1 ? 7 : 1), int(hy) + 1, 2, 7, L.hair);
}

// Works from the skin outwards: head, hair, face, head gear and last the horns. Gear that covers
// the face therefore has to paint skin and eyes again. Most calls have hx = 12 and hy = 9.5; int()
// cuts hy to 9, which keeps eyes and bands on whole pixels while the ellipses use the exact
// centre.
void DrawHead(Image& img, const Look& L, int view, float hx, float hy) {
    const Color face = L.skin;
    Ell(img, hx, hy, 5.0f, 5.0f, face);
    // Hair.
    const std::string& hs = L.hairStyle;
    if (hs != "none" && hs != "bald") {
        if (view == 0) {
            // From behind, the hair covers the whole skin ellipse.
            Ell(img, hx, hy, 5.0f, 5.0f, L.hair);
        } else if (view == 2) {
            // Ends below the eye line, but the eyes are painted later and stay visible on top of
            // it.
            Ell(img, hx, hy - 1.5f, 5.2f, 3.8f, L.hair);
            Box(img, int(hx) - 5, int(hy) - 1, 2, 4, L.hair);
            Box(img, int(hx) + 4, int(hy) - 1, 2, 4, L.hair);
            Box(img, int(hx) - 3, int(hy) - 2, 6, 1, Darker(L.hair, 0.2f));
        } else {
            Ell(img, hx - 0.5f, hy - 1.5f, 5.2f, 3.8f, L.hair);
            Box(img, int(hx) - 5, int(hy) - 2, 4, 6, L.hair);
        }
        // Five spikes with bases 2.2 pixels apart and tips 2.6 apart, so they fan out: the
        // outermost base is centred 4.4 pixels from the middle and its tip is at 5.2.
        if (hs == "spiky")
            for (int k = -2; k <= 2; ++k)
                FillPoly(img, {{hx + k * 2.2f - 1.5f, hy - 3.5f}, {hx + k * 2.2f + 1.5f, hy - 3.5f}, {hx + k * 2.6f, hy - 7.5f}}, L.hair);
        if (hs == "topknot") FillCircle(img, hx - (view == 1 ? 1.5f : 0.0f), hy - 5.8f, 1.8f, L.hair);
    }
    // "bald" differs from "none" only by this shine.
    if (hs == "bald") Px(img, int(hx) - 2, int(hy) - 3, Lighter(face, 0.5f));
    // Face.
    if (view == 2) {
        Box(img, int(hx) - 3, int(hy), 1, 2, kEye);
        Box(img, int(hx) + 2, int(hy), 1, 2, kEye);
        if (L.beard) {
            Ell(img, hx, hy + 3.5f, 3.5f, 2.8f, L.hair);
            Box(img, int(hx) - 1, int(hy) + 2, 3, 1, Darker(L.hair, 0.3f));
        }
    } else if (view == 1) {
        Box(img, int(hx) + 2, int(hy), 1, 2, kEye);
        Px(img, int(hx) + 5, int(hy) + 1, Darker(face, 0.1f));
        if (L.beard) Ell(img, hx + 2.5f, hy + 3.5f, 2.5f, 2.6f, L.hair);
    }
    // Head gear.
    const std::string& g = L.head;
    const Color m = L.metal;
    // The cap's ellipse hides the face, so the order inside is cap, rim, skin, eyes. The back view
    // needs only the cap.
    auto helmetCap = [&]() {
        Ell(img, hx, hy - 1.0f, 5.6f, 4.6f, m);
        if (view == 2) Box(img, int(hx) - 5, int(hy) - 1, 11, 1, Darker(m, 0.3f));
        if (view == 1) Box(img, int(hx) - 5, int(hy) - 1, 9, 1, Darker(m, 0.3f));
        if (view != 0) {  // keep the face clear below the rim
            if (view == 2) Box(img, int(hx) - 3, int(hy), 7, 4, face);
            if (view == 1) Box(img, int(hx), int(hy), 5, 4, face);
            if (view == 2) {
                Box(img, int(hx) - 3, int(hy), 1, 2, kEye);
                Box(img, int(hx) + 2, int(hy), 1, 2, kEye);
            }
            if (view == 1) Box(img, int(hx) + 2, int(hy), 1, 2, kEye);
        }
    };
    // Does not restore the eyes; a dark slit stands in for them in the front and side views.
    auto fullHelm = [&]() {
        Ell(img, hx, hy, 5.6f, 5.4f, m);
        if (view == 2) {
            Box(img, int(hx) - 4, int(hy), 9, 1, kLine);
            Box(img, int(hx), int(hy) - 2, 1, 5, Darker(m, 0.35f));
        } else if (view == 1) {
            Box(img, int(hx) + 1, int(hy), 5, 1, kLine);
        }
        Box(img, int(hx) - 5, int(hy) + 4, 11, 1, Darker(m, 0.3f));
    };
    if (g == "helmet") helmetCap();
    else if (g == "knight_helm") {
        fullHelm();
        Box(img, int(hx) - (view == 1 ? 2 : 1), int(hy) - 9, 2, 4, L.accent);
    } else if (g == "winged_helm") {
        helmetCap();
        const Color wing = Rgb(250, 250, 255);
        FillPoly(img, {{hx - 5, hy - 2}, {hx - 9, hy - 7}, {hx - 5, hy - 4}}, wing);
        // The side view shows only the wing at the back of the helmet.
        if (view != 1) FillPoly(img, {{hx + 5, hy - 2}, {hx + 9, hy - 7}, {hx + 5, hy - 4}}, wing);
    } else if (g == "horned_helm") {
        // Its horns come from the shared block at the end, which tests for this name as well as
        // for the horns flag.
        fullHelm();
    } else if (g == "hood" || g == "mask") {
        const Color hood = g == "hood" ? L.cape : L.outfit;
        Ell(img, hx, hy, 5.8f, 5.6f, hood);
        // The peak is centred in the front and back views and leans 4 pixels backwards in the side
        // view.
        FillPoly(img, {{hx - 3, hy - 4}, {hx + 3, hy - 4}, {hx - (view == 1 ? 4.0f : 0.0f), hy - 8}}, hood);
        if (view == 2) {
            if (g == "hood") {
                // Opens the hood again: the ellipse above has painted over the face from DrawHead,
                // so skin and eyes are set anew.
                Ell(img, hx, hy + 1, 3.5f, 3.4f, face);
                Box(img, int(hx) - 2, int(hy), 1, 2, kEye);
                Box(img, int(hx) + 1, int(hy), 1, 2, kEye);
            } else {
                Box(img, int(hx) - 3, int(hy) - 1, 7, 3, face);
                Box(img, int(hx) - 2, int(hy), 1, 1, kEye);
                Box(img, int(hx) + 1, int(hy), 1, 1, kEye);
                Box(img, int(hx) - 5, int(hy) - 3, 11, 1, L.accent);
            }
        } else if (view == 1) {
            if (g == "hood") {
                Ell(img, hx + 2.5f, hy + 1, 2.5f, 3.2f, face);
                Box(img, int(hx) + 3, int(hy), 1, 2, kEye);
            } else {
                Box(img, int(hx) + 1, int(hy) - 1, 5, 3, face);
                Box(img, int(hx) + 3, int(hy), 1, 1, kEye);
                Box(img, int(hx) - 5, int(hy) - 3, 11, 1, L.accent);
                // The loose ends of the band, at the back of the head.
                Box(img, int(hx) - 7, int(hy) - 3, 2, 4, L.accent);
            }
        } else if (g == "mask") {
            Box(img, int(hx) - 5, int(hy) - 3, 11, 1, L.accent);
            Box(img, int(hx), int(hy) - 3, 2, 5, L.accent);
        }
    } else if (g == "wizard_hat" || g == "witch_hat") {
        const Color hat = g == "wizard_hat" ? L.outfit : Hex(0x2a1a34);
        Ell(img, hx, hy - 3.0f, 7.5f, 1.6f, hat);
        // With hx = 12 the witch's hat bends to x = 8, or to 6 in the side view; the wizard's tip
        // stays near the middle at 13, or 10 from the side.
        const float tipX = g == "witch_hat" ? hx - (view == 1 ? 6.0f : 4.0f) : hx + (view == 1 ? -2.0f : 1.0f);
        FillPoly(img, {{hx - 4.5f, hy - 3.5f}, {hx + 4.5f, hy - 3.5f}, {tipX, hy - 10.5f}}, hat);
        Box(img, int(hx) - 4, int(hy) - 5, 9, 1, L.trim);
        if (g == "wizard_hat") Px(img, int(hx), int(hy) - 7, L.trim);
    } else if (g == "mitre") {
        FillPoly(img, {{hx - 3.5f, hy - 3}, {hx + 3.5f, hy - 3}, {hx + 3, hy - 8}, {hx, hy - 10.5f}, {hx - 3, hy - 8}}, Rgb(248, 248, 250));
        Ln(img, hx, hy - 9, hx, hy - 4, L.trim);
        Ln(img, hx - 2, hy - 6.5f, hx + 2, hy - 6.5f, L.trim);
    } else if (g == "headband") {
        Box(img, int(hx) - 5, int(hy) - 2, 11, 1, L.accent);
        // The knot is at the back of the head, so the front view omits it.
        if (view != 2) Box(img, int(hx) - 7, int(hy) - 3, 2, 4, L.accent);
    } else if (g == "circlet") {
        Box(img, int(hx) - 5, int(hy) - 3, 11, 1, L.trim);
        if (view == 2) Px(img, int(hx), int(hy) - 3, L.accent);
        if (view == 1) Px(img, int(hx) + 3, int(hy) - 3, L.accent);
    } else if (g == "crown" || g == "tiara") {
        // A crown starts one row higher than a tiara and has points two rows tall instead of one.
        const int y = int(hy) - (g == "crown" ? 5 : 4);
        Box(img, int(hx) - 4, y, 9, 2, L.metal);
        for (int k = -1; k <= 1; ++k) {
            // The side view drops the rear point and keeps those at hx and hx + 3.
            if (view == 1 && k < 0) continue;
            Box(img, int(hx) + 3 * k, y - (g == "crown" ? 2 : 1), 1, g == "crown" ? 2 : 1, L.metal);
        }
        if (view != 0) Px(img, int(hx) + (view == 1 ? 2 : 0), y, L.accent);
    }
    // Painted after all head gear so that the horns stick out through it. A horned helm has pale
    // metal horns, the flag alone gives dark ones.
    if (L.horns || g == "horned_helm") {
        const Color horn = g == "horned_helm" ? Lighter(L.metal, 0.6f) : Hex(0x2a2030);
        if (view != 1) {
            FillPoly(img, {{hx - 4.5f, hy - 3}, {hx - 2.5f, hy - 4}, {hx - 6.0f, hy - 8.5f}}, horn);
            FillPoly(img, {{hx + 4.5f, hy - 3}, {hx + 2.5f, hy - 4}, {hx + 6.0f, hy - 8.5f}}, horn);
        } else {
            FillPoly(img, {{hx - 1.5f, hy - 4}, {hx + 0.5f, hy - 4.5f}, {hx - 3.5f, hy - 9}}, horn);
        }
    }
}

// ---------------------------------------------------------------------------
// The human figure (also the zombie, skeleton and imp, which share its build).

void DrawWingsBehind(Image& img, const Look& L, int view, int frame, bool bat) {
    // bat selects the devil's wings, coloured from the outfit; otherwise the wings are white and
    // get an extra feather line.
    const Color w = bat ? Darker(L.outfit, 0.1f) : Rgb(246, 246, 255);
    const Color rim = bat ? Darker(L.outfit, 0.4f) : Rgb(200, 210, 236);
    // y grows downwards, so -1.5 lifts the wing in frame 0 and 1.0 lowers it in frame 2. Only the
    // outer points move; the root stays fixed to the back.
    const float flap = frame == 0 ? -1.5f : frame == 2 ? 1.0f : 0.0f;
    // sx is the x of the root, dir -1 for a wing to the left and 1 for one to the right. Roots at
    // 9 and 15 put the tips at 0 and 24, the full width of the cell.
    auto wing = [&](float sx, float dir) {
        FillPoly(img, {{sx, 15}, {sx + dir * 9, 9 + flap}, {sx + dir * 8, 16 + flap}, {sx + dir * 5, 21}, {sx, 20}}, w);
        Ln(img, sx, 15, sx + dir * 9, 9 + flap, rim);
        if (!bat) Ln(img, sx + dir * 3, 19, sx + dir * 7, 15 + flap, rim);
    };
    if (view == 1) wing(10, -1);
    else {
        wing(9, -1);
        wing(15, 1);
    }
}

// Order is depth here: wings, cape, back hair and far-side items first, then legs, torso, arms and
// the things held, and the head last. Positions derive from cx, top, bw and step, so a change to
// one of these moves all parts that hang on it.
void DrawHuman(Image& img, const Look& L, int view, int frame) {
    const bool zombie = L.rig == "zombie", skeleton = L.rig == "skeleton", imp = L.rig == "imp";
    const bool devil = L.rig == "devil";
    // Frames 0 and 2 are opposite steps, so limbs that use step and -step trade places between
    // them.
    const int step = frame == 0 ? -1 : frame == 2 ? 1 : 0;
    // The front widths are odd so that the body is centred on column 12: 9 covers columns 8 to 16,
    // 11 covers 7 to 17 and 7 covers 9 to 15. Bulky takes precedence over the imp's width.
    const int bw = L.bulky ? 11 : imp ? 7 : 9;
    const float cx = 12;
    // Shifts head and torso down while the feet stay on the same rows. With the shorter torso an
    // imp's hips are at row 25 instead of 23, leaving 4 rows of leg instead of 6.
    const int top = imp ? 3 : 0;           // imps are shorter
    const float hy = 9.5f + top + (zombie ? 1.0f : 0.0f);
    const float hx = cx + (zombie && view == 1 ? 1.0f : 0.0f);
    const int torsoY = 15 + top, torsoH = 8 - (imp ? 1 : 0);
    const int hipY = torsoY + torsoH;
    const Color sleeve = L.outfit;

    // Behind the body: wings, cape, long hair, a weapon on the back side.
    if (L.wings) DrawWingsBehind(img, L, view, frame, false);
    if (devil) DrawWingsBehind(img, L, view, frame, true);
    if (L.capeOn) {
        const float sway = float(step);
        if (view == 2) {
            // The strips lie in the columns of the arms, which are painted later. On a standing
            // figure without a robe the sleeves and hands end at row 23, and the cape shows below
            // them down to row 26.
            Box(img, int(cx) - bw / 2 - 2, torsoY, 2, 12, L.cape);
            Box(img, int(cx) + bw / 2 + 1, torsoY, 2, 12, L.cape);
        } else if (view == 1) {
            // Only the rear corner of the hem moves with the step; the shoulders stay put.
            FillPoly(img, {{cx - 2, float(torsoY)}, {cx + 1, float(torsoY)}, {cx - 2, 28}, {cx - 7 + sway, 27}}, L.cape);
        }
    }
    DrawHairBack(img, L, view, hx, hy);
    if (devil) {  // tail
        if (view == 1) Ln(img, cx - 3, float(hipY), cx - 9, float(hipY) + 2 + step, L.skin);
        else Ln(img, cx + 2, float(hipY), cx + 8, float(hipY) + 3, L.skin);
    }

    // Weapons held on the far side are drawn before the body.
    const float swingR = float(step), swingL = float(-step);
    // Gives the upper left corner of the hand's box. For a body 9 wide and a standing frame this
    // is (6, 22) for the right hand and (17, 22) for the left, right next to the torso.
    auto handFront = [&](bool right) {
        // Front view: the right hand is on the viewer's left.
        return right ? Pt{cx - bw / 2.0f - 1.5f, float(torsoY) + 7 + (right ? swingR : swingL)}
                     : Pt{cx + bw / 2.0f + 0.5f, float(torsoY) + 7 + swingL};
    };
    if (view == 0 && L.weapon != "none") {
        // Seen from behind, the right hand is on the viewer's right, x = 17 for a body 9 wide.
        // Drawing now lets the body cover part of the weapon.
        const Pt h{cx + bw / 2.0f + 0.5f, float(torsoY) + 7 + swingR};
        DrawWeapon(img, L, L.weapon, h.x, h.y, 0, -1);
    }
    if (view == 1 && L.shield != "none") DrawShield(img, L, L.shield, cx - 3, float(torsoY) + 4, true, false);

    // Legs.
    if (L.robe) {
        // The skirt starts inside the torso's rows, so no gap can open at the belt; the torso
        // painted later covers the overlap.
        const int y0 = torsoY + 5;
        if (view == 1) {
            FillPoly(img, {{cx - 4, float(y0)}, {cx + 3, float(y0)}, {cx + 5, 29.5f}, {cx - 5, 29.5f}}, L.outfit);
            Box(img, int(cx) + 1 + step, 29, 4, 2, L.boots);
            Ln(img, cx - 4, 29, cx + 5, 29, L.trim);
        } else {
            FillPoly(img, {{cx - bw / 2.0f, float(y0)}, {cx + bw / 2.0f, float(y0)}, {cx + bw / 2.0f + 2.5f, 29.5f},
                           {cx - bw / 2.0f - 2.5f, 29.5f}},
                     L.outfit);
            Box(img, int(cx) - 4, 29 + (step < 0 ? 0 : 1), 3, 2 - (step < 0 ? 0 : 1), L.boots);
            Box(img, int(cx) + 1, 29 + (step > 0 ? 0 : 1), 3, 2 - (step > 0 ? 0 : 1), L.boots);
            Ln(img, cx - bw / 2.0f - 2, 29, cx + bw / 2.0f + 2, 29, L.trim);
            if (view == 2) Ln(img, cx, float(y0), cx, 28, Darker(L.outfit, 0.25f));
        }
    } else {
        // A skeleton's legs are bone, which its skin colour stands for.
        const Color legC = skeleton ? L.skin : L.legs;
        if (view == 1) {
            // The near foot is at 10 in frame 0 and 14 in frame 2, the far foot the other way
            // round.
            const float fx = cx + 2.0f * step, bx = cx - 2.0f * step;
            // The far leg comes first and darker. When standing it would lie exactly behind the
            // near one, so it is skipped.
            if (step != 0) {
                Ln(img, cx, float(hipY), bx, 28, Darker(legC, 0.3f), 2.5f);
                Box(img, int(bx) - 1, 28, 4, 2, Darker(L.boots, 0.3f));
            }
            Ln(img, cx, float(hipY), fx, 28, legC, 2.5f);
            Box(img, int(fx) - 1, 28, 4, 2 + (step == 0 ? 1 : 0), L.boots);
        } else {
            const int lx = int(cx) - 3, rx = int(cx) + 1;
            // The raised leg is one row shorter and its boot one row higher: the left leg in frame
            // 0, the right one in frame 2.
            const int lLift = step < 0 ? 1 : 0, rLift = step > 0 ? 1 : 0;
            Box(img, lx, hipY, 3, 29 - hipY - lLift, legC);
            Box(img, rx, hipY, 3, 29 - hipY - rLift, legC);
            // In the front view the left boot moves out by one column, to 8 to 11, which mirrors
            // the right boot at 13 to 16.
            Box(img, lx - (view == 2 ? 1 : 0), 28 - lLift, 4, 2, L.boots);
            Box(img, rx, 28 - rLift, 4, 2, L.boots);
        }
    }

    // Arms behind the torso (side view: the far arm).
    if (view == 1) Ln(img, cx - 1, float(torsoY) + 1, cx - 1 - swingL * 2, float(torsoY) + 6, Darker(sleeve, 0.35f), 2.0f);

    // Torso.
    const int tx = int(cx) - (view == 1 ? 4 : bw / 2), tw = view == 1 ? 8 : bw;
    Box(img, tx, torsoY, tw, torsoH, L.outfit);
    // A row two pixels narrower on top rounds the shoulders.
    Box(img, tx + 1, torsoY - 1, tw - 2, 1, L.outfit);
    if (!skeleton) {
        Box(img, tx, torsoY + torsoH - 2, tw, 1, L.trim);  // belt
        if (view == 2) Box(img, int(cx) - 1, torsoY, 2, 2, L.trim);
    } else {
        // Three ribs on every second row, 16, 18 and 20, with the outfit colour as the gaps.
        for (int r = 0; r < 3; ++r) Box(img, tx + 1, torsoY + 1 + 2 * r, tw - 2, 1, L.skin);
    }
    if (L.bulky && view != 1) {  // shoulder plates
        Ell(img, float(tx), float(torsoY) + 1, 2.5f, 2.0f, L.metal);
        Ell(img, float(tx + tw - 1), float(torsoY) + 1, 2.5f, 2.0f, L.metal);
    }
    // Has to run before the arms are drawn: the sleeves share the outfit colour, and next to them
    // the sides of the torso would no longer count as edges.
    ShadeRegion(img, tx, torsoY - 1, tx + tw, torsoY + torsoH, L.outfit, 1, 1);

    // Arms and hands.
    const Color hand = skeleton ? L.skin : L.skin;
    // Zombies get their own arms, and this branch draws neither weapon nor shield. The side view
    // stretches the arm forward with only half the usual swing.
    if (zombie) {
        if (view == 1) {
            Ln(img, cx, float(torsoY) + 2, cx + 7, float(torsoY) + 3 + swingR * 0.5f, sleeve, 2.0f);
            Box(img, int(cx) + 7, torsoY + 2, 2, 2, hand);
        } else if (view == 2) {
            Box(img, tx - 1, torsoY + 1, 2, 4, sleeve);
            Box(img, tx + tw - 1, torsoY + 1, 2, 4, sleeve);
            Box(img, tx, torsoY + 4 + step, 2, 2, hand);
            Box(img, tx + tw - 2, torsoY + 4 - step, 2, 2, hand);
        } else {
            Box(img, tx - 1, torsoY + 1, 2, 3, sleeve);
            Box(img, tx + tw - 1, torsoY + 1, 2, 3, sleeve);
        }
    } else if (view == 1) {
        // The near hand travels 2 pixels either way, against the far arm drawn before the torso.
        const Pt h{cx + 1 + swingR * 2, float(torsoY) + 6.5f};
        Ln(img, cx + 1, float(torsoY) + 1, h.x, h.y - 1, sleeve, 2.0f);
        Box(img, int(h.x) - 1, int(h.y) - 1, 2, 2, hand);
        // The near side shows the shield edge-on; its inner side was already drawn behind the
        // body.
        if (L.shield != "none") DrawShield(img, L, L.shield, cx + 4, float(torsoY) + 4, false, true);
        // Leans the weapon forward by about 30 degrees from upright. The two values form a vector
        // of about length 1, as DrawWeapon needs for its distances.
        if (L.weapon != "none") DrawWeapon(img, L, L.weapon, h.x, h.y - 1, 0.5f, -0.86f);
    } else {
        const Pt r = handFront(true), l = handFront(false);
        // The sleeve reaches down to the hand, so it grows and shrinks with the swing and no gap
        // appears.
        Box(img, tx - 2, torsoY, 2, int(r.y) - torsoY, sleeve);
        Box(img, tx + tw, torsoY, 2, int(l.y) - torsoY, sleeve);
        Box(img, tx - 2, int(r.y), 2, 2, hand);
        Box(img, tx + tw, int(l.y), 2, 2, hand);
        if (view == 2) {
            if (L.weapon != "none") DrawWeapon(img, L, L.weapon, r.x, r.y, 0, -1);
            // The second dagger or fist goes into the left hand, in the front view only.
            if (L.weapon == "daggers" || L.weapon == "fist") DrawWeapon(img, L, L.weapon, l.x + 1, l.y, 0, -1);
            if (L.shield != "none") DrawShield(img, L, L.shield, l.x + 1.5f, l.y - 1, false, false);
        } else if (L.shield != "none") {
            DrawShield(img, L, L.shield, tx - 2.5f, r.y - 1, true, false);
        }
    }

    // Head on top.
    if (skeleton) {
        // A skeleton does not go through DrawHead, so hair, head gear and horns in its data line
        // have no effect.
        Ell(img, hx, hy, 4.6f, 4.8f, L.skin);
        if (view == 2) {
            Box(img, int(hx) - 3, int(hy) - 1, 2, 2, Hex(0x201010));
            Box(img, int(hx) + 1, int(hy) - 1, 2, 2, Hex(0x201010));
            Px(img, int(hx) - 2, int(hy), L.accent);
            Px(img, int(hx) + 2, int(hy), L.accent);
            Box(img, int(hx) - 2, int(hy) + 3, 5, 1, Hex(0x605a50));
        } else if (view == 1) {
            Box(img, int(hx) + 1, int(hy) - 1, 2, 2, Hex(0x201010));
            Px(img, int(hx) + 2, int(hy), L.accent);
        }
    } else {
        DrawHead(img, L, view, hx, hy);
        if (zombie && view == 2) {
            // Must follow DrawHead: the accent replaces the upper pixel of each eye painted there
            // and leaves the lower one dark.
            Px(img, int(hx) - 3, int(hy), L.accent);
            Px(img, int(hx) + 2, int(hy), L.accent);
            Box(img, int(hx) - 2, int(hy) + 3, 4, 1, Darker(L.skin, 0.5f));
        }
        if (zombie && view == 1) Px(img, int(hx) + 2, int(hy), L.accent);
        if (imp || devil) {  // pointed ears
            if (view != 1) {
                // The ears start near the edge of the head and point outwards and up; the side
                // view draws only the one at the back.
                FillPoly(img, {{hx - 4.5f, hy}, {hx - 8, hy - 3}, {hx - 4.5f, hy + 2}}, L.skin);
                FillPoly(img, {{hx + 4.5f, hy}, {hx + 8, hy - 3}, {hx + 4.5f, hy + 2}}, L.skin);
            } else {
                FillPoly(img, {{hx - 3, hy}, {hx - 6.5f, hy - 3}, {hx - 3, hy + 2}}, L.skin);
            }
            if (devil) {
                const Color horn = Hex(0xf0e0b0);
                FillPoly(img, {{hx - 3.5f, hy - 3.5f}, {hx - 1.5f, hy - 4.5f}, {hx - 3.5f, hy - 8.5f}}, horn);
                if (view != 1) FillPoly(img, {{hx + 3.5f, hy - 3.5f}, {hx + 1.5f, hy - 4.5f}, {hx + 3.5f, hy - 8.5f}}, horn);
            }
            if (view == 2 && (imp || devil)) {
                Px(img, int(hx) - 3, int(hy), L.accent);
                Px(img, int(hx) + 2, int(hy), L.accent);
            }
        }
    }
    if (zombie && view != 1) {  // torn clothes
        Px(img, tx + 2, hipY - 1, kClear);
        Px(img, tx + tw - 3, hipY - 1, kClear);
    }
}

// ---------------------------------------------------------------------------
// Monsters with builds of their own.

void DrawSlime(Image& img, const Look& L, int view, int frame) {
    // Width and height trade off to squash and stretch the body: 7 x 8 in frame 0, 9.5 x 5.5 in
    // frame 2, with the standing frame between them.
    const float rx = frame == 0 ? 7.0f : frame == 2 ? 9.5f : 8.5f;
    const float ry = frame == 0 ? 8.0f : frame == 2 ? 5.5f : 6.5f;
    // Keeps the bottom at 29.5 whatever the height, so the slime never leaves the ground: cy is
    // 21.5 in frame 0 and 24 in frame 2.
    const float cy = 29.5f - ry;
    Ell(img, 12, cy, rx, ry, L.outfit);
    Ell(img, 12, cy + ry * 0.35f, rx * 0.9f, ry * 0.55f, Darker(L.outfit, 0.18f));
    Ell(img, 9.5f, cy - ry * 0.45f, 2.0f, 1.4f, L.trim);
    Px(img, 8, int(cy - ry * 0.55f), Rgb(255, 255, 255));
    // The back view has no eyes.
    if (view == 2) {
        Box(img, 9, int(cy), 2, 3, L.accent);
        Box(img, 14, int(cy), 2, 3, L.accent);
        Px(img, 9, int(cy), Rgb(255, 255, 255));
        Px(img, 14, int(cy), Rgb(255, 255, 255));
    } else if (view == 1) {
        Box(img, 15, int(cy), 2, 3, L.accent);
        Px(img, 15, int(cy), Rgb(255, 255, 255));
    }
}

void DrawBat(Image& img, const Look& L, int view, int frame) {
    const float cy = 13;
    const Color wing = L.outfit, membrane = L.trim;
    // The wing tips go from raised over level to lowered; the body stays at the same height.
    const float tipY = frame == 0 ? 4.0f : frame == 1 ? 11.0f : 19.0f;
    // dir mirrors the shape about x = 12, so the tips lie at 1 and 23.
    auto wingShape = [&](float dir) {
        FillPoly(img, {{12 + dir * 2, cy - 1}, {12 + dir * 11, tipY}, {12 + dir * 10, cy + 4}, {12 + dir * 7, cy + 2},
                       {12 + dir * 5, cy + 5}, {12 + dir * 2, cy + 3}},
                 wing);
        // Ends halfway between the tip and the lower edge at cy + 3, so the line follows the flap:
        // y = 10 in frame 0 and 17.5 in frame 2.
        Ln(img, 12 + dir * 3, cy, 12 + dir * 10, (tipY + cy + 3) / 2, membrane);
    };
    if (view == 1) {
        wingShape(-1);
        Ell(img, 12.5f, cy + 1, 3.8f, 3.6f, Darker(wing, 0.1f));
        Ell(img, 15, cy - 1, 2.8f, 2.6f, Darker(wing, 0.1f));
        FillPoly(img, {{14, cy - 3}, {15.5f, cy - 7}, {16, cy - 3}}, wing);
        Px(img, 16, int(cy) - 1, L.accent);
        Px(img, 17, int(cy) + 1, Rgb(255, 255, 255));
    } else {
        wingShape(-1);
        wingShape(1);
        Ell(img, 12, cy + 1, 3.6f, 4.0f, Darker(wing, 0.1f));
        FillPoly(img, {{9.5f, cy - 2}, {10, cy - 7}, {11.5f, cy - 3}}, wing);
        FillPoly(img, {{14.5f, cy - 2}, {14, cy - 7}, {12.5f, cy - 3}}, wing);
        if (view == 2) {
            Px(img, 10, int(cy), L.accent);
            Px(img, 13, int(cy), L.accent);
            Px(img, 11, int(cy) + 2, Rgb(255, 255, 255));
            Px(img, 12, int(cy) + 2, Rgb(255, 255, 255));
        }
    }
}

void DrawEvilEye(Image& img, const Look& L, int view, int frame) {
    // Hovers one pixel higher in both step frames than when standing.
    const float cx = 12, cy = 13 + (frame == 1 ? 0.0f : -1.0f);
    // Tentacles.
    for (int k = 0; k < 4; ++k) {
        // Adding k to the angle puts each tentacle at another phase, so they do not sway as one.
        // The bend is at most 1.5 pixels; the lower half swings back by half of it.
        const float x = 7.5f + k * 3.0f, wave = std::sin(float(frame) * 2.1f + k) * 1.5f;
        Ln(img, x, cy + 5, x + wave, cy + 11, L.skin, 1.5f);
        Ln(img, x + wave, cy + 11, x - wave * 0.5f, cy + 15, L.skin, 1.0f);
    }
    // Painted after the tentacles, whose upper ends it hides: they start at cy + 5 and the ball
    // reaches to cy + 7.5.
    Ell(img, cx, cy, 7.5f, 7.5f, L.outfit);
    // Veins.
    Ln(img, cx - 6, cy - 1, cx - 3, cy + 1, L.trim);
    Ln(img, cx + 5, cy - 4, cx + 3, cy - 1, L.trim);
    if (view == 0) {
        Ln(img, cx - 2, cy + 4, cx + 3, cy + 5, L.trim);
        Ell(img, cx, cy - 5, 4, 1.5f, L.skin);
        // Leaves before the iris and the front eyelid are drawn.
        return;
    }
    const float ix = view == 1 ? cx + 3.5f : cx, iy = cy + 0.5f;
    // From the side the iris moves 3.5 pixels forward and is narrower, as on a ball that is turned
    // away.
    Ell(img, ix, iy, view == 1 ? 2.6f : 3.6f, 3.6f, L.accent);
    Ell(img, ix + (view == 1 ? 0.5f : 0.0f), iy, view == 1 ? 1.2f : 1.6f, 2.4f, Hex(0x101018));
    Px(img, int(ix) - 1, int(iy) - 2, Rgb(255, 255, 255));
    // Eyelid.
    Ell(img, cx, cy - 6, 6, 2.2f, L.skin);
}

void DrawGolem(Image& img, const Look& L, int view, int frame) {
    const int step = frame == 0 ? -1 : frame == 2 ? 1 : 0;
    const Color s = L.outfit, d = L.trim;
    if (view == 1) {
        Box(img, 9 + step, 24, 5, 6, d);
        Box(img, 6, 9, 12, 16, s);
        Box(img, 9, 3, 8, 8, s);
        Box(img, 14, 6, 2, 2, L.accent);
        // Painted after the body, so the near arm swings across it, 2 pixels either way.
        Box(img, 10 + step * 2, 12, 6, 12, Darker(s, 0.1f));
        Box(img, 10 + step * 2, 22, 6, 3, d);
    } else {
        // The lifted foot rises one row, the left one in frame 0 and the right one in frame 2.
        Box(img, 6, 24 + (step < 0 ? -1 : 0), 5, 6, d);
        Box(img, 13, 24 + (step > 0 ? -1 : 0), 5, 6, d);
        Box(img, 4, 9, 16, 16, s);
        Box(img, 8, 3, 8, 8, s);
        // The arms move against each other: in frame 0 the left one starts at row 9 and the right
        // one at 11. Their slightly darker shade also keeps them out of ShadeRegion, which matches
        // the body colour exactly.
        Box(img, 0, 10 + step, 5, 13, Darker(s, 0.08f));
        Box(img, 19, 10 - step, 5, 13, Darker(s, 0.08f));
        Box(img, 0, 21 + step, 5, 3, d);
        Box(img, 19, 21 - step, 5, 3, d);
        if (view == 2) {
            Box(img, 9, 6, 2, 2, L.accent);
            Box(img, 13, 6, 2, 2, L.accent);
            Box(img, 9, 15, 6, 2, Darker(s, 0.3f));
        }
    }
    // Cracks and moss.
    Ln(img, 7, 12, 10, 16, Darker(s, 0.35f));
    Ln(img, 15, 19, 17, 22, Darker(s, 0.35f));
    Px(img, 8, 10, Hex(0x5a8a40));
    Px(img, 16, 9, Hex(0x5a8a40));
    // Covers the whole cell but changes only pixels of the body colour. It comes after the cracks
    // and the moss, so the stone beside them is shaded as an edge too.
    ShadeRegion(img, 0, 0, kW - 1, kH - 1, s, 1, 1);
}

void DrawDragon(Image& img, const Look& L, int view, int frame) {
    const Color s = L.skin, dark = L.outfit, belly = L.trim;
    // Moves only the tips of the wings; in the side view the tip goes through y = 1, 3 and 4.5.
    const float flap = frame == 0 ? -2.0f : frame == 2 ? 1.5f : 0.0f;
    const int step = frame == 0 ? -1 : frame == 2 ? 1 : 0;
    if (view == 1) {
        Ln(img, 8, 21, 1, 24 + step, s, 3.0f);  // tail
        FillPoly(img, {{9, 14}, {4, 3 + flap}, {13, 11}}, dark);  // wing
        Ell(img, 11, 20, 7, 6, s);
        Ell(img, 12, 22, 5, 3.5f, belly);
        // The legs are drawn over the belly and step in opposite directions.
        Box(img, 7 + step, 24, 3, 5, dark);
        Box(img, 13 - step, 24, 3, 5, dark);
        Ln(img, 15, 17, 18, 10, s, 3.0f);  // neck
        Ell(img, 19, 9, 4, 3.2f, s);
        Box(img, 19, 9, 5, 3, s);
        FillPoly(img, {{17, 6}, {16, 2}, {19, 6}}, belly);
        Px(img, 20, 8, L.accent);
        Px(img, 23, 11, Hex(0x101010));
    } else {
        FillPoly(img, {{8, 14}, {0, 5 + flap}, {2, 18}, {8, 20}}, dark);
        FillPoly(img, {{16, 14}, {24, 5 + flap}, {22, 18}, {16, 20}}, dark);
        // Only the back view shows the tail here. The body painted next covers its upper part.
        if (view == 0) Ln(img, 12, 24, 12, 31, s, 3.0f);
        Ell(img, 12, 20, 7, 7, s);
        if (view == 2) Ell(img, 12, 21, 4.5f, 5, belly);
        Box(img, 6, 25 + (step < 0 ? -1 : 0), 4, 5, dark);
        Box(img, 14, 25 + (step > 0 ? -1 : 0), 4, 5, dark);
        Ell(img, 12, 9, 5, 4.5f, s);
        FillPoly(img, {{8.5f, 6}, {7, 1}, {10.5f, 5}}, belly);
        FillPoly(img, {{15.5f, 6}, {17, 1}, {13.5f, 5}}, belly);
        if (view == 2) {
            Ell(img, 12, 12, 3, 2.2f, Lighter(s, 0.15f));
            Px(img, 10, 8, L.accent);
            Px(img, 14, 8, L.accent);
            Px(img, 11, 13, Hex(0x101010));
            Px(img, 13, 13, Hex(0x101010));
        }
    }
    // Shades only the scales in the skin colour; wings, legs and belly have other colours in the
    // data or are left as they are.
    ShadeRegion(img, 0, 0, kW - 1, kH - 1, s, 1, 1);
}

void DrawGhost(Image& img, const Look& L, int view, int frame) {
    const float cy = 12 + (frame == 1 ? 0.0f : -1.0f);
    const float sway = float(frame - 1);  // the tail drifts left and right
    Ell(img, 12, cy, 7, 7, L.outfit);
    Box(img, 5, int(cy), 15, 9, L.outfit);
    for (int k = 0; k < 5; ++k) {
        const float x = 5.5f + k * 3.2f + sway;
        // Every third tatter is 2 pixels shorter, and the pattern moves with the frame: tatters 0
        // and 3 in frame 0, 2 in frame 1, 1 and 4 in frame 2. This makes the hem ripple.
        const float y = cy + 9 + ((k + frame) % 3 ? 2.0f : 0.0f);
        FillPoly(img, {{x, cy + 8}, {x + 3, cy + 8}, {x + 1.5f, y + 2}}, L.outfit);
    }
    if (view == 2) {
        Ell(img, 9.5f, cy, 1.5f, 2.2f, L.accent);
        Ell(img, 14.5f, cy, 1.5f, 2.2f, L.accent);
        Ell(img, 12, cy + 4, 2, 1.3f, L.accent);
    } else if (view == 1) {
        Ell(img, 15.5f, cy, 1.3f, 2.2f, L.accent);
        Box(img, 2, int(cy) + 2, 4, 2, L.outfit);
    }
    ShadeRegion(img, 0, 0, kW - 1, kH - 1, L.outfit, 1, 1);
}

Image DrawActorFrame(const Look& L, int facing, int frame) {
    Image img(kW, kH);
    // Both sideways facings use the side view, which is drawn facing right.
    const int view = facing == 0 ? 0 : facing == 2 ? 2 : 1;
    if (L.rig == "slime") DrawSlime(img, L, view, frame);
    else if (L.rig == "bat") DrawBat(img, L, view, frame);
    else if (L.rig == "eye") DrawEvilEye(img, L, view, frame);
    else if (L.rig == "golem") DrawGolem(img, L, view, frame);
    else if (L.rig == "dragon") DrawDragon(img, L, view, frame);
    else if (L.rig == "ghost") DrawGhost(img, L, view, frame);
    else DrawHuman(img, L, view, frame);
    HardenAlpha(img);
    Outline(img, kLine);
    if (L.glow) {
        // A copy of the outlined figure gets a second outline, so the ring found below lies just
        // outside the dark one. The test on x + y keeps every other pixel of it, as on a
        // chessboard.
        Image glow = img;
        Outline(glow, WithAlpha(L.aura, 255));
        // Keep only the outer ring in a dimmed accent so the figure seems to shine.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!img.Get(x, y).a && glow.Get(x, y).a && ((x + y) % 2 == 0)) img.Set(x, y, Mix(L.aura, kLine, 0.25f));
    }
    // Mirroring comes last, so the left facing includes the outline and the glow. It also swaps
    // the hands: a weapon in the near hand stays in the near hand.
    return facing == 3 ? MirrorX(img) : img;
}

}  // namespace

// Returns false with *error set if the data file or a kind is missing or the sheet cannot be
// built. The palette and the sheet file are stored only at the end, but chrImages is already being
// filled while the kinds are drawn.
bool BuildCharacterSheet(DataContext& ctx, std::string* error) {
    std::string text;
    if (!ReadDataFile(ctx, "actors.txt", &text)) {
        *error = "data/actors.txt is missing";
        return false;
    }
    // 30 slots, so that a kind is its own index; slot 0 stays unused.
    std::vector<Look> looks(30);
    for (const KeyValues& kv : ParseKeyValueLines(text)) {
        const int k = IntValue(kv, "kind");
        // Kinds outside 1 to 29 are passed over, and of two lines for the same kind the later one
        // wins.
        if (k >= 1 && k <= 29) looks[size_t(k)] = ParseLook(kv);
    }
    SheetAssembler sa;
    const int group = sa.NewGroup();
    // Emptied first, so that a repeated call does not append to the cells of the previous one.
    ctx.chrImages.clear();
    for (int k = 1; k <= 29; ++k) {
        // An untouched slot still has kind 0, which gives the first missing kind away.
        if (looks[size_t(k)].kind != k) {
            *error = "data/actors.txt has no line for kind " + std::to_string(k);
            return false;
        }
        for (int f = 0; f < 4; ++f)
            for (int i = 0; i < 3; ++i) {
                // The nesting of the loops fixes the cell numbers: kind 2, facing 2, frame 1 is
                // added as number 12 + 6 + 1 = 19. Another order would move every actor in the
                // sheet.
                Image img = DrawActorFrame(looks[size_t(k)], f, i);
                sa.Add(group, img);
                ctx.chrImages.push_back(img);
            }
    }
    std::vector<uint8_t> bytes;
    std::vector<V12Palette> palettes;
    if (!sa.Build(&bytes, error, &palettes, &ctx.chrCells)) return false;
    // All cells went into the one group, and the first palette is the one kept for later use.
    ctx.chrPalette = palettes[0];
    ctx.Put("DATAF\\chr.v12", std::move(bytes));
    return true;
}
