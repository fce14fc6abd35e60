import QtQuick
import Zelfor.Kit

// Interface text whose lines keep close together in every script: a text in a script with
// a taller font (Arabic) stands in lines barely taller than the interface font's, so two
// lines of it fit where two lines of Latin do. `lineBox.height` is one line's height.
UiText {
    readonly property var lineBox: CompactLines.of(font, text)

    lineHeightMode: Text.FixedHeight
    lineHeight: lineBox.height
    topPadding: -lineBox.lift
    bottomPadding: lineBox.lift
}
