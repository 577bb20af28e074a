#pragma once

#include <cstdint>

#include "batch/file_table.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/object.h"

namespace ugf2sgf {

// The main window: the count of records found at start-up, and the button that converts them all
// and then quits.
class TForm1 : public toolkit::TForm {
public:
    TForm1();
    ~TForm1() override = default;

    toolkit::TLabel* Label1;    // the status line
    toolkit::TButton* Button1;  // converts, then quits
    toolkit::TMemo* Memo1;      // the record text buffer, never shown

    void Button1Click(toolkit::TObject* Sender);

    // The records found at start-up: the table is filled once and read by every batch.
    FileTableArray FileTable{};
    std::int32_t FileCount = 0;

    // Replaces Memo1's UGF text by its SGF text.
    void ConvertRecord();
};

extern TForm1* Form1;

}  // namespace ugf2sgf
