import QtQuick 2.15
import LirraTest 1.0

// The form of a single-choice page.
LirraChoiceForm {
    property SingleTest currentTest: pageModel.currentTest
    multi: false
    // A form on its way out (a loader lets it go later) leaves the page alone.
    page: visible ? currentTest : null
}
