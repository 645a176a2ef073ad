#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <cstdint>

#include "platform/Window.h"
#include "platform/qt/InputState.h"
#include "platform/qt/KeyMapping.h"
#include "platform/qt/SinkWidget.h"

// How our widgets hand their keys and focus changes to their window's sink
// before their own handling, written once for the line edit, the list and
// the grid's widget. A widget W offers `WindowSink* Sink()` (null once
// detached) and `DefaultRequests& Defaults()`, which its window's Default()
// fills while a handler runs.

namespace platform::qt {

// How a widget's keys reach its sink.
struct KeyRules {
    // Alt combinations go to OnSysKeyDown alone: they type nothing.
    bool altIsSystemKey = true;
    // The characters a key yields follow it to OnChar.
    bool characters = true;
    // Whether the widget's own handling takes a key no handler heard.
    bool defaultForUnheard = true;
};

// Delivers one call to the sink; true when the handler asked for the
// widget's own handling.
template <class Widget, class Call>
bool DeliverToSink(Widget& widget, Call call) {
    WindowSink* sink = widget.Sink();
    if (sink == nullptr) {
        return false;
    }
    const QPointer<Widget> self(&widget);
    return widget.Defaults().Run([&] { call(*sink); }, [&self] { return !self.isNull(); });
}

// Hands a key press to the sink: the key, then its characters. The widget's
// own handling is due (true) only when every handler the key reached asked
// for it: a key one handler took goes no further, so a Tab the grid moved by
// never also moves the focus. A handler may close the widget: then nothing
// more is delivered and false returned.
template <class Widget>
bool ForwardKeyPress(Widget& widget, const QKeyEvent& event, const KeyRules& rules = {}) {
    const DeliveringInput input(event.modifiers());
    const QPointer<Widget> self(&widget);
    const uint32_t key = VirtualKeyOf(event);
    const uint32_t repeat = event.isAutoRepeat() ? 1 : 0;
    if (rules.altIsSystemKey && (event.modifiers() & Qt::AltModifier) != 0) {
        return DeliverToSink(widget,
                             [&](WindowSink& sink) { sink.OnSysKeyDown(key, repeat, 0); }) &&
               self;
    }
    bool heard = false;
    bool wanted = true;
    const auto deliver = [&](const auto& call) {
        if (!self || widget.Sink() == nullptr) {
            return false;
        }
        heard = true;
        wanted = DeliverToSink(widget, call) && wanted;
        return true;
    };
    if (key != 0) {
        deliver([&](WindowSink& sink) { sink.OnKeyDown(key, repeat, 0); });
    }
    if (rules.characters) {
        for (uint32_t character : CharactersOf(event)) {
            if (!deliver([&](WindowSink& sink) { sink.OnChar(character, repeat, 0); })) {
                return false;
            }
        }
    }
    if (!self || widget.Sink() == nullptr) {
        return false;
    }
    return heard ? wanted : rules.defaultForUnheard;
}

// Hands a key release to the sink; true when the widget's own handling is due.
template <class Widget>
bool ForwardKeyRelease(Widget& widget, const QKeyEvent& event) {
    const DeliveringInput input(event.modifiers());
    const QPointer<Widget> self(&widget);
    const uint32_t key = VirtualKeyOf(event);
    return DeliverToSink(widget, [&](WindowSink& sink) { sink.OnKeyUp(key, 0, 0); }) && self;
}

// Tells the sink the focus left, naming our window that has it now, if any.
template <class Widget>
void ForwardKillFocus(Widget& widget) {
    if (WindowSink* sink = widget.Sink()) {
        sink->OnKillFocus(SinkWidget::WindowOf(QApplication::focusWidget()));
    }
}

}  // namespace platform::qt
