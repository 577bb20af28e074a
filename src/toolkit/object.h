#pragma once

#include <QObject>

#include <functional>

namespace ugf2sgf::toolkit {

// Every component is a Qt object; handlers get the one that raised the event.
using TObject = QObject;

using TNotifyEvent = std::function<void(TObject* sender)>;

// Components are owned by their Qt parent, which deletes them with itself; this is the one place
// where such an object is made.
template <class Component, class Owner, class... Arguments>
Component* makeOwned(Owner& owner, Arguments&&... arguments)
{
    return new Component(owner, std::forward<Arguments>(arguments)...);
}

}  // namespace ugf2sgf::toolkit
