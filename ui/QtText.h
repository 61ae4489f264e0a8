#pragma once
// The session's texts (UTF-8 std::string) as Qt strings.

#include <QRegularExpression>
#include <QString>
#include <string>

namespace harvel::ui {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A caption as a tool button, a tooltip or a button beside other commands
// shows it: without its mnemonic ("&Open" -> "Open", "開啟(&O)" -> "開啟").
inline QString WithoutMnemonic(QString text) {
    static const QRegularExpression bracketed("\\s*\\(&[^)]\\)");
    text.remove(bracketed);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;  // "&&" is one ampersand, "&x" is x
        }
        plain += text[i];
    }
    return plain;
}

}  // namespace harvel::ui
