/*
 * Keeps one table of the toolkit's input event types, each marked with whether it begins an
 * action. IsInput asks whether a type is listed. BeginsAnAction asks whether it is listed and
 * marked.
 */
#include "shell/userinput.h"

namespace {

struct Kind
{
    QEvent::Type type;
    bool beginsAnAction;
};

constexpr Kind Kinds[] = {
    {QEvent::MouseButtonPress, true},
    {QEvent::MouseButtonDblClick, true},
    {QEvent::MouseButtonRelease, false},
    {QEvent::MouseMove, false},
    {QEvent::Wheel, true},
    {QEvent::ContextMenu, false},
    {QEvent::KeyPress, true},
    {QEvent::KeyRelease, false},
    {QEvent::ShortcutOverride, false},
    {QEvent::TouchBegin, true},
    {QEvent::TouchUpdate, false},
    {QEvent::TouchEnd, false},
};

// A linear search over the twelve entries. An unlisted type gives null, which both queries read as
// false.
const Kind *find(QEvent::Type type)
{
    for (const Kind &kind : Kinds) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

} // namespace

bool UserInput::IsInput(QEvent::Type type)
{
    return find(type) != nullptr;
}

bool UserInput::BeginsAnAction(QEvent::Type type)
{
    const Kind *kind = find(type);
    return kind && kind->beginsAnAction;
}
