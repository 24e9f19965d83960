/*
 * Writes a run to a file of JSON lines and reads it back for a replay. The file holds a header,
 * then the script lines, then frames with rising numbers, and an end line if the run was closed
 * with one. Recording::Open goes through the whole file once to check it and to collect all but
 * the frames, then rewinds; Recording::At reads the frames a second time, one by one, so a long
 * recording is not held in memory. That second pass only moves forward, so frames must be asked
 * for in rising order. RecordingWriter produces the same layout when called in the order Open,
 * Frame, End, Close.
 */
#include "app/Recording.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Bindings.h"

namespace {
// About a year of frames at 30 a second: beyond any run, and far from where frame sums overflow.
constexpr int64_t kMaxFrame = 1'000'000'000;

// The screen tap joined the input record later; older engines have no such field.
template <class F> void WriteTap(sky::Json& j, const F& f) {
    // This has to be a template: only there does a missing field make the test false. In a plain
    // function it would be a compile error.
    if constexpr (requires { f.tap; }) j["tap"] = f.tap;
}
template <class F> void ReadTap(const sky::Json& j, F& f) {
    if constexpr (requires { f.tap; }) {
        // A recording without the key leaves the field at its default.
        if (j.contains("tap")) f.tap = j.at("tap").template get<bool>();
    }
}
} // namespace

sky::Json InputFrameToJson(const sky::InputFrame& f) {
    // Buttons under the names recordings have always had (Bindings::StoredName); the reader takes
    // them back to the actions' present names.
    sky::Json buttons = sky::Json::object();
    for (const auto& [name, held] : f.buttons)
        buttons[sky::Bindings::StoredName(name)] = held;
    sky::Json j{{"axes", f.axes}, {"buttons", buttons}, {"back", f.back}};
    WriteTap(j, f);
    return j;
}

// A missing key leaves its part of the frame at the default, so an empty object is a valid frame;
// ReadFrameLine counts on that for a line without "input". A value of the wrong type throws inside
// the block and becomes an error text.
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
                f.axes[it.key()] = it->get<float>();
            }
        }
        if (j.contains("buttons"))
            for (const auto& [name, held] : j.at("buttons").get<std::map<std::string, bool>>())
                f.buttons[sky::Bindings::ActionNamed(name)] = held;
        if (j.contains("back")) f.back = j.at("back").get<bool>();
        ReadTap(j, f);
    } catch (const std::exception& e) {
        return R::Fail(std::string("input: ") + e.what());
    }
    return f;
}

namespace {

// One line of at most the line bound, without its end of line; false at the end of the file.
// `tooLong` tells a line over the bound (the rest of it is not read).
bool ReadLine(std::istream& in, std::string& line, bool& tooLong) {
    // Reads through the stream buffer, so the stream's own end and fail flags are not touched by
    // reaching the end of the file.
    line.clear();
    tooLong = false;
    char c;
    std::streambuf* buf = in.rdbuf();
    // Looks without consuming: this tells the end of the file from an empty line. A last line
    // without a newline is still returned, and only the next call gives false.
    int got = buf->sgetc();
    if (got == std::char_traits<char>::eof()) return false;
    while ((got = buf->sbumpc()) != std::char_traits<char>::eof()) {
        c = char(got);
        if (c == '\n') return true;
        // The newline is tested first, so a line of exactly the bound passes and one more
        // character makes it too long. After that the stream stands in the middle of the line.
        if (line.size() >= sky::JsonBound::kRecordingLine) {
            tooLong = true;
            return true;
        }
        line.push_back(c);
    }
    return true;
}

struct FrameLine {
    int64_t frame = 0;
    Recording::Frame data;
};

// A frame line; the error names `where`.
sky::Result<FrameLine> ReadFrameLine(const sky::Json& v, const std::string& where) {
    using R = sky::Result<FrameLine>;
    if (!v.contains("frame") || !v["frame"].is_number_integer())
        return R::Fail(where + ": key \"frame\": expected a frame number");
    int64_t n = v["frame"].get<int64_t>();
    // A number beyond the signed range would not keep its value in the conversion above, so an
    // unsigned one is compared in its own type and turned into -1, which the range test refuses.
    if (v["frame"].is_number_unsigned() && v["frame"].get<uint64_t>() > uint64_t(kMaxFrame)) n = -1;
    if (n < 1 || n > kMaxFrame)
        return R::Fail(where + ": key \"frame\": expected a frame number from 1 to " +
                       std::to_string(kMaxFrame));
    auto f = InputFrameFromJson(v.value("input", sky::Json::object()));
    if (!f.ok()) return R::Fail(where + ": " + f.error());
    FrameLine out;
    out.frame = n;
    out.data.input = f.value();
    if (auto st = v.find("state"); st != v.end()) {
        // The JSON parser stores a whole number without a minus sign as unsigned, so this refuses
        // negative numbers and fractions but lets a fingerprint use all 64 bits.
        if (!st->is_number_unsigned())
            return R::Fail(where + ": key \"state\": expected a fingerprint number");
        out.data.state = st->get<uint64_t>();
    }
    if (auto ps = v.find("parts"); ps != v.end()) {
        if (!ps->is_object()) return R::Fail(where + ": key \"parts\": expected an object of part hashes");
        for (auto it = ps->begin(); it != ps->end(); ++it) {
            // Checked at 64 bits before the narrowing below; a larger number would otherwise be
            // cut to its low 32 bits and look like a valid hash.
            if (!it->is_number_unsigned() || it->get<uint64_t>() > 0xffffffffull)
                return R::Fail(where + ": key \"parts\": \"" + it.key() + "\": expected a 32-bit hash");
            out.data.parts.emplace_back(it.key(), it->get<uint32_t>());
        }
    }
    return out;
}

// The frames a run's options ask for (--frames, or --seconds at 30 a second), if any.
std::optional<int64_t> LimitOf(const sky::Json& options) {
    // Follows AppOptions::FrameLimit: frames come before seconds, and seconds round up the same
    // way, so 2.5 gives 75. A limit too large to be real becomes kMaxFrame + 1, which is above any
    // frame number ReadFrameLine accepts, so Open sees it as not reached.
    if (!options.is_object()) return std::nullopt;
    if (auto f = options.find("frames"); f != options.end() && f->is_number_integer())
        return f->is_number_unsigned() && f->get<uint64_t>() > uint64_t(kMaxFrame) ? kMaxFrame + 1
                                                                                   : f->get<int64_t>();
    // The size is tested before the multiplication and the cast, because a huge double does not
    // fit an int64_t.
    if (auto s = options.find("seconds"); s != options.end() && s->is_number())
        return s->get<double>() > double(kMaxFrame) ? kMaxFrame + 1
                                                    : int64_t(std::ceil(s->get<double>() * 30.0 - 1e-9));
    return std::nullopt;
}

} // namespace

namespace {

// The first line: the version this game reads, the seed, the clock and the run's options. An
// empty text is no fault; anything else says what is wrong.
std::string ReadHeader(const sky::Json& v, const std::string& type, const std::string& where,
                       Recording& rec) {
    if (type != "header") return where + ": the first line must be the header";
    auto version = v.find("version");
    // The version is settled before the other keys are read, so a file of another layout is
    // reported as such and not as a missing key.
    if (version == v.end() || !version->is_number_integer() || version->get<int64_t>() != Recording::kVersion)
        return where + ": header: key \"version\": " +
               (version == v.end() ? std::string("missing") : version->dump()) +
               " is not a version this game reads (" + std::to_string(Recording::kVersion) + ")";
    try {
        // The seed is required: at() throws without it. The clock start and the options fall back
        // to empty values.
        rec.seed = v.at("seed").get<uint64_t>();
        rec.now = v.value("now", "");
        rec.options = v.value("options", sky::Json::object());
    } catch (const std::exception& e) {
        return where + ": header: " + e.what();
    }
    return {};
}

// A line of the run's script, kept to be played again; they all come before the frames.
std::string ReadScriptLine(const sky::Json& v, const std::string& where, Recording& rec) {
    // The upper bound on the line number keeps the cast to int below lossless.
    auto no = v.find("lineNo");
    auto body = v.find("line");
    if (no == v.end() || !no->is_number_integer() || no->get<int64_t>() < 1 ||
        no->get<int64_t>() > 100'000'000 || body == v.end() || !body->is_object())
        return where + ": a script line needs \"lineNo\" and \"line\"";
    // `frameLines` is counted up by ReadBodyLine, so one accepted frame is enough to close the
    // script part.
    if (rec.frameLines > 0) return where + ": script lines come before the frames";
    rec.scriptLines.emplace_back(int(no->get<int64_t>()), *body);
    return {};
}

// One line after the header: a script line, the end of the run, or a frame (frames rise).
std::string ReadBodyLine(const sky::Json& v, const std::string& type, const std::string& where,
                         Recording& rec) {
    if (rec.ended) return where + ": a line after the end of the run";
    if (type == "script") return ReadScriptLine(v, where, rec);
    if (type == "end") {
        // The end line guards against lost frames: if the last frame read is 118 and the end names
        // 120, the file is refused.
        if (!v.contains("frame") || !v["frame"].is_number_integer() ||
            v["frame"].get<int64_t>() != rec.lastFrame)
            return where + ": key \"frame\": the end must name the last frame recorded";
        rec.ended = true;
        return {};
    }
    auto f = ReadFrameLine(v, where);
    if (!f.ok()) return f.error();
    // Numbers may skip but not repeat or fall: after 7, 9 is accepted and 7 is not. Recording::At
    // depends on this, as it stops reading at the first number not below the one it wants.
    if (f.value().frame <= rec.lastFrame)
        return where + ": key \"frame\": frames must rise (after " + std::to_string(rec.lastFrame) + ")";
    rec.lastFrame = f.value().frame;
    ++rec.frameLines;
    return {};
}

} // namespace

sky::Result<Recording> Recording::Open(const std::string& path) {
    using R = sky::Result<Recording>;
    std::error_code ec;
    // Opening a folder as a file can succeed on Linux and fail only at the first read, so it gets
    // a message of its own.
    if (std::filesystem::is_directory(path, ec)) return R::Fail(path + ": is a directory");
    auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*in) return R::Fail(path + ": cannot read: " + std::strerror(errno));
    auto size = std::filesystem::file_size(path, ec);
    // If the size cannot be told, this test is passed over and the bound on a single line still
    // applies.
    if (!ec && size > sky::JsonBound::kRecording)
        return R::Fail(path + ": too large (" + std::to_string(size) + " bytes; at most " +
                       std::to_string(sky::JsonBound::kRecording) + ")");
    Recording rec;
    rec.path_ = path;
    std::string line;
    bool tooLong = false, header = false;
    int lineNo = 0;
    while (ReadLine(*in, line, tooLong)) {
        ++lineNo;
        std::string where = path + ":" + std::to_string(lineNo);
        if (tooLong)
            return R::Fail(where + ": line longer than " + std::to_string(sky::JsonBound::kRecordingLine) +
                           " bytes");
        // Blank lines are skipped but counted, so the number in an error matches what an editor
        // shows. The '\r' covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto j = sky::ParseJson(line, where, {sky::JsonBound::kRecordingLine});
        if (!j.ok()) return R::Fail(j.error());
        const sky::Json& v = j.value();
        if (!v.is_object()) return R::Fail(where + ": expected a JSON object");
        std::string type = v.contains("type") && v["type"].is_string() ? v["type"].get<std::string>() : "";
        // The first line that is not blank must be the header; `header` turns true only after it
        // was accepted.
        std::string error = header ? ReadBodyLine(v, type, where, rec) : ReadHeader(v, type, where, rec);
        if (!error.empty()) return R::Fail(error);
        header = true;
    }
    if (!header) return R::Fail(path + ": empty recording");
    // Finds a recording that was cut short. With 300 frames asked for, 120 recorded and no end
    // line it is refused; with an end line at 120 the run is known to have stopped early, and it
    // is accepted.
    if (auto limit = LimitOf(rec.options); limit && *limit > rec.lastFrame && !rec.ended)
        return R::Fail(path + ":1: header: key \"options.frames\": " + std::to_string(*limit) +
                       " frames, but " + std::to_string(rec.lastFrame) + " are recorded");
    // Read again from the start as the replay goes.
    in->clear();
    in->seekg(0);
    // The stream goes over to the recording at its first line, ready for At. It is held by a
    // shared pointer, so a copy of the recording would share its read position.
    rec.in_ = std::move(in);
    return rec;
}

// Returns the frame's record, or an empty one if the file has no line for it. The reference is to
// `current_`, which the next call for another frame overwrites.
const Recording::Frame& Recording::At(int64_t frame) {
    if (frame == currentFrame_) return current_;
    currentFrame_ = frame;
    current_ = empty_;
    if (!in_) return current_;
    std::string line;
    bool tooLong = false;
    // `next_` is one line read ahead. With lines for 5 and 8, asking for 6 reads up to 8 and
    // returns the empty frame, 7 reads nothing and is empty too, and 8 then returns the line that
    // was kept.
    while (nextFrame_ < frame) {
        if (!ReadLine(*in_, line, tooLong)) {
            // Dropping the stream at the end of the file lets later calls return the empty frame
            // at once.
            in_.reset();
            return current_;
        }
        ++lineNo_;
        // A cheap text test that saves parsing lines without a "frame" key, such as the header.
        // The end line does pass it and is dropped below for having a "type", which frame lines
        // are written without.
        if (tooLong || line.find("\"frame\"") == std::string::npos) continue;
        auto j = sky::ParseJson(line, path_, {sky::JsonBound::kRecordingLine});
        if (!j.ok() || !j.value().is_object() || j.value().contains("type")) continue;
        auto f = ReadFrameLine(j.value(), path_);
        if (!f.ok()) continue;
        nextFrame_ = f.value().frame;
        next_ = std::move(f.value().data);
    }
    // Copied rather than moved, so the line read ahead stays intact if the same frame is asked for
    // again after an earlier one.
    if (nextFrame_ == frame) current_ = next_;
    return current_;
}

RecordingWriter::~RecordingWriter() {
    Close();
}

bool RecordingWriter::Open(const std::string& path, uint64_t seed, const std::string& now,
                           const sky::Json& options,
                           const std::vector<std::pair<int, sky::Json>>& scriptLines, std::string& error) {
    // Mode "w" empties an existing file. On failure `out_` stays null, which turns Frame, End and
    // Close into calls that do nothing.
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) {
        error = "--record: cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    sky::Json h{{"type", "header"},
                {"version", Recording::kVersion},
                {"seed", seed},
                {"now", now},
                {"options", options}};
    std::fprintf(out_, "%s\n", h.dump().c_str());
    // Script lines must go out before the first frame, or ReadScriptLine refuses the file. dump()
    // without an indent keeps an object on one line, as newlines inside strings are escaped.
    for (const auto& [lineNo, line] : scriptLines) {
        sky::Json l{{"type", "script"}, {"lineNo", lineNo}, {"line", line}};
        std::fprintf(out_, "%s\n", l.dump().c_str());
    }
    return true;
}

// Call it once, after the last Frame and with that frame's number: the reader refuses an end that
// names another frame, and any line that follows it.
void RecordingWriter::End(int64_t lastFrame) {
    if (!out_) return;
    sky::Json j{{"type", "end"}, {"frame", lastFrame}};
    std::fprintf(out_, "%s\n", j.dump().c_str());
}

// Frames must be passed in rising order from 1 up, as the reader demands. `parts` is left out when
// empty, and reads back as an empty list.
void RecordingWriter::Frame(int64_t frame, const sky::InputFrame& input, uint64_t state,
                            const std::vector<std::pair<std::string, uint32_t>>& parts) {
    if (!out_) return;
    sky::Json j{{"frame", frame}, {"input", InputFrameToJson(input)}, {"state", state}};
    if (!parts.empty()) {
        sky::Json p = sky::Json::object();
        for (const auto& [name, hash] : parts)
            p[name] = hash;
        j["parts"] = std::move(p);
    }
    std::fprintf(out_, "%s\n", j.dump().c_str());
}

// Writes no end line; that is the work of End. Clearing the pointer makes a second call harmless,
// such as the destructor's after an explicit Close.
void RecordingWriter::Close() {
    if (out_) std::fclose(out_);
    out_ = nullptr;
}
