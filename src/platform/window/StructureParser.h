#pragma once

#include "platform/window/WindowStructure.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reads the window structures of one module from their text form:
//
//     module "Program$Module"
//     window LABEL
//         title "..."
//         size WIDTH HEIGHT
//         font "FAMILY" POINTS [weight N] [charset N] [colour N]
//         attributes NAME ...
//         menubar
//             menu [?USE] "TEXT"
//                 separator
//                 item [?USE] "TEXT" [action N]
//             end
//         end
//         control [?USE] kind N at X Y size WIDTH HEIGHT
//     end
//
// One element or property a line; "#" starts a comment; texts are in double quotes,
// with \" and \\ inside. The attributes are Center Imm Resize System Max Gray Auto;
// a font's colour is 0xRRGGBB as a number, -1 the system's window-text colour; the
// one standard action is 15, close the window. Windows have no position, icon or
// timer here: a window opens where its attributes put it. Use labels begin with "?",
// and the elements that carry one are numbered from 1 in window order.
class StructureParser {
public:
    struct Result {
        std::optional<StructureFile> file;
        int line = 0;           // where the text went wrong, when file is empty
        std::string reason;

        // "line 7: unknown attribute "Centre" ..." for a text that went wrong.
        std::string Report() const;
    };

    static Result Parse(std::string_view text);
};

}  // namespace platform
