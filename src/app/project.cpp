#include "app/project.h"

#include <utility>

#include "app/unit1.h"
#include "batch/failures.h"
#include "toolkit/application.h"

namespace ugf2sgf {

using namespace toolkit;

int runProject(std::string folder, BatchOptions options)
{
    try {
        Application->Initialize();
        Application->CreateForm(Form1, std::move(folder), options);
        Application->Run();
    } catch (const Exception& failure) {
        Application->ShowException(failure);
    }
    return 0;
}

}  // namespace ugf2sgf
