#pragma once
// The caption pass over a Qt window: the window's title and the texts of
// its labels, buttons, check boxes, group boxes, radio buttons, tool buttons,
// tab pages and combo box items are looked up in the caption table under the
// window's object name, each with the text it shows now as the default.
//
// Only the listed Qt classes themselves are relabelled (a subclass with a
// meta-object of its own, such as PictureBox, is not),
// matching the component classes that the caption table names. A combo box
// keeps its selected item and emits no change signal while it is relabelled.

#include <QWidget>

namespace harvel {
class LanguageTables;
}

namespace harvel::ui {

void ApplyCaptions(QWidget* window, const LanguageTables& texts);

}  // namespace harvel::ui
