// The practice panel: one row per option of the training room, each a button that steps the
// option to its next value (the dummy, its AI level, recording, energy, health refill, hit boxes,
// the read-outs, speed, frame step, reset, close). Mouse and touch tap the rows; the stick or
// d-pad moves the highlight, ATK or the stick sideways changes the highlighted row, and the back
// key or the panel button closes it. Scripts click the rows by name ("PracticeDummy", ...). With
// narration on, the panel's name and the highlighted row are said.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sky {
class Node;
class Text;
class Image;
} // namespace sky

class PracticeRoom;

class PracticePanel {
public:
    explicit PracticePanel(PracticeRoom& room);
    void Show(bool on);
    // Brings every row's label up to date with the room's options.
    void Refresh();
    // Reads the controls while the panel is open.
    void Navigate();
    sky::Node* root() const { return root_; }

    struct Row {
        std::string name; // node name and handler name
        std::function<std::string()> label;
        std::function<void(int dir)> change; // +1 forward, -1 back
        sky::Node* node = nullptr;
        sky::Text* text = nullptr;
        sky::Image* back = nullptr;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    void Build();
    // The rows: what each says and what choosing it does.
    std::vector<Row> MakeRows();
    // The dimmed backdrop, the box and the title of a panel `height` tall.
    void BuildFrame(float height);
    void BuildRow(size_t i, float top);
    void Highlight();
    PracticeRoom& room_;
    std::vector<Row> rows_;
    sky::Node* root_ = nullptr;
    int selected_ = 0;
    float lastVertical_ = 0, lastHorizontal_ = 0;
    std::string spoken_; // the highlighted row's line as last said (narration)
};
