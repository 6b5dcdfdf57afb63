import QtQuick 2.15

// An answer of a multiple-choice page: a check box.
LirraChoiceAnswer {
    multi: true
}
