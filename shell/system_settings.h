// The System Settings screen, which edits a copy of the options record: the
// launcher before the main loop (it reads "opt.sys", applies the page and
// stores it with the launch counter raised) and the in-game screen of the game
// menu. Its button and slider looks are the settings panels' (ui/settings_widgets.h).
#pragma once

#include <cstdint>

#include "engine/base/geometry.h"
#include "engine/base/options.h"
#include "graphics/surface.h"
#include "ui/button.h"
#include "ui/settings_widgets.h"

enum : int32_t {
    kSettingsOk = 0,
    kSettingsDefault,
    kSettingsLanguage,
    kSettingsMusic,
    kSettingsSound,
    kSettingsAutoSave,
    kSettingsFullScreen,
    kSettingsWindow,
    kSettingsSaveSlot,
    kSettingsWebsite,
    kSettingsMusicSlider,
    kSettingsSoundSlider,
    kSettingsButtonCount,
};

extern OptionsRecord gOptionsEdit;              // the record the page edits
extern UiButton gSettingsButtons[kSettingsButtonCount];
extern uint8_t gSettingsStepDelay;
extern const char* gWebsiteCaption;            // the website button's text              // frames until the next Window / Save Data No. step

// startup 1: the launcher; 0: in game. 0, or -1 to quit.
int32_t RunSystemSettings(int32_t startup);
// Drops the focus, disables what the mode cannot change, and forces Japanese and Auto Save on.
void ResetSettingsPage(int32_t startup);
// The frame callback: 0 go on, 1 OK chosen.
int32_t RunSettingsFrame(int32_t frame);
// The action of a clicked or pressed button (index + 1, or 0): 1 OK, else 0.
int32_t HandleSettingsButton(const SurfaceView& surface, int32_t pressed);
// A button's press on the edited record, without drawing or input: the part
// of HandleSettingsButton that changes options. 1 OK, else 0.
int32_t ApplySettingsButton(int32_t index);
void DrawSettingsPage(const SurfaceView& view);
void DrawVolumeSlider(const SurfaceView& surface, const UiButton& slider, int32_t value);
