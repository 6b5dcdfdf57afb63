import QtQuick 2.15
import "qrc:/library"

// The library window at scale 1, shown on the benchmark's folder.
Item {
    function getScaledValue(v) { return Math.round(v) }

    ImageGallery {
        anchors.fill: parent
        Component.onCompleted: show()
    }
}
