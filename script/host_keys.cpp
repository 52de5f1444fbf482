// Host command K: the input words of the current frame, selected by the first
// two bytes of the argument (case-sensitive); unknown forms give 0.
#include "engine/input.h"
#include "script/host_commands.h"

int32_t HostKeys(CScriptEngine*, const char* argument) {
    if (!argument[0]) return 0;
    const int pair = (uint8_t(argument[0]) << 8) | uint8_t(argument[1]);
    auto is = [pair](const char* name) { return pair == ((uint8_t(name[0]) << 8) | uint8_t(name[1])); };
    if (is("UP")) return (gHeldDirs & kDir8) != 0;
    if (is("DW")) return (gHeldDirs & kDir2) != 0;
    if (is("LF")) return (gHeldDirs & kDir4) != 0;
    if (is("RT")) return (gHeldDirs & kDir6) != 0;
    if (is("Sh")) return (gHeldKeys & kKeyShift) != 0;
    if (is("Sp")) return (gHeldKeys & kKeySpace) != 0;
    if (is("En")) return (gHeldKeys & kKeyEnter) != 0;
    if (is("Es")) return (gHeldKeys & kKeyEsc) != 0;
    if (is("Ta")) return (gHeldKeys & kKeyTab) != 0;
    if (is("Ct")) return (gHeldKeys & kKeyCtrl) != 0;
    if (is("ML")) return (gHeldKeys & kKeyLeft) != 0;
    if (is("MR")) return (gHeldKeys & kKeyRight) != 0;
    if (is("MX")) return gMouseX;
    if (is("MY")) return gMouseY;
    return 0;
}
