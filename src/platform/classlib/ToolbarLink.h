#pragma once

#include <memory>
#include <vector>

namespace platform {

// Something a toolbar drives (a browse or a form); this class library defines none.
class ToolbarTarget;

// The class library's toolbar link: passes the window's toolbar actions on to its
// targets. The window controller makes the list when the link is attached and frees
// it at shutdown; a link made with its field empty holds nothing.
class ToolbarLink {
public:
    std::unique_ptr<std::vector<ToolbarTarget*>> LIST;
};

}  // namespace platform
