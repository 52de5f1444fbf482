// Host command S: sound effects once or looped, music, stopping a slot, and
// any other first byte shows the rest of the argument as written.
#include "script/host_commands.h"
#include "sound/sound.h"

namespace {
// Sound numbers come from programs: only real slot numbers reach the sound code.
constexpr int32_t kSoundSlots = 128;
bool IsSlot(int32_t v) { return v >= 0 && v < kSoundSlots; }
}  // namespace

int32_t HostSound(CScriptEngine* engine, const char* argument) {
    int32_t v;
    if (engine->EvaluateOperandText(argument, &v)) {
        if (IsSlot(v)) PlaySe(v, 0);
        return 0;
    }
    const char form = argument[0];
    if (!form || !engine->EvaluateOperandText(argument + 1, &v)) {
        engine->ReportError(int32_t(engine->readPos) - 4);
        return 0;
    }
    switch (form) {
    case 'L':
        if (IsSlot(v)) PlaySe(v, 1);
        break;
    case 'M':
        if (v >= 0)
            PlayBgm(v);
        else
            StopBgm();
        break;
    case 'S':
        if (IsSlot(v)) StopSlot(v);
        break;
    default:
        ScriptPrint("%s", argument + 1);
        break;
    }
    return 0;
}
