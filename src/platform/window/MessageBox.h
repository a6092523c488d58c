#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class MessageIcon { None, Information, Warning, Error };

// Shows a modal message box with an OK button and returns once it is closed.
void Message(std::string_view text, std::string_view caption, MessageIcon icon);

// Tests replace the box with a recorder; null restores the real box.
using MessageBoxHandler = std::function<void(std::string_view text, std::string_view caption, MessageIcon icon)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
