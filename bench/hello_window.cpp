// The reference for the window's start: the smallest Qt Widgets program, a window with one label,
// built as ugf2sgf is.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QLabel label("Hello, world");
    label.show();
    return QApplication::exec();
}
