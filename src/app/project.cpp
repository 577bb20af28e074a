#include "app/project.h"

#include "app/unit1.h"
#include "batch/failures.h"
#include "toolkit/application.h"

namespace ugf2sgf {

using namespace toolkit;

int runProject()
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& failure) {
        Application->ShowException(failure);
    }
    return 0;
}

}  // namespace ugf2sgf
