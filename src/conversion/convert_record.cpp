/*
 * Builds one record's SGF text in a fixed order (opening, game information, move list, closing)
 * through an SgfOutput. convertRecord gathers the output in a text sink.
 */
#include "conversion/convert_record.h"

#include "conversion/game_information.h"
#include "conversion/move_list.h"

namespace ugf2sgf {

void appendSgfText(std::string_view recordText, SgfOutput& output)
{
    output.append(sgfOpening);
    appendGameInformation(recordText, output);
    appendMoveList(recordText, output);
    output.append(sgfClosing);
}

std::string convertRecord(std::string_view recordText)
{
    SgfTextSink whole;
    SgfOutput output(whole, likelySgfTextSize(recordText.size()));
    appendSgfText(recordText, output);
    // This must come before takeText, because it passes the buffer's last piece to the sink.
    output.finish();
    return whole.takeText();
}

}  // namespace ugf2sgf
