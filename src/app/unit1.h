#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "batch/file_table.h"
#include "toolkit/application.h"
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
    // Counts the records of folder; the button converts them with the options given.
    explicit TForm1(toolkit::TApplication& owner, std::string folder = ".", BatchOptions options = {});
    // Counts the records given, each in its own folder, as the table takes them: the first 500.
    TForm1(toolkit::TApplication& owner, const std::vector<BatchRecord>& records, BatchOptions options = {});
    ~TForm1() override = default;

    toolkit::TLabel* Label1;    // the status line
    toolkit::TButton* Button1;  // converts, then quits
    toolkit::TMemo* Memo1;      // hidden and empty: the batch holds each record's text itself

    void Button1Click(toolkit::TObject* Sender);
    // Paths dropped on the window, taken as the command line takes its paths: the window then
    // shows the folder or the records dropped, ready to convert them; a refused path is told in a
    // box, and the window stays as it was.
    void FormDropFiles(toolkit::TObject* Sender, const std::vector<std::string>& paths);

    // The records found at start-up: the table is filled once and read by every batch.
    FileTableArray FileTable{};
    std::int32_t FileCount = 0;

private:
    void forgetRecords();
    void openFolder(std::string folder);
    void openRecords(const std::vector<BatchRecord>& records);
    void setTextsFromCount();

    std::string folder_;
    // The folder of each slot in use when records were given; empty when the table is folder_'s.
    std::vector<std::string> slotFolders_;
    // The records that the full table left out, which the user is told of after the batch.
    std::size_t recordsLeft_ = 0;
    // The first of the records given that were left, as paths, for the box to name.
    std::vector<std::string> firstLeft_;
    // The records given came from more than one folder: a failure's box names the folder.
    bool severalFolders_ = false;
    BatchOptions options_;
};

// The main window while it exists: null before it is made and again once it is destroyed.
extern toolkit::TWeakRef<TForm1> Form1;

}  // namespace ugf2sgf
