/*
 * Stores a run as JSON lines, a header followed by one line per frame, and reads such a file back
 * whole for a replay. RecordingWriter::Open writes the header at once, because Recording::Read
 * insists on it before any frame line. The two InputFrame functions are the shared format of both
 * directions, so a change to one needs its match in the other. Read stops at the first bad line
 * and names it, so a caller gets a complete recording or an error.
 */
#include "app/Recording.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
// About a year of frames at 30 a second: beyond any run, and far from where frame sums overflow.
constexpr int64_t kMaxFrame = 1'000'000'000;

// The screen tap joined the input record later; older engines have no such field.
template <class F> void WriteTap(sky::Json& j, const F& f) {
    // Being a template matters here: the branch is dropped for a type without the field, where an
    // ordinary function would fail to compile.
    if constexpr (requires { f.tap; }) j["tap"] = f.tap;
}
template <class F> void ReadTap(const sky::Json& j, F& f) {
    if constexpr (requires { f.tap; }) {
        if (j.contains("tap")) f.tap = j.at("tap").template get<bool>();
    }
}
} // namespace

sky::Json InputFrameToJson(const sky::InputFrame& f) {
    sky::Json j{{"axes", f.axes}, {"buttons", f.buttons}, {"back", f.back}};
    WriteTap(j, f);
    return j;
}

// Missing keys keep the defaults of InputFrame, so an empty object is a valid input.
sky::Result<sky::InputFrame> InputFrameFromJson(const sky::Json& j) {
    using R = sky::Result<sky::InputFrame>;
    if (!j.is_object()) return R::Fail("input: expected an object");
    sky::InputFrame f;
    try {
        if (j.contains("axes")) {
            const auto& axes = j.at("axes");
            if (!axes.is_object()) return R::Fail("input: key \"axes\": expected an object");
            for (auto it = axes.begin(); it != axes.end(); ++it) {
                // An axis reads -1 to 1; anything else (or a number no float holds) is damage.
                if (!it->is_number() || !(it->get<double>() >= -1.0 && it->get<double>() <= 1.0))
                    return R::Fail("input: key \"axes." + it.key() + "\": expected a number from -1 to 1");
                // Narrowed to float only after the range check on the double.
                f.axes[it.key()] = it->get<float>();
            }
        }
        if (j.contains("buttons")) f.buttons = j.at("buttons").get<std::map<std::string, bool>>();
        if (j.contains("back")) f.back = j.at("back").get<bool>();
        ReadTap(j, f);
    } catch (const std::exception& e) {
        return R::Fail(std::string("input: ") + e.what());
    }
    return f;
}

sky::Result<Recording> Recording::Read(const std::string& path) {
    using R = sky::Result<Recording>;
    std::string bytes, error;
    if (!sky::ReadBoundedFile(path, sky::JsonBound::kRecording, bytes, &error)) return R::Fail(error);
    std::istringstream in(bytes);
    Recording rec;
    std::string line;
    int lineNo = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++lineNo;
        // Blank lines are skipped but still counted, so reported line numbers match the file. The
        // '\r' covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string where = path + ":" + std::to_string(lineNo);
        auto j = sky::ParseJson(line, where, {sky::JsonBound::kRecordingLine});
        if (!j.ok()) return R::Fail(j.error());
        const sky::Json& v = j.value();
        if (!v.is_object()) return R::Fail(where + ": expected a JSON object");
        if (!header) {
            auto type = v.find("type");
            // A "type" that is not a string simply compares unequal and is refused here too.
            if (type == v.end() || *type != "header")
                return R::Fail(where + ": the first line must be the header");
            try {
                // The seed is required and at throws without it; "now" and "options" may be absent
                // and fall back to empty.
                rec.seed = v.at("seed").get<uint64_t>();
                rec.now = v.value("now", "");
                rec.options = v.value("options", sky::Json::object());
            } catch (const std::exception& e) {
                return R::Fail(where + ": header: " + e.what());
            }
            header = true;
            continue;
        }
        if (!v.contains("frame") || !v["frame"].is_number_integer())
            return R::Fail(where + ": key \"frame\": expected a frame number");
        auto f = InputFrameFromJson(v.value("input", sky::Json::object()));
        if (!f.ok()) return R::Fail(where + ": " + f.error());
        int64_t n = v["frame"].get<int64_t>();
        // A huge unsigned number does not fit int64_t, so it is judged as unsigned and set to -1,
        // which the range check below refuses.
        if (v["frame"].is_number_unsigned() && v["frame"].get<uint64_t>() > uint64_t(kMaxFrame)) n = -1;
        if (n < 1 || n > kMaxFrame)
            return R::Fail(where + ": key \"frame\": expected a frame number from 1 to " +
                           std::to_string(kMaxFrame));
        // Lines may skip frames or come out of order, and a repeated frame replaces the earlier
        // input. RunGame plays a frame without an entry as a default InputFrame.
        rec.frames[n] = f.value();
        // The fingerprint is optional; RunGame makes no drift check on frames without one.
        if (auto st = v.find("state"); st != v.end()) {
            if (!st->is_number_unsigned())
                return R::Fail(where + ": key \"state\": expected a fingerprint number");
            rec.states[n] = st->get<uint64_t>();
        }
        // The highest frame seen, not the last line's. RunGame stops there when no other limit is
        // set.
        rec.lastFrame = std::max(rec.lastFrame, n);
    }
    if (!header) return R::Fail(path + ": empty recording");
    return rec;
}

RecordingWriter::~RecordingWriter() {
    Close();
}

bool RecordingWriter::Open(const std::string& path, uint64_t seed, const std::string& now,
                           const sky::Json& options, std::string& error) {
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        error = "--record: cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    sky::Json h{{"type", "header"}, {"version", 1}, {"seed", seed}, {"now", now}, {"options", options}};
    std::fprintf(out_, "%s\n", h.dump().c_str());
    return true;
}

// RunGame passes the fight's state as the frame begins, which is the result of the frame before; a
// mismatch at frame 10 is therefore reported as drift at frame 9. Being uint64_t, it is written as
// an unsigned number, the only kind Read accepts.
void RecordingWriter::Frame(int64_t frame, const sky::InputFrame& input, uint64_t state) {
    if (!out_) return;
    sky::Json j{{"frame", frame}, {"input", InputFrameToJson(input)}, {"state", state}};
    std::fprintf(out_, "%s\n", j.dump().c_str());
}

void RecordingWriter::Close() {
    if (out_) std::fclose(out_);
    // Clearing the pointer makes a second Close, such as the destructor's, and any later Frame do
    // nothing.
    out_ = nullptr;
}
