// The automation event stream: JSON lines with the frame number and a type, written by headless
// runs (--events) and read by tests. Game code emits the events documented in docs/automation.md.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace sky {

namespace Events {
// Adds "frame" and "type" to `fields` and hands the line to every listener of that type. Cheap
// when nobody listens; callers that build costly fields check Enabled(type) first.
void Emit(const std::string& type, nlohmann::json fields);
void Emit(const std::string& type); // no fields

// While held, nothing is emitted: online play runs frames again after a rollback, and their
// events were reported the first time.
void Hold(bool held);

bool Enabled();                      // someone listens to every type (the --events stream)
bool Enabled(std::string_view type); // someone listens to this type
using Listener = std::function<void(const nlohmann::json&)>;
int AddListener(Listener l);                   // every type
int AddListener(std::string type, Listener l); // one type only
void RemoveListener(int id);
// Sections of the final-state dump (--dump): each layer adds what it owns ("progress", "match",
// "fighters", ...). The app writes {section: fn(), ...}; a section keeps the member order its
// function gives.
void SetDumpSection(const std::string& name, std::function<nlohmann::ordered_json()> fn);
nlohmann::ordered_json Dump();
} // namespace Events

} // namespace sky
