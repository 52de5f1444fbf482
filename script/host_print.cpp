// Host command D: an operand's value in decimal, otherwise the text as written.
#include "script/host_commands.h"

int32_t HostPrint(CScriptEngine* engine, const char* argument) {
    int32_t value;
    if (engine->EvaluateOperandText(argument, &value))
        ScriptPrint("%d", value);
    else
        ScriptPrint("%s", argument);
    return 0;
}
