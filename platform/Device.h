// Device services: the home folder of all persistent state, the device's identifier and the
// system browser.
#pragma once
#include <string>

namespace sky::Device {

// The engine's configured home (--home), else $XDG_DATA_HOME/skyclash, else ~/.local/share/skyclash.
std::string HomeDir();
// The same into `out`, reusing its room (asked on every preference read).
void HomeDir(std::string& out);
// An identifier made once per home from the operating system's random source and kept in
// "<home>/device_id": 32 lowercase hexadecimal characters.
std::string UniqueIdentifier();
// The identifier file exists but cannot be read (empty UniqueIdentifier): the save store must be
// neither read nor written, since its files are scrambled with the identifier.
bool IdentifierUnreadable();
// Opens an http:// or https:// address outside the game: the system browser on a desktop
// (xdg-open, started without a shell), a new tab in a browser. Anything else is refused with an
// error line. Headless runs, and engines without a backend, only report it as an "open_url"
// event. Returns whether the address was accepted.
bool OpenURL(const std::string& url);

} // namespace sky::Device
