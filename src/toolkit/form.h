#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/bounds.h"
#include "toolkit/busy_input.h"
#include "toolkit/design_scale.h"
#include "toolkit/font.h"
#include "toolkit/object.h"

namespace ugf2sgf::toolkit {

class TApplication;
class TButton;

enum TPosition {
    poDesigned,      // at the description's Left and Top
    poScreenCenter,  // centred on the screen the first time it is shown
};

struct FormProperties {
    ControlBounds bounds;  // Width and Height are the outer size of a Windows window
    std::string_view caption;
    FontProperties font;
    TPosition position = poDesigned;
    int pixelsPerInch = 96;
    // The design font's text height, stored beside PixelsPerInch; scaling goes by the latter.
    int textHeight = 0;
};

// Handles files and folders dropped on a form from the desktop: their paths, UTF-8, as given.
using TDropFilesEvent = std::function<void(TObject* sender, const std::vector<std::string>& paths)>;

// A top-level window laid out from its description, belonging to an application that outlives
// it, and owning the components made on it. Closing the application's main form (its close box,
// Escape or Ctrl+Q) ends the application; the window itself stays as it is until then.
class TForm : public TObject {
public:
    // The calls into the back end's top-level window, at the description's place and size scaled
    // to the screen; its own class implements them (toolkit/back_end.h makes it). Texts are UTF-8.
    class Window {
    public:
        virtual ~Window() = default;
        // Shown exactly, nothing appended.
        virtual void setTitle(std::string_view title) = 0;
        // Whether files and folders dropped from the desktop reach dropFiles.
        virtual void takeDrops(bool take) = 0;
        // Calls showing() on the way.
        virtual void showWindow() = 0;
        virtual bool isShown() const = 0;
        // As the close box does, asking closing() whether to hide.
        virtual void closeWindow() = 0;
        virtual void paintNow() = 0;
        // Centres the window on the screen that it is on.
        virtual void centre() = 0;
        // Tab goes through the buttons in this order; the first has the focus once the window shows.
        virtual void chainTabStops(std::span<TButton* const> buttons) = 0;
        // The fixed text colours have grown: the faces are chosen again (readableOn).
        virtual void chooseFaces() = 0;
    };
    class Native;

    TForm(TApplication& application, const FormProperties& properties);
    // Destroys the components first, newest first, then the window.
    ~TForm() override;

    TApplication& application() const { return application_; }

    // UTF-8, shown as the window title exactly: nothing is appended.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    // Design pixels to this screen's pixels.
    DesignScale scale() const { return scale_; }

    void show() { window_->showWindow(); }
    bool visible() const { return window_->isShown(); }
    // As the close box does.
    void close() { window_->closeWindow(); }
    // Paints the form and its components now, while no event is being handled.
    void repaint() { window_->paintNow(); }

    // Takes a component made on this form; it lives as long as the form.
    void adopt(std::unique_ptr<TObject> component);

    // Marks the form busy for as long as it lives, around a handler that runs without handling
    // events: the user's input made meanwhile is dropped, as BusyInput tells.
    class BusySpan {
    public:
        explicit BusySpan(TForm& form);
        BusySpan(const BusySpan&) = delete;
        BusySpan& operator=(const BusySpan&) = delete;
        ~BusySpan();

    private:
        TForm& form_;
    };

    // Files and folders dropped on the form go to handler; without one the form takes no drop.
    void setOnDropFiles(TDropFilesEvent handler);

    // What the back end calls on a drop: the handler, through the application's dispatchEvent,
    // unless the form drops the input.
    void dropFiles(const std::vector<std::string>& paths, const UserInput& input);

    // What the back end asks of each click, key or drop on the form or its controls before it is
    // handled: false when it is to be dropped.
    bool takesInput(const UserInput& input);

    // What the back end calls as its window shows: the first time, Tab is chained through the tab
    // stops in TabOrder and a poScreenCenter form is centred.
    void showing();
    // What the back end asks as its window is to close: whether it hides. The main form instead
    // ends the application, staying as it is.
    bool closing();
    // A button that the keyboard focus reaches in the order of its TabOrder.
    void addTabStop(int tabOrder, TButton& button);
    // A text colour that the form or a control of it fixes: while the window system's faces give
    // one less than leastTextContrast (readableOn), the back end draws on the design's face.
    void keepReadable(const FontProperties& font);
    bool readableOn(std::initializer_list<Rgb> faces) const;

    // The back end's own window, where its type is known: in the back end and its tests.
    template <class Self = TForm>
    typename Self::Native& native() const { return static_cast<typename Self::Native&>(*window_); }

private:
    TApplication& application_;
    std::string caption_;
    DesignScale scale_;
    TPosition position_;
    BusyInput busyInput_;
    TDropFilesEvent onDropFiles_;
    // Buttons of the same TabOrder stay in the order they were added.
    std::multimap<int, TButton*> tabStops_;
    std::vector<Rgb> fixedTextColours_;
    bool shownBefore_ = false;
    std::unique_ptr<Window> window_;
    std::vector<std::unique_ptr<TObject>> components_;
};

// Makes Component(owner, arguments...) owned by the form owner; the pointer is the owner's
// until the form is destroyed.
template <class Component, class Owner, class... Arguments>
Component* makeOwned(Owner& owner, Arguments&&... arguments)
{
    auto component = std::make_unique<Component>(owner, std::forward<Arguments>(arguments)...);
    Component* made = component.get();
    static_cast<TForm&>(owner).adopt(std::move(component));
    return made;
}

}  // namespace ugf2sgf::toolkit
