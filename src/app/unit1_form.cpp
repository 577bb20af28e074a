/*
 * Holds the main window's designed properties as one compile-time constant: the form centred on
 * the screen, the large green status label, the convert button whose click goes to
 * TForm1::Button1Click, and a hidden memo. Because TFORM1 is constinit, it is fully set before any
 * code runs, so building the window never depends on the order in which other files start up.
 */
#include "app/unit1_form.h"

#include <string_view>

#include "app/unit1.h"

namespace ugf2sgf {
namespace {

using namespace toolkit;

// The memo's only line is empty, so the hidden memo starts blank.
constexpr std::string_view memo1Lines[] = {""};

}  // namespace

constinit const TForm1Description TFORM1 = {
    .Form1 =
        {
            .bounds = {.left = 200, .top = 107, .width = 343, .height = 260},
            .caption = "Form1",
            .font = {.charset = SHIFTJIS_CHARSET, .color = clWindowText, .height = -12, .name = "ＭＳ Ｐゴシック", .style = 0},
            .position = poScreenCenter,
            .pixelsPerInch = 96,
            .textHeight = 12,
        },
    .Label1 =
        {
            .bounds = {.left = 50, .top = 52, .width = 243, .height = 36},
            .caption = "UGF Count = 499",
            .tag = 50,
            .font = {.charset = ANSI_CHARSET, .color = clGreen, .height = -32, .name = "Times New Roman", .style = fsBold},
            .parentFont = false,
        },
    .Button1 =
        {
            .bounds = {.left = 50, .top = 140, .width = 227, .height = 44},
            .caption = "UGF ==> SGF",
            .font = {.charset = ANSI_CHARSET, .color = clBlack, .height = -32, .name = "Times New Roman", .style = fsBold},
            .parentFont = false,
            .tabOrder = 0,
        },
    .Button1OnClick = &TForm1::Button1Click,
    .Memo1 =
        {
            .bounds = {.left = 20, .top = 20, .width = 15, .height = 15},
            .tabOrder = 1,
            .visible = false,
            .lines = memo1Lines,
        },
};

}  // namespace ugf2sgf
