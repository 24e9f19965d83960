// The skeletal animation runtime: data parsing, poses, timelines, events, skins and drawing.
#include "platform/Skeleton.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/StateArchive.h"

namespace sky {

// One drawable shape of a skin, placed relative to its bone. The number in `shape` is the index of
// the type's name in ParseShape's table, and Outline branches on it, so the two must change
// together. `radius` rounds the corners of a box, and `points` is filled for a polygon only. Width
// and height are full sizes, and Outline halves them.
struct Attachment {
    int shape = 0; // 0 box, 1 ellipse, 2 polygon, 3 capsule
    float x = 0, y = 0, width = 10, height = 10, rotation = 0, radius = 0;
    std::vector<Vec2> points;
    std::vector<Vec2> outlinePoints; // the drawn outline in the bone's space, made once at load
    Color color = Color::white();
    // Empty means that no outline is drawn, which is not the same as an outline in some default
    // colour.
    std::optional<Color> outline;
    bool additive = false;
};

// A bone's set-up pose, relative to its parent. `parent` is an index into SkeletonData::bones and
// lower than the bone's own index, which ParseBones enforces; -1 marks a bone without a parent.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, length = 0, scaleX = 1, scaleY = 1;
};

// A place in the draw order that hangs on one bone and shows one attachment at a time. The
// attachment is held by name and looked up in the skin when drawing, so a change of skin changes
// the shape without touching the slot. No name means that the slot starts out empty.
struct SlotData {
    std::string name;
    int bone = 0;
    std::optional<std::string> attachment;
    Color color = Color::white();
};

struct Key1 {
    float time, v;
};
struct Key2 {
    float time, x, y;
};
// Changes relative to the set-up pose, not absolute values: ApplyPose adds rotate and translate to
// the bone's own numbers and multiplies its scale. An empty list leaves that part of the bone as
// it was set up.
struct BoneTimeline {
    std::vector<Key1> rotate;
    std::vector<Key2> translate, scale;
};
// Unlike a bone's timelines, these replace the slot's values outright. An attachment key without a
// name hides the slot from that time on.
struct SlotTimeline {
    std::vector<std::pair<float, std::optional<std::string>>> attachment;
    struct ColorKey {
        float time;
        Color c;
    };
    std::vector<ColorKey> color;
};
// The maps are keyed by bone and slot index, so they fit only the skeleton they were parsed
// against. `duration` is the declared length or the time of the latest bone or slot key, whichever
// is greater.
struct AnimationData {
    float duration = 0;
    std::map<int, BoneTimeline> bones;
    std::map<int, SlotTimeline> slots;
    std::vector<AnimEvent> events; // sorted by time
};

// A parsed skeleton, shared as const between the components and snapshots that use it. Other
// structures keep raw pointers into its maps (the animation being played, attachments, outlines),
// so whoever holds such a pointer must also hold the shared_ptr.
struct SkeletonData {
    std::string file;
    uint64_t generation = 0; // the asset cache generation it was read in (Assets::Generation)
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    // skin -> slot index -> attachment name -> attachment
    std::map<std::string, std::map<int, std::map<std::string, Attachment>>> skins;
    // std::less<> lets SetAnimation look a name up by string_view without building a string.
    std::map<std::string, AnimationData, std::less<>> animations;
    // A linear search that gives -1 for an unknown name. ParseBones also relies on it seeing just
    // the bones added so far.
    int BoneIndex(const std::string& n) const {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].name == n) return static_cast<int>(i);
        return -1;
    }
    int SlotIndex(const std::string& n) const {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].name == n) return static_cast<int>(i);
        return -1;
    }
};

namespace {

// Parsing: every problem names the file and the key; the first one stops the load.
struct Parser {
    std::string file;
    std::string error;
    bool Fail(const std::string& key, const std::string& why) {
        if (error.empty()) error = file + ": " + key + ": " + why;
        return false;
    }
    // A missing key counts as success and leaves `out` alone, so the defaults in the data
    // structures are the defaults of the file format. Only a value of another type is an error.
    bool Num(const Json& o, const char* k, float& out, const std::string& at) {
        auto it = o.find(k);
        if (it == o.end()) return true;
        if (!it->is_number()) return Fail(at + "." + k, "expected a number");
        out = it->get<float>();
        return true;
    }
    // The conversion to Color reports bad text by throwing; the exception is turned into an
    // ordinary parse error here, so it does not leave the parser.
    bool Col(const Json& o, const char* k, Color& out, const std::string& at) {
        auto it = o.find(k);
        if (it == o.end()) return true;
        try {
            out = it->get<Color>();
        } catch (const std::exception&) {
            return Fail(at + "." + k, "expected a colour \"#RRGGBB[AA]\"");
        }
        return true;
    }
    bool Obj(const Json& o, const std::string& at) { return o.is_object() || Fail(at, "expected an object"); }
    bool Arr(const Json& o, const std::string& at) { return o.is_array() || Fail(at, "expected an array"); }

    // The attachment's shape: 0 box (the default), 1 ellipse, 2 polygon, 3 capsule.
    bool ParseShape(const Json& j, const std::string& at, Attachment& a) {
        static constexpr const char* kShapes[] = {"box", "ellipse", "polygon", "capsule"};
        auto t = j.find("type");
        if (t != j.end() && !t->is_string()) return Fail(at + ".type", "expected \"box\" or \"ellipse\"");
        // No "type" at all means a box; a type that is present must match one of the four names
        // exactly.
        std::string type = t == j.end() ? std::string("box") : t->get<std::string>();
        for (int i = 0; i < 4; ++i)
            if (type == kShapes[i]) {
                a.shape = i;
                return true;
            }
        return Fail(at + ".type", "unknown attachment type '" + type + "'");
    }

    // Reads a flat list of coordinate pairs: [0, 0, 10, 0, 0, 10] gives the points (0,0), (10,0)
    // and (0,10). Six numbers are the least that make a triangle, and an odd count would leave an
    // x without its y.
    bool ParsePoints(const Json& j, const std::string& at, Attachment& a) {
        const Json* p = j.contains("points") ? &j["points"] : nullptr;
        if (!p || !p->is_array() || p->size() < 6 || p->size() % 2 != 0)
            return Fail(at + ".points", "expected [x, y, ...] with at least three points");
        for (size_t i = 0; i < p->size(); i += 2) {
            if (!(*p)[i].is_number() || !(*p)[i + 1].is_number())
                return Fail(at + ".points", "expected numbers");
            a.points.push_back({(*p)[i].get<float>(), (*p)[i + 1].get<float>()});
        }
        return true;
    }

    bool ParseAttachment(const Json& j, const std::string& at, Attachment& a) {
        if (!Obj(j, at) || !ParseShape(j, at, a)) return false;
        if (!Num(j, "x", a.x, at) || !Num(j, "y", a.y, at) || !Num(j, "width", a.width, at) ||
            !Num(j, "height", a.height, at) || !Num(j, "rotation", a.rotation, at) ||
            !Num(j, "radius", a.radius, at) || !Col(j, "color", a.color, at))
            return false;
        // Presence is tested first because Col also succeeds on a missing key, and the optional
        // must then stay empty.
        if (j.contains("outline")) {
            Color c;
            if (!Col(j, "outline", c, at)) return false;
            a.outline = c;
        }
        if (j.contains("additive")) {
            if (!j["additive"].is_boolean()) return Fail(at + ".additive", "expected true or false");
            a.additive = j["additive"].get<bool>();
        }
        // A polygon has no shape without its points, so they are required for it; the other types
        // are built from width and height and ignore any points given.
        return a.shape != 2 || ParsePoints(j, at, a);
    }

    // Every key of one bone's or slot's timelines ({"rotate": [{"time": ...}, ...], ...}):
    // `perKey(kind, key, time, timelineAt, keyAt)` reads what the kind of timeline holds; the latest
    // key lengthens the animation to reach it.
    template <class PerKey>
    bool ParseTimelines(const Json& timelines, const std::string& at, AnimationData& a, PerKey perKey) {
        for (auto k = timelines.begin(); k != timelines.end(); ++k) {
            std::string kat = at + "." + k.key();
            if (!Arr(*k, kat)) return false;
            // `kat` names the timeline and `iat` the single key, for instance
            // "animations.walk.bones.arm.rotate" and the same with "[3]" added, so an error can
            // point at either. A key without a time counts as time 0.
            for (size_t i = 0; i < k->size(); ++i) {
                const Json& key = (*k)[i];
                std::string iat = kat + "[" + std::to_string(i) + "]";
                float t = 0;
                if (!Obj(key, iat) || !Num(key, "time", t, iat) || !perKey(k.key(), key, t, kat, iat))
                    return false;
                // With a declared duration of 1.0 and a last key at 1.4 the animation lasts 1.4
                // seconds; with keys that end at 0.6 it keeps its 1.0.
                a.duration = std::max(a.duration, t);
            }
        }
        return true;
    }

    bool ParseBoneKey(BoneTimeline& tl, const std::string& kind, const Json& key, float t,
                      const std::string& kat, const std::string& iat) {
        if (kind == "rotate") {
            float angle = 0;
            if (!Num(key, "angle", angle, iat)) return false;
            tl.rotate.push_back({t, angle});
            return true;
        }
        if (kind == "translate" || kind == "scale") {
            // A missing coordinate takes the value that changes nothing: 1 for scale, which is
            // multiplied in, and 0 for translate, which is added. A scale key with just "x": 2
            // therefore leaves the height alone.
            float x = kind == "scale" ? 1.0f : 0.0f, y = x;
            if (!Num(key, "x", x, iat) || !Num(key, "y", y, iat)) return false;
            (kind == "scale" ? tl.scale : tl.translate).push_back({t, x, y});
            return true;
        }
        return Fail(kat, "unknown timeline (rotate, translate, scale)");
    }

    bool ParseSlotKey(SlotTimeline& tl, const std::string& kind, const Json& key, float t,
                      const std::string& kat, const std::string& iat) {
        if (kind == "attachment") {
            auto n = key.find("name");
            // A missing name and an explicit null mean the same: show nothing in the slot from
            // this key on.
            if (n == key.end() || n->is_null())
                tl.attachment.push_back({t, std::nullopt});
            else if (n->is_string())
                tl.attachment.push_back({t, n->get<std::string>()});
            else
                return Fail(iat + ".name", "expected a name or null");
            return true;
        }
        if (kind == "color") {
            Color c;
            if (!Col(key, "color", c, iat)) return false;
            tl.color.push_back({t, c});
            return true;
        }
        return Fail(kat, "unknown timeline (attachment, color)");
    }

    bool ParseBoneTimelines(const SkeletonData& d, const Json& bones, const std::string& at,
                            AnimationData& a) {
        if (!Obj(bones, at)) return false;
        for (auto it = bones.begin(); it != bones.end(); ++it) {
            std::string bat = at + "." + it.key();
            int bi = d.BoneIndex(it.key());
            if (bi < 0) return Fail(bat, "unknown bone");
            if (!Obj(*it, bat)) return false;
            // Creates the bone's entry in the map. The reference stays good while other bones are
            // added, because a std::map does not move its elements.
            BoneTimeline& tl = a.bones[bi];
            auto perKey = [&](const std::string& kind, const Json& key, float t, const std::string& kat,
                              const std::string& iat) { return ParseBoneKey(tl, kind, key, t, kat, iat); };
            if (!ParseTimelines(*it, bat, a, perKey)) return false;
        }
        return true;
    }

    bool ParseSlotTimelines(const SkeletonData& d, const Json& slots, const std::string& at,
                            AnimationData& a) {
        if (!Obj(slots, at)) return false;
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            std::string sat = at + "." + it.key();
            int si = d.SlotIndex(it.key());
            if (si < 0) return Fail(sat, "unknown slot");
            if (!Obj(*it, sat)) return false;
            SlotTimeline& tl = a.slots[si];
            auto perKey = [&](const std::string& kind, const Json& key, float t, const std::string& kat,
                              const std::string& iat) { return ParseSlotKey(tl, kind, key, t, kat, iat); };
            if (!ParseTimelines(*it, sat, a, perKey)) return false;
        }
        return true;
    }

    // The animation's events, in time order (events at one time keep the file's order).
    bool ParseEvents(const Json& events, const std::string& at, AnimationData& a) {
        if (!Arr(events, at)) return false;
        for (size_t i = 0; i < events.size(); ++i) {
            std::string iat = at + "[" + std::to_string(i) + "]";
            const Json& ev = events[i];
            AnimEvent out;
            if (!Obj(ev, iat) || !Num(ev, "time", out.time, iat)) return false;
            if (!ev.contains("name") || !ev["name"].is_string())
                return Fail(iat + ".name", "expected a name");
            out.name = ev["name"].get<std::string>();
            a.events.push_back(out);
        }
        // Update walks the events from front to back and moves its last-fired mark forward as it
        // goes, so an event listed out of time order would be skipped.
        std::stable_sort(a.events.begin(), a.events.end(),
                         [](const AnimEvent& x, const AnimEvent& y) { return x.time < y.time; });
        return true;
    }

    // The declared duration is read and checked before the timelines because their keys may then
    // lengthen it. Bones and slots must already be in `d`, as the timelines name them.
    bool ParseAnimation(const SkeletonData& d, const Json& j, const std::string& at, AnimationData& a) {
        if (!Obj(j, at) || !Num(j, "duration", a.duration, at)) return false;
        // A length below zero (or beyond any animation) would stall or race what waits for its end.
        if (!(a.duration >= 0 && a.duration <= 3600))
            return Fail(at + ".duration", "expected 0 to 3600 seconds");
        if (auto b = j.find("bones"); b != j.end() && !ParseBoneTimelines(d, *b, at + ".bones", a))
            return false;
        if (auto s = j.find("slots"); s != j.end() && !ParseSlotTimelines(d, *s, at + ".slots", a))
            return false;
        if (auto e = j.find("events"); e != j.end() && !ParseEvents(*e, at + ".events", a)) return false;
        return true;
    }

    // The caller has checked that `bones` is an array. Each bone is added to `d` only after its
    // own checks, so a parent lookup finds earlier bones and neither later ones nor the bone
    // itself. That rules out cycles and lets Pieces compute all bones in a single forward pass.
    bool ParseBones(const Json& bones, SkeletonData& d) {
        for (size_t i = 0; i < bones.size(); ++i) {
            const Json& b = bones[i];
            std::string at = "bones[" + std::to_string(i) + "]";
            BoneData bd;
            if (!Obj(b, at)) return false;
            if (!b.contains("name") || !b["name"].is_string()) return Fail(at + ".name", "expected a name");
            bd.name = b["name"].get<std::string>();
            // Slots, parents and timelines refer to bones by name, so two bones of one name could
            // not be told apart.
            if (d.BoneIndex(bd.name) >= 0) return Fail(at + ".name", "duplicate bone '" + bd.name + "'");
            if (b.contains("parent")) {
                if (!b["parent"].is_string()) return Fail(at + ".parent", "expected a bone name");
                bd.parent = d.BoneIndex(b["parent"].get<std::string>());
                if (bd.parent < 0) return Fail(at + ".parent", "unknown bone (parents come first)");
            }
            if (!Num(b, "x", bd.x, at) || !Num(b, "y", bd.y, at) || !Num(b, "rotation", bd.rotation, at) ||
                !Num(b, "length", bd.length, at) || !Num(b, "scaleX", bd.scaleX, at) ||
                !Num(b, "scaleY", bd.scaleY, at))
                return false;
            d.bones.push_back(bd);
        }
        if (d.bones.empty()) return Fail("bones", "a skeleton needs at least one bone");
        return true;
    }

    // Reads the slots in file order, and that order matters twice: a slot's index is the key in
    // skins and timelines, and Pieces draws from the first slot to the last, so later slots lie on
    // top. Bones must have been read before.
    bool ParseSlots(const Json& slots, SkeletonData& d) {
        if (!Arr(slots, "slots")) return false;
        for (size_t i = 0; i < slots.size(); ++i) {
            const Json& sl = slots[i];
            std::string at = "slots[" + std::to_string(i) + "]";
            SlotData sd;
            if (!Obj(sl, at)) return false;
            if (!sl.contains("name") || !sl["name"].is_string()) return Fail(at + ".name", "expected a name");
            sd.name = sl["name"].get<std::string>();
            if (!sl.contains("bone") || !sl["bone"].is_string())
                return Fail(at + ".bone", "expected a bone name");
            sd.bone = d.BoneIndex(sl["bone"].get<std::string>());
            if (sd.bone < 0) return Fail(at + ".bone", "unknown bone");
            // A missing or null attachment leaves the slot empty in the set-up pose. The name is
            // not checked against the skins here, since they are read later.
            if (sl.contains("attachment") && sl["attachment"].is_string())
                sd.attachment = sl["attachment"].get<std::string>();
            if (!Col(sl, "color", sd.color, at)) return false;
            d.slots.push_back(sd);
        }
        return true;
    }

    bool ParseSkin(const SkeletonData& d, const Json& j, const std::string& name,
                   std::map<int, std::map<std::string, Attachment>>& skin) {
        std::string at = "skins." + name;
        if (!Obj(j, at)) return false;
        for (auto s = j.begin(); s != j.end(); ++s) {
            int si = d.SlotIndex(s.key());
            if (si < 0) return Fail(at + "." + s.key(), "unknown slot");
            if (!Obj(*s, at + "." + s.key())) return false;
            // `skin[si][a.key()]` makes the attachment in place, with its defaults, and
            // ParseAttachment fills it there. After a failure a half-read one may remain, so the
            // caller has to drop the skeleton.
            for (auto a = s->begin(); a != s->end(); ++a)
                if (!ParseAttachment(*a, at + "." + s.key() + "." + a.key(), skin[si][a.key()])) return false;
        }
        return true;
    }

    // The whole document; problems are found in this order: bones, slots, skins, animations.
    bool Parse(const Json& j, SkeletonData& d) {
        if (!Obj(j, "(root)")) return false;
        // The key must be known to exist before j["bones"] is used, since reading a missing key of
        // a const document is not allowed. If it exists but is no array, Arr has already recorded
        // the error and the second Fail changes nothing.
        if (!j.contains("bones") || !Arr(j["bones"], "bones"))
            return Fail("bones", "expected an array of bones");
        if (!ParseBones(j["bones"], d)) return false;
        if (auto s = j.find("slots"); s != j.end() && !ParseSlots(*s, d)) return false;
        // Slots, skins and animations are all optional. Skins need the slot indices and animations
        // need both bones and slots, hence the order. Entries the StreamingReader has already made
        // are no longer in the document, so this adds the remaining ones beside them.
        if (auto sk = j.find("skins"); sk != j.end()) {
            if (!Obj(*sk, "skins")) return false;
            for (auto it = sk->begin(); it != sk->end(); ++it)
                if (!ParseSkin(d, *it, it.key(), d.skins[it.key()])) return false;
        }
        if (auto an = j.find("animations"); an != j.end()) {
            if (!Obj(*an, "animations")) return false;
            for (auto it = an->begin(); it != an->end(); ++it)
                if (!ParseAnimation(d, *it, "animations." + it.key(), d.animations[it.key()])) return false;
        }
        return true;
    }
};

// Reads a skeleton while the JSON parser reads its text: each entry of "skins" and "animations" is
// made into its structures as soon as it has been read, and its JSON is dropped then, so the whole
// document never stands in memory (the fighters' skeleton: 190 KB of text, 1.4 MB as a document).
// An entry read before the bones and slots it needs stays in the document, which Parse reads
// afterwards. A key given twice at the top, or an entry that does not read, makes the result
// `unsure`: the caller then reads the file again the plain way, so problems are reported exactly
// as Parse reports them.
struct StreamingReader {
    StreamingReader(Parser& p, SkeletonData& into) : parser(p), d(into) {}
    Parser& parser;
    SkeletonData& d;
    std::string top;            // the top-level key being read
    std::string entry;          // the key of the entry being read inside it
    bool topIsObject = false;   // the top-level value being read is an object
    bool haveBones = false;     // bones read and sound
    bool ready = false;         // bones and slots read and sound: entries can be made now
    bool unsure = false;        // something unusual: read the plain way instead
    std::set<std::string> seen; // top-level keys

    // The JSON parser calls this at each step, and the result says whether to keep the value just
    // read. Depth 1 is the level of the top keys such as "bones", depth 2 that of the entries
    // within them, such as one animation. At an end event `parsed` holds the complete value.
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        // Once the reader is unsure its result will be thrown away, so it stops doing work and
        // lets the rest be read.
        if (unsure) return true;
        if (depth == 1 && event == E::key) {
            top = parsed.get<std::string>();
            topIsObject = false;
            // A second "bones", for example, would change what the indices in entries already made
            // refer to.
            if (!seen.insert(top).second) unsure = true;
        } else if (depth == 1 && event == E::object_start) {
            topIsObject = true;
        } else if (depth == 1 && event == E::array_end && top == "bones") {
            // A parser of its own, so that an error found here does not reach the main one. Load
            // takes an empty error there as the sign that it may read the file again.
            Parser p{parser.file, {}};
            // Parsed into a separate skeleton, so that a list which fails halfway leaves no bones
            // behind in `d`.
            SkeletonData probe;
            haveBones = parsed.is_array() && p.ParseBones(parsed, probe);
            if (haveBones) d.bones = std::move(probe.bones);
        } else if (depth == 1 && event == E::array_end && top == "slots") {
            Parser p{parser.file, {}};
            // Slots that come before the bones fail here, and `ready` stays false. Skins and
            // animations then all stay in the document for Parse, which costs memory but gives the
            // same skeleton.
            ready = haveBones && p.ParseSlots(parsed, d);
            if (!ready) d.slots.clear();
        } else if (depth == 2 && topIsObject && (top == "skins" || top == "animations")) {
            // `topIsObject` has been checked because objects inside an array would also end at
            // depth 2, but without a key to name them.
            if (event == E::key) {
                entry = parsed.get<std::string>();
                // A repeated entry replaces the one before it, as in a document.
                if (top == "skins")
                    d.skins.erase(entry);
                else
                    d.animations.erase(entry);
            } else if (event == E::object_end && ready) {
                Parser p{parser.file, {}};
                bool ok = top == "skins"
                              ? p.ParseSkin(d, parsed, entry, d.skins[entry])
                              : p.ParseAnimation(d, parsed, "animations." + entry, d.animations[entry]);
                // A failed entry is kept in the document and the whole attempt is marked for a
                // plain re-read; a good one returns false, which makes the JSON parser discard its
                // text form. An entry that is not an object never gets here and is left for Parse
                // to reject.
                if (!ok) unsure = true;
                return !ok;
            }
        }
        return true;
    }
};

// Parsed skeletons by file path. An entry may be from an older asset generation, so Load compares
// generations before it uses one.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& DataCache() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> c;
    return c;
}

// The value of a timeline at time t. It needs at least one key, in ascending time. Before the
// first key and after the last the nearest key holds. Between two it blends: keys (0 s, 0) and
// (0.5 s, 90) at t = 0.2 give a share of 0.4 and so 36. Of two later keys at the same time the
// second one wins from that moment, which makes a jump.
template <class K, class F> auto Sample(const std::vector<K>& keys, float t, F lerp) {
    if (t <= keys.front().time) return lerp(keys.front(), keys.front(), 0.0f);
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const K& a = keys[i - 1];
            const K& b = keys[i];
            float span = b.time - a.time;
            return lerp(a, b, span > 0 ? (t - a.time) / span : 1.0f);
        }
    return lerp(keys.back(), keys.back(), 0.0f);
}

using Affine = Affine2;
// Scales first, then turns, then moves. With 90 degrees and sx = 2 the point (1, 0) becomes (2,
// 0), then (0, 2), and then x and y are added.
Affine TRS(float x, float y, float deg, float sx, float sy) {
    float cs = std::cos(deg * kDeg2Rad), sn = std::sin(deg * kDeg2Rad);
    return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
}

// Multiplies channel by channel, alpha included, so a factor of 1 leaves a channel as it is and
// fades combine: alpha 0.5 times 0.5 gives 0.25.
Color Mul(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}

// The outline of an attachment in its bone's space.
std::vector<Vec2> Outline(const Attachment& a) {
    std::vector<Vec2> pts;
    Affine local = TRS(a.x, a.y, a.rotation, 1, 1);
    float hw = a.width * 0.5f, hh = a.height * 0.5f;
    // Polygon points are used in the order given. Render passes them to FillPolygon, which takes
    // convex shapes.
    if (a.shape == 2) {
        for (Vec2 p : a.points)
            pts.push_back(local(p));
        return pts;
    }
    // 24 points, one every 15 degrees, each scaled by the half width and half height.
    if (a.shape == 1) {
        for (int i = 0; i < 24; ++i) {
            float t = 2 * kPi * i / 24;
            pts.push_back(local({std::cos(t) * hw, std::sin(t) * hh}));
        }
        return pts;
    }
    // A capsule is a box with the largest radius that fits: 40 by 10 gives 5, so each short end
    // becomes a half circle. A box's own radius is cut to the same limit, because beyond it the
    // corner centres would cross over.
    float rad = a.shape == 3 ? std::min(hw, hh) : std::min(a.radius, std::min(hw, hh));
    // Corners this tight are drawn square, with 4 points in place of 20.
    if (rad <= 0.01f) {
        for (Vec2 p : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}})
            pts.push_back(local(p));
        return pts;
    }
    // Corner centres and start angles go round in the same direction, so the arcs join into one
    // closed outline. Each arc covers 90 degrees in four steps of 22.5; the straight sides are the
    // gaps between the end of one arc and the start of the next.
    const Vec2 centers[4] = {
        {hw - rad, -hh + rad}, {hw - rad, hh - rad}, {-hw + rad, hh - rad}, {-hw + rad, -hh + rad}};
    const float start[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 4; ++i) {
            float t = (start[k] + 22.5f * i) * kDeg2Rad;
            pts.push_back(local(centers[k] + Vec2{std::cos(t), std::sin(t)} * rad));
        }
    return pts;
}

// `a` points into the SkeletonData, so a piece is good only while that data is held.
struct DrawnPiece {
    const Attachment* a;
    Affine toNode; // bone space -> node-local (skeleton) space
    Color color;
};

} // namespace

// What changes while an animation plays, apart from the shared data. `pose` runs parallel to the
// skeleton's bones, `slotAttachment` and `slotColor` to its slots; SetToSetupPose gives them their
// sizes, and ApplyPose and Pieces index them without checking.
struct SkeletonAnimation::State {
    std::shared_ptr<const SkeletonData> data;
    struct BonePose {
        float x, y, rot, sx, sy;
    };
    std::vector<BonePose> pose;
    std::vector<std::optional<std::string>> slotAttachment;
    std::vector<Color> slotColor;
    // Points into data->animations, so it must be cleared or looked up again whenever `data` is
    // replaced.
    const AnimationData* anim = nullptr;
    TrackEntry entry;
    // The two differ once an animation that does not loop has ended: `playing` is false, but
    // `hasTrack` stays true and current() still returns the finished entry.
    bool playing = false, hasTrack = false;
    // Starts at -1 rather than 0 so that an event at time 0 lies after it and fires.
    float lastEvent = -1; // events in (lastEvent, time] have not fired yet
    int generation = 0;   // bumps when a new animation replaces the current one
    // Scratch for drawing and snapshots, kept so that a frame allocates nothing.
    std::vector<DrawnPiece> pieces;
    std::vector<Affine2> world;
};

SkeletonAnimation::SkeletonAnimation() : st_(std::make_unique<State>()) {}
// Defined here, where State is a complete type and can be destroyed.
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Reflect(Fields& f) {
    f("skeletonData", skeletonData);
    f("initialSkin", initialSkin);
    f("initialAnimation", initialAnimation);
    f("initialLoop", initialLoop);
    f("timeScale", timeScale);
    f("tint", tint);
    f("sortingOrder", sortingOrder);
    f("drawInWorld", drawInWorld);
}

// Gets the shared skeleton, from the cache or the file, and then resets this component to it. The
// component's state is not touched until the data is complete, so after a failure it goes on with
// what it had. An unknown initial skin or animation is logged but does not make the load fail.
bool SkeletonAnimation::Load() {
    if (skeletonData.empty()) {
        Log::Error("SkeletonAnimation on '" + node()->name() + "': no skeletonData");
        return false;
    }
    // Read and parsed once until the asset cache is next cleared. Only the parsed skeleton is kept:
    // the document (1.4 MB for the fighters' skeleton) goes once it has been read.
    auto& cache = DataCache();
    const std::string file = Assets::PathFor(skeletonData, ".json");
    std::shared_ptr<const SkeletonData> data;
    // An entry from before the last clearing of the asset cache does not count; it is read again
    // and replaced below.
    if (auto it = cache.find(file); it != cache.end() && it->second->generation == Assets::Generation()) {
        data = it->second;
    } else {
        auto d = std::make_shared<SkeletonData>();
        Parser p{file, {}};
        bool ok = false;
        {
            // Passed by std::ref because the reader carries state between calls and `unsure` is
            // looked at afterwards; a copy would keep the flag to itself.
            StreamingReader reader{p, *d};
            auto doc = Assets::ReadJson(skeletonData, std::ref(reader));
            if (!doc) {
                Log::Error(doc.error());
                return false;
            }
            if (!reader.unsure) {
                // What is left of the document is read whole; its bones and slots again, as they come first.
                d->bones.clear();
                // Without the clearing, Parse would report each bone as a duplicate and add the
                // slots a second time. Reading the same lists again gives the same indices, so the
                // skins and animations already made still fit.
                d->slots.clear();
                ok = p.Parse(doc.value(), *d);
            }
        }
        // True only when the reader was unsure. A Parse that failed has set an error, and a second
        // read would just find it again. The skeleton is emptied first, since the reader may have
        // left entries in it.
        if (!ok && p.error.empty()) {
            *d = SkeletonData{};
            auto doc = Assets::ReadJson(skeletonData);
            if (!doc) {
                Log::Error(doc.error());
                return false;
            }
            ok = p.Parse(doc.value(), *d);
        }
        if (!ok) {
            Log::Error(p.error);
            return false;
        }
        d->file = file;
        d->generation = Assets::Generation();
        // Outlines depend on the attachment alone, not on the pose, so they are computed once,
        // before the data is shared as const. Drawing then only has to transform the points.
        for (auto& [skinName, slots] : d->skins)
            for (auto& [slot, attachments] : slots)
                for (auto& [name, a] : attachments)
                    a.outlinePoints = Outline(a);
        // Replaces an entry of an older generation. Components and snapshots that still use the
        // old skeleton keep it alive through their own shared_ptr.
        cache[file] = d;
        data = d;
    }
    st_->data = data;
    // The old pointer leads into the previous skeleton, which may be gone now. The set-up pose
    // comes next because it sizes the pose arrays, which SetAnimation writes to through ApplyPose.
    st_->anim = nullptr;
    st_->playing = st_->hasTrack = false;
    SetToSetupPose();
    skin_ = "default";
    if (!initialSkin.empty() && initialSkin != "default") SetSkin(initialSkin);
    if (!initialAnimation.empty()) SetAnimation(0, initialAnimation, initialLoop);
    return true;
}

void SkeletonAnimation::Awake() {
    // A skeleton loaded earlier, by a direct call to Load, is kept along with its current
    // animation.
    if (!st_->data && !skeletonData.empty()) Load();
}

// ApplyPose resets the bones each time but writes a slot only if the animation has a timeline for
// it. What one animation did to a slot therefore lasts into the next one, until a timeline or this
// call changes it.
void SkeletonAnimation::SetSlotsToSetupPose() {
    if (!st_->data) return;
    const auto& slots = st_->data->slots;
    st_->slotAttachment.resize(slots.size());
    st_->slotColor.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        st_->slotAttachment[i] = slots[i].attachment;
        st_->slotColor[i] = slots[i].color;
    }
}

void SkeletonAnimation::SetToSetupPose() {
    if (!st_->data) return;
    const auto& bones = st_->data->bones;
    st_->pose.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        st_->pose[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
    SetSlotsToSetupPose();
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const {
    return st_->data && st_->data->animations.count(name) > 0;
}

bool SkeletonAnimation::SetSkin(const std::string& skinName) {
    if (!st_->data) return false;
    // "default" is accepted even if the file has no such skin, as Pieces copes with a skin that is
    // not found. Any other unknown name is logged and the present skin stays.
    if (skinName != "default" && !st_->data->skins.count(skinName)) {
        Log::Error(st_->data->file + ": skins: no skin '" + skinName + "'");
        return false;
    }
    skin_ = skinName;
    return true;
}

// The pointer leads to the component's single entry, which is reused for each animation: a caller
// that keeps it sees the values of whatever plays later.
const TrackEntry* SkeletonAnimation::current() const {
    return st_->hasTrack ? &st_->entry : nullptr;
}
const std::string& SkeletonAnimation::AnimationName() const {
    // Gives the returned reference something to refer to when there is no track.
    static const std::string none;
    return st_->hasTrack ? st_->entry.animation : none;
}

// Stops the animation but leaves the pose as it stands. A callback may call this during Update,
// which checks `playing` after the callback and stops there.
void SkeletonAnimation::ClearTracks() {
    st_->playing = false;
    st_->hasTrack = false;
    st_->anim = nullptr;
}

// Applies the current animation at time t over the set-up pose.
static void ApplyPose(SkeletonAnimation::State& s, float t) {
    const SkeletonData& d = *s.data;
    // Starting from the set-up pose each time keeps the offsets below from piling up from frame to
    // frame, and returns bones that this animation does not move to their place.
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const BoneData& b = d.bones[i];
        s.pose[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
    if (!s.anim) return;
    for (const auto& [bi, tl] : s.anim->bones) {
        auto& p = s.pose[static_cast<size_t>(bi)];
        // Angles are blended as plain numbers, not by the shorter way round: from 350 to 10 the
        // bone turns back through 180. A short turn forward needs a key of 370.
        if (!tl.rotate.empty())
            p.rot +=
                Sample(tl.rotate, t, [](const Key1& a, const Key1& b, float u) { return Lerp(a.v, b.v, u); });
        if (!tl.translate.empty()) {
            Vec2 o = Sample(tl.translate, t, [](const Key2& a, const Key2& b, float u) {
                return Vec2{Lerp(a.x, b.x, u), Lerp(a.y, b.y, u)};
            });
            p.x += o.x;
            p.y += o.y;
        }
        if (!tl.scale.empty()) {
            Vec2 o = Sample(tl.scale, t, [](const Key2& a, const Key2& b, float u) {
                return Vec2{Lerp(a.x, b.x, u), Lerp(a.y, b.y, u)};
            });
            p.sx *= o.x;
            p.sy *= o.y;
        }
    }
    for (const auto& [si, tl] : s.anim->slots) {
        auto idx = static_cast<size_t>(si);
        if (!tl.attachment.empty()) { // stepped: the last key at or before t
            // Before its first key the timeline already shows that key's attachment. With "open"
            // at 0.2 and no name at 0.6, the slot shows "open" at 0.1 and at 0.4, and nothing at
            // 0.7.
            const std::optional<std::string>* cur = &tl.attachment.front().second;
            for (const auto& k : tl.attachment)
                if (k.first <= t) cur = &k.second;
            s.slotAttachment[idx] = *cur;
        }
        // The key's colour takes the place of the slot's set-up colour; it is not multiplied with
        // it.
        if (!tl.color.empty()) {
            using K = SlotTimeline::ColorKey;
            s.slotColor[idx] =
                Sample(tl.color, t, [](const K& a, const K& b, float u) { return Color::Lerp(a.c, b.c, u); });
        }
    }
}

// Starts the named animation from time 0, even if it is the one already playing. If the name is
// unknown it logs an error, returns null and leaves the current animation running. The entry is
// filled, the generation raised and the first pose applied before onStart is called, so the
// callback finds a consistent state and may start another animation itself; the returned entry
// then describes that one.
TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
    (void)track; // one track: the fighters never layer animations
    if (!st_->data) {
        Log::Error("SkeletonAnimation on '" + (node() ? node()->name() : std::string("?")) +
                   "': SetAnimation before the skeleton loaded");
        return nullptr;
    }
    auto it = st_->data->animations.find(name);
    if (it == st_->data->animations.end()) {
        Log::Error(st_->data->file + ": animations: no animation '" + std::string(name) + "'");
        return nullptr;
    }
    State& s = *st_;
    s.anim = &it->second;
    s.entry.animation.assign(name); // reuses the name's storage: a state change does not allocate
    s.entry.loop = loop;
    s.entry.time = 0;
    s.entry.duration = it->second.duration;
    s.playing = s.hasTrack = true;
    s.lastEvent = -1;
    // Tells an Update that is in the middle of a callback that its animation has been replaced,
    // even by the same one.
    ++s.generation;
    ApplyPose(s, 0);
    if (onStart) onStart(s.entry);
    return &s.entry;
}

// Saves or restores the track through one archive. The values must be passed in the same order
// both ways. The bone pose is not stored, since ApplyPose can rebuild it from the animation and
// its time.
void SkeletonAnimation::Persist(StateArchive& ar) {
    State& s = *st_;
    std::string& name = s.entry.animation;
    if (ar.saving()) {
        ar(name, skin_);
    } else {
        // Read into scratch, so an unchanged name costs no lookup and no allocation.
        static thread_local std::string anim, skin;
        ar(anim, skin);
        // Leaves before the name and skin are touched when the archive could not supply them.
        if (ar.failed()) return;
        if (skin != skin_) SetSkin(skin);
        // The second condition covers an equal name whose pointer is missing, for example after
        // ClearTracks. If the skeleton has no animation of that name, `anim` stays null and Update
        // does nothing.
        if (anim != name || (!s.anim && !anim.empty())) {
            name = anim;
            s.anim = nullptr;
            if (s.data)
                if (auto it = s.data->animations.find(anim); it != s.data->animations.end())
                    s.anim = &it->second;
            ++s.generation;
        }
    }
    ar(s.entry.loop, s.entry.time, s.entry.duration, s.playing, s.hasTrack, s.lastEvent, timeScale);
    if (ar.loading() && !ar.failed() && s.anim) ApplyPose(s, s.entry.time);
}

// Advances the track by one frame: moves the time, fires events, handles loop ends and then
// applies the pose. Callbacks may start or stop animations, so after each one that is followed by
// more work the method checks whether it still deals with the same animation.
void SkeletonAnimation::Update() {
    State& s = *st_;
    if (!s.data || !s.playing || !s.anim) return;
    float dt = Time().deltaTime * timeScale;
    // Playback does not run backwards, and with a time scale of 0 neither the pose nor the events
    // are touched.
    if (dt <= 0) return;
    const int gen = s.generation;
    // Returns false if a callback started another animation or stopped this one. The caller must
    // then return at once, because time and lastEvent no longer belong to the animation it was
    // advancing.
    auto fireUpTo = [&](float upTo) {
        for (const AnimEvent& e : s.anim->events) {
            if (e.time <= s.lastEvent || e.time > upTo) continue;
            // Set before the callback: SetAnimation puts lastEvent back to -1 for the new
            // animation, and writing it afterwards would undo that.
            s.lastEvent = e.time;
            if (onEvent) onEvent(s.entry, e);
            if (s.generation != gen || !s.playing) return false;
        }
        s.lastEvent = upTo;
        return true;
    };
    float dur = s.anim->duration;
    s.entry.time += dt;
    if (dur <= 0) { // a pose, not a motion: fire its events and complete once per update
        if (!fireUpTo(0)) return;
        if (!s.entry.loop) s.playing = false;
        ApplyPose(s, 0);
        if (onComplete) onComplete(s.entry);
        return;
    }
    // A long frame can pass several ends. With a length of 0.5, a time of 0.4 and a step of 1.3
    // the time is 1.7, then 1.2, 0.7 and 0.2: onComplete runs three times and the pose is taken at
    // 0.2. The length is above 0 here, so the loop comes to an end.
    while (s.entry.time >= dur) {
        if (!fireUpTo(dur)) return;
        if (!s.entry.loop) {
            // Time, flag and final pose are settled before onComplete, so the callback can start
            // the next animation without having it overwritten here.
            s.entry.time = dur;
            s.playing = false;
            ApplyPose(s, dur);
            if (onComplete) onComplete(s.entry);
            return;
        }
        // Subtracting the length, rather than going back to 0, keeps the part of the step beyond
        // the end, so a loop does not lag behind the clock. Resetting lastEvent opens the next
        // round's events from time 0.
        s.entry.time -= dur;
        s.lastEvent = -1;
        if (onComplete) onComplete(s.entry);
        if (s.generation != gen || !s.playing) return;
    }
    if (!fireUpTo(s.entry.time)) return;
    ApplyPose(s, s.entry.time);
}

namespace {

// The pieces of the current pose in draw order, into `out` (cleared; its storage is reused).
void Pieces(const SkeletonAnimation::State& s, const std::string& skin, Color tint,
            std::vector<DrawnPiece>& out, std::vector<Affine>& world) {
    out.clear();
    if (!s.data) return;
    const SkeletonData& d = *s.data;
    world.resize(d.bones.size());
    for (size_t i = 0; i < d.bones.size(); ++i) {
        const auto& p = s.pose[i];
        Affine local = TRS(p.x, p.y, p.rot, p.sx, p.sy);
        // The parent's matrix is already finished because parents have lower indices. The bone's
        // own transform is applied first, then the parent's.
        world[i] = d.bones[i].parent >= 0 ? world[static_cast<size_t>(d.bones[i].parent)] * local : local;
    }
    auto skinIt = d.skins.find(skin);
    auto defIt = d.skins.find("default");
    for (size_t si = 0; si < d.slots.size(); ++si) {
        const auto& name = s.slotAttachment[si];
        if (!name) continue;
        const Attachment* a = nullptr;
        int key = static_cast<int>(si);
        // The chosen skin comes first and "default" fills in what it lacks, so a skin needs to
        // hold only the attachments that differ. If the name is in neither, the slot draws
        // nothing.
        for (auto sk : {skinIt, defIt}) {
            if (a || sk == d.skins.end()) continue;
            auto slot = sk->second.find(key);
            if (slot == sk->second.end()) continue;
            auto at = slot->second.find(*name);
            if (at != slot->second.end()) a = &at->second;
        }
        if (!a) continue;
        Color c = Mul(Mul(a->color, s.slotColor[si]), tint);
        // A piece that is nearly transparent is left out altogether, and its outline with it.
        if (c.a <= 0.001f) continue;
        out.push_back({a, world[static_cast<size_t>(d.slots[si].bone)], c});
    }
}

// The node's transform restricted to its z = 0 plane, where the skeleton lies: an affine map.
Affine NodeToWorld(const Node& n) {
    // Transforms the origin and the two unit points; the differences from the origin are the
    // columns of the matrix, and the origin itself is the offset. The resulting z is dropped.
    Vec3 o = n.TransformPoint({0, 0, 0}), x = n.TransformPoint({1, 0, 0}), y = n.TransformPoint({0, 1, 0});
    return {x.x - o.x, y.x - o.x, x.y - o.y, y.y - o.y, o.x, o.y};
}

} // namespace

std::vector<Vec2> PosePiece::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        out.push_back(Point(i));
    return out;
}

// Records the current pose in world space, so it can be drawn later while the component moves on.
// It copies matrices and colours but only points at the outlines.
void SkeletonAnimation::CapturePose(PoseSnapshot& snap) const {
    snap.pieces.clear();
    // Holding the data keeps the outlines that `shapePoints` refers to alive, even if the
    // component loads another skeleton or is destroyed.
    snap.data = st_->data;
    Pieces(*st_, skin_, tint, st_->pieces, st_->world);
    snap.pieces.reserve(st_->pieces.size()); // once per snapshot: expired ones are reused
    const Affine node = NodeToWorld(*this->node());
    for (const DrawnPiece& p : st_->pieces) {
        PosePiece& out = snap.pieces.emplace_back();
        out.shape = p.a->shape;
        out.shapePoints = &p.a->outlinePoints;
        out.toWorld = node * p.toNode;
        out.color = p.color;
        // The outline takes the component's tint but not the slot's colour. A piece without an
        // outline gets the clear colour, as there is no optional here.
        out.outline = p.a->outline ? Mul(*p.a->outline, tint) : Color::clear();
        out.additive = p.a->additive;
    }
}

PoseSnapshot SkeletonAnimation::CapturePose() const {
    PoseSnapshot snap;
    CapturePose(snap);
    return snap;
}

// Like CapturePose but without the node's transform: `toWorld` here maps only into the skeleton's
// own space, and placing it in the world is left to the user of the snapshot.
PoseSnapshot SkeletonAnimation::CaptureLocalPose() const {
    PoseSnapshot snap;
    snap.data = st_->data;
    Pieces(*st_, skin_, tint, st_->pieces, st_->world);
    for (const DrawnPiece& p : st_->pieces) {
        PosePiece& out = snap.pieces.emplace_back();
        out.shape = p.a->shape;
        out.shapePoints = &p.a->outlinePoints;
        out.toWorld = p.toNode;
        out.color = p.color;
        out.outline = p.a->outline ? Mul(*p.a->outline, tint) : Color::clear();
        out.additive = p.a->additive;
    }
    return snap;
}

// Draws the pose as the last Update or SetAnimation left it and does not advance anything. Without
// a loaded skeleton the list of pieces is empty and nothing is drawn.
void SkeletonAnimation::Render(RenderContext& ctx) {
    Renderer& r = ctx.r;
    Pieces(*st_, skin_, tint, st_->pieces, st_->world);
    const Affine node = NodeToWorld(*this->node());
    std::vector<Vec2> screen;
    for (const DrawnPiece& p : st_->pieces) {
        // Combined once per piece, so each point takes one step from bone space to the world and
        // one to the screen.
        const Affine m = node * p.toNode;
        screen.clear();
        for (Vec2 q : p.a->outlinePoints) {
            Vec2 w = m(q);
            screen.push_back(ctx.camera.WorldToScreen({w.x, w.y, 0}));
        }
        r.SetBlend(p.a->additive ? Blend::Additive : Blend::Alpha);
        r.FillPolygon(screen, p.color);
        if (p.a->outline) {
            // The width is in canvas units, so the line stays equally thick when the camera zooms.
            r.DrawClosedOutline(screen, 2, Mul(*p.a->outline, tint));
        }
    }
    // Leaves normal blending set for whatever is drawn next, since the last piece may have been
    // additive.
    r.SetBlend(Blend::Alpha);
}

SKY_REGISTER_COMPONENT(SkeletonAnimation);

} // namespace sky
