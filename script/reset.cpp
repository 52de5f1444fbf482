// Start values of script/.
#include "script/reset.h"

#include <cstring>

#include "script/calculator.h"
#include "script/host_commands.h"
#include "script/script_engine.h"

// Puts the script globals back to their start values; gProgrammingEngine is only set to null, and
// the engine it pointed to is not deleted here.
void ResetScriptState() {
    InitScriptGraphics();
    memset(gScriptTextArgument, 0, sizeof gScriptTextArgument);
    memset(gHostArgument, 0, sizeof gHostArgument);
    memset(gCalcTokens, 0, sizeof gCalcTokens);
    gCalcRandomSeeded = 0;
    gScriptCaption = "MQ Language";
    gScriptFileName = "Kestrel.txt";
    gProgrammingEngine = nullptr;
}
