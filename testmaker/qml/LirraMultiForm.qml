import QtQuick 2.15
import LirraTest 1.0

// The form of a multiple-choice page.
LirraChoiceForm {
    property MultiTest currentTest: pageModel.currentTest
    multi: true
    // A form on its way out (a loader lets it go later) leaves the page alone.
    page: visible ? currentTest : null
}
