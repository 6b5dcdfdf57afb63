import QtQuick 2.15

// An answer of a single-choice page: a radio button in the list's group.
LirraChoiceAnswer {
    multi: false
}
