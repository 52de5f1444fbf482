// The long Japanese texts of the message slots, written as readable sources in
// data/texts/ and compiled into constant tables by the build (tools/mktexts).
// Page lists end with "".
#pragma once

extern const char* const kJaHelpBattle[3];  // 2 pages
extern const char* const kJaHelpBuild[2];   // 1 page
extern const char* const kJaHelpHumans[2];  // 1 page
extern const char* const kJaGameHints[3];   // 2 pages
extern const char kJaScriptHelp[];          // the MQ language reference, CR LF lines
