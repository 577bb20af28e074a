#pragma once

#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <string_view>

#include "conversion/sgf_output.h"

namespace ugf2sgf {

// Appends one move node per move line after the record's first "[Data]" CR LF, with a line break
// after every tenth node. A move line is two coordinate bytes and a comma; the first line of any
// other shape, or whose coordinate holds a CR or an LF, ends the list. The byte after the comma
// gives the node's colour: "B" Black, "W" White; any other byte, or none, the opposite of the
// previous node's colour, Black for the first. Coordinates are lower-cased (A-Z only) and escaped
// like every other SGF value.
void appendMoveList(std::string_view recordText, SgfOutput& output);

// The move list of one record, begun when made: a long list whose output can hold a later part
// apart has its later half made at once on a thread of its own, while the caller appends what
// comes before the list and then the list's earlier half.
class MoveList {
public:
    MoveList(std::string_view recordText, SgfOutput& output);
    MoveList(const MoveList&) = delete;
    MoveList& operator=(const MoveList&) = delete;
    // Waits for the later half's thread, if it still runs.
    ~MoveList();

    // Appends the list's nodes to the output, as appendMoveList does. Once only.
    void append();

private:
    struct LaterHalf {
        std::size_t lineAt;
        bool black;
    };
    void appendLaterHalf(std::future<std::optional<std::size_t>> listOffset);

    std::string_view recordText_;
    SgfOutput& output_;
    std::size_t listAt_ = std::string_view::npos;
    std::optional<LaterHalf> laterHalf_;
    std::unique_ptr<SgfLaterPart> laterPart_;
    // Where the list starts in the output, for the later half's thread; nothing when it never starts.
    std::promise<std::optional<std::size_t>> listOffset_;
    bool listOffsetGiven_ = false;
    std::future<void> laterHalfMade_;  // last: it is waited for before the part goes
};

}  // namespace ugf2sgf
