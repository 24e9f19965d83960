// Options any player can set in the settings, read by every mode: holding to push in a beam
// struggle, no screen shake, fewer flashes, a high-contrast HUD, sounds placed by position with a
// distance tone, colours for colour-blind eyes, menus and fight events read aloud, and the debug drawings
// (hit boxes and the read-outs outside the training room). Kept in the preference store as integers (0/1 for
// the switches). None of them changes the fight: a replay plays the same with any of them.
#pragma once
#include <string>

struct AccessOptions {
    bool holdToPush = false;     // holding the push button or the screen pushes at tapping rate
    bool noShake = false;        // the camera never shakes
    bool reducedFlashes = false; // no full-screen flashes; hit sparks dimmed
    bool highContrast = false;   // HUD bars with patterns as well as colours
    bool hitboxes = false;       // hit boxes drawn in every mode
    bool readouts = false;       // input display and damage panel in every mode
    bool stereoCues = false;     // each sound panned by where it is on screen, each side its own timbre
    bool distanceCue = false;    // a soft tone whose rate follows the fighters' distance, pitch their height
    int colourMode = 0;          // ColourMode: 0 normal, 1 red-green, 2 blue-yellow
    bool narration = false;      // menus and fight events spoken (audio/Narrator)

    // The options in force; loaded from the preference store on first use.
    static AccessOptions& Current();
    // Reads the store again (a new home, a test).
    static void Reload();
    void Save() const;

    // Frames between two pushes while the push button is held: as fast as a quick tapper.
    static constexpr int kHoldPushInterval = 3;
    // How bright hit sparks are with reduced flashes.
    static constexpr float kDimmedSparks = 0.45f;
};
