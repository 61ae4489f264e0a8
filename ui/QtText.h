#pragma once
// The session's texts (UTF-8 std::string) as Qt strings.

#include <QString>
#include <string>

namespace harvel::ui {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace harvel::ui
