/*
 * Turns a caught failure into the text the window shows, and runs the main window over a folder or
 * a list of records. Both runProject overloads go through runMainForm, which makes Form1 and runs
 * the application loop, catching Exception and std::bad_alloc into the error box.
 */
#include "app/project.h"

#include <new>
#include <utility>

#include "app/unit1.h"
#include "batch/failures.h"

namespace ugf2sgf {

std::optional<std::string> shownMessageOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        // Caught first, so no EAbort reaches the broader handlers below and nothing is shown for
        // it.
        return std::nullopt;
    } catch (const Exception& shown) {
        return shown.Message();
    } catch (const std::bad_alloc&) {
        return EOutOfMemory().Message();
    } catch (...) {
        return toolkit::whatOf(failure);
    }
}

namespace {

// Makes the main window from the arguments given and runs it. A failure here goes straight to
// the box, an EAbort included.
template <class Inputs>
int runMainForm(toolkit::TApplication& application, Inputs&& inputs, BatchOptions options)
{
    try {
        Form1 = &application.createForm<TForm1>(std::forward<Inputs>(inputs), options);
        application.run();
    } catch (const Exception& failure) {
        application.showException(failure.Message());
    } catch (const std::bad_alloc&) {
        application.showException(EOutOfMemory().Message());
    }
    // 0 even after a failure: it is told in the error box, not by the exit code.
    return 0;
}

}  // namespace

int runProject(toolkit::TApplication& application, std::string folder, BatchOptions options)
{
    return runMainForm(application, std::move(folder), options);
}

int runProject(toolkit::TApplication& application, const std::vector<BatchRecord>& records, BatchOptions options)
{
    return runMainForm(application, records, options);
}

}  // namespace ugf2sgf
