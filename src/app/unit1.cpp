#include "app/unit1.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/unit1_form.h"
#include "batch/batch_run.h"
#include "toolkit/application.h"
#include "toolkit/screen.h"

namespace ugf2sgf {

using namespace toolkit;

TForm1* Form1 = nullptr;

namespace {

constexpr std::string_view applicationTitle = "UGF ==> SFG 大量一括変換";
constexpr std::string_view quitCaption = "bye - bye";

}  // namespace

TForm1::TForm1(std::string folder, BatchOptions options)
    : TForm(TFORM1.Form1),
      Label1(makeOwned<TLabel>(*this, TFORM1.Label1)),
      Button1(makeOwned<TButton>(*this, TFORM1.Button1, TFORM1.Button1OnClick)),
      Memo1(makeOwned<TMemo>(*this, TFORM1.Memo1)),
      folder_(std::move(folder)),
      options_(options)
{
    FileCount = scanInputs(folder_, FileTable);
    Label1->setCaption("UGF Count = " + std::to_string(FileCount));
    if (FileCount == 0) {
        Button1->setEnabled(false);
    }
    Memo1->Clear();
    Application->setTitle(std::string(applicationTitle));
    setCaption(" " + Application->Title() + " (ファイル数上限=499)");
}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    if (Button1->Caption() == quitCaption) {
        Close();
        return;
    }
    const std::int32_t fileCount = FileCount;

    Screen->setCursor(crHourGlass);
    Label1->setCaption("Wait a moment...");
    // The batch handles no event until it is done: this is the only paint before then.
    Update();

    runBatch(recordsOfTable(folder_, FileTable, fileCount), options_);

    Screen->setCursor(crDefault);
    Label1->setCaption("UGF ==> SGF OK");
    Button1->setCaption(std::string(quitCaption));
}

}  // namespace ugf2sgf
