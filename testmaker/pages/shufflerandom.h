#pragma once

#include <QRandomGenerator>

// The generator behind answer shuffling: seeded afresh on every run, so
// pupils do not meet the same order each time the program starts.
QRandomGenerator &shuffleRandom();
