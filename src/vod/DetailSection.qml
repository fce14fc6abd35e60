import QtQuick
import Zelfor.Kit

// A labelled line of provider text (director, cast); nothing without text. Label and text
// stand on one first baseline whatever their scripts' fonts; as high as the taller of the
// two, so what follows never covers the text's second line.
Item {
    id: root

    property string label
    property string text

    readonly property real firstBaseline: Math.max(labelText.baselineOffset, valueText.baselineOffset)

    visible: text !== ""
    implicitHeight: Math.max(labelText.anchors.topMargin + labelText.implicitHeight,
                             valueText.anchors.topMargin + valueText.implicitHeight)

    UiText {
        id: labelText
        objectName: "sectionLabel"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: root.firstBaseline - baselineOffset
        width: 100
        text: root.label
        color: Theme.textDim
        font.pixelSize: 13
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    UiText {
        id: valueText
        objectName: "sectionText"
        anchors.left: labelText.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: root.firstBaseline - baselineOffset
        text: root.text
        color: Theme.text
        font.pixelSize: 13
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
