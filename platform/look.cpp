#include "platform/look.h"

#include "platform/cells.h"
#include "platform/screen.h"

namespace platform {

namespace {
constexpr Look kColourLook{
    .frame = Attribute(11, 1),
    .item = Attribute(15, 1),
    .highlight = Attribute(14, 4),
    .title = Attribute(14, 1),
    .field = Attribute(15, 0),
    .shadow = Attribute(8, 0),
    .prompt = Attribute(15, 0),
    .choice = Attribute(7, 0),
    .choice_highlight = Attribute(14, 4),
};
constexpr Look kMonochromeLook{
    .frame = Attribute(15, 7),
    .item = Attribute(0, 7),
    .highlight = Attribute(15, 0),
    .title = Attribute(15, 7),
    .field = Attribute(15, 0),
    .shadow = Attribute(0, 0),
    .prompt = Attribute(15, 0),
    .choice = Attribute(7, 0),
    .choice_highlight = Attribute(0, 7),
};
}  // namespace

const Look& ToolkitLook() { return IsMonochrome() ? kMonochromeLook : kColourLook; }

}  // namespace platform
