// The player's desktop settings beside the sound, music and vibration switches: volumes, the
// window, and the on-screen controls. Kept in the preference store with the switches; a value
// that is missing, of the wrong kind or out of range reads as its default.
#pragma once
#include <string>

#include "platform/Haptics.h"

class PlayerOptions {
public:
    enum class TouchControls { Automatic = 0, Shown = 1, Hidden = 2 };

    static int SoundVolume();        // 0..100, default 100
    static int MusicVolume();        // 0..100, default 100
    static bool Fullscreen();        // default off
    static int WindowWidth();        // 320..7680, default 1280
    static int WindowHeight();       // 180..4320, default 720
    static TouchControls Controls(); // default automatic
    static int ControlsSize();       // percent, 50..150, default 100
    static int ControlsOpacity();    // percent, 20..100, default 80
    // Off while the vibration switch is off ("VibrateOn"), else light (default) or strong.
    static sky::Haptics::Strength Haptics();

    static void SetSoundVolume(int v);
    static void SetMusicVolume(int v);
    static void SetFullscreen(bool on);
    static void SetWindowSize(int w, int h);
    static void SetControls(TouchControls c);
    static void SetControlsSize(int v);
    static void SetControlsOpacity(int v);
    static void SetHaptics(sky::Haptics::Strength s); // and hands it to the haptics

    // Hands the volumes to the audio system.
    static void ApplyVolumes();
    static void ApplyHaptics();
    static const char* HapticsName(sky::Haptics::Strength s); // "OFF", "LIGHT", "STRONG"
    static const char* ControlsName(TouchControls c);         // "AUTOMATIC", "SHOWN", "HIDDEN"
};
