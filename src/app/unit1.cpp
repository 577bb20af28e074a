#include "app/unit1.h"

#include <algorithm>
#include <functional>
#include <filesystem>
#include <optional>
#include <system_error>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/unit1_form.h"
#include "batch/batch_run.h"
#include "batch/failure_reason.h"
#include "batch/failures.h"
#include "batch/record_names.h"
#include "platform/shell_command.h"
#include "platform/translation.h"
#include "toolkit/screen.h"

namespace ugf2sgf {

using namespace toolkit;

TWeakRef<TForm1> Form1;

namespace {

constexpr std::string_view applicationTitle = "UGF ==> SFG 大量一括変換";
constexpr std::string_view quitCaption = "bye - bye";
// The records left beyond the table that the box names; the rest it counts.
constexpr std::size_t namedLeftRecords = 5;

std::string countCaption(std::int32_t fileCount)
{
    return "UGF Count = " + std::to_string(fileCount);
}

// The folder made absolute, in UTF-8 as it came (a narrow path would be taken in the ANSI code
// page on Windows); the folder as given when it cannot be.
std::string absoluteFolder(const std::string& folder)
{
    std::error_code error;
    std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::path(std::u8string(folder.begin(), folder.end())), error)
            .lexically_normal();
    if (error) {
        return folder;
    }
    if (absolute.has_relative_path() && !absolute.has_filename()) {
        absolute = absolute.parent_path();  // "/home/ann/games/" of "games/" or "."
    }
    const std::u8string utf8 = absolute.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// What the user is told of the records that the table of 500 left out: how many, and how to
// convert them. folder is the folder scanned, or none when the records were given.
std::string leftOutText(std::size_t recordsLeft, const std::optional<std::string>& folder,
                        const std::vector<std::string>& firstLeft)
{
    const std::string count = std::to_string(recordsLeft);
    if (!folder) {
        std::string named;
        for (const std::string& path : firstLeft) {
            named += path + "\n";
        }
        if (recordsLeft > firstLeft.size()) {
            const std::size_t more = recordsLeft - firstLeft.size();
            named += platform::withValues(platform::translatedPlural("and {n} more", "and {n} more", more),
                                          {{"{n}", std::to_string(more)}})
                + "\n";
        }
        return platform::withValues(
            platform::translatedPlural(
                "{n} more of the records given was not converted: the window takes 500 records at a time.\n\n"
                "{records}\n"
                "Open it in a second window.",
                "{n} more of the records given were not converted: the window takes 500 records at a time.\n\n"
                "{records}\n"
                "Open them in a second window.",
                recordsLeft),
            {{"{n}", count}, {"{records}", named}});
    }
    const std::string shown = absoluteFolder(*folder);
    return platform::withValues(
        platform::translatedPlural(
            "{n} more UGF record in {folder} was not converted: the window takes 500 records at a time.\n\n"
            "To convert every record of the folder, and those of the folders below it, run:\n"
            "{command}",
            "{n} more UGF records in {folder} were not converted: the window takes 500 records at a time.\n\n"
            "To convert every record of the folder, and those of the folders below it, run:\n"
            "{command}",
            recordsLeft),
        {{"{n}", count}, {"{folder}", shown},
         {"{command}", platform::treeRunCommand(shown)}});
}

// What the error box tells under the failure's fixed message: the system's reason, the folder of
// the record that failed where the records came from several, and how far the batch came.
std::string failureDetails(const Exception& failure, const std::string& folder, bool severalFolders,
                           std::size_t converted)
{
    const std::string shownFolder = absoluteFolder(folder);
    std::string details;
    if (const std::string reason = failureReason(failure, shownFolder); !reason.empty()) {
        details += reason + "\n";
    }
    if (severalFolders) {
        details += platform::withValues(platform::translated("in the folder {folder}"), {{"{folder}", shownFolder}}) + "\n";
    }
    details += platform::withValues(platform::translatedPlural("{n} record was converted before it.",
                                                               "{n} records were converted before it.", converted),
                                    {{"{n}", std::to_string(converted)}});
    return details;
}

}  // namespace

TForm1::TForm1(TApplication& owner, std::string folder, BatchOptions options)
    : TForm(owner, TFORM1.Form1),
      Label1(makeOwned<TLabel>(*this, TFORM1.Label1)),
      Button1(makeOwned<TButton>(*this, TFORM1.Button1, TFORM1.Button1OnClick)),
      Memo1(makeOwned<TMemo>(*this, TFORM1.Memo1)),
      options_(options)
{
    openFolder(std::move(folder));
    setOnDropFiles([this](TObject* sender, const std::vector<std::string>& paths) { FormDropFiles(sender, paths); });
}

TForm1::TForm1(TApplication& owner, const std::vector<BatchRecord>& records, BatchOptions options)
    : TForm(owner, TFORM1.Form1),
      Label1(makeOwned<TLabel>(*this, TFORM1.Label1)),
      Button1(makeOwned<TButton>(*this, TFORM1.Button1, TFORM1.Button1OnClick)),
      Memo1(makeOwned<TMemo>(*this, TFORM1.Memo1)),
      options_(options)
{
    openRecords(records);
    setOnDropFiles([this](TObject* sender, const std::vector<std::string>& paths) { FormDropFiles(sender, paths); });
}

// Slots hold names up to their first zero byte: a longer name of the last table must go too.
void TForm1::forgetRecords()
{
    FileTable = {};
    FileCount = 0;
    folder_.clear();
    slotFolders_.clear();
    recordsLeft_ = 0;
    firstLeft_.clear();
    severalFolders_ = false;
}

void TForm1::openFolder(std::string folder)
{
    forgetRecords();
    folder_ = std::move(folder);
    ScanFindings findings;
    FileCount = scanInputs(folder_, FileTable, findings);
    recordsLeft_ = findings.recordsLeft;
    setTextsFromCount();
}

void TForm1::openRecords(const std::vector<BatchRecord>& records)
{
    forgetRecords();
    for (const BatchRecord& record : records) {
        if (FileCount == fileTableSlots) {
            break;
        }
        std::copy(record.name.begin(), record.name.end(), FileTable[static_cast<std::size_t>(FileCount)].begin());
        slotFolders_.push_back(record.folder);
        ++FileCount;
    }
    recordsLeft_ = records.size() - static_cast<std::size_t>(FileCount);
    for (std::size_t n = static_cast<std::size_t>(FileCount); n < records.size() && firstLeft_.size() < namedLeftRecords; ++n) {
        firstLeft_.push_back(pathInFolder(records[n].folder, records[n].name));
    }
    severalFolders_ = std::adjacent_find(slotFolders_.begin(), slotFolders_.end(), std::not_equal_to<>()) != slotFolders_.end();
    setTextsFromCount();
}

void TForm1::setTextsFromCount()
{
    Label1->setCaption(countCaption(FileCount));
    Button1->setCaption(std::string(TFORM1.Button1.caption));
    Button1->setEnabled(FileCount != 0);
    Memo1->clear();
    application().setTitle(std::string(applicationTitle));
    setCaption(" " + application().title() + " (ファイル数上限=499)");
}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    if (Button1->caption() == quitCaption) {
        close();
        return;
    }
    const std::int32_t fileCount = FileCount;
    std::vector<BatchRecord> records = recordsOfTable(folder_, FileTable, fileCount);
    if (!slotFolders_.empty()) {
        // The table is taken from its last slot down.
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].folder = slotFolders_[records.size() - 1 - i];
        }
    }

    // Clicks made on the window until the handler is done are dropped, not taken once it is.
    const BusySpan busy(*this);
    application().screen().setCursor(crHourGlass);
    Label1->setCaption("Wait a moment...");
    // The batch handles no event until it is done: this paint, at once, is the only one before then.
    repaint();

    std::size_t converted = 0;
    std::string failedFolder = folder_;
    const auto lookAsBeforeTheClick = [this] {
        application().screen().setCursor(crDefault);
        Label1->setCaption(countCaption(FileCount));
    };
    try {
        runBatch(records, options_, [&](const RecordOutcome& outcome) {
            if (outcome.failure) {
                failedFolder = outcome.record.folder;
            } else {
                ++converted;
            }
        });
    } catch (const EAbort&) {
        lookAsBeforeTheClick();
        throw;
    } catch (const Exception& failure) {
        // Nothing runs any more: the window looks as before the click, ready for another, and the
        // box shows the fixed message as its first line, what the batch knows of it below.
        lookAsBeforeTheClick();
        application().showException(failure.Message(), failureDetails(failure, failedFolder, severalFolders_, converted));
        return;
    } catch (...) {
        // Any other failure goes on to the application's error box.
        lookAsBeforeTheClick();
        throw;
    }

    application().screen().setCursor(crDefault);
    Label1->setCaption("UGF ==> SGF OK");
    Button1->setCaption(std::string(quitCaption));
    if (recordsLeft_ > 0) {
        application().showMessage(
            leftOutText(recordsLeft_, slotFolders_.empty() ? std::optional(folder_) : std::nullopt, firstLeft_));
    }
}

void TForm1::FormDropFiles(TObject* /*Sender*/, const std::vector<std::string>& paths)
{
    const auto checked = inputsOf(paths);
    if (const auto* problem = std::get_if<std::string>(&checked)) {
        application().showMessage(*problem);
        return;
    }
    const WindowInputs& inputs = std::get<WindowInputs>(checked);
    if (inputs.records.empty()) {
        openFolder(inputs.folder.value_or("."));
    } else {
        openRecords(inputs.records);
    }
}

}  // namespace ugf2sgf
