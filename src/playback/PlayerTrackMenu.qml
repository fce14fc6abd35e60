import QtQuick
import QtQuick.Controls
import Zelfor.Kit

// A round symbol button that opens a list of texts above it, inside the window; a click on
// an entry reports its position.
CircleButton {
    id: root

    property var entries: []
    readonly property bool open: menu.visible
    signal chosen(int entry)

    size: 44
    action: () => menu.opened ? menu.close() : menu.open()

    MenuKeys {
        id: keys
        active: menu.opened
        entries: root.entries.map(() => true)
        onCloseRequested: menu.close()
        onChosen: entry => {
            menu.close()
            root.chosen(entry)
        }
    }

    Popup {
        id: menu
        objectName: "trackPopup"

        // Kept this far inside the window.
        readonly property real edge: 12
        readonly property real gap: 10
        // From the window's top edge to the gap above the button, read again when the menu
        // opens and when the window changes height.
        readonly property real room: {
            void root.Window.height
            return visible ? root.mapToItem(null, 0, 0).y - gap - edge : 0
        }

        // Over any tooltip.
        z: 10
        y: -height - gap
        x: (root.width - width) / 2
        height: Math.max(Math.min(implicitHeight, room), rows.rowHeight + topPadding + bottomPadding)
        margins: edge
        padding: 8
        width: 220
        closePolicy: Popup.CloseOnPressOutside

        background: Rectangle {
            radius: 14
            color: Theme.surface
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
        }

        // Scrolls when the entries do not fit; keys keep the highlighted one in view.
        contentItem: ListView {
            id: rows
            objectName: "trackRows"

            readonly property real rowHeight: 34

            implicitHeight: contentHeight
            spacing: 2
            clip: interactive
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: root.entries
            currentIndex: keys.current
            onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)

            ScrollBar.vertical: ScrollBar {
                objectName: "trackScrollBar"
                policy: rows.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }

            delegate: Rectangle {
                id: entry
                objectName: "trackEntry"
                required property int index
                required property string modelData

                width: ListView.view.width
                height: rows.rowHeight
                radius: 8
                color: keys.current === entry.index ? Theme.raisedHover : "transparent"

                UiText {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    text: entry.modelData
                    color: "white"
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                MouseArea {
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: if (containsMouse) keys.current = entry.index
                    onClicked: {
                        menu.close()
                        root.chosen(entry.index)
                    }
                }
            }
        }
    }
}
