import QtQuick 2.15

// The form of the page's kind; the full form comes with the question forms.
Item {
    id: form
    objectName: "lirraSingleForm"
    Text {
        anchors.centerIn: parent
        text: "Single"
        color: "#a3a3a2"
        font.family: "Calibri"
        font.pointSize: 18
    }
}
