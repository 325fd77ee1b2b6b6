// An event filter that runs a function: lets the window watch keys and focus
// of Qt's own widgets without subclassing each of them.
#pragma once

#include <QObject>
#include <functional>

class QEvent;

namespace tornavel::qt {

class EventHook final : public QObject {
public:
    // Return true from the function to swallow the event.
    using Function = std::function<bool(QEvent*)>;
    // Installs itself on watched and lives as its child.
    static EventHook* Install(QObject* watched, Function function);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventHook(QObject* parent, Function function);
    Function function_;
};

}  // namespace tornavel::qt
