#pragma once

#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"

namespace ugf2sgf {

class TForm1;

// The main window's form description: every property stored for the form and its components.
struct TForm1Description {
    toolkit::FormProperties Form1;
    toolkit::LabelProperties Label1;
    toolkit::ButtonProperties Button1;
    toolkit::ButtonClickHandler<TForm1> Button1OnClick;
    toolkit::MemoProperties Memo1;
};

extern const TForm1Description TFORM1;

}  // namespace ugf2sgf
