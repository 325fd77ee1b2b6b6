/*
 * Wraps a function as a Qt event filter: Install makes the hook a child of the watched object and
 * filters its events, swallowing each event the function returns true for.
 */
#include "platform/qt/event_hook.h"

namespace tornavel::qt {

EventHook::EventHook(QObject* parent, Function function)
    : QObject(parent), function_(std::move(function)) {}

EventHook* EventHook::Install(QObject* watched, Function function) {
    auto* hook = new EventHook(watched, std::move(function));  // owned by watched
    watched->installEventFilter(hook);
    return hook;
}

bool EventHook::eventFilter(QObject* watched, QEvent* event) {
    if (function_ && function_(event)) return true;
    return QObject::eventFilter(watched, event);
}

}  // namespace tornavel::qt
