/*
 * Finds a window by exact label; the pointer reaches into the StructureFile, null without a match.
 */
#include "platform/window/WindowStructure.h"

namespace platform {

const WindowStructure* StructureFile::Find(std::string_view label) const
{
    for (const WindowStructure& window : windows) {
        if (window.label == label)
            return &window;
    }
    return nullptr;
}

}  // namespace platform
