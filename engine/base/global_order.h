// The program's global objects in the order the entry builds them
// (CreateGlobalObjects, engine/startup.h); they are torn down in the reverse
// order (DestroyGlobalObjects). Their constructors and destructors touch
// nothing of the platform: what building or tearing down an object involves
// is done by those two calls.
#pragma once

#include <cstddef>
#include <new>

enum GlobalObject : int {
    kGlobalScriptGraphics,  // settings of the script G command
    kGlobalGameEngine,      // the game's script engine and its program slots
    kGlobalRandom,          // the generator, seeded from the clock
    kGlobalSheets,          // cursor, message box, main, dungeon, trap, chr, kes, effect sheets
    kGlobalTitleImages,
    kGlobalSpriteFonts,     // kana, alphabet and number fonts
    kGlobalMainVha,
    kGlobalBitmapFonts,
    kGlobalMainWindow,
    kGlobalNetConnection,
    kGlobalServerDayTime,
    kGlobalArchive,
    kGlobalWaveSlots,
    kGlobalSoundSettings,
    kGlobalInstanceGuard,
    kGlobalSharedWork,      // UI and field-renderer work objects
    kGlobalWorkPictures,    // gBgImage, gScreenCopy
    kGlobalMenuGrid,
    kGlobalWipeBuffer,
    kGlobalObjectCount,
};

// Builds an object again as its constructor leaves it (after its destructor
// released what it held): the start value that the state resets return to.
template <class T>
void RebuildObject(T& object) {
    object.~T();
    ::new (static_cast<void*>(&object)) T();
}
template <class T, size_t N>
void RebuildObject(T (&objects)[N]) {
    for (T& o : objects) RebuildObject(o);
}
